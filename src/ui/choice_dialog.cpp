/*
 * Turns a constant template into a dialog of radio buttons and reports which one was picked. The
 * templates hold untranslated keys, which the constructor translates while giving button i the
 * group id i, so list position, group id and result are the same number. SetChoice presets that
 * number, and accept reads the checked id back into choice_ for Choice to return.
 */
#include "ui/choice_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "render/page_effects.h"
#include "ui/dialog_buttons.h"

namespace {
// A button for every page effect, in code order.
std::vector<const char*> EffectButtons() {
    // Stores the rows' text pointers without copying, so the texts must live as long as
    // kPageEffect.
    std::vector<const char*> texts;
    for (const PageEffectRow& row : PageEffectRows())
        texts.push_back(row.choiceText);
    return texts;
}
} // namespace

namespace choice {
// Position is the result: colour is 0, monochrome 1, sepia 2, with control ids 101 to 103.
// Reordering the texts changes what a choice means.
const ChoiceTemplate kPictureEffect{154,
                                    QT_TRANSLATE_NOOP("Mobra", "ピクチャー効果"),
                                    QT_TRANSLATE_NOOP("Mobra", "エフェクト"),
                                    101,
                                    {QT_TRANSLATE_NOOP("Mobra", "カラー(&Cｶ)"),
                                     QT_TRANSLATE_NOOP("Mobra", "モノクロ(&Mﾓ)"),
                                     QT_TRANSLATE_NOOP("Mobra", "セピア(&Sｾ)")}};
const ChoiceTemplate kAnimationSpeed{199,
                                     QT_TRANSLATE_NOOP("Mobra", "アニメーション設定"),
                                     QT_TRANSLATE_NOOP("Mobra", "再生速度"),
                                     132,
                                     {QT_TRANSLATE_NOOP("Mobra", "速い(&Fﾊ)"),
                                      QT_TRANSLATE_NOOP("Mobra", "普通(&Nﾌ)"),
                                      QT_TRANSLATE_NOOP("Mobra", "遅い(&Sｵ)")}};
const ChoiceTemplate kZoomSpeed{200,
                                QT_TRANSLATE_NOOP("Mobra", "ズーム設定"),
                                QT_TRANSLATE_NOOP("Mobra", "ズーム速度"),
                                135,
                                {QT_TRANSLATE_NOOP("Mobra", "速い(&Fﾊ)"),
                                 QT_TRANSLATE_NOOP("Mobra", "普通(&Nﾌ)"),
                                 QT_TRANSLATE_NOOP("Mobra", "遅い(&Sｵ)")}};
const ChoiceTemplate kPageEffect{202, QT_TRANSLATE_NOOP("Mobra", "改ページ効果"),
                                 QT_TRANSLATE_NOOP("Mobra", "効果"), 141, EffectButtons()};
} // namespace choice

CChoiceDialog::CChoiceDialog(const ChoiceTemplate& t, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("Mobra", t.title));
    setObjectName(QStringLiteral("dialog-%1").arg(t.id));

    auto* box = new QGroupBox(QCoreApplication::translate("Mobra", t.group), this);
    auto* column = new QVBoxLayout(box);
    group_ = new QButtonGroup(this);
    for (size_t i = 0; i < t.buttons.size(); ++i) {
        auto* b = new QRadioButton(QCoreApplication::translate("Mobra", t.buttons[i]), box);
        // Control ids count up from the template's first: the slow button of kZoomSpeed has index
        // 2 and becomes control-137.
        b->setObjectName(QStringLiteral("control-%1").arg(t.firstButtonId + static_cast<int>(i)));
        // Without an explicit id the group would assign negative ids of its own, and checkedId
        // could not serve as the index.
        group_->addButton(b, static_cast<int>(i));
        buttons_.push_back(b);
        column->addWidget(b);
    }

    QDialogButtonBox* buttons = OkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QRadioButton* CChoiceDialog::Button(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size())
        return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

// An index outside the list clears the choice: with three buttons, 3 is stored as -1, which
// matches no button in the loop.
void CChoiceDialog::SetChoice(int index) {
    choice_ = Button(index) ? index : -1;
    // An exclusive group cannot uncheck its last button by itself.
    group_->setExclusive(false);
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(static_cast<int>(i) == choice_);
    group_->setExclusive(true);
}

// Cancel does not come through here, so choice_ then keeps the value of the last SetChoice.
void CChoiceDialog::accept() {
    choice_ = group_->checkedId(); // -1 when none is checked
    QDialog::accept();
}

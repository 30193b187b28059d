#include "ui/choice_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/string_table.h"

namespace choice {
const ChoiceTemplate kPictureEffect{154,
                                    "ピクチャー効果",
                                    "エフェクト",
                                    101,
                                    {"カラー(\x1E"
                                     "C\x1Fｶ)",
                                     "モノクロ(\x1E"
                                     "M\x1Fﾓ)",
                                     "セピア(\x1E"
                                     "S\x1Fｾ)"}};
const ChoiceTemplate kAnimationSpeed{199,
                                     "アニメーション設定",
                                     "再生速度",
                                     132,
                                     {"速い(\x1E"
                                      "F\x1Fﾊ)",
                                      "普通(\x1E"
                                      "N\x1Fﾌ)",
                                      "遅い(\x1E"
                                      "S\x1Fｵ)"}};
const ChoiceTemplate kZoomSpeed{200,
                                "ズーム設定",
                                "ズーム速度",
                                135,
                                {"速い(\x1E"
                                 "F\x1Fﾊ)",
                                 "普通(\x1E"
                                 "N\x1Fﾌ)",
                                 "遅い(\x1E"
                                 "S\x1Fｵ)"}};
const ChoiceTemplate kPageEffect{202,
                                 "改ページ効果",
                                 "効果",
                                 141,
                                 {"効果なし(\x1E"
                                  "N\x1Fﾅ)",
                                  "左から描き直す(\x1E"
                                  "L\x1Fﾋ)",
                                  "右から描き直す(\x1E"
                                  "R\x1Fﾐ)",
                                  "左から消して浮かび上がる(\x1E"
                                  "E\x1Fﾀ)",
                                  "右から消して浮かび上がる(\x1E"
                                  "I\x1Fｷ)",
                                  "フェイドイン(\x1E"
                                  "F\x1Fﾌ)"}};
} // namespace choice

CChoiceDialog::CChoiceDialog(const ChoiceTemplate& t, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(t.title));
    setObjectName(QStringLiteral("dialog-%1").arg(t.id));

    auto* box = new QGroupBox(QString::fromUtf8(t.group), this);
    auto* column = new QVBoxLayout(box);
    group_ = new QButtonGroup(this);
    for (size_t i = 0; i < t.buttons.size(); ++i) {
        auto* b = new QRadioButton(MnemonicText(QString::fromUtf8(t.buttons[i])), box);
        b->setObjectName(QStringLiteral("control-%1").arg(t.firstButtonId + static_cast<int>(i)));
        group_->addButton(b, static_cast<int>(i));
        buttons_.push_back(b);
        column->addWidget(b);
    }

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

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

void CChoiceDialog::SetChoice(int index) {
    choice_ = Button(index) ? index : -1;
    // An exclusive group cannot uncheck its last button by itself.
    group_->setExclusive(false);
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(static_cast<int>(i) == choice_);
    group_->setExclusive(true);
}

void CChoiceDialog::accept() {
    choice_ = group_->checkedId(); // -1 when none is checked
    QDialog::accept();
}

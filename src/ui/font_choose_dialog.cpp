/*
 * Edits a QFont through lists, a size box and check boxes, and converts it from and to a LOGFONT
 * at the ends. SetLogFont keeps the original in base_, derives font_ and sets the controls from it
 * with showing_ raised, so that their signals do not write back. After that each control changes
 * just its own property of font_ and calls ShowFont for the sample. GetLogFont merges font_ with
 * base_.
 */
#include "ui/font_choose_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <cstdint>

#include "platform/font_map.h"
#include "ui/dialog_buttons.h"

namespace {

// Only the sizes offered in the drop-down; other whole sizes up to kMaxPoints can be typed.
const int kListedPoints[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The order follows the Style bits, since a row number is used directly as a bit mask: row 1 is
// italic, row 2 bold, row 3 both. The texts are only marked here and are translated when the list
// is filled.
const char* const kStyleNames[] = {
    QT_TRANSLATE_NOOP("FontStyle", "標準"), QT_TRANSLATE_NOOP("FontStyle", "斜体"),
    QT_TRANSLATE_NOOP("FontStyle", "太字"), QT_TRANSLATE_NOOP("FontStyle", "太字 斜体")};

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Adding 36, half the divisor, rounds to the nearest pixel. If the dpi were 96, 10 points would
// give (960 + 36) / 72 = 13 pixels.
int CFontChooseDialog::PixelsFromPoints(int points) {
    return (points * kFontChooserDpi + 36) / 72;
}

// Not an exact inverse: at 96 dpi, 14 and 15 pixels both show as 11 points, and 11 points turns
// back into 15 pixels. A height must therefore not be rewritten merely because it was shown.
int CFontChooseDialog::PointsFromPixels(int pixels) {
    // Widened: a height from a damaged file may be near the int limit.
    return static_cast<int>((int64_t{pixels} * 72 + kFontChooserDpi / 2) / kFontChooserDpi);
}

CFontChooseDialog::CFontChooseDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("Mobra", "フォント選択"));
    setObjectName(QStringLiteral("dialog-%1").arg(kTemplateId));

    families_ = new QListWidget(this);
    families_->setObjectName(QStringLiteral("family-list"));
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese))
        if (!QFontDatabase::isPrivateFamily(family) && FaceNameFits(family))
            families_->addItem(family);

    styles_ = new QListWidget(this);
    styles_->setObjectName(QStringLiteral("style-list"));
    for (const char* name : kStyleNames)
        styles_->addItem(QCoreApplication::translate("FontStyle", name));

    sizes_ = new QComboBox(this);
    sizes_->setObjectName(QStringLiteral("size-box"));
    sizes_->setEditable(true);
    // A typed size is used but does not join the list.
    sizes_->setInsertPolicy(QComboBox::NoInsert);
    sizes_->setValidator(new QIntValidator(1, kMaxPoints, sizes_));
    for (int points : kListedPoints)
        sizes_->addItem(QString::number(points));

    auto* effects = new QGroupBox(QCoreApplication::translate("Mobra", "文字飾り"), this);
    strikeOut_ = new QCheckBox(QCoreApplication::translate("Mobra", "取り消し線(&K)"), effects);
    strikeOut_->setObjectName(QStringLiteral("strike-out"));
    underline_ = new QCheckBox(QCoreApplication::translate("Mobra", "下線(&U)"), effects);
    underline_->setObjectName(QStringLiteral("underline"));
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut_);
    effectsLayout->addWidget(underline_);

    auto* sampleBox = new QGroupBox(QCoreApplication::translate("Mobra", "ｻﾝﾌﾟﾙ"), this);
    sample_ = new QLabel(QStringLiteral("AaBbYyZz"), sampleBox);
    sample_->setObjectName(QStringLiteral("sample"));
    sample_->setAlignment(Qt::AlignCenter);
    // A large size is clipped to the box rather than growing the dialog.
    sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    sample_->setMinimumSize(200, 56);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample_);

    // Captions are written in Shift-JIS whatever the face.
    scripts_ = new QComboBox(this);
    scripts_->setObjectName(QStringLiteral("script-list"));
    scripts_->addItem(QCoreApplication::translate("Mobra", "日本語"));

    QDialogButtonBox* buttons = OkCancelButtons(this, Qt::Vertical);

    auto* grid = new QGridLayout;
    grid->addWidget(
        BuddyLabel(QCoreApplication::translate("Mobra", "フォント名(&F):"), families_, this), 0, 0);
    grid->addWidget(
        BuddyLabel(QCoreApplication::translate("Mobra", "スタイル(&Y):"), styles_, this), 0, 1);
    grid->addWidget(BuddyLabel(QCoreApplication::translate("Mobra", "サイズ(&S):"), sizes_, this),
                    0, 2);
    grid->addWidget(families_, 1, 0, 2, 1);
    grid->addWidget(styles_, 1, 1, 2, 1);
    grid->addWidget(sizes_, 1, 2, Qt::AlignTop);
    grid->addWidget(buttons, 0, 3, 3, 1, Qt::AlignTop);
    grid->addWidget(effects, 3, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(sampleBox);
    right->addWidget(
        BuddyLabel(QCoreApplication::translate("Mobra", "書体の種類(&R):"), scripts_, this));
    right->addWidget(scripts_);
    grid->addLayout(right, 3, 1, 1, 3);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    setLayout(grid);
    families_->setMinimumWidth(180);
    styles_->setMinimumWidth(100);

    // Connected only after the lists are filled: adding the first size already sets the combo
    // box's text, which would otherwise call ChooseSize.
    connect(families_, &QListWidget::currentRowChanged, this, [this] { ChooseFamily(); });
    connect(styles_, &QListWidget::currentRowChanged, this, [this] { ChooseStyle(); });
    connect(sizes_, &QComboBox::editTextChanged, this, &CFontChooseDialog::ChooseSize);
    connect(strikeOut_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            font_.setStrikeOut(on);
        ShowFont();
    });
    connect(underline_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            font_.setUnderline(on);
        ShowFont();
    });

    // Gives font_ and every control a defined state even if the caller sets no font.
    SetLogFont(LOGFONT{});
}

void CFontChooseDialog::SetLogFont(const LOGFONT& font) {
    base_ = font;
    font_ = FontFromLogFont(font);
    // Setting the controls below raises their change signals. Without this flag a 14-pixel font at
    // 96 dpi would come back as 15 pixels just from being displayed.
    showing_ = true;
    const QString family = font_.families().value(0);
    QList<QListWidgetItem*> found = families_->findItems(family, Qt::MatchExactly);
    if (found.isEmpty()) {
        // The face the font is drawn with is always offered.
        families_->insertItem(0, family);
        found = families_->findItems(family, Qt::MatchExactly);
    }
    families_->setCurrentItem(found.front());
    // Any weight from DemiBold up shows as bold, while font_ keeps its exact weight until a style
    // is picked.
    const bool bold = font_.weight() >= QFont::DemiBold;
    styles_->setCurrentRow((bold ? Bold : 0) | (font_.italic() ? Italic : 0));
    const QString points = QString::number(PointsFromPixels(font_.pixelSize()));
    // An unlisted size such as 13 gives index -1, which empties the field, so the text has to be
    // set afterwards.
    sizes_->setCurrentIndex(sizes_->findText(points));
    sizes_->setEditText(points);
    strikeOut_->setChecked(font_.strikeOut());
    underline_->setChecked(font_.underline());
    showing_ = false;
    ShowFont();
}

// Gives the choice as it stands, after Cancel too, since nothing here restores the earlier font;
// the caller goes by the dialog's result.
LOGFONT CFontChooseDialog::GetLogFont() const {
    return LogFontFromFont(font_, base_);
}

void CFontChooseDialog::ChooseFamily() {
    if (showing_ || !families_->currentItem())
        return;
    // The chosen face stays first, where SetLogFont looks for it; the default Japanese family
    // follows as the fallback for characters the face lacks.
    font_.setFamilies(QStringList{families_->currentItem()->text(), DefaultJapaneseFamily()});
    ShowFont();
}

void CFontChooseDialog::ChooseStyle() {
    const int row = styles_->currentRow();
    if (showing_ || row < 0)
        return;
    // Picking a style leaves only Normal or Bold, so a weight in between is lost here. Row 2 gives
    // bold upright, row 1 normal italic.
    font_.setWeight((row & Bold) ? QFont::Bold : QFont::Normal);
    font_.setItalic((row & Italic) != 0);
    ShowFont();
}

// The validator limits typing, not text set by code: SetLogFont can show a size above kMaxPoints,
// and font_ keeps that height until a size in range is entered.
void CFontChooseDialog::ChooseSize(const QString& text) {
    if (showing_)
        return;
    bool ok = false;
    const int points = text.toInt(&ok);
    // While the field is empty or half typed the last good size stays.
    if (!ok || points < 1 || points > kMaxPoints)
        return;
    font_.setPixelSize(PixelsFromPoints(points));
    ShowFont();
}

// Every change to font_ ends here, so that the sample matches what GetLogFont would return.
void CFontChooseDialog::ShowFont() {
    sample_->setFont(font_);
}

/*
 * Edits the preferences on four tab pages: Velkon resolution, folders, playback waits and edit
 * size. CPreferenceSheet fills the pages from a PreferenceValues when it is built, and Values()
 * gathers the controls into a new one; the limits and folder tests come from the prefs functions.
 * The folder page guards both ways out, since PageChanged turns back to it and accept refuses to
 * close while its Leave fails. accept also makes the number fields take their typed text, so
 * Values() is best read after OK.
 */
#include "ui/preference_sheet.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <utility>

#include "album/program_values.h"
#include "platform/native_path.h"
#include "view/preferences.h"

namespace {

QString ControlName(int id) {
    return QStringLiteral("control-%1").arg(id);
}

QLabel* Text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// ---- CNumberSpin ----------------------------------------------------------

CNumberSpin::CNumberSpin(int lo, int hi, int digits, QWidget* parent) : QSpinBox(parent) {
    setRange(lo, hi);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Limits the typing to as many characters as the largest value is meant to have; the range
    // itself is enforced by validate and fixup.
    lineEdit()->setMaxLength(digits);
    setFixedWidth(fontMetrics().horizontalAdvance(QString(digits + 1, u'0')) + 28);
}

QValidator::State CNumberSpin::validate(QString& input, int&) const {
    // Anything may be typed; only a number in range counts as a value.
    bool ok = false;
    const int n = input.toInt(&ok);
    // Out of range is Intermediate rather than Invalid, since an invalid text would be refused at
    // the keystroke. With a range of 0 to 20, "25" may stand in the edit until fixup replaces it.
    return ok && n >= minimum() && n <= maximum() ? QValidator::Acceptable
                                                  : QValidator::Intermediate;
}

void CNumberSpin::fixup(QString& input) const {
    // Uses the range in force now, not the one from the constructor, because
    // CAutoplayProperty::Couple moves the maximum of two of its fields.
    input = QString::number(prefs::NumberFromText(input, minimum(), maximum()));
}

// ---- CVelkonProperty ------------------------------------------------------

CVelkonProperty::CVelkonProperty(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page-%1").arg(kTemplateId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Text(QCoreApplication::translate("Mobra", "編集時に読込むVelkonの最大解像度を指定します。"),
             this));
    group_ = new QButtonGroup(this);
    group_->setExclusive(false); // a limit of 5 shows no button checked
    // Not translated: the names of the disc's resolutions.
    const char* const names[] = {"1/16BASE (128\u00d7192)", "1/4BASE   (256\u00d7384)",
                                 "BASE    (512\u00d7768)", "4BASE  (1024\u00d71536)"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(names[i]), this);
        b->setObjectName(ControlName(kFirstButtonId + i));
        group_->addButton(b, i);
        layout->addWidget(b);
    }
    // One button at a time, once one is chosen.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { SetIndex(id); });
    layout->addWidget(
        Text(QCoreApplication::translate("Mobra", "解像度が低いほど読込みが速くなります。"), this));
    layout->addStretch();
}

// Does by hand what an exclusive group would do. A click on the button that is already checked
// would uncheck it in this group, and the call after the click checks it again. An index that no
// button has leaves them all unchecked.
void CVelkonProperty::SetIndex(int index) {
    for (QAbstractButton* b : group_->buttons())
        b->setChecked(group_->id(b) == index);
}

int CVelkonProperty::Index() const {
    const int id = group_->checkedId();
    // The group gives -1 when nothing is checked; that becomes the value the preferences use for
    // it, so a sheet opened without a checked button and left alone does not invent a choice.
    return id < 0 ? prefs::kNoResolutionChecked : id;
}

// ---- CDirectoryProperty ---------------------------------------------------

CDirectoryProperty::CDirectoryProperty(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page-%1").arg(kTemplateId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Text(QCoreApplication::translate(
                 "Mobra", "サウンド・ビットマップファイルが格納されているフォルダを指定します。"),
             this));
    auto* grid = new QGridLayout;
    sound_ = new QLineEdit(this);
    bitmap_ = new QLineEdit(this);
    sound_->setObjectName(ControlName(kSoundEditId));
    bitmap_->setObjectName(ControlName(kBitmapEditId));
    soundBrowse_ = new QPushButton(QCoreApplication::translate("Mobra", "参照..."), this);
    bitmapBrowse_ = new QPushButton(QCoreApplication::translate("Mobra", "参照..."), this);
    int row = 0;
    // The names are only marked for translation here and are translated in the loop, where the
    // label is made.
    for (auto [edit, browse, name] :
         {std::tuple{sound_, soundBrowse_, QT_TRANSLATE_NOOP("Mobra", "サウンド")},
          std::tuple{bitmap_, bitmapBrowse_, QT_TRANSLATE_NOOP("Mobra", "ビットマップ")}}) {
        edit->setMaxLength(prefs::kFolderChars);
        auto* label = new QLabel(QCoreApplication::translate("Mobra", name), this);
        label->setBuddy(edit);
        browse->setObjectName(edit->objectName() + QStringLiteral("-browse"));
        // Push buttons in a dialog are auto-default, and Enter in an edit could then press this
        // button instead of OK.
        browse->setAutoDefault(false);
        // Tells the two rows apart for Browse, whose folder test and dialog title depend on the
        // kind of folder. The lambda takes its own copies, since the loop variables are gone by
        // the time of a click.
        const bool sound = edit == sound_;
        connect(browse, &QPushButton::clicked, this,
                [this, edit = edit, sound] { Browse(edit, sound); });
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browse, row, 2);
        ++row;
    }
    layout->addLayout(grid);
    layout->addStretch();
}

void CDirectoryProperty::Browse(QLineEdit* edit, bool sound) {
    const AnsiString& album = Program().albumFolder;
    // Tested only to find where the file dialog should open; a folder that fails the test brings
    // no message here.
    const prefs::FolderTest now = prefs::TestFolder(edit->text(), sound, album);
    FileDialogOptions o;
    o.title = sound ? QCoreApplication::translate("Mobra", "サウンドファイルのフォルダの選択")
                    : QCoreApplication::translate("Mobra", "ビットマップファイルのフォルダの選択");
    o.chooseFolder = true;
    // In the folder the edit names, else in the album's folder.
    o.folder = QString::fromStdString(now.ok ? now.native : ToNativePath(album));
    QString chosen;
    // Cancelled: the edit keeps its text.
    if (!Ui().GetOpenFileName(o, chosen))
        return;
    // Written back as the text FolderTextOf makes from the choice and the album's folder, the same
    // base that the tests start from.
    edit->setText(prefs::FolderTextOf(chosen, album));
    edit->setFocus();
}

bool CDirectoryProperty::FoldersFound() const {
    // Tests both folders without any message or question, so accept can find out whether the
    // folder page is needed before it shows it. Leave is the variant that talks to the user.
    const AnsiString& album = Program().albumFolder;
    return prefs::TestFolder(sound_->text(), true, album).ok &&
           prefs::TestFolder(bitmap_->text(), false, album).ok;
}

bool CDirectoryProperty::Leave() {
    // Relative folders are found from the album's folder.
    for (auto [edit, sound] : {std::pair{sound_, true}, std::pair{bitmap_, false}}) {
        // Sound is tested before bitmap, and the first folder that fails ends the loop, so the
        // user deals with one problem at a time.
        prefs::FolderTest test = prefs::TestFolder(edit->text(), sound, Program().albumFolder);
        // Tested again after the offer, because only a new test shows whether the folder can be
        // used now.
        if (test.missing && prefs::OfferToMakeFolder(test))
            test = prefs::TestFolder(edit->text(), sound, Program().albumFolder);
        if (!test.ok) {
            // A missing folder has been asked about already.
            if (!test.missing)
                prefs::ShowFolderMessage(test);
            // The failing edit gets the focus with its text selected, ready to be typed over.
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    return true;
}

// ---- CAutoplayProperty ----------------------------------------------------

CAutoplayProperty::CAutoplayProperty(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page-%1").arg(kTemplateId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Text(QCoreApplication::translate("Mobra", "自動再生時の時間調整を行います。"), this));
    auto* grid = new QGridLayout;
    next_ = new CNumberSpin(0, prefs::kMaxWait, prefs::kWaitDigits, this);
    animation_ = new CNumberSpin(0, prefs::kMaxWait, prefs::kWaitDigits, this);
    zoom_ = new CNumberSpin(0, prefs::kMaxWait, prefs::kWaitDigits, this);
    next_->setObjectName(ControlName(kNextPageEditId));
    animation_->setObjectName(ControlName(kAnimationEditId));
    zoom_->setObjectName(ControlName(kZoomEditId));
    int row = 0;
    for (auto [spin, name] :
         {std::pair{next_, QT_TRANSLATE_NOOP("Mobra", "次のページまで")},
          std::pair{animation_, QT_TRANSLATE_NOOP("Mobra", "アニメーション開始まで")},
          std::pair{zoom_, QT_TRANSLATE_NOOP("Mobra", "ズーム開始まで")}}) {
        auto* label = new QLabel(QCoreApplication::translate("Mobra", name), this);
        label->setBuddy(spin);
        grid->addWidget(label, row, 0);
        grid->addWidget(spin, row, 1);
        ++row;
    }
    grid->addWidget(new QLabel(QCoreApplication::translate("Mobra", "(単位/秒)"), this), 0, 2);
    layout->addLayout(grid);
    layout->addStretch();
    // The two others follow the next-page wait once it is typed in whole: a
    // "12" typed over "20" would pull them down to the "1" on the way.
    next_->setKeyboardTracking(false);
    // Runs for the arrows and for a finished number, and also when SetWaits changes the value.
    connect(next_, &QSpinBox::valueChanged, this, &CAutoplayProperty::Couple);
}

void CAutoplayProperty::SetWaits(int nextPage, int animation, int zoom) {
    PreferenceValues v;
    v.waitNextPage = nextPage;
    v.waitAnimation = animation;
    v.waitZoom = zoom;
    // The three waits are brought into line with each other before any of them reaches a control.
    prefs::HoldWaits(v);
    next_->setValue(v.waitNextPage);
    // Called directly as well, since setValue sends no signal when the value stays the same, and
    // the maximums must be right before the two values below are set. Going from a next-page wait
    // of 5 to 20 with an animation wait of 12, the old maximum of 5 would cut the 12 down to 5.
    Couple();
    animation_->setValue(v.waitAnimation);
    zoom_->setValue(v.waitZoom);
}

void CAutoplayProperty::Couple() {
    // The values are read before the maximums change, because setMaximum itself pulls a larger
    // value down: with the next-page wait lowered from 20 to 8, an animation wait of 12 ends at 8.
    PreferenceValues v;
    v.waitNextPage = next_->value();
    v.waitAnimation = animation_->value();
    v.waitZoom = zoom_->value();
    prefs::HoldWaits(v);
    // The up-downs of the two others reach only as far as the next page.
    animation_->setMaximum(v.waitNextPage);
    zoom_->setMaximum(v.waitNextPage);
    animation_->setValue(v.waitAnimation);
    zoom_->setValue(v.waitZoom);
}

// ---- CScreenSizeProperty --------------------------------------------------

CScreenSizeProperty::CScreenSizeProperty(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page-%1").arg(kTemplateId));
    auto* layout = new QVBoxLayout(this);
    group_ = new QButtonGroup(this);
    const char* names[] = {QT_TRANSLATE_NOOP("Mobra", " 640×480ピクセル"),
                           QT_TRANSLATE_NOOP("Mobra", " 800×600ピクセル"),
                           QT_TRANSLATE_NOOP("Mobra", "1024×768ピクセル"),
                           QT_TRANSLATE_NOOP("Mobra", "任意サイズ")};
    // The position in the list is the button's id and so the number that Choice() returns; the
    // order must agree with prefs::kAnySize and with the stored choice.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QCoreApplication::translate("Mobra", names[i]), this);
        b->setObjectName(ControlName(kFirstButtonId + i));
        group_->addButton(b, i);
        layout->addWidget(b);
    }
    width_ = new CNumberSpin(prefs::kMinWidth, prefs::kMaxWidth, prefs::kWidthDigits, this);
    height_ = new CNumberSpin(prefs::kMinHeight, prefs::kMaxHeight, prefs::kHeightDigits, this);
    width_->setObjectName(ControlName(kWidthEditId));
    height_->setObjectName(ControlName(kHeightEditId));
    auto* row = new QHBoxLayout;
    row->addSpacing(24);
    row->addWidget(width_);
    row->addWidget(new QLabel(QStringLiteral("\u00d7"), this));
    row->addWidget(height_);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    connect(group_, &QButtonGroup::idClicked, this, [this] { ChoiceChanged(true); });
}

void CScreenSizeProperty::SetSize(int choice, int width, int height) {
    // A choice that has no button changes nothing in the group; with none checked, Choice() then
    // answers 0, the first size.
    if (QAbstractButton* b = group_->button(choice))
        b->setChecked(true);
    // Both numbers are filled in whatever the choice is, so they are there when the user switches
    // to the free size.
    width_->setValue(prefs::HoldWidth(width));
    height_->setValue(prefs::HoldHeight(height));
    // Setting a button from code does not send idClicked, so the fields have to be enabled or
    // disabled by this call.
    ChoiceChanged(false);
}

int CScreenSizeProperty::Choice() const {
    return std::max(group_->checkedId(), 0);
}

void CScreenSizeProperty::ChoiceChanged(bool byPerson) {
    // The two fields can be edited only for the free size; for the fixed sizes they keep their
    // numbers but are disabled.
    const bool any = Choice() == prefs::kAnySize;
    width_->setEnabled(any);
    height_->setEnabled(any);
    // The focus moves only after a click by the user; filling the page must not take it.
    if (any && byPerson) {
        width_->setFocus();
        width_->selectAll();
    }
}

// ---- CPreferenceSheet -----------------------------------------------------

CPreferenceSheet::CPreferenceSheet(const PreferenceValues& values, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(prefs::SheetTitle());
    setObjectName(QStringLiteral("preference-sheet"));
    tabs_ = new QTabWidget(this);
    // All four tab titles show at once.
    tabs_->setUsesScrollButtons(false);
    velkon_ = new CVelkonProperty(tabs_);
    directory_ = new CDirectoryProperty(tabs_);
    autoplay_ = new CAutoplayProperty(tabs_);
    size_ = new CScreenSizeProperty(tabs_);
    tabs_->addTab(velkon_, QStringLiteral("Velkon"));
    tabs_->addTab(directory_, QCoreApplication::translate("Mobra", "フォルダ"));
    tabs_->addTab(autoplay_, QCoreApplication::translate("Mobra", "自動再生"));
    tabs_->addTab(size_, QCoreApplication::translate("Mobra", "編集サイズ"));

    // Filled before the signals are connected below, so that loading the values cannot set off the
    // folder check.
    velkon_->SetIndex(values.resolutionIndex);
    directory_->SoundEdit()->setText(values.soundFolder);
    directory_->BitmapEdit()->setText(values.bitmapFolder);
    autoplay_->SetWaits(values.waitNextPage, values.waitAnimation, values.waitZoom);
    size_->SetSize(values.sizeChoice, values.width, values.height);

    auto* buttons = new QDialogButtonBox(this);
    // The default button, which Enter presses from the edits.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QCoreApplication::translate("Mobra", "ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPreferenceSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPreferenceSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    tabs_->setCurrentIndex(0);
    // Connected last, since adding the pages and choosing the first one also change the current
    // tab, and PageChanged would run on a half-built sheet.
    connect(tabs_, &QTabWidget::currentChanged, this, &CPreferenceSheet::PageChanged);
}

void CPreferenceSheet::PageChanged(int index) {
    // The call that setCurrentIndex below causes while going back; without this the folders would
    // be tested, and asked about, a second time.
    if (turningBack_)
        return;
    // The folder page is left only with folders that are found.
    if (tabs_->widget(shownPage_) == directory_ && !directory_->Leave()) {
        turningBack_ = true;
        tabs_->setCurrentIndex(shownPage_);
        turningBack_ = false;
        return;
    }
    shownPage_ = index;
}

PreferenceValues CPreferenceSheet::Values() const {
    // Reads the controls as they stand and checks nothing; the width and height are included even
    // when a fixed size is chosen.
    PreferenceValues v;
    v.resolutionIndex = velkon_->Index();
    v.soundFolder = directory_->SoundEdit()->text();
    v.bitmapFolder = directory_->BitmapEdit()->text();
    v.waitNextPage = autoplay_->NextPage()->value();
    v.waitAnimation = autoplay_->Animation()->value();
    v.waitZoom = autoplay_->Zoom()->value();
    v.sizeChoice = size_->Choice();
    v.width = size_->Width()->value();
    v.height = size_->Height()->value();
    return v;
}

// Closes the sheet only when the folders are in order. The next-page wait is interpreted first, as
// a change there moves the maximums that the other two waits are then read against.
void CPreferenceSheet::accept() {
    // A number typed but not yet taken is taken as the edit leaves it.
    for (CNumberSpin* spin : {autoplay_->NextPage(), autoplay_->Animation(), autoplay_->Zoom(),
                              size_->Width(), size_->Height()})
        spin->interpretText();
    // The folders must be found whichever page is shown; the folder page
    // comes forward when one is not.
    if (tabs_->currentWidget() != directory_ && !directory_->FoldersFound())
        tabs_->setCurrentWidget(directory_);
    // Also true when the page has just been brought forward above, so the user sees the folder
    // that Leave asks about. Leave may succeed after all by making the missing folder, and then OK
    // goes through.
    if (tabs_->currentWidget() == directory_ && !directory_->Leave())
        return;
    QDialog::accept();
}

/*
 * Runs the program's modal dialogs, message boxes, progress and printing in Qt widgets and turns
 * each outcome into plain values for the caller. The value dialogs share one pattern: fill the
 * dialog from the caller's reference, run it inside a ModalScope, and write back only on
 * acceptance, so a cancelled dialog leaves the caller's value as it was. ModalScope reads the
 * wait-cursor depth that SetWaitCursor keeps, and both push onto the application's one stack of
 * override cursors, so their pushes and pops have to stay paired. Printing, preview and printer
 * setup share one QPrinter, which carries settings from one to the next.
 */
#include "ui/widget_ui_services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <cstdio>

#include "album/program_values.h"
#include "render/page_print.h"
#include "ui/caption_dialog.h"
#include "ui/choice_dialog.h"
#include "ui/disc_dialog.h"
#include "ui/goto_page_dialog.h"
#include "ui/mount_dialog.h"
#include "ui/preference_sheet.h"
#include "ui/sound_dialog.h"

namespace {

// Translated at each call, not once at start, so the title follows the translator that is
// installed at that time.
QString Title() {
    return QCoreApplication::translate("Mobra", "モブラ");
}
// The resolution sheets are drawn at: a photograph's print resolution.
constexpr int kPrintDpi = 300;

// A progress dialog that a person may cancel.
class WidgetProgress final : public IProgress {
public:
    WidgetProgress(const QString& text, int total, QWidget* parent)
        : text_(text),
          dialog_(text, QCoreApplication::translate("Mobra", "ｷｬﾝｾﾙ"), 0, total, parent) {
        dialog_.setWindowTitle(Title());
        dialog_.setWindowModality(Qt::WindowModal);
        // Zero switches off QProgressDialog's usual delay before it appears.
        dialog_.setMinimumDuration(0);
        // Reaching the total does not close the dialog: it stays up until this object is
        // destroyed, and the caller may still raise the total with SetTotal.
        dialog_.setAutoClose(false);
        dialog_.setValue(0);
        // Up at once, so that Cancel can be pressed from the first step on.
        dialog_.show();
    }
    // Returns false once the person has cancelled; stopping the work is then up to the caller. The
    // work holds the GUI thread, so events are run here to let repaints and the press on Cancel
    // through. Other event handlers may therefore run in the middle of a step.
    bool Step(int done) override {
        dialog_.setValue(done);
        QCoreApplication::processEvents();
        // Over the window it belongs to once it shows (a window manager may
        // otherwise leave it in a corner of the screen).
        if (!placed_ && dialog_.isVisible()) {
            // Placed once only, so a dialog that the person has moved is not pulled back at the
            // next step.
            placed_ = true;
            if (const QWidget* owner = dialog_.parentWidget()) {
                const QRect outer = owner->window()->frameGeometry();
                const QSize own = dialog_.frameGeometry().size();
                // Centre on centre, with frames included: an owner of 800 by 600 at (0, 0) has its
                // centre at (399, 299), so a dialog of 300 by 100 goes to (249, 249).
                dialog_.move(outer.center() - QPoint(own.width() / 2, own.height() / 2));
            }
        }
        return !dialog_.wasCanceled();
    }
    void SetTotal(int total) override { dialog_.setMaximum(total); }
    void SetDetail(const QString& detail) override {
        dialog_.setLabelText(text_ + QStringLiteral("\n\n") + detail);
    }

private:
    // The text without any detail. Each new detail replaces the whole label, so building on the
    // label itself would pile the details up.
    QString text_;
    QProgressDialog dialog_;
    bool placed_ = false;
};

// There is no default case, so a compiler that checks switches over enumerations can point out a
// new MsgIcon value that has no icon here. Such a value would show no icon.
QMessageBox::Icon ToQIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// Around every modal dialog: the logo goes, and the arrow stands in for the
// wait cursor, which would hide that the program waits for an answer.
class CWidgetUiServices::ModalScope {
public:
    // Qt keeps override cursors as a stack, so the arrow covers the wait cursor without removing
    // it, and the destructor uncovers it again. The logo, in contrast, is not brought back when
    // the scope ends.
    explicit ModalScope(const CWidgetUiServices& ui)
        : arrow_(ui.waitDepth_ > 0), parent_(ui.parent_) {
        if (ui.logo_)
            ui.logo_->hide();
        if (arrow_)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ModalScope() {
        if (arrow_)
            QApplication::restoreOverrideCursor();
        // Without a window manager nobody gives the keyboard back to the
        // window the dialog was over, and its shortcuts would go nowhere.
        if (parent_ && parent_->isVisible())
            parent_->activateWindow();
    }
    // A copy would pop the cursor a second time.
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    // Whether this scope pushed an arrow. It is remembered because the wait depth may change while
    // the dialog is open, and the destructor must pop exactly what the constructor pushed.
    bool arrow_;
    // Becomes null if the window is destroyed while the dialog runs, so the destructor does not
    // touch a dead widget.
    QPointer<QWidget> parent_;
};

CWidgetUiServices::CWidgetUiServices(QWidget* parent) : parent_(parent) {}

// The cursor stack belongs to the application and outlives this object, so wait cursors that are
// still on are taken off here.
CWidgetUiServices::~CWidgetUiServices() {
    while (waitDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --waitDepth_;
    }
}

// The order of the add calls carries meaning: the first choice becomes the default button and the
// last one the Escape answer. With YesNoCancel, Enter gives Yes and Escape gives Cancel; with
// YesNo, Escape gives No; with Ok alone, both give Ok.
MsgResult CWidgetUiServices::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) {
    QMessageBox box(ToQIcon(icon), Title(), text, QMessageBox::NoButton, parent_);
    struct Choice {
        QPushButton* button;
        MsgResult result;
    };
    std::vector<Choice> choices;
    // Labels are translated here. QT_TRANSLATE_NOOP at the calls only marks the text for the
    // translation tools and passes it on unchanged.
    auto add = [&](const char* label, QMessageBox::ButtonRole role, MsgResult result) {
        choices.push_back(
            {box.addButton(QCoreApplication::translate("Mobra", label), role), result});
    };
    // Each case has to add at least one choice, since the first and the last are read right after
    // the switch.
    switch (buttons) {
    case MsgButtons::Ok:
        add("OK", QMessageBox::AcceptRole, MsgResult::Ok);
        break;
    case MsgButtons::OkCancel:
        add("OK", QMessageBox::AcceptRole, MsgResult::Ok);
        add(QT_TRANSLATE_NOOP("Mobra", "ｷｬﾝｾﾙ"), QMessageBox::RejectRole, MsgResult::Cancel);
        break;
    case MsgButtons::YesNo:
        add(QT_TRANSLATE_NOOP("Mobra", "はい(&Y)"), QMessageBox::YesRole, MsgResult::Yes);
        add(QT_TRANSLATE_NOOP("Mobra", "いいえ(&N)"), QMessageBox::NoRole, MsgResult::No);
        break;
    case MsgButtons::YesNoCancel:
        add(QT_TRANSLATE_NOOP("Mobra", "はい(&Y)"), QMessageBox::YesRole, MsgResult::Yes);
        add(QT_TRANSLATE_NOOP("Mobra", "いいえ(&N)"), QMessageBox::NoRole, MsgResult::No);
        add(QT_TRANSLATE_NOOP("Mobra", "ｷｬﾝｾﾙ"), QMessageBox::RejectRole, MsgResult::Cancel);
        break;
    case MsgButtons::RetryCancel:
        add(QT_TRANSLATE_NOOP("Mobra", "再試行(&R)"), QMessageBox::AcceptRole, MsgResult::Retry);
        add(QT_TRANSLATE_NOOP("Mobra", "ｷｬﾝｾﾙ"), QMessageBox::RejectRole, MsgResult::Cancel);
        break;
    }
    box.setDefaultButton(choices.front().button);
    // Escape gives the cancelling answer where there is one, else the only one.
    box.setEscapeButton(choices.back().button);
    {
        ModalScope modal(*this);
        box.exec();
    }
    // The buttons are the box's own, so the answer is found by comparing pointers while the box
    // still exists.
    for (const Choice& c : choices)
        if (box.clickedButton() == c.button)
            return c.result;
    // No button matched: this counts as the last choice, the same as Escape.
    return choices.back().result;
}

// Calls nest: after two calls with true, one with false leaves the wait cursor on with a depth of
// 1. A call with false at depth 0 does nothing, so it cannot pop an override cursor that other
// code has set.
void CWidgetUiServices::SetWaitCursor(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++waitDepth_;
    } else if (waitDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --waitDepth_;
    }
}

// `path` is written only when a file or folder was chosen. The caller's `save` and `chooseFolder`
// decide the mode, with `save` taking precedence.
bool CWidgetUiServices::RunFileDialog(const FileDialogOptions& o, QString& path) {
    QFileDialog dialog(parent_, o.title);
    // The same dialog everywhere, with or without a desktop portal.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Leaves creating folders and renaming available inside the dialog.
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(o.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(o.save           ? QFileDialog::AnyFile
                       : o.chooseFolder ? QFileDialog::Directory
                                        : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, o.chooseFolder);
    // The filters come in one string, parted by double semicolons: "A (*.a);;B (*.b)" gives two
    // entries.
    if (!o.filter.isEmpty())
        dialog.setNameFilters(o.filter.split(QStringLiteral(";;")));
    if (!o.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(o.defaultSuffix);
    if (!o.folder.isEmpty())
        dialog.setDirectory(o.folder);
    // A wildcard name only repeats the filter; a real one is offered.
    if (!o.initialName.isEmpty() && !o.initialName.contains(u'*')) {
        // An absolute name brings its own folder, set after `o.folder` and so replacing it: with
        // the folder /a and the name /b/x.dat the dialog opens in /b and offers x.dat.
        const QFileInfo offered(o.initialName);
        if (offered.isAbsolute())
            dialog.setDirectory(offered.absolutePath());
        dialog.selectFile(offered.fileName());
    }
    bool ok = false;
    {
        ModalScope modal(*this);
        // Accepted with an empty selection counts as cancelled, which keeps the front() below
        // valid.
        ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    }
    if (!ok)
        return false;
    path = QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
    return true;
}

// Works on a copy of the options, so `save` is fixed by the method called, whatever the caller had
// set, and the caller's options do not change.
bool CWidgetUiServices::GetOpenFileName(const FileDialogOptions& options, QString& path) {
    FileDialogOptions o = options;
    o.save = false;
    return RunFileDialog(o, path);
}

bool CWidgetUiServices::GetSaveFileName(const FileDialogOptions& options, QString& path) {
    FileDialogOptions o = options;
    o.save = true;
    return RunFileDialog(o, path);
}

bool CWidgetUiServices::GoToPageDialog(uint32_t last, uint32_t& page) {
    CGoToPageDialog dialog(parent_);
    // The dialog counts in int, so larger values are capped before the cast: 4294967295 becomes
    // 2147483647, not a negative number.
    dialog.SetPageCount(static_cast<int>(std::min<uint32_t>(last, 0x7FFFFFFF)));
    dialog.SetPage(static_cast<int>(std::min<uint32_t>(page, 0x7FFFFFFF)));
    ModalScope modal(*this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Below 1 comes back as 0, which the caller turns into page 1.
    page = dialog.Page() < 0 ? 0u : static_cast<uint32_t>(dialog.Page());
    return true;
}

bool CWidgetUiServices::MountDialog(int32_t& pattern) {
    CMountDialog dialog(parent_);
    dialog.SetPattern(pattern);
    ModalScope modal(*this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // No choice checked leaves the pattern as it was.
    if (dialog.Pattern() < 0)
        return false;
    pattern = dialog.Pattern();
    return true;
}

// A negative Choice() means that nothing is chosen and is treated like Cancel, so `index` receives
// only values from 0 up.
bool CWidgetUiServices::RunChoice(const ChoiceTemplate& choices, int& index) {
    CChoiceDialog dialog(choices, parent_);
    dialog.SetChoice(index);
    ModalScope modal(*this);
    if (dialog.exec() != QDialog::Accepted || dialog.Choice() < 0)
        return false;
    index = dialog.Choice();
    return true;
}

// The same for settings kept in 16 bits. The local int picks the overload above, so this is no
// recursion. The result is narrowed back without a check, so the choices have to stay within the
// range of int16_t.
bool CWidgetUiServices::RunChoice(const ChoiceTemplate& choices, int16_t& value) {
    int index = value;
    if (!RunChoice(choices, index))
        return false;
    value = static_cast<int16_t>(index);
    return true;
}

bool CWidgetUiServices::PageEffectDialog(int16_t& effect) {
    return RunChoice(choice::kPageEffect, effect);
}

bool CWidgetUiServices::PictureEffectDialog(int16_t& effect) {
    return RunChoice(choice::kPictureEffect, effect);
}

bool CWidgetUiServices::AnimationSpeedDialog(int16_t& speed) {
    return RunChoice(choice::kAnimationSpeed, speed);
}

bool CWidgetUiServices::ZoomSpeedDialog(int16_t& speed) {
    return RunChoice(choice::kZoomSpeed, speed);
}

bool CWidgetUiServices::CaptionDialog(CaptionDialogValues& values) {
    CCaptionDialog dialog(parent_);
    dialog.SetValues(values);
    // The custom colours come from the program-wide values, not from the caller's caption values.
    dialog.SetCustomColors(Program().customColors);
    ModalScope modal(*this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.Values();
    return true;
}

bool CWidgetUiServices::SoundDialog(SoundDialogValues& values) {
    CSoundDialog dialog(parent_);
    dialog.SetValues(values);
    ModalScope modal(*this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.Values();
    return true;
}

// Anything other than a clear Yes or No, Escape included, becomes Cancel, so neither saving nor
// discarding happens by accident.
SaveChoice CWidgetUiServices::AskSaveChanges(const QString& text) {
    switch (MessageBox(text, MsgButtons::YesNoCancel, MsgIcon::None)) {
    case MsgResult::Yes:
        return SaveChoice::Save;
    case MsgResult::No:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

// Returns the position of the chosen answer in `answers`. The list must not be empty, its first
// answer is the default button, and `escape` must be a valid position in it, because it is used as
// an index without a check.
int CWidgetUiServices::Ask(const QString& text, std::initializer_list<Answer> answers, int escape) {
    QMessageBox box(QMessageBox::Question, Title(), text, QMessageBox::NoButton, parent_);
    std::vector<QPushButton*> buttons;
    for (const Answer& a : answers)
        buttons.push_back(box.addButton(QCoreApplication::translate("Mobra", a.label), a.role));
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons[static_cast<size_t>(escape)]);
    {
        ModalScope modal(*this);
        box.exec();
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i);
    // Closed without a choice (the program is ending): as Escape.
    return escape;
}

RecoveryChoice CWidgetUiServices::AskRestoreAutosave(const QString& text) {
    // Escape or the close box decide nothing: the work is offered again.
    const RecoveryChoice choices[] = {RecoveryChoice::Restore, RecoveryChoice::Discard,
                                      RecoveryChoice::Later};
    // The answers stand in the same order as `choices`, since the position that Ask returns
    // indexes that array: the second button gives 1 and so Discard. Change both lists together,
    // and with them the 2, which makes Escape mean Later.
    return choices[Ask(text,
                       {{QT_TRANSLATE_NOOP("Mobra", "復元する(&R)"), QMessageBox::AcceptRole},
                        {QT_TRANSLATE_NOOP("Mobra", "破棄する(&D)"), QMessageBox::DestructiveRole},
                        {QT_TRANSLATE_NOOP("Mobra", "後で(&L)"), QMessageBox::RejectRole}},
                       2)];
}

InUseChoice CWidgetUiServices::AskAlbumInUse(const QString& text) {
    // Parallel to the buttons below, as in AskRestoreAutosave: Enter opens the album read-only,
    // and Escape gives position 2, Cancel.
    const InUseChoice choices[] = {InUseChoice::ReadOnly, InUseChoice::OpenAnyway,
                                   InUseChoice::Cancel};
    return choices[Ask(
        text,
        {{QT_TRANSLATE_NOOP("Mobra", "読み取り専用で開く(&R)"), QMessageBox::AcceptRole},
         {QT_TRANSLATE_NOOP("Mobra", "かまわず開く(&O)"), QMessageBox::DestructiveRole},
         {QT_TRANSLATE_NOOP("Mobra", "ｷｬﾝｾﾙ"), QMessageBox::RejectRole}},
        2)];
}

ChangedFileChoice CWidgetUiServices::AskOverwriteChanged(const QString& text) {
    const ChangedFileChoice choices[] = {ChangedFileChoice::SaveAs, ChangedFileChoice::Overwrite,
                                         ChangedFileChoice::Cancel};
    // The choice that loses nothing comes first.
    return choices[Ask(
        text,
        {{QT_TRANSLATE_NOOP("Mobra", "名前を付けて保存(&A)..."), QMessageBox::AcceptRole},
         {QT_TRANSLATE_NOOP("Mobra", "上書きする(&O)"), QMessageBox::DestructiveRole},
         {QT_TRANSLATE_NOOP("Mobra", "ｷｬﾝｾﾙ"), QMessageBox::RejectRole}},
        2)];
}

void CWidgetUiServices::Notice(const QString& text) {
    // The same words again while they are still shown (every picture of a
    // page without its disc) are said once.
    if (text == lastNotice_ && lastNoticeShown_.isValid() &&
        lastNoticeShown_.elapsed() < kNoticeRepeatMs)
        return;
    // The clock starts again only when a notice goes out, so held-back repeats do not prolong the
    // silence. Only the latest text is remembered: if two notices alternate, each of them goes out
    // every time.
    lastNotice_ = text;
    lastNoticeShown_.start();
    // Line breaks become spaces so that a notice takes one line on stderr; the shower below gets
    // the text unchanged.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "mobra: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    if (noticeShower_)
        noticeShower_(text);
}

bool CWidgetUiServices::PreferencesDialog(PreferenceValues& values) {
    CPreferenceSheet sheet(values, parent_);
    ModalScope modal(*this);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    values = sheet.Values();
    return true;
}

// ---- printing ----

QPrinter& CWidgetUiServices::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Overrides the resolution that HighResolution mode picked, so an inch is 300 units on the
        // sheet: a printable width of 8 inches is 2400 units.
        printer_->setResolution(kPrintDpi);
        printer_->setDocName(Title());
    }
    return *printer_;
}

// Draws the request on one of two paths, a PDF file or the printer itself. On both, a false from
// drawSheet means Aborted, while trouble with the painter, the printer or the file means Failed.
// `reason` is handed on only to the writing of the PDF file, so other failures leave it as it was.
PrintOutcome CWidgetUiServices::PrintSheet(QPrinter& printer, const PrintRequest& request,
                                           std::string& reason) {
    WaitCursor wait;
    // To a file: drawn whole in memory first, so that a job that fails or is
    // aborted leaves no half-written file behind.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        QByteArray bytes;
        // The callback turns a false from drawSheet into Cancelled, which keeps a job that was
        // stopped apart from one that could not be drawn. Nothing has reached the disk at this
        // point.
        const PdfResult drawn = DrawPdf(
            PdfSheet{printer.pageLayout(), printer.resolution()}, printer.docName(), 1,
            [&](QPainter& painter, int, const QSize& printable) {
                return request.drawSheet(painter, printable, printer.resolution())
                           ? PdfResult::Written
                           : PdfResult::Cancelled;
            },
            bytes);
        if (drawn == PdfResult::Cancelled)
            return PrintOutcome::Aborted;
        if (drawn != PdfResult::Written)
            return PrintOutcome::Failed;
        // encodeName gives the name in the bytes that the file system uses.
        if (!WritePdfFile(QFile::encodeName(printer.outputFileName()).toStdString(), bytes,
                          &reason))
            return PrintOutcome::Failed;
        return PrintOutcome::Printed;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    if (!request.drawSheet(painter, QSize(printer.width(), printer.height()),
                           printer.resolution())) {
        // The abort has to come before the painter ends, because ending the painter finishes the
        // job and would send the part drawn so far.
        printer.abort();
        painter.end();
        return PrintOutcome::Aborted;
    }
    // The state is checked after the painter has ended, since an error may show only when the job
    // is finished.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return PrintOutcome::Failed;
    return PrintOutcome::Printed;
}

PrintOutcome CWidgetUiServices::PrintDialog(const PrintRequest& request, std::string& reason) {
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, parent_);
    dialog.setWindowTitle(QCoreApplication::translate("Mobra", "印刷"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(request.firstPage, request.lastPage);
    // Offers the full range and replaces a range that an earlier print left in the shared printer.
    printer.setFromTo(request.firstPage, request.lastPage);
    {
        // The scope ends before the drawing starts, so its arrow does not cover the wait cursor
        // while the sheet is printed.
        ModalScope modal(*this);
        if (dialog.exec() != QDialog::Accepted)
            return PrintOutcome::Cancelled;
    }
    return PrintSheet(printer, request, reason);
}

void CWidgetUiServices::PrintPreview(const PrintRequest& request) {
    QPrintPreviewDialog dialog(&Printer(), parent_);
    dialog.setWindowTitle(QCoreApplication::translate("Mobra", "印刷プレビュー"));
    // The signal comes whenever the preview needs the sheet, again after a change of paper or
    // orientation, for instance, so drawSheet must be able to run several times. Holding `request`
    // by reference works because the dialog ends before this method returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&request](QPrinter* printer) {
        QPainter painter(printer);
        // Size and resolution are taken from the printer at each call, as they may have changed
        // since the last painting.
        request.drawSheet(painter, QSize(printer->width(), printer->height()),
                          printer->resolution());
    });
    ModalScope modal(*this);
    dialog.exec();
}

// The dialog writes into the shared printer, so what is accepted here holds for later previews and
// prints as long as this object lives.
void CWidgetUiServices::PrinterSetup() {
    QPageSetupDialog dialog(&Printer(), parent_);
    dialog.setWindowTitle(QCoreApplication::translate("Mobra", "プリンタの設定"));
    ModalScope modal(*this);
    dialog.exec();
}

// The caller owns the progress, and destroying it takes the dialog down. There is no ModalScope
// here, as the dialog outlives this call: the logo is not hidden, and a wait cursor stays on.
std::unique_ptr<IProgress> CWidgetUiServices::BeginProgress(const QString& text, int total) {
    return std::make_unique<WidgetProgress>(text, total, parent_);
}

bool CWidgetUiServices::DiscDialog(DiscDialogValues& values) {
    CDiscDialog dialog(values, parent_);
    ModalScope modal(*this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.Values();
    return true;
}

bool CWidgetUiServices::ChooseFolder(const QString& title, const QString& start, QString& folder) {
    ModalScope modal(*this);
    // An empty string means that no folder was chosen, and `folder` then keeps its value.
    const QString chosen = ChooseFolderWithDialog(parent_, title, start);
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}

void CWidgetUiServices::ReportBox(const QString& text, const QString& details, MsgIcon icon) {
    QMessageBox box(ToQIcon(icon), Title(), text, QMessageBox::NoButton, parent_);
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    // A long list scrolls in the box's details, shown at once.
    if (!details.isEmpty()) {
        box.setDetailedText(details);
        // Setting the detailed text makes QMessageBox add its own button for the details, which
        // has the ActionRole; the OK button has the AcceptRole and is passed over. Clicking it
        // before exec opens the details. The loop stops after one click.
        for (QAbstractButton* b : box.buttons())
            if (box.buttonRole(b) == QMessageBox::ActionRole) {
                b->click();
                break;
            }
    }
    ModalScope modal(*this);
    box.exec();
}

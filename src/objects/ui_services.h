// What the core asks of the user interface: message boxes, the wait cursor,
// and every dialog that an operation of the core opens. This is the only
// route from the core to the user. The widget layer implements it; tests
// derive from one canned implementation; tools leave the silent default,
// which shows nothing and takes the first (default) answer.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ansi_string.h"
#include "platform/win_types.h"

enum class MsgIcon { None, Exclamation, Question, Information, Stop };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

// The answer to "the album has changes: save them?".
enum class SaveChoice { Save, Discard, Cancel };

// The answer to "an earlier run ended without saving its album: take it back?".
enum class RecoveryChoice { Restore, Discard, Later };

// The answer to "another program has the album open since ...".
enum class InUseChoice { ReadOnly, OpenAnyway, Cancel };

// The answer to "the album file was changed by another program since it was
// opened or last saved".
enum class ChangedFileChoice { Overwrite, SaveAs, Cancel };

// What a file dialog for an album shows.
struct FileDialogOptions {
    QString title;         // caption of the dialog
    QString filter;        // Qt form: "アルバム (*.alb)"
    QString folder;        // native folder the dialog opens in (the current folder)
    QString initialName;   // "*.alb", or the native path of the file offered
    QString defaultSuffix; // "alb": added to a name typed without one
    // Open: the chosen file must exist. Save: ask before overwriting one.
    bool save = false;
    // Open: an existing folder is chosen rather than a file.
    bool chooseFolder = false;
};

// The values the caption dialog carries.
struct CaptionDialogValues {
    AnsiString text;
    LOGFONT font;
    COLORREF textColor = 0;
    COLORREF backColor = 0xFFFFFF;
    int32_t backgroundOn = 0;
};

// The values of the preferences sheet as its four pages show them; the rules
// that tie them together live with the preferences command (view/preferences.h).
struct PreferenceValues {
    // The image-disc resolution limit less one: 0 1/16 BASE ... 3 4BASE; 4
    // checks no button (a limit of 5 from an album, kept as it is).
    int resolutionIndex = 2;
    QString soundFolder;
    QString bitmapFolder;
    // The playback waits in whole seconds.
    int waitNextPage = 20;
    int waitAnimation = 0;
    int waitZoom = 10;
    // 0 640x480, 1 800x600, 2 1024x768, 3 any size (width x height).
    int sizeChoice = 0;
    int width = 640;
    int height = 480;
};

class QPainter;

// One sheet of a print job: draws onto `painter`, whose device is the sheet's
// printable area (`printable` device pixels, `dpi` of them to the inch). False
// aborts the job.
using SheetPainter = std::function<bool(QPainter& painter, const QSize& printable, int dpi)>;

// What a print job prints: the page range the print dialog offers, and its
// sheet (the page the view shows, whatever range is chosen).
struct PrintRequest {
    int firstPage = 1;
    int lastPage = 1;
    SheetPainter drawSheet;
};

enum class PrintOutcome { Printed, Cancelled, Aborted, Failed };

// A progress dialog with a bar and a cancel button; it closes when the
// object goes.
class IProgress {
public:
    virtual ~IProgress() = default;
    // `done` of the total are done; false once the person cancelled.
    virtual bool Step(int done) = 0;
    // Work whose size is known only once it runs: the total from now on.
    virtual void SetTotal(int /*total*/) {}
    // A line below the text: what is being done now, the time left.
    virtual void SetDetail(const QString& /*detail*/) {}
};

// What the dialog of a disc made from photos carries: the photo folder, its
// subfolders or not, and the disc folder (DISC_DIR).
struct DiscDialogValues {
    enum class Purpose { MakeDisc, AddPhotos, NewAlbum };
    Purpose purpose = Purpose::MakeDisc;
    QString photos;
    bool recursive = true;
    QString disc;
    // The disc folder that goes with a photo folder: the dialog follows the
    // photo folder with it until the person changes the disc folder. Unset
    // (adding photos to a disc): the disc folder is shown, not changed.
    std::function<QString(const QString& photos)> suggestDisc;
};

// The values the page-sound dialog carries.
struct SoundDialogValues {
    AnsiString file; // at most 255 bytes; without its ".wav"
    int32_t soundOn = 0;
    int32_t loop = 1;
};

class IUiServices {
public:
    virtual ~IUiServices() = default;
    virtual MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) = 0;
    virtual void SetWaitCursor(bool on) = 0;

    // The file dialogs: true with the chosen native absolute path, false on
    // cancel.
    virtual bool GetOpenFileName(const FileDialogOptions& options, QString& path) = 0;
    virtual bool GetSaveFileName(const FileDialogOptions& options, QString& path) = 0;
    // Asks whether to save a modified album before it is discarded; `text` is
    // the question.
    virtual SaveChoice AskSaveChanges(const QString& text) = 0;
    // Offers the album kept by a run that ended without saving it: restore
    // it, discard it, or ask again at the next start; `text` is the question.
    virtual RecoveryChoice AskRestoreAutosave(const QString& text) = 0;
    // Another program has the album open: open it read-only, open it anyway,
    // or not at all; `text` says who holds it since when.
    virtual InUseChoice AskAlbumInUse(const QString& text) = 0;
    // The album file changed on disk since it was opened or last saved:
    // overwrite it, save under another name, or do not save; `text` says so.
    virtual ChangedFileChoice AskOverwriteChanged(const QString& text) = 0;

    // The dialogs of page objects and page commands. Each is preset with the
    // caller's values and gives true on OK with the choice written back.
    // The go-to-page dialog over 1..`last` (0 may come back; the caller clamps).
    virtual bool GoToPageDialog(uint32_t last, uint32_t& page) = 0;
    // The mount dialog: the pattern number 0..11.
    virtual bool MountDialog(int32_t& pattern) = 0;
    // The page-effect dialog: the page-turn effect 0..5.
    virtual bool PageEffectDialog(int16_t& effect) = 0;
    // The picture-effect dialog: colour, monochrome, sepia.
    virtual bool PictureEffectDialog(int16_t& effect) = 0;
    // The animation-speed and zoom-speed dialogs: fast, normal, slow.
    virtual bool AnimationSpeedDialog(int16_t& speed) = 0;
    virtual bool ZoomSpeedDialog(int16_t& speed) = 0;
    // The caption dialog: text, font, colours and background.
    virtual bool CaptionDialog(CaptionDialogValues& values) = 0;
    // The preferences sheet (four pages, no Apply), on its first page.
    virtual bool PreferencesDialog(PreferenceValues& values) = 0;

    // Printing: the print dialog and the printing of the request's sheet;
    // `reason` says why a job failed. The preview window of the same sheet.
    // The printer-setup dialog, whose choices later jobs print with.
    virtual PrintOutcome PrintDialog(const PrintRequest& request, std::string& reason) = 0;
    virtual void PrintPreview(const PrintRequest& request) = 0;
    virtual void PrinterSetup() = 0;
    // Long work of `total` steps, shown with `text` until the object goes.
    virtual std::unique_ptr<IProgress> BeginProgress(const QString& text, int total) = 0;
    // The page-sound dialog: the sound file, sound on and loop.
    virtual bool SoundDialog(SoundDialogValues& values) = 0;
    // A message nobody waits to answer, while automatic playback runs: shown
    // on the playback screen for a few seconds and written to standard
    // error; playback goes on.
    virtual void Notice(const QString& text) = 0;

    // The photos and the disc of a disc made from photos (or grown by them).
    virtual bool DiscDialog(DiscDialogValues& values) = 0;
    // A folder chooser titled `title`, opening in `start`: true with the
    // chosen native absolute folder.
    virtual bool ChooseFolder(const QString& title, const QString& start, QString& folder) = 0;
    // A message whose `details` (one item a line) may be long: they scroll
    // below `text`.
    virtual void ReportBox(const QString& text, const QString& details, MsgIcon icon) = 0;
};

// Nobody to ask: the first (default) answer, every dialog cancelled. Tools
// and work without a person derive from it and answer what they must.
class CSilentUi : public IUiServices {
public:
    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override;
    void SetWaitCursor(bool on) override;
    bool GetOpenFileName(const FileDialogOptions& options, QString& path) override;
    bool GetSaveFileName(const FileDialogOptions& options, QString& path) override;
    SaveChoice AskSaveChanges(const QString& text) override;
    RecoveryChoice AskRestoreAutosave(const QString& text) override;
    InUseChoice AskAlbumInUse(const QString& text) override;
    ChangedFileChoice AskOverwriteChanged(const QString& text) override;
    bool GoToPageDialog(uint32_t last, uint32_t& page) override;
    bool MountDialog(int32_t& pattern) override;
    bool PageEffectDialog(int16_t& effect) override;
    bool PictureEffectDialog(int16_t& effect) override;
    bool AnimationSpeedDialog(int16_t& speed) override;
    bool ZoomSpeedDialog(int16_t& speed) override;
    bool CaptionDialog(CaptionDialogValues& values) override;
    bool PreferencesDialog(PreferenceValues& values) override;
    PrintOutcome PrintDialog(const PrintRequest& request, std::string& reason) override;
    void PrintPreview(const PrintRequest& request) override;
    void PrinterSetup() override;
    std::unique_ptr<IProgress> BeginProgress(const QString& text, int total) override;
    bool SoundDialog(SoundDialogValues& values) override;
    void Notice(const QString& text) override;
    bool DiscDialog(DiscDialogValues& values) override;
    bool ChooseFolder(const QString& title, const QString& start, QString& folder) override;
    void ReportBox(const QString& text, const QString& details, MsgIcon icon) override;
};

// The program-wide services; never null (the silent default until one is set).
IUiServices& Ui();
// Installs `services` (not owned); nullptr restores the silent default.
void SetUi(IUiServices* services);

// The services of one thread while the object lives: work on a thread of its
// own (a video export) never reaches the widgets, which live on the window's
// thread; Ui() there answers with `services` (not owned).
class ScopedThreadUi {
public:
    explicit ScopedThreadUi(IUiServices& services);
    ~ScopedThreadUi();
    ScopedThreadUi(const ScopedThreadUi&) = delete;
    ScopedThreadUi& operator=(const ScopedThreadUi&) = delete;

private:
    IUiServices* previous_;
};

// Message `id` of the string table with the given buttons and icon. Most
// messages carry no icon; the few that warn say so. While automatic
// playback runs, no message waits for a person: the text becomes a Notice
// and the default answer (Ok, Yes, Cancel of Retry) is taken.
MsgResult ShowStringMessage(int id, MsgButtons buttons = MsgButtons::Ok,
                            MsgIcon icon = MsgIcon::None);
// The same for a text of its own.
MsgResult ShowMessageText(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                          MsgIcon icon = MsgIcon::None);

// The same for a failed file operation: the system's reason below the text.
MsgResult ShowFileMessage(int id, const std::string& reason, MsgButtons buttons = MsgButtons::Ok,
                          MsgIcon icon = MsgIcon::None);

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { Ui().SetWaitCursor(true); }
    ~WaitCursor() { Ui().SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// What the core asks of the user interface: message boxes, the wait cursor and
// the like. The widget layer implements it; tests answer it; tools leave the
// default, which shows nothing and takes the first (default) answer.
#pragma once

#include <QString>
#include <cstdint>

enum class MsgIcon { None, Exclamation, Question, Information, Stop };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

// The answer to "the album has changes: save them?".
enum class SaveChoice { Save, Discard, Cancel };

// What a file dialog for an album shows.
struct FileDialogOptions {
    QString title;         // caption of the dialog
    QString filter;        // Qt form: "アルバム (*.alb)"
    QString folder;        // native folder the dialog opens in (the current folder)
    QString initialName;   // "*.alb", or the native path of the file offered
    QString defaultSuffix; // "alb": added to a name typed without one
    // Open: the chosen file must exist. Save: ask before overwriting one.
    bool save = false;
};

class IUiServices {
public:
    virtual ~IUiServices() = default;
    virtual MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) = 0;
    virtual void SetWaitCursor(bool on) = 0;

    // The file dialogs: true with the chosen native absolute path, false on
    // cancel. The defaults cancel (nobody to ask).
    virtual bool GetOpenFileName(const FileDialogOptions&, QString& /*path*/) { return false; }
    virtual bool GetSaveFileName(const FileDialogOptions&, QString& /*path*/) { return false; }
    // The go-to-page dialog over 1..`last`, preset with `page`; true on OK
    // with the entered number in `page` (0 may come back; the caller clamps).
    virtual bool GoToPageDialog(uint32_t /*last*/, uint32_t& /*page*/) { return false; }
    // The mount dialog, preset with the pattern number; true on OK with the
    // choice in `pattern`.
    virtual bool MountDialog(int32_t& /*pattern*/) { return false; }
    // The picture-effect dialog (colour, monochrome, sepia), preset with the
    // effect code; true on OK with the choice in `effect`.
    virtual bool PictureEffectDialog(int16_t& /*effect*/) { return false; }
    // Asks whether to save a modified album before it is discarded; `text` is
    // the question. The default discards, as a program without a user would.
    virtual SaveChoice AskSaveChanges(const QString& /*text*/) { return SaveChoice::Discard; }
};

// The program-wide services; never null (a silent default until one is set).
IUiServices& Ui();
// Installs `services` (not owned); nullptr restores the silent default.
void SetUi(IUiServices* services);

// Message `id` of the string table with the given buttons and icon. Most
// messages carry no icon; the few that warn say so.
MsgResult ShowStringMessage(int id, MsgButtons buttons = MsgButtons::Ok,
                            MsgIcon icon = MsgIcon::None);

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { Ui().SetWaitCursor(true); }
    ~WaitCursor() { Ui().SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

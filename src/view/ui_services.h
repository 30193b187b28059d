// What the core asks of the user interface: message boxes, the wait cursor and
// the like. The widget layer implements it; tests answer it; tools leave the
// default, which shows nothing and takes the first (default) answer.
#pragma once

#include <QString>

enum class MsgIcon { None, Exclamation, Question, Information, Stop };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

class IUiServices {
public:
    virtual ~IUiServices() = default;
    virtual MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) = 0;
    virtual void SetWaitCursor(bool on) = 0;
};

// The program-wide services; never null (a silent default until one is set).
IUiServices& Ui();
// Installs `services` (not owned); nullptr restores the silent default.
void SetUi(IUiServices* services);

// Message `id` of the string table with the given buttons and icon.
MsgResult ShowStringMessage(int id, MsgButtons buttons = MsgButtons::Ok,
                            MsgIcon icon = MsgIcon::Exclamation);

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { Ui().SetWaitCursor(true); }
    ~WaitCursor() { Ui().SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

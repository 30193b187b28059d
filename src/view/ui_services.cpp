/*
 * Keeps the user-interface services in use, beginning with a silent set that answers message boxes
 * by itself, so that Ui() has an object to return from the start.
 */
#include "view/ui_services.h"

#include "platform/string_table.h"

namespace {

class SilentUi final : public IUiServices {
public:
    MsgResult MessageBox(const QString&, MsgButtons buttons, MsgIcon) override {
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            // A question gets Yes, so code that asks before it acts goes ahead.
            return MsgResult::Yes;
        case MsgButtons::RetryCancel:
            return MsgResult::Cancel; // nobody can insert a disc
        default:
            return MsgResult::Ok;
        }
    }
    void SetWaitCursor(bool) override {}
};

SilentUi g_silent;
IUiServices* g_ui = &g_silent;

} // namespace

IUiServices& Ui() {
    return *g_ui;
}

void SetUi(IUiServices* services) {
    g_ui = services ? services : &g_silent;
}

MsgResult ShowStringMessage(int id, MsgButtons buttons, MsgIcon icon) {
    return Ui().MessageBox(LoadString(id), buttons, icon);
}

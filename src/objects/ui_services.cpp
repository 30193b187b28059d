#include "objects/ui_services.h"

#include "album/program_values.h"
#include "platform/string_table.h"

namespace {

// Nobody watches the work and nobody cancels it.
class SilentProgress final : public IProgress {
public:
    bool Step(int) override { return true; }
};

// The answer of a box that nobody sees: its first button, but Cancel of
// Retry (nobody can insert a disc).
MsgResult DefaultAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgResult::Yes;
    case MsgButtons::RetryCancel:
        return MsgResult::Cancel;
    default:
        return MsgResult::Ok;
    }
}

CSilentUi g_silent;
IUiServices* g_ui = &g_silent;
thread_local IUiServices* t_ui = nullptr;

} // namespace

MsgResult CSilentUi::MessageBox(const QString&, MsgButtons buttons, MsgIcon) {
    return DefaultAnswer(buttons);
}
void CSilentUi::SetWaitCursor(bool) {}
bool CSilentUi::GetOpenFileName(const FileDialogOptions&, QString&) {
    return false;
}
bool CSilentUi::GetSaveFileName(const FileDialogOptions&, QString&) {
    return false;
}
// A program without a user discards rather than blocking on a question.
SaveChoice CSilentUi::AskSaveChanges(const QString&) {
    return SaveChoice::Discard;
}
// Kept work is for a person to decide on: it stays for the next start.
RecoveryChoice CSilentUi::AskRestoreAutosave(const QString&) {
    return RecoveryChoice::Later;
}
// Another program's album is only looked at, and a changed file never
// overwritten without a person to say so.
InUseChoice CSilentUi::AskAlbumInUse(const QString&) {
    return InUseChoice::ReadOnly;
}
ChangedFileChoice CSilentUi::AskOverwriteChanged(const QString&) {
    return ChangedFileChoice::Cancel;
}
bool CSilentUi::GoToPageDialog(uint32_t, uint32_t&) {
    return false;
}
bool CSilentUi::MountDialog(int32_t&) {
    return false;
}
bool CSilentUi::PageEffectDialog(int16_t&) {
    return false;
}
bool CSilentUi::PictureEffectDialog(int16_t&) {
    return false;
}
bool CSilentUi::AnimationSpeedDialog(int16_t&) {
    return false;
}
bool CSilentUi::ZoomSpeedDialog(int16_t&) {
    return false;
}
bool CSilentUi::CaptionDialog(CaptionDialogValues&) {
    return false;
}
bool CSilentUi::PreferencesDialog(PreferenceValues&) {
    return false;
}
PrintOutcome CSilentUi::PrintDialog(const PrintRequest&, std::string&) {
    return PrintOutcome::Cancelled;
}
void CSilentUi::PrintPreview(const PrintRequest&) {}
void CSilentUi::PrinterSetup() {}
std::unique_ptr<IProgress> CSilentUi::BeginProgress(const QString&, int) {
    return std::make_unique<SilentProgress>();
}
bool CSilentUi::SoundDialog(SoundDialogValues&) {
    return false;
}
void CSilentUi::Notice(const QString&) {}
bool CSilentUi::DiscDialog(DiscDialogValues&) {
    return false;
}
bool CSilentUi::ChooseFolder(const QString&, const QString&, QString&) {
    return false;
}
void CSilentUi::ReportBox(const QString&, const QString&, MsgIcon) {}

IUiServices& Ui() {
    return t_ui ? *t_ui : *g_ui;
}

ScopedThreadUi::ScopedThreadUi(IUiServices& services) : previous_(t_ui) {
    t_ui = &services;
}

ScopedThreadUi::~ScopedThreadUi() {
    t_ui = previous_;
}

void SetUi(IUiServices* services) {
    g_ui = services ? services : &g_silent;
}

MsgResult ShowMessageText(const QString& text, MsgButtons buttons, MsgIcon icon) {
    if (Program().playback != 0) {
        Ui().Notice(text);
        return DefaultAnswer(buttons);
    }
    return Ui().MessageBox(text, buttons, icon);
}

MsgResult ShowStringMessage(int id, MsgButtons buttons, MsgIcon icon) {
    return ShowMessageText(LoadString(id), buttons, icon);
}

MsgResult ShowFileMessage(int id, const std::string& reason, MsgButtons buttons, MsgIcon icon) {
    QString text = LoadString(id);
    if (!reason.empty())
        text += QStringLiteral("\n\n(") + QString::fromLocal8Bit(reason) + QLatin1Char(')');
    return ShowMessageText(text, buttons, icon);
}

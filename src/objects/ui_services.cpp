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

// Nobody to ask: the first (default) answer, every dialog cancelled.
class SilentUi final : public IUiServices {
public:
    MsgResult MessageBox(const QString&, MsgButtons buttons, MsgIcon) override {
        return DefaultAnswer(buttons);
    }
    void SetWaitCursor(bool) override {}
    bool GetOpenFileName(const FileDialogOptions&, QString&) override { return false; }
    bool GetSaveFileName(const FileDialogOptions&, QString&) override { return false; }
    // A program without a user discards rather than blocking on a question.
    SaveChoice AskSaveChanges(const QString&) override { return SaveChoice::Discard; }
    // Kept work is for a person to decide on: it stays for the next start.
    RecoveryChoice AskRestoreAutosave(const QString&) override { return RecoveryChoice::Later; }
    // Another program's album is only looked at, and a changed file never
    // overwritten without a person to say so.
    InUseChoice AskAlbumInUse(const QString&) override { return InUseChoice::ReadOnly; }
    ChangedFileChoice AskOverwriteChanged(const QString&) override {
        return ChangedFileChoice::Cancel;
    }
    bool GoToPageDialog(uint32_t, uint32_t&) override { return false; }
    bool MountDialog(int32_t&) override { return false; }
    bool PageEffectDialog(int16_t&) override { return false; }
    bool PictureEffectDialog(int16_t&) override { return false; }
    bool AnimationSpeedDialog(int16_t&) override { return false; }
    bool ZoomSpeedDialog(int16_t&) override { return false; }
    bool CaptionDialog(CaptionDialogValues&) override { return false; }
    bool PreferencesDialog(PreferenceValues&) override { return false; }
    PrintOutcome PrintDialog(const PrintRequest&, std::string&) override {
        return PrintOutcome::Cancelled;
    }
    void PrintPreview(const PrintRequest&) override {}
    void PrinterSetup() override {}
    std::unique_ptr<IProgress> BeginProgress(const QString&, int) override {
        return std::make_unique<SilentProgress>();
    }
    bool SoundDialog(SoundDialogValues&) override { return false; }
    void Notice(const QString&) override {}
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

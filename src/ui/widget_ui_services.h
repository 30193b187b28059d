// The user-interface services of the running program: message boxes with the
// string-table text, the wait cursor, the file dialogs, the save-changes
// question and every dialog of the page objects and commands, all as real
// widgets.
#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>

#include "objects/ui_services.h"

class QPrinter;

class CWidgetUiServices : public IUiServices {
public:
    // Dialogs open over `parent` (the main frame); it may be set later.
    explicit CWidgetUiServices(QWidget* parent = nullptr);
    ~CWidgetUiServices() override;

    void SetParent(QWidget* parent) { parent_ = parent; }
    QWidget* Parent() const { return parent_; }
    // The logo window (not owned): it stays above every other window, so it
    // goes before a dialog opens that it would hide.
    void SetLogo(QWidget* logo) { logo_ = logo; }

    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override;
    // Nested: the cursor comes back when every caller has turned it off.
    void SetWaitCursor(bool on) override;
    bool GetOpenFileName(const FileDialogOptions& options, QString& path) override;
    bool GetSaveFileName(const FileDialogOptions& options, QString& path) override;
    bool GoToPageDialog(uint32_t last, uint32_t& page) override;
    bool MountDialog(int32_t& pattern) override;
    bool PageEffectDialog(int16_t& effect) override;
    bool PictureEffectDialog(int16_t& effect) override;
    bool AnimationSpeedDialog(int16_t& speed) override;
    bool ZoomSpeedDialog(int16_t& speed) override;
    bool CaptionDialog(CaptionDialogValues& values) override;
    bool SoundDialog(SoundDialogValues& values) override;
    SaveChoice AskSaveChanges(const QString& text) override;
    RecoveryChoice AskRestoreAutosave(const QString& text) override;
    InUseChoice AskAlbumInUse(const QString& text) override;
    ChangedFileChoice AskOverwriteChanged(const QString& text) override;
    // Written to standard error, and shown where SetNoticeShower says.
    void Notice(const QString& text) override;
    // Shows a notice on the playback screen; empty: standard error only.
    void SetNoticeShower(std::function<void(const QString&)> shower) {
        noticeShower_ = std::move(shower);
    }
    bool PreferencesDialog(PreferenceValues& values) override;

    // Printing: one printer for the program's run, at
    // 300 pixels to the inch; what printer setup chooses stays for later jobs.
    PrintOutcome PrintDialog(const PrintRequest& request, std::string& reason) override;
    void PrintPreview(const PrintRequest& request) override;
    void PrinterSetup() override;
    std::unique_ptr<IProgress> BeginProgress(const QString& text, int total) override;
    bool DiscDialog(DiscDialogValues& values) override;
    bool ChooseFolder(const QString& title, const QString& start, QString& folder) override;
    void ReportBox(const QString& text, const QString& details, MsgIcon icon) override;
    QPrinter& Printer();
    // Prints the request's sheet on `printer` (tests and the dialog's OK).
    PrintOutcome PrintSheet(QPrinter& printer, const PrintRequest& request, std::string& reason);

    int WaitCursorDepth() const { return waitDepth_; }

private:
    class ModalScope;
    struct Answer {
        const char* label; // translated when shown
        QMessageBox::ButtonRole role;
    };
    // A question with its own buttons, the first the default: the index of
    // the one chosen, `escape` for Escape or a box closed without a choice.
    int Ask(const QString& text, std::initializer_list<Answer> answers, int escape);
    bool RunFileDialog(const FileDialogOptions& options, QString& path);
    // A choice dialog preset with `index`; true on OK with a button checked.
    bool RunChoice(const struct ChoiceTemplate& choices, int& index);
    bool RunChoice(const struct ChoiceTemplate& choices, int16_t& value);

    QPointer<QWidget> parent_;
    QPointer<QWidget> logo_;
    int waitDepth_ = 0;
    std::unique_ptr<QPrinter> printer_;
    std::function<void(const QString&)> noticeShower_;
    static constexpr qint64 kNoticeRepeatMs = 5000;
    QString lastNotice_;
    QElapsedTimer lastNoticeShown_;
};

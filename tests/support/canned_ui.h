// The one user-interface stand-in of the tests: it installs itself as the
// program's services while it lives, records every message box and dialog,
// and answers from what the test put in (scripted answers first, then the
// defaults below).
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "objects/ui_services.h"
#include "platform/string_table.h"

class CannedUi : public IUiServices {
public:
    struct Box {
        QString text;
        MsgButtons buttons;
        MsgIcon icon;
    };

    CannedUi() { SetUi(this); }
    ~CannedUi() override { SetUi(nullptr); }
    CannedUi(const CannedUi&) = delete;
    CannedUi& operator=(const CannedUi&) = delete;

    // ---- message boxes ----
    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override {
        boxes.push_back({text, buttons, icon});
        if (onMessage)
            onMessage(boxes.back());
        if (!answers.empty()) {
            const MsgResult a = answers.front();
            answers.pop_front();
            return a;
        }
        if (respond)
            return respond(boxes.back());
        switch (buttons) {
        case MsgButtons::RetryCancel:
            return MsgResult::Cancel; // nobody can insert a disc
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return MsgResult::Yes;
        default:
            return MsgResult::Ok;
        }
    }
    // How many boxes showed string `id` (a file message may add its reason
    // below the string).
    int Count(int id) const {
        const QString text = LoadString(id);
        int n = 0;
        for (const Box& b : boxes)
            n += b.text == text || b.text.startsWith(text + QStringLiteral("\n\n("));
        return n;
    }
    bool Has(int id) const { return Count(id) > 0; }

    std::vector<Box> boxes;
    std::deque<MsgResult> answers;                // taken first, in order
    std::function<MsgResult(const Box&)> respond; // then this, when set
    std::function<void(const Box&)> onMessage;    // told of every box

    // ---- the wait cursor ----
    void SetWaitCursor(bool on) override {
        waitCursor = on;
        waitCursorOns += on ? 1 : 0;
    }
    bool waitCursor = false;
    int waitCursorOns = 0;

    // ---- file dialogs: each answer is taken once; an empty one cancels ----
    bool GetOpenFileName(const FileDialogOptions& o, QString& path) override {
        return FileAnswer(o, openPaths, path);
    }
    bool GetSaveFileName(const FileDialogOptions& o, QString& path) override {
        return FileAnswer(o, savePaths, path);
    }
    std::deque<QString> openPaths;
    std::deque<QString> savePaths;
    std::vector<FileDialogOptions> fileDialogs;

    // ---- the save question ----
    SaveChoice AskSaveChanges(const QString&) override {
        ++saveQuestions;
        return saveChoice;
    }
    SaveChoice saveChoice = SaveChoice::Discard;
    int saveQuestions = 0;

    // ---- the question about work kept from an earlier run ----
    RecoveryChoice AskRestoreAutosave(const QString& text) override {
        recoveryTexts.push_back(text);
        return recoveryChoice;
    }
    RecoveryChoice recoveryChoice = RecoveryChoice::Later;
    std::vector<QString> recoveryTexts;

    // ---- two programs on one album ----
    InUseChoice AskAlbumInUse(const QString& text) override {
        inUseTexts.push_back(text);
        return inUseChoice;
    }
    InUseChoice inUseChoice = InUseChoice::Cancel;
    std::vector<QString> inUseTexts;
    ChangedFileChoice AskOverwriteChanged(const QString& text) override {
        changedTexts.push_back(text);
        return changedChoice;
    }
    ChangedFileChoice changedChoice = ChangedFileChoice::Cancel;
    std::vector<QString> changedTexts;

    // ---- what playback shows on its screen instead of a box ----
    void Notice(const QString& text) override { notices.push_back(text); }
    std::vector<QString> notices;

    // ---- dialogs: nullopt cancels ----
    bool GoToPageDialog(uint32_t last, uint32_t& page) override {
        ++goToDialogs;
        offeredLast = last;
        offeredPage = page;
        return Take(goToAnswer, page);
    }
    bool MountDialog(int32_t& pattern) override {
        ++mountDialogs;
        mountOffered = pattern;
        return Take(mountAnswer, pattern);
    }
    bool PageEffectDialog(int16_t& effect) override {
        ++pageEffectDialogs;
        pageEffectOffered = effect;
        return Take(pageEffectAnswer, effect);
    }
    bool PictureEffectDialog(int16_t& effect) override {
        ++pictureEffectDialogs;
        pictureEffectOffered = effect;
        return Take(pictureEffectAnswer, effect);
    }
    bool AnimationSpeedDialog(int16_t& speed) override {
        ++animationSpeedDialogs;
        animationSpeedOffered = speed;
        return Take(animationSpeedAnswer, speed);
    }
    bool ZoomSpeedDialog(int16_t& speed) override {
        ++zoomSpeedDialogs;
        zoomSpeedOffered = speed;
        return Take(zoomSpeedAnswer, speed);
    }
    bool CaptionDialog(CaptionDialogValues& values) override {
        ++captionDialogs;
        return captionAnswer && captionAnswer(values);
    }
    bool SoundDialog(SoundDialogValues& values) override {
        ++soundDialogs;
        soundOffered = values;
        return soundAnswer && soundAnswer(values);
    }
    std::optional<uint32_t> goToAnswer;
    uint32_t offeredLast = 0, offeredPage = 0;
    int goToDialogs = 0;
    // Each choice dialog keeps the value it was preset with.
    std::optional<int32_t> mountAnswer;
    int mountDialogs = 0, mountOffered = -1;
    std::optional<int16_t> pageEffectAnswer;
    int pageEffectDialogs = 0, pageEffectOffered = -1;
    std::optional<int16_t> pictureEffectAnswer;
    int pictureEffectDialogs = 0, pictureEffectOffered = -1;
    std::optional<int16_t> animationSpeedAnswer;
    int animationSpeedDialogs = 0, animationSpeedOffered = -1;
    std::optional<int16_t> zoomSpeedAnswer;
    int zoomSpeedDialogs = 0, zoomSpeedOffered = -1;
    // Edits the values and gives true for OK; unset cancels.
    std::function<bool(CaptionDialogValues&)> captionAnswer;
    int captionDialogs = 0;
    // Edits the values and gives true for OK; unset cancels.
    std::function<bool(SoundDialogValues&)> soundAnswer;
    SoundDialogValues soundOffered;
    int soundDialogs = 0;

    // ---- the preferences sheet: edits the values and gives true for OK;
    // unset cancels. Every opening's values are kept as offered ----
    bool PreferencesDialog(PreferenceValues& values) override {
        offeredPreferences.push_back(values);
        return preferencesAnswer && preferencesAnswer(values);
    }
    std::function<bool(PreferenceValues&)> preferencesAnswer;
    std::vector<PreferenceValues> offeredPreferences;

    // ---- printing: a sheet of `sheetSize` is drawn into `sheet` (white
    // first); `printAnswer` stands for the print dialog and the job ----
    PrintOutcome PrintDialog(const PrintRequest& request, std::string& reason) override {
        printRanges.push_back({request.firstPage, request.lastPage});
        if (printAnswer != PrintOutcome::Printed) {
            reason = printFailure;
            return printAnswer;
        }
        return DrawSheet(request) ? PrintOutcome::Printed : PrintOutcome::Aborted;
    }
    void PrintPreview(const PrintRequest& request) override {
        ++previews;
        DrawSheet(request);
    }
    void PrinterSetup() override { ++printerSetups; }
    bool DrawSheet(const PrintRequest& request) {
        sheet = QImage(sheetSize, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        return request.drawSheet(painter, sheetSize, sheetDpi);
    }
    QSize sheetSize{2400, 3300};
    int sheetDpi = 300;
    QImage sheet;
    PrintOutcome printAnswer = PrintOutcome::Printed;
    std::string printFailure;
    std::vector<std::pair<int, int>> printRanges;
    int previews = 0;
    int printerSetups = 0;

    // ---- progress: every step is kept; the person cancels at `cancelAt` ----
    std::unique_ptr<IProgress> BeginProgress(const QString& text, int total) override {
        progressTexts.push_back(text);
        progressTotals.push_back(total);
        return std::make_unique<Progress>(*this);
    }
    std::vector<QString> progressTexts;
    std::vector<int> progressTotals;
    std::vector<int> progressSteps;
    std::vector<QString> progressDetails;
    int cancelAt = -1;
    // Told of every step; true cancels (the person pressed Cancel).
    std::function<bool(int done)> cancelWhen;

    // ---- the disc dialog: edits the values and gives true for OK; unset
    // cancels. Every opening's values are kept as offered ----
    bool DiscDialog(DiscDialogValues& values) override {
        offeredDiscDialogs.push_back(values);
        return discAnswer && discAnswer(values);
    }
    std::function<bool(DiscDialogValues&)> discAnswer;
    std::vector<DiscDialogValues> offeredDiscDialogs;

    // ---- the folder chooser: each answer is taken once; none cancels ----
    bool ChooseFolder(const QString& title, const QString&, QString& folder) override {
        folderTitles.push_back(title);
        if (folders.empty())
            return false;
        folder = folders.front();
        folders.pop_front();
        return !folder.isEmpty();
    }
    std::deque<QString> folders;
    std::vector<QString> folderTitles;

    // ---- reports with their details ----
    struct Report {
        QString text;
        QString details;
        MsgIcon icon;
    };
    void ReportBox(const QString& text, const QString& details, MsgIcon icon) override {
        reports.push_back({text, details, icon});
    }
    std::vector<Report> reports;

private:
    class Progress final : public IProgress {
    public:
        explicit Progress(CannedUi& ui) : ui_(ui) {}
        bool Step(int done) override {
            ui_.progressSteps.push_back(done);
            if (ui_.cancelWhen && ui_.cancelWhen(done))
                return false;
            return done != ui_.cancelAt;
        }
        void SetTotal(int total) override { ui_.progressTotals.push_back(total); }
        void SetDetail(const QString& detail) override { ui_.progressDetails.push_back(detail); }

    private:
        CannedUi& ui_;
    };

    bool FileAnswer(const FileDialogOptions& o, std::deque<QString>& paths, QString& path) {
        fileDialogs.push_back(o);
        if (paths.empty())
            return false;
        path = paths.front();
        paths.pop_front();
        return !path.isEmpty();
    }
    template <typename T, typename U> static bool Take(const std::optional<T>& answer, U& value) {
        if (!answer)
            return false;
        value = static_cast<U>(*answer);
        return true;
    }
};

// The application: start-up with the command line and the settings profile,
// the main frame and the one album view, the idle processing in the
// program's order, help and about (the logo window).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view/idle_driver.h"
#include "view/view_observer.h"

class CAlbumViewWidget;
class CAppSettings;
class CAutosave;
class CDiscCommands;
class CDovuView;
class CMainFrame;
class CPlaybackScreen;
class CScreenSaverHold;
class CSideWindows;
class CSplashWindow;
class CVideoExportCommand;
class CWidgetUiServices;
class QMenu;

// What the command line asks for.
struct AppOptions {
    // The album to open: the words that are not options, joined by blanks,
    // with one double quote at the start and one at the end removed.
    QString albumPath;
    // --disc DIR (repeatable): folders that stand for the image disc.
    std::vector<std::string> discFolders;
    // --no-splash-wait, or MOBRA_NO_SPLASH_WAIT=1: no logo waits at start.
    bool skipSplashWaits = false;
    // --settings FILE: an ini file instead of the user's profile.
    QString settingsPath;
    // Where unsaved work is kept; empty: the user's state folder.
    QString autosaveFolder;
    // --lang ja|en: the interface's language; empty: the desktop's.
    QString language;
    // --play ALBUM: playback starts at once; --once: the program ends after
    // the last page instead of going round.
    bool play = false;
    bool playOnce = false;
    bool showHelp = false;    // --help, -h: print the usage text and end
    bool showVersion = false; // --version: print the version and end
    QString error;            // a malformed command line: what is wrong

    // Tests: keep the IUiServices they installed; count the program as in
    // front whether or not a window of it is active.
    bool installUi = true;
    bool assumeInFront = false;
};

// The album argument of a command line: one leading and one trailing double
// quote removed.
QString AlbumArgument(const QString& commandLine);
// Parses the program's arguments (without the program name).
AppOptions ParseCommandLine(const QStringList& args);
// The usage text of the program.
QString CommandLineUsage();
// "mobra 1.2.3" and a line break: the project's version.
QString VersionText();

class CDovuApp : public QObject, public IViewObserver {
    Q_OBJECT
public:
    // Export as Video (made at its first use).
    CVideoExportCommand& VideoExport();
    static constexpr unsigned kSplashMinimumMs = 2000;
    static constexpr unsigned kStartDelayMs = 4000;
    static constexpr unsigned kAboutDelayMs = 1800000;
    static constexpr int kOutOfMemoryMessage = 2000;

    explicit CDovuApp(AppOptions options, QObject* parent = nullptr);
    ~CDovuApp() override;

    // Start-up: the dialog colours, the profile, the frame, the view with its
    // logo window, the album of the command line, the program-wide values.
    // The frame is shown. False when the view could not be created (the
    // first paint then reports it and closes the frame).
    bool InitInstance();

    const AppOptions& Options() const { return options_; }
    CAppSettings& Settings() { return *settings_; }
    CMainFrame* Frame() const;
    CDovuView* View() const { return view_.get(); }
    CAlbumViewWidget* ViewWidget() const { return viewWidget_; }
    CSplashWindow* Splash() const;
    CIdleDriver* IdleDriver() const { return idle_.get(); }
    // Keeps the modified album from being lost; null without a view.
    CAutosave* Autosave() const { return autosave_.get(); }

    // ---- idle processing ----
    // One idle pass: the deferred-start check until the side windows exist,
    // then the view's steps in the program's order.
    void IdlePass();
    IdleDemand PendingIdleWork() const;
    // Runs idle passes (and events) until nothing but time-driven work is
    // left or `maxPasses` passes ran; for tests and the benchmark.
    void RunUntilIdle(int maxPasses = 100000);

    // ---- deferred start ----
    bool SideWindowsCreated() const { return sideWindowsCreated_; }
    // When the start delay has passed: the logo goes, the page is repainted
    // and, the first time, the bars and the side windows are created.
    void DeferredStartCheck();
    // Makes the side windows (false when one could not be made). Empty until
    // the side windows exist.
    void SetSideWindowFactory(std::function<bool()> factory) {
        sideWindowFactory_ = std::move(factory);
    }
    void SetSideWindowHider(std::function<void()> hider) { sideWindowHider_ = std::move(hider); }

    // ---- about ----
    // Shows the logo window until the next click in the view or the delay.
    void OnAbout();
    bool IsSplashVisible() const;
    // A click in the view ended the logo: it goes at once.
    void EndLogo();

    // A signal to end (SIGTERM, SIGINT, SIGHUP) or the desktop's logout:
    // unsaved work is kept as the copy offered at the next start, the screen
    // saver and the album's lock are let go, and the program ends without a
    // question, also from under an open dialog.
    void EndWithoutQuestions();
    bool IsEnding() const { return ending_; }
    // How the program ends (tests); QCoreApplication::exit by default.
    void SetQuit(std::function<void()> quit) { quit_ = std::move(quit); }

    // The frame's title and status panes from the view's state.
    void UpdateTitle();
    void UpdatePanes();

    // ---- IViewObserver: the frame and the view's widget follow the view ----
    void TitleChanged() override;
    void ModifiedChanged() override;
    void PageChanged() override;
    void PageDisplayChanged() override;
    void EditRectChanged() override;
    void PlaybackChanged() override;
    // Cut and copy follow the selection at once.
    void SelectionChanged() override;

    // The windows of automatic playback (tests look at them).
    CPlaybackScreen* PlaybackScreen() const { return playbackScreen_.get(); }
    CScreenSaverHold* ScreenSaver() const { return screenSaver_.get(); }
    void ContentsChanged(bool rebuild) override;
    void DiscChanged() override;
    void ShowDiscWindow() override;
    void BitmapFolderChanged() override;
    void BitmapListRebuilt() override;

    // The side windows once they exist (nullptr before, or when a factory
    // of the tests stands in).
    CSideWindows* SideWindows() const { return sideWindows_.get(); }
    // The image-disc commands of the File menu; null without a view.
    CDiscCommands* DiscCommands() const { return discCommands_.get(); }

private:
    void ApplyDialogColours();
    void ApplyDefaultPlacement();
    bool CreateView();
    void CreateSplash();
    void WaitSplashMinimum();
    void CloseSplash();
    // --play: the album of the command line plays as soon as the start is done.
    void StartCommandLinePlayback();
    void RegisterCommands();
    // The remembered discs, each an entry of the File menu's submenu.
    void FillRecentDiscs(QMenu* menu);
    // Runs a command of the view, then lets idle work start and the panes follow.
    std::function<void()> ViewCommand(std::function<void()> command);
    bool CloseRequested();
    bool ProgramInFront() const;

    AppOptions options_;
    std::unique_ptr<CAppSettings> settings_;
    std::unique_ptr<CWidgetUiServices> ui_;
    std::unique_ptr<CDovuView> view_;
    QPointer<CMainFrame> frame_;
    CAlbumViewWidget* viewWidget_ = nullptr;
    QPointer<CSplashWindow> splash_;
    std::unique_ptr<CIdleDriver> idle_;
    std::unique_ptr<CAutosave> autosave_;
    // Looks at the album about once a second while it is modified.
    QTimer autosaveTimer_;
    std::unique_ptr<CPlaybackScreen> playbackScreen_;
    std::unique_ptr<CScreenSaverHold> screenSaver_;
    std::unique_ptr<CSideWindows> sideWindows_;
    std::unique_ptr<CDiscCommands> discCommands_;
    std::unique_ptr<CVideoExportCommand> videoExport_;
    std::function<bool()> sideWindowFactory_;
    std::function<void()> sideWindowHider_;

    QElapsedTimer splashShown_;
    QElapsedTimer startTime_;
    qint64 startDelayMs_ = kStartDelayMs;
    bool sideWindowsCreated_ = false;
    bool playStarted_ = false; // --play has been carried out
    bool outOfMemory_ = false;
    bool ending_ = false;
    std::function<void()> quit_;

    // What the panes show, to set them only on a change.
    unsigned shownPage_ = 0, shownCount_ = 0;
    int shownEffect_ = -1;
    QString shownSound_;
    bool panesStale_ = true;
};

/*
 * Reads the command line, builds the program's windows around one album view and drives that view
 * from an idle loop until the main window closes. InitInstance makes the settings, the frame, the
 * logo and the view in that order; the bars and side windows follow later, from the first idle
 * pass after the start delay. Menu commands reach the view through ViewCommand, and the view
 * reports back through the observer callbacks, which refresh the title, the panes and the side
 * windows. The program ends through CloseRequested, which may ask and be refused, or through
 * EndWithoutQuestions, which does neither.
 */
#include "shell/dovu_app.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <new>

#include "editing/page_editor.h"
#include "objects/page_mount.h"
#include "objects/ui_services.h"
#include "platform/ansi_string.h"
#include "platform/drive_table.h"
#include "platform/native_path.h"
#include "shell/app_settings.h"
#include "shell/main_frame.h"
#include "sidewindows/side_windows.h"
#include "ui/album_view_widget.h"
#include "ui/command_ids.h"
#include "ui/playback_window.h"
#include "ui/screen_saver_hold.h"
#include "ui/splash_window.h"
#include "ui/video_export_dialog.h"
#include "ui/widget_ui_services.h"
#include "view/autosave.h"
#include "view/clipboard_commands.h"
#include "view/disc_commands.h"
#include "view/document_commands.h"
#include "view/dovu_view.h"
#include "view/page_navigation.h"
#include "view/page_operations.h"
#include "view/page_sound.h"
#include "view/playback_controller.h"

namespace {

// Unset, empty and exactly "0" keep the waits; other values skip them, "no" and "false" included.
bool EnvironmentSkipsSplash() {
    const QByteArray v = qgetenv("MOBRA_NO_SPLASH_WAIT");
    return !v.isEmpty() && v != "0";
}

} // namespace

// ---------------------------------------------------------------------------
// The command line

QString AlbumArgument(const QString& commandLine) {
    // At most one quote goes from each end, and the two ends are independent: a text with only an
    // opening quote loses just that one. A lone quote becomes empty, since the second test already
    // sees the shortened string.
    QString s = commandLine;
    if (s.startsWith(u'"'))
        s.remove(0, 1);
    if (s.endsWith(u'"'))
        s.chop(1);
    return s;
}

// Expects the arguments without the program's name, because the word at index 0 already counts as
// part of the album path. The first error ends the loop and stays in `error`; the words gathered
// until then still go into albumPath, so a caller has to look at `error` first.
AppOptions ParseCommandLine(const QStringList& args) {
    AppOptions o;
    o.skipSplashWaits = EnvironmentSkipsSplash();
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--disc") || a == QLatin1String("--settings")) {
            if (i + 1 >= args.size()) {
                o.error = QStringLiteral("%1 needs a folder or file name").arg(a);
                break;
            }
            // The next argument is taken whatever it looks like: after "--disc --play" the folder
            // is named "--play" and playback is not asked for.
            const QString value = args[++i];
            if (a == QLatin1String("--disc"))
                o.discFolders.push_back(value.toStdString());
            else
                o.settingsPath = value;
        } else if (a == QLatin1String("--lang")) {
            if (i + 1 >= args.size() ||
                (args[i + 1] != QLatin1String("ja") && args[i + 1] != QLatin1String("en"))) {
                o.error = QStringLiteral("--lang needs ja or en");
                break;
            }
            o.language = args[++i];
        } else if (a == QLatin1String("--play")) {
            if (i + 1 >= args.size()) {
                o.error = QStringLiteral("--play needs an album file");
                break;
            }
            o.play = true;
            // The file joins the other words instead of being stored apart, so "--play My
            // Album.alb" without quotes still gives "My Album.alb" once the words are joined with
            // single blanks.
            words << args[++i];
        } else if (a == QLatin1String("--once")) {
            o.playOnce = true;
        } else if (a == QLatin1String("--no-splash-wait")) {
            o.skipSplashWaits = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.showHelp = true;
        } else if (a == QLatin1String("--version")) {
            o.showVersion = true;
        } else if (a == QLatin1String("--")) {
            // What follows "--" is no longer looked at as options, which lets an album whose name
            // begins with "--" be opened.
            words << args.mid(i + 1);
            break;
        } else {
            words << a;
        }
    }
    // Tested after the loop because --once may stand before --play. An error found earlier is
    // kept.
    if (o.playOnce && !o.play && o.error.isEmpty())
        o.error = QStringLiteral("--once goes with --play");
    // The album is the whole rest of the command line, as it was typed.
    o.albumPath = AlbumArgument(words.join(u' '));
    // A disc's overview file (what a file manager hands over when it is
    // opened) stands for its disc: a new album over that disc.
    const QFileInfo named(o.albumPath);
    if (named.fileName().compare(QLatin1String("overview.vkd"), Qt::CaseInsensitive) == 0 &&
        named.dir().dirName().compare(QLatin1String("velkon"), Qt::CaseInsensitive) == 0) {
        // Two steps up: for /media/cd/velkon/overview.vkd the first absolutePath() gives
        // /media/cd/velkon and the second /media/cd. That folder goes behind those of --disc, and
        // the emptied path keeps start-up from opening the .vkd file as an album.
        const QString disc = QFileInfo(named.absolutePath()).absolutePath();
        o.discFolders.push_back(QDir::cleanPath(disc).toStdString());
        o.albumPath.clear();
    }
    return o;
}

QString CommandLineUsage() {
    return QStringLiteral(
        "usage: mobra [--disc DIR]... [--no-splash-wait] [--settings FILE] [--lang ja|en]\n"
        "             [ALBUM.ALB | --play ALBUM.ALB [--once]]\n"
        "Edits photo albums and plays them full screen; opens ALBUM.ALB when one is named,\n"
        "or a new album over the disc of DIR/velkon/overview.vkd when that is named.\n"
        "  --disc DIR        a folder that holds an image disc (repeatable; MOBRA_DISC too)\n"
        "  --no-splash-wait  start without the logo waits (MOBRA_NO_SPLASH_WAIT=1 too)\n"
        "  --settings FILE   keep the window settings in FILE instead of the user's profile\n"
        "  --lang ja|en      the interface in Japanese or English (default: Japanese, or\n"
        "                    English where the desktop's language is English)\n"
        "  --play ALBUM.ALB  open the album and play it full screen at once\n"
        "  --once            with --play: end the program after the last page\n"
        "  --help, -h        show this text and end\n"
        "  --version         show the program's version and end\n"
        "Unsaved work is kept every minute in $XDG_STATE_HOME/mobra (~/.local/state/mobra)\n"
        "and offered back at the next start after a crash.\n");
}

QString VersionText() {
    // MOBRA_VERSION has to expand to a string literal, since it is joined to its neighbours at
    // compile time.
    return QStringLiteral("mobra " MOBRA_VERSION "\n");
}

// ---------------------------------------------------------------------------
// CDovuApp

CDovuApp::CDovuApp(AppOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {}

// Takes things down against the direction of their references. The idle driver and the timer stop
// first, so that nothing calls into the view any more; autosave and the side windows hold
// references to the view and go before it. Playback is stopped while its screen and screen saver
// hold are still attached, and only then are these pointers and the observer cleared.
CDovuApp::~CDovuApp() {
    if (idle_)
        idle_->Stop();
    autosaveTimer_.stop();
    autosave_.reset();
    if (view_) {
        view_->StopPlayback();
        view_->Playback().SetScreen(nullptr);
        view_->Playback().SetScreenSaver(nullptr);
        view_->SetObserver(nullptr);
    }
    sideWindows_.reset();
    // Withdraws the services only when they are the installed ones. With installUi off, Ui()
    // refers to another object, which has to stay in place.
    if (ui_ && &Ui() == ui_.get())
        SetUi(nullptr);
    delete splash_.data();
    // The frame holds the view's widget, which must go before the view.
    delete frame_.data();
    view_.reset();
}

CMainFrame* CDovuApp::Frame() const {
    return frame_.data();
}

CSplashWindow* CDovuApp::Splash() const {
    return splash_.data();
}

void CDovuApp::ApplyDialogColours() {
    // Starts from a copy of the application's palette, so the other colour roles stay as they are,
    // and sets it for the class QDialog alone; the main window keeps its own colours.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(palette, "QDialog");
}

// False means that the view or its offscreen page could not be made, not that nothing was set up:
// the frame is shown and the idle driver started in that case too. An album is opened and recovery
// offered only on success.
bool CDovuApp::InitInstance() {
    ApplyDialogColours();
    settings_ = options_.settingsPath.isEmpty()
                    ? std::make_unique<CAppSettings>()
                    : std::make_unique<CAppSettings>(options_.settingsPath);
    DriveTable::Instance().Configure(options_.discFolders);

    ui_ = std::make_unique<CWidgetUiServices>();
    if (options_.installUi)
        SetUi(ui_.get());
    // What playback has to say goes on its screen; nobody has to answer it.
    ui_->SetNoticeShower([this](const QString& text) {
        if (playbackScreen_)
            playbackScreen_->ShowNotice(text);
    });

    frame_ = new CMainFrame(*settings_);
    ui_->SetParent(frame_);
    CreateSplash();
    const bool created = CreateView();
    WaitSplashMinimum();

    // The registered functions keep references to the view and its parts, so this has to wait
    // until the view exists; without one, no commands are registered.
    if (view_)
        RegisterCommands();
    frame_->SetCloseHandler([this] { return CloseRequested(); });
    UpdateTitle();
    // A WindowPos that does not parse counts as none here, so a damaged entry also leads to the
    // default placement.
    if (!settings_->ReadStart().placement)
        ApplyDefaultPlacement();
    frame_->show();
    frame_->activateWindow();
    if (splash_)
        splash_->raise();

    // The program-wide values start afresh, before the album of the command
    // line sets its own (its disc resolution limit, for one).
    if (view_) {
        view_->ClearIdleTables();
        view_->SetAutoScrollSlot(nullptr);
    }
    Program().animationHold = 0;
    Program().zoomSwitch = 0;
    Program().discResolutionLimit = kResolutionBase;
    Program().playback = 0;

    if (created && !options_.albumPath.isEmpty()) {
        // Unattended mode covers just this one opening; it is switched off again below, so albums
        // opened later by hand are treated as attended. A path that has no Windows form gives
        // message 2018 and opens nothing.
        AnsiString path;
        // Played unattended, an album another program has open is only read.
        view_->DocumentCommands().Guard().SetUnattended(options_.play);
        if (NativeToWindowsPath(options_.albumPath.toStdString(), path))
            view_->OpenAlbumFile(path);
        else
            ShowStringMessage(2018);
        view_->DocumentCommands().Guard().SetUnattended(false);
    }
    // Work that a crash or a power loss kept from being saved is offered
    // back, at the next start a person attends (--play plays unattended).
    if (created && options_.play)
        autosave_->RemoveIncomplete();
    else if (created)
        autosave_->OfferRecovery();

    // Made last, so no idle pass from this driver can meet a half-built program. Until then idle_
    // is null, which is why the callbacks that wake it test it first. The driver gets two
    // functions: one does a pass, the other tells it what is still waiting.
    idle_ =
        std::make_unique<CIdleDriver>([this] { IdlePass(); }, [this] { return PendingIdleWork(); });
    idle_->Start();
    UpdatePanes();
    return created;
}

void CDovuApp::ApplyDefaultPlacement() {
    // Room for a whole page of the largest size with the menu, the bars and
    // the status bar, within the screen's work area.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    // 1048 by 888 pixels. On a work area of 1920 by 1080 the frame lands 436 from the left and 96
    // from the top; on one of 1024 by 600 both sides are cut and it fills the area.
    const QSize wanted(1024 + 24, 768 + 120);
    const QSize size = wanted.boundedTo(work.size());
    frame_->resize(size);
    frame_->move(work.left() + (work.width() - size.width()) / 2,
                 work.top() + (work.height() - size.height()) / 2);
}

void CDovuApp::CreateSplash() {
    splash_ = new CSplashWindow();
    if (ui_)
        ui_->SetLogo(splash_);
    // Until the deferred start has run, this click does nothing here. The logo brought up later by
    // About closes this way.
    connect(splash_, &CSplashWindow::Clicked, this, [this] {
        // A click on the logo goes to the view, which ends the logo.
        if (sideWindowsCreated_)
            CloseSplash();
    });
    splash_->ShowCentred();
    // Started after the logo is on the screen, so that WaitSplashMinimum counts time it could be
    // seen. The deferred start is timed by a separate clock, startTime_.
    splashShown_.start();
}

// Makes the view, its widget, autosave and the playback screen and connects them. There are two
// kinds of failure: without a view nothing more is built and the frame is told to close, while
// without the offscreen page everything is still built and the widget is told that memory ran out.
// Both return false.
bool CDovuApp::CreateView() {
    try {
        view_ = std::make_unique<CDovuView>();
    } catch (const std::bad_alloc&) {
        view_.reset();
    }
    if (!view_) {
        // Without a view there is nothing to show; say so and end.
        outOfMemory_ = true;
        ShowStringMessage(kOutOfMemoryMessage);
        // Queued, so the frame closes from event processing and not in the middle of its own
        // set-up.
        QMetaObject::invokeMethod(frame_, "close", Qt::QueuedConnection);
        return false;
    }
    // The offscreen page takes the size of the entire screen, not of the work area; 1024 by 768
    // stands in when there is no primary screen.
    QSize screen(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->geometry().size();
    if (!view_->CreateOffscreenPage(screen))
        outOfMemory_ = true;

    view_->SetWavePlayer(&ProgramWavePlayer());
    viewWidget_ = new CAlbumViewWidget(*view_, frame_);
    viewWidget_->SetOutOfMemory(outOfMemory_);
    viewWidget_->SetOutOfMemoryHandler([this] {
        if (frame_)
            frame_->close();
    });
    // A click in the view while the logo shows only ends it.
    viewWidget_->SetLogoHooks([this] { return IsSplashVisible(); }, [this] { EndLogo(); });
    frame_->SetView(viewWidget_);
    autosave_ = std::make_unique<CAutosave>(
        *view_, QFile::encodeName(options_.autosaveFolder).toStdString());
    // Ticks once a second, but runs only while the album is modified: ModifiedChanged starts and
    // stops it.
    autosaveTimer_.setInterval(1000);
    connect(&autosaveTimer_, &QTimer::timeout, this, [this] {
        // Not under a dialog: the page may be in the middle of a command.
        if (!QApplication::activeModalWidget())
            autosave_->Tick();
    });
    // From here on the view may call back into this object. ModifiedChanged reaches autosave and
    // the display callbacks reach the widget, both of which are made above.
    view_->SetObserver(this);
    playbackScreen_ = std::make_unique<CPlaybackScreen>(*view_, [this] { return frame_.data(); });
    // Playback commands given on this screen get the same follow-up as those wrapped by
    // ViewCommand, except for the edit rectangle.
    playbackScreen_->SetAfterCommand([this] {
        UpdatePanes();
        if (idle_)
            idle_->Wake();
    });
    screenSaver_ = std::make_unique<CScreenSaverHold>();
    view_->Playback().SetScreen(playbackScreen_.get());
    view_->Playback().SetScreenSaver(screenSaver_.get());
    // A factory set beforehand is kept, and its hider with it. The two are installed as a pair
    // because this hider reaches the windows that this factory makes. Nothing is created yet:
    // DeferredStartCheck calls the factory.
    if (!sideWindowFactory_) {
        sideWindowFactory_ = [this] {
            sideWindows_ = std::make_unique<CSideWindows>(*view_, *frame_, *frame_, *viewWidget_);
            if (!sideWindows_->Create())
                return false;
            // Files dropped on the image-disc window are added to its disc.
            sideWindows_->Disc()->SetFileDropHandler([this](const std::vector<std::string>& files) {
                // ViewCommand only wraps the function; the second pair of parentheses runs it at
                // once, so a drop gets the same refresh as a menu command.
                if (discCommands_)
                    ViewCommand([this, files] { discCommands_->AddToDisc(files); })();
            });
            return true;
        };
        sideWindowHider_ = [this] {
            if (sideWindows_)
                sideWindows_->HideAll();
        };
    }

    // The start delay counts from here. With a delay of 0 the first idle pass already makes the
    // bars and side windows.
    startTime_.start();
    startDelayMs_ = options_.skipSplashWaits ? 0 : kStartDelayMs;
    view_->ClearModified();
    viewWidget_->RecomputeEditRect();
    return !outOfMemory_;
}

void CDovuApp::WaitSplashMinimum() {
    if (options_.skipSplashWaits)
        return;
    // The logo stays up at least this long; it keeps painting meanwhile.
    while (splashShown_.elapsed() < kSplashMinimumMs) {
        // Mouse and key events are left in the queue and arrive after the wait, while painting
        // goes on. The sleep that follows keeps the loop from taking up a whole processor.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(10);
    }
}

void CDovuApp::TitleChanged() {
    UpdateTitle();
}

void CDovuApp::ModifiedChanged() {
    if (frame_)
        frame_->UpdateCommandUi();
    if (!autosave_ || !view_)
        return;
    autosave_->ModifiedChanged();
    // start() on a running timer begins its second anew, so without the isActive() test changes
    // that follow each other faster than that would keep autosave from ticking at all.
    if (!view_->IsModified())
        autosaveTimer_.stop();
    else if (!autosaveTimer_.isActive())
        autosaveTimer_.start();
}

void CDovuApp::PageChanged() {
    UpdatePanes();
}

void CDovuApp::PageDisplayChanged() {
    if (viewWidget_) {
        viewWidget_->SyncEditRect();
        // A scroll area paints on its viewport, so that is the widget to update. The call only
        // schedules the painting, and several calls in a row end in one.
        viewWidget_->viewport()->update();
    }
}

void CDovuApp::EditRectChanged() {
    if (viewWidget_)
        viewWidget_->SyncEditRect();
    // The miniatures show the page area anew.
    if (sideWindows_)
        sideWindows_->ContentsChanged(true);
}

// Before the deferred start there are no side windows and the notice is dropped, as it is in the
// other functions that pass notices on to them.
void CDovuApp::ContentsChanged(bool rebuild) {
    if (sideWindows_)
        sideWindows_->ContentsChanged(rebuild);
}

void CDovuApp::DiscChanged() {
    if (sideWindows_)
        sideWindows_->DiscChanged();
}

void CDovuApp::ShowDiscWindow() {
    if (sideWindows_)
        sideWindows_->ShowDiscWindow();
}

// Runs whenever the menu is about to open. clear() removes the entries of the last time together
// with their connections, so the list does not grow.
void CDovuApp::FillRecentDiscs(QMenu* menu) {
    menu->clear();
    const std::vector<KnownDisc> discs = CDiscCommands::RecentDiscFolders();
    int n = 0;
    for (const KnownDisc& d : discs) {
        const QString folder = QString::fromStdString(d.folder);
        // "&1 Holiday (/home/a/.local/share/mobra/discs/Holiday)"
        const QString text =
            QStringLiteral("&%1 %2  (%3)")
                .arg(++n)
                .arg(QFileInfo(folder).fileName().replace(u'&', QStringLiteral("&&")),
                     QString(folder).replace(u'&', QStringLiteral("&&")));
        QAction* a = menu->addAction(text);
        a->setData(folder);
        a->setEnabled(view_ && !view_->IsPlayback());
        // The folder is captured by value, because the list it comes from is gone by the time an
        // entry is chosen.
        connect(a, &QAction::triggered, this, [this, folder] {
            if (discCommands_)
                ViewCommand([this, folder] { discCommands_->OpenDisc(folder.toStdString()); })();
        });
    }
    if (discs.empty())
        menu->addAction(QCoreApplication::translate("Mobra", "（なし）"))->setEnabled(false);
}

void CDovuApp::BitmapFolderChanged() {
    if (sideWindows_)
        sideWindows_->BitmapFolderChanged();
}

void CDovuApp::BitmapListRebuilt() {
    if (sideWindows_)
        sideWindows_->BitmapListRebuilt();
}

void CDovuApp::SelectionChanged() {
    if (frame_)
        frame_->UpdateCommandUi();
}

void CDovuApp::PlaybackChanged() {
    if (!frame_ || !view_)
        return;
    // Nothing of the editor is reachable while playback runs; all of it
    // comes back as it was.
    frame_->setEnabled(!view_->IsPlayback());
    frame_->UpdateCommandUi();
    // A message of playback (a picture that cannot be read) comes up over
    // the playback window, not hidden behind it.
    if (ui_) {
        QWidget* playbackWindow = playbackScreen_ ? playbackScreen_->Window() : nullptr;
        ui_->SetParent(view_->IsPlayback() && playbackWindow ? playbackWindow
                                                             : static_cast<QWidget*>(frame_));
    }
    // Comes after setEnabled above, since a disabled widget cannot take the focus. It puts the
    // keyboard back on the page when playback ends.
    if (!view_->IsPlayback() && viewWidget_)
        viewWidget_->setFocus();
    if (idle_)
        idle_->Wake();
}

// Wraps a command so that the edit rectangle, the panes and the idle driver follow whatever it
// changed. The driver is woken because the command may have left new idle work. PrintSetup,
// HideSideWindows and About are registered without this wrapper.
std::function<void()> CDovuApp::ViewCommand(std::function<void()> command) {
    return [this, command = std::move(command)] {
        command();
        if (viewWidget_)
            viewWidget_->SyncEditRect();
        UpdatePanes();
        if (idle_)
            idle_->Wake();
    };
}

// Gives the frame two functions for a command: what it does and a query for its state. They
// capture the view's parts by reference, so the frame holding them has to go before the view,
// which is the order the destructor keeps.
void CDovuApp::RegisterCommands() {
    CMainFrame& f = *frame_;
    CDovuView& v = *view_;
    // Playback is not tested here and need not be: PlaybackChanged disables the whole frame while
    // it runs.
    auto always = [] { return CommandState{true, false}; };
    // Turns a plain yes-or-no test into the state of a command that carries no check mark. The
    // test runs anew at each query, so the state follows the view without being stored.
    auto rule = [](std::function<bool()> enabled) {
        return [enabled = std::move(enabled)] { return CommandState{enabled(), false}; };
    };

    // The file commands.
    f.RegisterCommand(cmd::FileNew, ViewCommand([&v] { v.NewAlbum(); }), always);
    f.RegisterCommand(cmd::FileOpen, ViewCommand([&v] { v.OpenAlbum(); }), always);
    // A read-only album is saved under another name only.
    f.RegisterCommand(cmd::FileSave, ViewCommand([&v] { v.SaveAlbum(); }), rule([&v] {
                          return v.IsModified() && !v.DocumentCommands().Guard().IsReadOnly();
                      }));
    f.RegisterCommand(cmd::FileSaveAs, ViewCommand([&v] { v.SaveAlbumAs(true); }), always);

    // Image discs from photos, opened and grown, and a first album from photos.
    discCommands_ = std::make_unique<CDiscCommands>(v);
    CDiscCommands& discs = *discCommands_;
    auto notPlaying = rule([&v] { return !v.IsPlayback(); });
    f.RegisterCommand(cmd::NewAlbumFromPhotos,
                      ViewCommand([&discs] { discs.NewAlbumFromPhotos(); }), notPlaying);
    f.RegisterCommand(cmd::MakeDisc, ViewCommand([&discs] { discs.MakeDiscFromPhotos(); }),
                      notPlaying);
    f.RegisterCommand(cmd::OpenDisc, ViewCommand([&discs] { discs.OpenDiscFolder(); }), notPlaying);
    f.RegisterCommand(cmd::AddPhotosToDisc, ViewCommand([&discs] { discs.AddPhotosToDisc(); }),
                      rule([&discs] { return discs.CanAddPhotos(); }));
    // Filled on opening and not once here, because discs can be made or opened while the program
    // runs.
    if (QMenu* recent = f.Submenu(kRecentDiscsMenu))
        connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentDiscs(recent); });

    // Printing the shown page, the album as a PDF, and the album's preferences.
    auto printable = rule([&v] { return v.CanPrint(); });
    f.RegisterCommand(cmd::Print, ViewCommand([&v] { v.FilePrint(); }), printable);
    f.RegisterCommand(cmd::PrintPreview, ViewCommand([&v] { v.FilePrintPreview(); }), printable);
    f.RegisterCommand(
        cmd::PrintSetup, [&v] { v.FilePrintSetup(); }, always);
    f.RegisterCommand(cmd::ExportPdf, ViewCommand([&v] { v.ExportPdf(); }), always);
    f.RegisterCommand(cmd::ExportVideo, ViewCommand([this] { VideoExport().Run(); }), always);
    f.RegisterCommand(cmd::Preferences, ViewCommand([&v] { v.EditPreferences(); }), always);

    // Undo and redo name the step they take.
    f.RegisterCommand(cmd::Undo, ViewCommand([&v] { v.Undo(); }), [&v] {
        return CommandState{v.CanUndo(), false, v.Document().Undo().undoText()};
    });
    f.RegisterCommand(cmd::Redo, ViewCommand([&v] { v.Redo(); }), [&v] {
        return CommandState{v.CanRedo(), false, v.Document().Undo().redoText()};
    });

    // The selection and the clipboard; Paste follows what the clipboard holds
    // at once, whichever program put it there.
    CClipboardCommands& clip = v.Clipboard();
    // The frame is the receiver, so Qt drops the connection when the frame is deleted; the
    // clipboard lives on after it.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        QObject::connect(clipboard, &QClipboard::dataChanged, &f, &CMainFrame::UpdateCommandUi);
    f.RegisterCommand(cmd::Cut, ViewCommand([&clip] { clip.Cut(); }),
                      rule([&clip] { return clip.CanCut(); }));
    f.RegisterCommand(cmd::Copy, ViewCommand([&clip] { clip.Copy(); }),
                      rule([&clip] { return clip.CanCopy(); }));
    f.RegisterCommand(cmd::Paste, ViewCommand([&clip] { clip.Paste(); }),
                      rule([&clip] { return clip.CanPaste(); }));

    // Page navigation.
    CPageNavigation& nav = v.Navigation();
    f.RegisterCommand(cmd::PrevPage, ViewCommand([&v] { v.PrevPage(); }),
                      rule([&nav] { return nav.CanPrevPage(); }));
    f.RegisterCommand(cmd::NextPage, ViewCommand([&v] { v.NextPage(); }),
                      rule([&nav] { return nav.CanNextPage(); }));
    f.RegisterCommand(cmd::FirstPage, ViewCommand([&v] { v.FirstPage(); }),
                      rule([&nav] { return nav.CanFirstPage(); }));
    f.RegisterCommand(cmd::LastPage, ViewCommand([&v] { v.LastPage(); }),
                      rule([&nav] { return nav.CanLastPage(); }));
    f.RegisterCommand(cmd::GoToPage, ViewCommand([&v] { v.GoToPageDialog(); }),
                      rule([&nav] { return nav.CanGoToPage(); }));
    f.RegisterCommand(
        cmd::HideSideWindows,
        [this] {
            if (sideWindowHider_)
                sideWindowHider_();
        },
        rule([&v] { return !v.IsPlayback(); }));

    // Page operations and the page settings.
    CPageOperations& ops = v.PageOperations();
    f.RegisterCommand(cmd::NewPage, ViewCommand([&v] { v.AppendPage(); }),
                      rule([&ops] { return ops.CanAppendPage(); }));
    f.RegisterCommand(cmd::InsertPage, ViewCommand([&v] { v.InsertPage(); }),
                      rule([&ops] { return ops.CanInsertPage(); }));
    f.RegisterCommand(cmd::DuplicatePage, ViewCommand([&v] { v.DuplicatePage(); }),
                      rule([&ops] { return ops.CanDuplicatePage(); }));
    f.RegisterCommand(cmd::DeletePage, ViewCommand([&v] { v.DeletePageCommand(); }),
                      rule([&ops] { return ops.CanDeletePage(); }));
    CPageCommands& page = v.PageCommands();
    f.RegisterCommand(cmd::MountSettings, ViewCommand([&page] { page.MountSettings(); }),
                      rule([&page] { return page.CanMountSettings(); }));
    CPageSound& sound = v.PageSound();
    f.RegisterCommand(cmd::SoundSettings, ViewCommand([&v] { v.SoundSettings(); }),
                      rule([&sound] { return sound.CanSoundSettings(); }));
    f.RegisterCommand(cmd::PageEffectSettings, ViewCommand([&page] { page.PageEffectSettings(); }),
                      rule([&page] { return page.CanPageEffectSettings(); }));
    f.RegisterCommand(cmd::SoundSwitch, ViewCommand([&page] { page.ToggleSound(); }), [&page] {
        return CommandState{page.CanToggleSound(), page.IsSoundChecked()};
    });
    f.RegisterCommand(
        cmd::PageEffectsSwitch, ViewCommand([&page] { page.TogglePageEffects(); }), [&page] {
            return CommandState{page.CanTogglePageEffects(), page.IsPageEffectsChecked()};
        });

    // The editing tools: disabled during playback, the current one checked.
    CPageEditor& ed = v.Editor();
    const std::pair<int, EditTool> tools[] = {
        {cmd::ToolSelect, tool::Select},         {cmd::ToolDelete, tool::Delete},
        {cmd::ToolToFront, tool::ToFront},       {cmd::ToolToBack, tool::ToBack},
        {cmd::ToolSquare, tool::Square},         {cmd::ToolRounded, tool::Rounded},
        {cmd::ToolCircle, tool::Circle},         {cmd::ToolHeart, tool::Heart},
        {cmd::ToolRotate, tool::Rotate},         {cmd::ToolPictureEffect, tool::PictureEffect},
        {cmd::ToolPaint, tool::Paint},           {cmd::ToolNoFrame, tool::NoFrame},
        {cmd::ToolThinFrame, tool::ThinFrame},   {cmd::ToolMediumFrame, tool::MediumFrame},
        {cmd::ToolThickFrame, tool::ThickFrame}, {cmd::ToolCaption, tool::Caption},
        {cmd::ToolAnimation, tool::Animation},   {cmd::ToolZoom, tool::Zoom},
    };
    // The tool is copied into both functions, since the loop's names end with each round. Without
    // the copy the buttons would refer to a variable that no longer exists.
    for (const auto& [id, t] : tools)
        f.RegisterCommand(id, ViewCommand([&ed, t = t] { ed.SetTool(t); }), [&ed, t = t] {
            return CommandState{ed.CanSetTool(), ed.IsToolChecked(t)};
        });
    f.RegisterCommand(cmd::AnimationSwitch, ViewCommand([&ed] { ed.ToggleAnimationHold(); }),
                      [&ed] {
                          return CommandState{ed.CanToggleSwitches(), ed.IsAnimationChecked()};
                      });
    f.RegisterCommand(cmd::ZoomSwitch, ViewCommand([&ed] { ed.ToggleZoomSwitch(); }), [&ed] {
        return CommandState{ed.CanToggleSwitches(), ed.IsZoomChecked()};
    });

    // Automatic playback.
    f.RegisterCommand(cmd::StartPlayback, ViewCommand([&v] { v.StartPlayback(); }),
                      rule([&v] { return !v.IsPlayback(); }));
    f.RegisterCommand(cmd::StopPlayback, ViewCommand([&v] { v.StopPlayback(); }),
                      rule([&v] { return v.IsPlayback(); }));

    f.RegisterCommand(
        cmd::About, [this] { OnAbout(); }, always);
}

// Made at first use. A null videoExport_ therefore tells the closing functions that no export was
// begun, and they leave it alone.
CVideoExportCommand& CDovuApp::VideoExport() {
    if (!videoExport_)
        videoExport_ = std::make_unique<CVideoExportCommand>(*view_, frame_);
    return *videoExport_;
}

// The way out when nobody can be asked. A modified album is handed to autosave, to be offered back
// at the next start; an unmodified one leaves nothing to offer. The flag makes a second call do
// nothing, which matters because the steps below can be reached again while the event loops are
// still ending.
void CDovuApp::EndWithoutQuestions() {
    if (ending_)
        return;
    ending_ = true;
    if (view_ && autosave_ && !outOfMemory_) {
        // Under a dialog a command may be half done: the album goes as its
        // last stored state, without the shown page's open edit.
        if (view_->IsModified())
            autosave_->KeepNow(!QApplication::activeModalWidget());
        else
            autosave_->Discard();
    }
    if (screenSaver_)
        screenSaver_->Release();
    if (view_)
        view_->DocumentCommands().Guard().Closed();
    // A video being written is stopped: it leaves no file.
    if (videoExport_)
        videoExport_->Stop();
    if (idle_)
        idle_->Stop();
    autosaveTimer_.stop();
    if (quit_)
        quit_();
    else
        QCoreApplication::exit(0); // every event loop, an open dialog's too
}

// Asks first and destroys afterwards: both questions are put before the export is stopped, so
// refusing either one leaves a running export and the window as they were. When memory has run out
// the album is not asked about and the window can close.
bool CDovuApp::CloseRequested() {
    // An export running is not dropped without asking; it stops only once
    // the album may close too.
    if (videoExport_ && !videoExport_->MayClose())
        return false;
    if (view_ && !outOfMemory_) {
        // A modified album is not lost without asking.
        if (!view_->CanCloseAlbum())
            return false;
        // Saved or given up: nothing is left to offer back at the next start.
        autosave_->Discard();
        // The view prepares to close: the page sound stops, the live objects go.
        view_->StopPageSound();
        view_->ClearObjects();
    }
    if (videoExport_)
        videoExport_->Stop();
    // No idle pass may run over the view once its objects have been cleared above.
    if (idle_)
        idle_->Stop();
    if (splash_)
        splash_->hide();
    return true;
}

// ---- idle processing ----

bool CDovuApp::ProgramInFront() const {
    // Playback counts as in front without a look at the windows. Otherwise activeWindow() is null
    // while another program is active, and the answer is no.
    if (options_.assumeInFront || Program().playback != 0)
        return true;
    const QWidget* active = QApplication::activeWindow();
    if (!active)
        return false;
    // A dialog of the program's own is the program in front too.
    return active == frame_.data() || active->windowType() == Qt::Tool ||
           active == QApplication::activeModalWidget();
}

// Has two stages. Until the side windows exist a pass only checks whether the deferred start is
// due, and it returns even when that start has just run, so the view gets its first pass the next
// time. From then on a pass ends an overdue logo, starts the playback asked for on the command
// line and lets the view work.
void CDovuApp::IdlePass() {
    if (!view_)
        return;
    if (!sideWindowsCreated_) {
        DeferredStartCheck();
        return;
    }
    if (IsSplashVisible() && startTime_.elapsed() >= startDelayMs_)
        CloseSplash();
    if (options_.play && !playStarted_)
        StartCommandLinePlayback();
    view_->SetProgramInFront(ProgramInFront());
    view_->SetMainWindowMinimized(frame_ && frame_->isMinimized());
    view_->IdlePass();
    if (viewWidget_)
        viewWidget_->SyncEditRect();
    // After the view's own pass, because that may have turned the page.
    UpdatePanes();
}

void CDovuApp::StartCommandLinePlayback() {
    // Set before anything else, so that an idle pass run from inside the start of playback does
    // not start it a second time.
    playStarted_ = true;
    CloseSplash();
    CPlaybackController& playback = view_->Playback();
    // The close is queued because the last page ends inside playback's own code, which has to
    // return before the frame goes.
    if (options_.playOnce)
        playback.SetEndAfterLastPage(
            [this] { QMetaObject::invokeMethod(frame_, "close", Qt::QueuedConnection); });
    // Nobody may be there to insert the disc: its pictures play as
    // placeholders, and the playback screen says what is missing.
    const bool usesDisc = playback.AlbumUsesDisc();
    // Lifted for this one start only. It is put back right after the dispatch, so a playback
    // started by hand later asks for its disc again.
    playback.SetDiscRequired(false);
    frame_->DispatchCommand(cmd::StartPlayback);
    playback.SetDiscRequired(true);
    // The command may have been refused or have failed; a missing disc is reported only when
    // playback really runs.
    if (usesDisc && view_->IsPlayback())
        view_->DiscServices().ReportMissingDisc();
}

// Before the deferred start just the clock is waited for, hence Timed; afterwards the view knows
// what is left to do. Without a view there is no work.
IdleDemand CDovuApp::PendingIdleWork() const {
    if (!view_)
        return IdleDemand::None;
    if (!sideWindowsCreated_)
        return IdleDemand::Timed;
    return view_->PendingIdleWork();
}

// Alternates events and idle passes until the side windows exist and the view has nothing left to
// build. It does not sleep between passes, so while a start delay is still running maxPasses can
// be used up before the start is due. The last call handles the events that the final pass posted.
void CDovuApp::RunUntilIdle(int maxPasses) {
    for (int i = 0; i < maxPasses; ++i) {
        QCoreApplication::processEvents();
        if (PendingIdleWork() != IdleDemand::Build && sideWindowsCreated_)
            break;
        IdlePass();
    }
    QCoreApplication::processEvents();
}

// ---- deferred start and the logo ----

void CDovuApp::DeferredStartCheck() {
    // elapsed() has no meaning on a timer that was not started, so isValid() comes first. With a
    // delay of 0 the comparison fails and the start goes ahead.
    if (startTime_.isValid() && startTime_.elapsed() < startDelayMs_)
        return;
    if (viewWidget_)
        viewWidget_->releaseMouse();
    CloseSplash();
    if (view_)
        view_->RepaintPage();
    if (sideWindowsCreated_)
        return;
    // Set before the bars and windows are made: showing a window may run an idle pass, which would
    // otherwise come in here and make them twice. It stays set when the factory fails, so the
    // start is not tried again.
    sideWindowsCreated_ = true;
    if (frame_)
        frame_->CreateBars();
    if (sideWindowFactory_ && !sideWindowFactory_()) {
        outOfMemory_ = true;
        if (viewWidget_) {
            viewWidget_->SetOutOfMemory(true);
            viewWidget_->viewport()->update();
        }
    }
    // The panes exist now; show them afresh.
    panesStale_ = true;
    UpdatePanes();
}

void CDovuApp::EndLogo() {
    // The deferred start follows at the next idle pass when it has not run.
    if (viewWidget_)
        viewWidget_->releaseMouse();
    CloseSplash();
    if (view_)
        view_->RepaintPage();
}

void CDovuApp::OnAbout() {
    // The logo's time is set before it shows: showing a window may run an
    // idle pass that is due, which would end a logo whose time is up.
    startTime_.restart();
    startDelayMs_ = kAboutDelayMs;
    if (!splash_)
        CreateSplash();
    else
        splash_->ShowCentred();
    // The latest moment the logo goes when nobody clicks.
    QTimer::singleShot(std::chrono::milliseconds(kAboutDelayMs), this, [this] {
        // Looks at the clock again because About may have been chosen anew. When that happens
        // halfway through the delay, the first shot finds only half of it gone and leaves the logo
        // to the second.
        if (IsSplashVisible() && startTime_.elapsed() >= startDelayMs_)
            CloseSplash();
    });
}

bool CDovuApp::IsSplashVisible() const {
    return splash_ && splash_->isVisible();
}

void CDovuApp::CloseSplash() {
    if (splash_) {
        splash_->hide();
        // Deleted later because this may run from the logo's own Clicked signal, which still has
        // to return into it. The cleared pointer makes the next About create a new logo.
        splash_->deleteLater();
        splash_ = nullptr;
    }
    // A logo closed by a click before the start was due lets the start follow.
    if (!sideWindowsCreated_)
        startDelayMs_ = 0;
    if (viewWidget_)
        viewWidget_->viewport()->update();
}

// ---- title and panes ----

void CDovuApp::UpdateTitle() {
    if (!frame_ || !view_)
        return;
    QString title = view_->Document().Title();
    if (view_->DocumentCommands().Guard().IsReadOnly())
        title += QCoreApplication::translate("Mobra", " [読み取り専用]");
    frame_->setWindowTitle(title + QStringLiteral(" - ") +
                           QCoreApplication::translate("Mobra", "モブラ"));
}

// Called after idle passes and commands, so it remembers what the panes show and writes only what
// differs. Moving from page 3 to 4 of 10 sets the page pane and leaves the effect and sound panes
// alone if the new page has the same ones.
void CDovuApp::UpdatePanes() {
    if (!frame_ || !view_)
        return;
    const CDovuDoc& doc = view_->Document();
    const unsigned page = doc.CurrentPage(), count = doc.PageCount();
    // Copied before it is cleared, since all three panes below need it. The remembered values may
    // date from before the bars existed; a pane made since would stay blank if its value had not
    // changed.
    const bool stale = panesStale_;
    panesStale_ = false;
    if (stale || page != shownPage_ || count != shownCount_) {
        frame_->SetPagePane(page, count);
        shownPage_ = page;
        shownCount_ = count;
    }
    const CPageObject* mount = view_->Mount();
    // Without a mount the effect is -1 and the sound name empty, so the panes still get a value
    // and do not keep the last page's.
    const int effect = mount ? mount->GetPageEffect() : -1;
    if (stale || effect != shownEffect_) {
        frame_->SetEffectPane(effect);
        shownEffect_ = effect;
    }
    const QString sound = mount ? mount->GetSoundFile().ToQString() : QString();
    if (stale || sound != shownSound_) {
        frame_->SetSoundPane(sound);
        shownSound_ = sound;
    }
}

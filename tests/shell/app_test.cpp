// The application: the command line, start-up on an album, navigation through
// the frame's commands with their enable rules, the deferred start, the logo
// and the settings kept between runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "album/album_file.h"
#include "album/album_lock.h"
#include "album/album_sample.h"
#include "album/program_values.h"
#include "editing/page_editor.h"
#include "imaging/disc_access.h"
#include "imaging/support/disc_fixture.h"
#include "objects/caption_item.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "render/support/wave_fixture.h"
#include "shell/dovu_app.h"
#include "shell/main_frame.h"
#include "sidewindows/bitmap_window.h"
#include "sidewindows/disc_window.h"
#include "sidewindows/side_windows.h"
#include "support/canned_ui.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "ui/album_view_widget.h"
#include "ui/command_ids.h"
#include "ui/splash_window.h"
#include "ui/video_export_dialog.h"
#include "view/autosave.h"
#include "view/document_commands.h"
#include "view/dovu_view.h"
#include "view/page_sound.h"

namespace {

// Answers the program's questions as a test wants and remembers the messages.
class AppTest : public ::testing::Test {
protected:
    // CannedUi is a member of the fixture, and SetUi receives its address. TearDown replaces that
    // pointer while the member still exists, so the program is not left with the address of a
    // destroyed object between tests.
    void SetUp() override { SetUi(&ui); }
    void TearDown() override { SetUi(nullptr); }

    // Builds the program the way most tests need it: settings and kept work go to the test's own
    // folder, and questions go to the canned answers. Calling Start twice in one test therefore
    // acts like two runs by the same user, the second reading what the first left in profile.ini
    // and in state.
    std::unique_ptr<CDovuApp> Start(const QString& album = QString()) {
        AppOptions o;
        o.albumPath = album;
        o.skipSplashWaits = true;
        o.settingsPath = QString::fromStdString(dir.file("profile.ini"));
        o.autosaveFolder = QString::fromStdString(dir.file("state"));
        o.installUi = false;
        o.assumeInFront = true;
        auto app = std::make_unique<CDovuApp>(o);
        app->InitInstance();
        // The view exists after InitInstance at the earliest, so the manual clock can be put in no
        // sooner. It has to be there before RunUntilIdle, so that effects run on it rather than on
        // real time.
        if (app->View())
            app->View()->Effects().SetClock(&clock);
        app->RunUntilIdle();
        return app;
    }

    // The three-page sample album (pages of different mounts) in the folder.
    QString SampleAlbum(const std::string& name = "sample.alb",
                        DiscResolution limit = kResolutionBase) {
        // The limit goes into the header before Write, so it is part of the file that the program
        // later opens. The album itself takes its path in the Windows form, while the caller gets
        // the native path back, ready for the command line or for reading the bytes.
        CAlbumFile album;
        BuildSampleAlbum(album);
        album.Header().discResolutionLimit = limit;
        AnsiString path;
        EXPECT_TRUE(NativeToWindowsPath(dir.file(name), path));
        album.SetFilePath(path);
        EXPECT_EQ(album.Write(), 0);
        return QString::fromStdString(dir.file(name));
    }

    ManualClock clock; // effects run without waiting

    // Grabs the widget itself, so the colour is what the viewport paints and not what the
    // compositor holds. A test that wants to know whether the two agree compares this with
    // Compositor().Page().
    static QRgb ShownPixel(CDovuApp& app, QPoint at) {
        return app.ViewWidget()->viewport()->grab().toImage().pixel(at);
    }
    static bool Enabled(CDovuApp& app, int id) { return app.Frame()->QueryCommand(id).enabled; }

    TempDir dir;
    CannedUi ui;
};

} // namespace

TEST(CommandLine, TheAlbumIsTheRestOfTheLineWithoutItsQuotes) {
    // The words that are not options are joined with one space, so "/home/a/my" and "album.alb"
    // give "/home/a/my album.alb". A quote without its partner is dropped as well, and after "--"
    // even "--disc" is taken as the album's name.
    struct Case {
        QStringList args;
        QString album;
    } cases[] = {
        {{"\"/home/a/my album.alb\""}, "/home/a/my album.alb"},
        {{"/home/a/my", "album.alb"}, "/home/a/my album.alb"},
        {{"--disc", "/d", "\"a.alb"}, "a.alb"},
        {{"--no-splash-wait"}, ""},
        {{"--", "--disc"}, "--disc"},
    };
    for (const Case& c : cases) {
        const AppOptions o = ParseCommandLine(c.args);
        EXPECT_EQ(o.albumPath, c.album) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.error.isEmpty());
    }
    // A repeated --disc adds a folder and does not replace the one before. The order of the line
    // is kept: /d1, then /d2.
    const AppOptions o = ParseCommandLine({"--disc", "/d1", "--disc", "/d2", "--no-splash-wait"});
    EXPECT_EQ(o.discFolders, (std::vector<std::string>{"/d1", "/d2"}));
    EXPECT_TRUE(o.skipSplashWaits);
    // --disc needs a folder after it. The parser reports the lack through the error text in the
    // options, which is empty for every line that could be read.
    EXPECT_FALSE(ParseCommandLine({"--disc"}).error.isEmpty());
    EXPECT_EQ(AlbumArgument("\"\""), QString());
    EXPECT_TRUE(ParseCommandLine({"--version"}).showVersion);
    EXPECT_TRUE(ParseCommandLine({"-h"}).showHelp);
}

TEST(CommandLine, PlayNamesTheAlbumAndOnceGoesWithIt) {
    const AppOptions o = ParseCommandLine({"--play", "/a/b.alb", "--once"});
    EXPECT_TRUE(o.play);
    EXPECT_TRUE(o.playOnce);
    EXPECT_EQ(o.albumPath, "/a/b.alb");
    EXPECT_TRUE(o.error.isEmpty());
    // Each of the two options depends on something else: --play is an error without an album, and
    // --once is an error without --play, even when an album is given.
    EXPECT_FALSE(ParseCommandLine({"--play"}).error.isEmpty());
    EXPECT_FALSE(ParseCommandLine({"--once", "/a/b.alb"}).error.isEmpty());
}

TEST(CommandLine, ADiscsOverviewFileStartsANewAlbumOverThatDisc) {
    // The disc is the folder above velkon, so /media/cd/velkon/overview.vkd gives the disc
    // /media/cd and no album. Upper and lower case count as the same. The same file name in
    // another folder stays an ordinary album argument and adds no disc.
    struct Case {
        QString arg;
        QString album;
        std::vector<std::string> discs;
    } cases[] = {
        {"/media/cd/velkon/overview.vkd", "", {"/media/cd"}},
        {"/media/cd/VELKON/OVERVIEW.VKD", "", {"/media/cd"}},
        // Only the disc's own place names a disc.
        {"/home/a/overview.vkd", "/home/a/overview.vkd", {}},
    };
    for (const Case& c : cases) {
        const AppOptions o = ParseCommandLine({c.arg});
        EXPECT_EQ(o.albumPath, c.album) << c.arg.toStdString();
        EXPECT_EQ(o.discFolders, c.discs) << c.arg.toStdString();
    }
}

TEST_F(AppTest, ANewAlbumOfOnePageHasNavigationDisabled) {
    auto app = Start();
    EXPECT_EQ(app->View()->Document().PageCount(), 1u);
    for (int id : {cmd::PrevPage, cmd::NextPage, cmd::FirstPage, cmd::LastPage})
        EXPECT_FALSE(Enabled(*app, id)) << id;
    // Go To Page stays enabled on a single page, unlike the four commands that turn pages. Save is
    // disabled because a new album has no changes yet.
    EXPECT_TRUE(Enabled(*app, cmd::GoToPage));
    EXPECT_FALSE(Enabled(*app, cmd::FileSave));
    EXPECT_EQ(app->Frame()->windowTitle(), QStringLiteral("Mobra - モブラ"));
    EXPECT_EQ(app->Frame()->PaneText(pane::Page), QStringLiteral(" 1 / 1 "));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AppTest, StartsOnTheAlbumOfTheCommandLineAndTurnsItsPages) {
    const QString path = SampleAlbum("my album.alb");
    // The path has a space and is passed in quotes through ParseCommandLine, so this covers the
    // whole way from the command line to the opened album, not just the opening.
    auto app = Start(ParseCommandLine({"\"" + path + "\""}).albumPath);
    ASSERT_EQ(app->View()->Document().PageCount(), 3u);
    EXPECT_EQ(app->Frame()->windowTitle(), QStringLiteral("my album.alb - モブラ"));
    // Page 1's plain mount, composed and on the widget.
    const QPoint corner(5, 5);
    const QRgb page1 = qRgb(240, 232, 208);
    EXPECT_EQ(ShownPixel(*app, corner), page1);
    EXPECT_FALSE(Enabled(*app, cmd::PrevPage));
    EXPECT_TRUE(Enabled(*app, cmd::NextPage));

    // DispatchCommand starts the page turn, and RunUntilIdle lets it finish. A pixel read between
    // the two could still belong to the old page or to a step of an effect.
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::NextPage));
    app->RunUntilIdle();
    EXPECT_EQ(app->View()->Document().CurrentPage(), 2u);
    EXPECT_NE(ShownPixel(*app, corner), page1);
    // The first check shows that the picture changed, this one that it changed to the right thing:
    // the widget has to show the very pixel that the compositor made for page 2.
    EXPECT_EQ(ShownPixel(*app, corner), app->View()->Compositor().Page().pixel(corner));
    EXPECT_EQ(app->Frame()->PaneText(pane::Page), QStringLiteral(" 2 / 3 "));
    EXPECT_TRUE(Enabled(*app, cmd::PrevPage));

    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::LastPage));
    app->RunUntilIdle();
    EXPECT_EQ(app->View()->Document().CurrentPage(), 3u);
    EXPECT_FALSE(Enabled(*app, cmd::NextPage));
    // The enable rule holds for dispatching too. On the last page the command is refused with
    // false, so a caller that skips QueryCommand cannot turn past the end.
    EXPECT_FALSE(app->Frame()->DispatchCommand(cmd::NextPage));

    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::FirstPage));
    app->RunUntilIdle();
    EXPECT_EQ(ShownPixel(*app, corner), page1);
    // Page 2's sound is not in the album's sound folder: said once, the
    // pages shown all the same.
    ASSERT_EQ(ui.boxes.size(), 1u) << ui.boxes.back().text.toStdString();
    // Together with the size check above, this says that the single message shown was 2005 and
    // that nothing else was reported on the way through the pages.
    EXPECT_EQ(ui.Count(2005), 1);
}

// The whole program on the sample album with SDL's disk output: page 2's
// looping sound, put in the album's sound folder, reaches the output whole
// pass after pass with only silence between, and stops with the page.
TEST_F(AppTest, APageSoundInTheSoundFolderPlaysLoopedThroughTheDeviceAndStopsWithThePage) {
    using namespace wave_fixture;
    const std::string out = dir.file("output.raw");
    // SDL reads these variables when it opens its audio, so they have to be set before Start. The
    // disk driver writes the samples to a file instead of a device, and without the delay variable
    // it keeps to a pace that follows the sample rate.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");
    const WaveFormat format = Pcm(22050, 16, 1);
    // A quarter of the rate is 22050 / 4 = 5512 samples, which at 16 bits and one channel makes
    // 11024 bytes. The sound is kept short so that several passes fit into the time the test lets
    // it play.
    const std::vector<uint8_t> data = Samples(format, format.samplesPerSec / 4); // 250 ms
    std::filesystem::create_directories(dir.file("Sound"));
    WriteAllBytes(dir.file("Sound/SAMPLE.wav"), Wav(format, data));
    auto app = Start(SampleAlbum());
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::NextPage));
    app->RunUntilIdle();
    EXPECT_EQ(app->Frame()->PaneText(pane::Sound), QStringLiteral("SAMPLE"));
    // The program's own pace: its timer and its idle passes feed the sound.
    QElapsedTimer t;
    t.start();
    // In 1200 ms a sound of 250 ms can play between four and five times. The checks below need two
    // whole passes, which leaves room for a slow start of the output.
    while (t.elapsed() < 1200) {
        app->RunUntilIdle();
        app->IdlePass();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::FirstPage));
    app->RunUntilIdle();
    EXPECT_FALSE(app->View()->PageSound().HasSound());
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text.toStdString();

    // Read after the page has been left, so this is everything the sound sent. It also serves as
    // the length to compare with once some more time has gone by.
    const std::vector<uint8_t> played = ReadAllBytes(out);
    const size_t first = Find(played, data);
    ASSERT_NE(first, std::string::npos) << played.size() << " bytes played";
    // What comes before the first pass has to be silence. Any other byte there would mean that a
    // piece of the sound went out before its beginning.
    EXPECT_TRUE(AllAre(played, 0, first, format.SilenceByte()));
    // The search starts behind the first pass, so second is at least first + data.size() and the
    // unsigned subtraction further down cannot wrap. A pass with bytes missing or changed would
    // not be found, as the whole of data has to match.
    const size_t second = Find(played, data, first + data.size());
    ASSERT_NE(second, std::string::npos) << "the sound did not loop";
    EXPECT_TRUE(AllAre(played, first + data.size(), second, format.SilenceByte()));
    // Turns the gap from bytes into milliseconds. At 22050 samples of two bytes there are 44100
    // bytes a second, so the limit of 100 ms allows a gap of fewer than 4410 bytes between two
    // passes.
    EXPECT_LT((second - first - data.size()) * 1000.0 / format.BytesPerSecond(), 100.0);
    // Stopped with the page: nothing more reaches the output.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReadAllBytes(out).size(), played.size());
    // The environment belongs to the whole process, so the tests that follow would inherit the
    // disk output. The dummy driver gives them an output that writes no file.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(AppTest, TheAlbumOfTheCommandLineKeepsItsDiscResolutionLimit) {
    auto app = Start(SampleAlbum("fine.alb", kResolution16Base));
    EXPECT_EQ(app->View()->Document().PageCount(), 3u);
    // The limit travels from the album's header into the program-wide values, which is where this
    // looks for it. An album opened from the command line must not have its limit replaced by a
    // default during the start.
    EXPECT_EQ(Program().discResolutionLimit, kResolution16Base);
}

TEST_F(AppTest, ThePageEffectCommandSetsTheEffectThatThePaneShows) {
    auto app = Start(SampleAlbum()); // page 1 has no effect
    EXPECT_EQ(app->Frame()->PaneText(pane::Effect), LoadString(58000));
    ASSERT_TRUE(Enabled(*app, cmd::PageEffectSettings));
    // The answer is set before the dispatch because the command asks its question while it runs.
    // By the time DispatchCommand returns, the effect is set and the pane already shows it.
    ui.pageEffectAnswer = kPageEffectFadeIn;
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::PageEffectSettings));
    EXPECT_EQ(app->Frame()->PaneText(pane::Effect), LoadString(58005));
    EXPECT_TRUE(Enabled(*app, cmd::FileSave));

    // The effect is one undo step of its own. Undo has to restore both the mount's value and the
    // pane, which would otherwise go on naming the effect just taken back.
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::Undo));
    app->RunUntilIdle();
    EXPECT_EQ(app->View()->Mount()->GetPageEffect(), kPageEffectNone);
    EXPECT_EQ(app->Frame()->PaneText(pane::Effect), LoadString(58000));
}

TEST_F(AppTest, GoToPageHoldsTheAnswerToTheAlbum) {
    auto app = Start(SampleAlbum());
    struct Case {
        uint32_t answer, shown;
    } cases[] = {{0, 1}, {99, 3}, {2, 2}};
    // The answer is held to the pages that exist: 0 becomes page 1, 99 becomes page 3 of the
    // three, and 2 is taken as it is. The order of the cases matters for the check after the loop.
    for (const Case& c : cases) {
        ui.goToAnswer = c.answer;
        ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::GoToPage));
        app->RunUntilIdle();
        EXPECT_EQ(app->View()->Document().CurrentPage(), c.shown) << c.answer;
        EXPECT_EQ(ui.offeredLast, 3u);
    }
    // In the last round the dialog opened while page 3 was still shown, left there by the answer
    // 99. The page offered is therefore 3, although the answer then given was 2.
    EXPECT_EQ(ui.offeredPage, 3u); // the dialog opens on the page shown
}

TEST_F(AppTest, SaveAsThenNewThenOpenGivesTheAlbumBack) {
    auto app = Start(SampleAlbum());
    // Leaves page 1 before saving, so that the check after reopening means something: an opened
    // album starts on page 1, whatever page was shown when it was saved.
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::NextPage));
    app->RunUntilIdle();
    ui.savePaths = {QString::fromStdString(dir.file("copy.alb"))};
    ui.openPaths = ui.savePaths;
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::FileSaveAs));
    EXPECT_EQ(app->Frame()->windowTitle(), QStringLiteral("copy.alb - モブラ"));
    // Saving under another name leaves no unsaved changes, so Save is disabled again while the
    // title already carries the new file's name.
    EXPECT_FALSE(app->Frame()->QueryCommand(cmd::FileSave).enabled);

    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::FileNew));
    app->RunUntilIdle();
    EXPECT_EQ(app->View()->Document().PageCount(), 1u);
    EXPECT_EQ(app->Frame()->windowTitle(), QStringLiteral("Mobra - モブラ"));

    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::FileOpen));
    app->RunUntilIdle();
    EXPECT_EQ(app->View()->Document().PageCount(), 3u);
    EXPECT_EQ(app->View()->Document().CurrentPage(), 1u);
    EXPECT_EQ(app->Frame()->PaneText(pane::Page), QStringLiteral(" 1 / 3 "));
    EXPECT_EQ(ShownPixel(*app, QPoint(5, 5)), qRgb(240, 232, 208));
}

TEST_F(AppTest, AFileThatIsNoAlbumLeavesANewAlbum) {
    const std::string path = dir.file("not an album.alb");
    // 200 equal bytes make a file that exists and can be read but has no album in it. This tests
    // the refusal of the content, not a missing file.
    WriteAllBytes(path, std::vector<uint8_t>(200, 'x'));
    auto app = Start(QString::fromStdString(path));
    EXPECT_TRUE(ui.Has(2034));
    EXPECT_EQ(app->View()->Document().PageCount(), 1u);
    EXPECT_EQ(app->View()->Document().Title(), QStringLiteral("Mobra"));
}

TEST_F(AppTest, AMessageAtTheStartIsNotHiddenBehindTheLogo) {
    const std::string path = dir.file("not an album.alb");
    WriteAllBytes(path, std::vector<uint8_t>(200, 'x'));
    // The options are filled in by hand because Start sets installUi to false, which would leave
    // the canned answers in place. Here a real modal box has to appear over the real logo.
    AppOptions o;
    o.albumPath = QString::fromStdString(path);
    o.skipSplashWaits = true;
    o.settingsPath = QString::fromStdString(dir.file("profile.ini"));
    CDovuApp app(o); // with its own message boxes
    int boxes = 0;
    bool logoShown = true;
    // Answers the box as a person would, noting whether the logo was up.
    std::function<void()> answer = [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++boxes;
            logoShown = app.IsSplashVisible();
            box->close();
            return;
        }
        // Tries again every 10 ms until a box is up. Each try is a new timer event, so the calls
        // do not nest however long the box takes to come.
        QTimer::singleShot(10, answer);
    };
    // InitInstance does not return while its modal box is open, so the answer has to be under way
    // before the call. The box's own event loop then delivers the timer.
    QTimer::singleShot(0, answer);
    app.InitInstance();
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(logoShown);
}

TEST_F(AppTest, EveryToolbarButtonShowsAtTheFirstStart) {
    auto app = Start(); // no profile yet: large icons, the default placement
    QApplication::processEvents();
    ASSERT_TRUE(app->Frame()->BarsCreated());
    for (CColorToolBar* bar :
         {app->Frame()->StandardToolBarInUse(), app->Frame()->EditingToolBarInUse()}) {
        // Makes sure that the first start really chose the large icons. The loop below would prove
        // little about the default placement if the small bars were in use.
        ASSERT_EQ(bar->iconSize(), QSize(24, 24));
        for (QAction* a : bar->actions()) {
            const QWidget* button = bar->widgetForAction(a);
            EXPECT_TRUE(button && button->isVisible())
                << bar->windowTitle().toStdString() << " " << a->data().toInt();
        }
    }
}

TEST_F(AppTest, TheDeferredStartMakesTheBarsAndEndsTheLogo) {
    // Start would carry on to RunUntilIdle, after which the bars are already made. This test needs
    // the state in between: InitInstance done, the first idle pass still to come.
    AppOptions o;
    o.skipSplashWaits = true;
    o.settingsPath = QString::fromStdString(dir.file("profile.ini"));
    o.installUi = false;
    CDovuApp app(o);
    app.InitInstance();
    EXPECT_FALSE(app.SideWindowsCreated());
    EXPECT_FALSE(app.Frame()->BarsCreated());
    EXPECT_TRUE(app.IsSplashVisible());
    // A single idle pass does the rest of the start: it makes the side windows and the bars and
    // takes the logo away. Before it, code must not count on either being there.
    app.IdlePass();
    EXPECT_TRUE(app.SideWindowsCreated());
    EXPECT_TRUE(app.Frame()->BarsCreated());
    EXPECT_FALSE(app.IsSplashVisible());
    // The pair of toolbars not in use stays hidden on a window already shown.
    QApplication::processEvents();
    EXPECT_TRUE(app.Frame()->StandardToolBarInUse()->isVisible());
    EXPECT_FALSE(app.Frame()->ToolBarById(bar::StandardSmall)->isVisible());
}

TEST_F(AppTest, AboutShowsTheLogoUntilAClickInTheView) {
    auto app = Start();
    // An idle pass falls due while the logo is being shown (a busy machine).
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::About));
    ASSERT_TRUE(app->IsSplashVisible());
    EXPECT_EQ(app->Splash()->size(), QSize(454, 319));
    app->IdlePass(); // the delay is long: the logo stays
    EXPECT_TRUE(app->IsSplashVisible());
    QWidget* viewport = app->ViewWidget()->viewport();
    // Press and release are sent as separate events so that the logo can be checked between them.
    // The release names no button as still held, since Qt reports the buttons as they are after
    // the event.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), viewport->mapToGlobal(QPoint(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    EXPECT_TRUE(app->IsSplashVisible()); // the click only ends it, at the release
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                        viewport->mapToGlobal(QPoint(5, 5)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    EXPECT_FALSE(app->IsSplashVisible());
}

TEST_F(AppTest, ToolsAreDisabledDuringPlaybackAndTheToolStaysChosen) {
    auto app = Start();
    CMainFrame& f = *app->Frame();
    const int tools[] = {cmd::ToolSelect,        cmd::ToolDelete,      cmd::ToolToFront,
                         cmd::ToolToBack,        cmd::ToolSquare,      cmd::ToolRounded,
                         cmd::ToolCircle,        cmd::ToolHeart,       cmd::ToolRotate,
                         cmd::ToolPictureEffect, cmd::ToolPaint,       cmd::ToolNoFrame,
                         cmd::ToolThinFrame,     cmd::ToolMediumFrame, cmd::ToolThickFrame,
                         cmd::ToolCaption,       cmd::ToolAnimation,   cmd::ToolZoom};
    EXPECT_TRUE(f.QueryCommand(cmd::ToolSelect).checked);
    ASSERT_TRUE(f.DispatchCommand(cmd::ToolHeart));
    // The check marks in the menu are not changed by the dispatch alone. UpdateCommandUi carries
    // the answers of QueryCommand over to the menu actions, so it has to run before they are read.
    f.UpdateCommandUi();
    EXPECT_TRUE(f.MenuAction(cmd::ToolHeart)->isChecked());
    EXPECT_FALSE(f.MenuAction(cmd::ToolSelect)->isChecked());

    // Sets the program-wide playback value directly, without starting a playback, because the
    // enable rules depend on it. It is set back below so that the same tools can be checked as
    // enabled again.
    Program().playback = 1;
    for (int id : tools)
        EXPECT_FALSE(f.QueryCommand(id).enabled) << id;
    EXPECT_FALSE(f.QueryCommand(cmd::AnimationSwitch).enabled);
    EXPECT_FALSE(f.QueryCommand(cmd::ZoomSwitch).enabled);
    // The refused dispatch must leave the editor alone. That is why Heart, chosen before playback,
    // is still the checked tool and the editor's tool afterwards.
    EXPECT_FALSE(f.DispatchCommand(cmd::ToolSelect));
    Program().playback = 0;
    for (int id : tools)
        EXPECT_TRUE(f.QueryCommand(id).enabled) << id;
    EXPECT_TRUE(f.QueryCommand(cmd::ToolHeart).checked);
    EXPECT_EQ(app->View()->Editor().Tool(), tool::Heart);

    // The switches: animations run and zooms stay home at the start.
    EXPECT_TRUE(f.QueryCommand(cmd::AnimationSwitch).checked);
    EXPECT_FALSE(f.QueryCommand(cmd::ZoomSwitch).checked);
    // The two switches store opposite senses. Animations are shown as on while animationHold is 0,
    // so switching them off sets it to 1, whereas zooms are on when zoomSwitch is 1.
    ASSERT_TRUE(f.DispatchCommand(cmd::AnimationSwitch));
    ASSERT_TRUE(f.DispatchCommand(cmd::ZoomSwitch));
    EXPECT_EQ(Program().animationHold, 1);
    EXPECT_EQ(Program().zoomSwitch, 1);
    EXPECT_FALSE(f.QueryCommand(cmd::AnimationSwitch).checked);
    EXPECT_TRUE(f.QueryCommand(cmd::ZoomSwitch).checked);
    // These values belong to the program and not to the app object, so they outlast this test.
    // Left at 1, they would give the next test in the process different switches at its start.
    Program().animationHold = 0;
    Program().zoomSwitch = 0;
}

TEST_F(AppTest, AModifiedAlbumAsksBeforeTheProgramCloses) {
    auto app = Start(SampleAlbum());
    app->View()->SetModified();
    ui.saveChoice = SaveChoice::Cancel;
    // close() returns false when the window refuses to go. Cancel has to leave it open and
    // visible, and the second attempt has to ask again instead of remembering the first answer.
    EXPECT_FALSE(app->Frame()->close());
    EXPECT_EQ(ui.saveQuestions, 1);
    EXPECT_TRUE(app->Frame()->isVisible());
    ui.saveChoice = SaveChoice::Discard;
    EXPECT_TRUE(app->Frame()->close());
    EXPECT_EQ(ui.saveQuestions, 2);
}

// Runs the events until the export has ended (at most 30 s).
bool ExportEnds(CVideoExportCommand& exporter) {
    QElapsedTimer timer;
    timer.start();
    // The export reports its progress and its end through the event loop, so waiting without
    // handling events would not see it finish. The time limit turns an export that hangs into a
    // failed test.
    while (exporter.IsRunning() && timer.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return !exporter.IsRunning();
}

TEST_F(AppTest, AVideoExportRunsBesideTheWindowAndSaysWhenWrittenOrNothingWhenCancelled) {
    auto app = Start(SampleAlbum());
    // The wait is in milliseconds, so each page stands for half a second and the whole video stays
    // short enough to be written during the test.
    app->View()->Document().Waits().nextPage = 500;
    CVideoExportCommand& exporter = app->VideoExport();
    const std::string written = dir.file("show.mp4");
    exporter.Start(QSize(160, 120), 10, -1, QString::fromStdString(written));
    EXPECT_TRUE(exporter.IsRunning());
    ASSERT_TRUE(ExportEnds(exporter));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].text.startsWith(QStringLiteral("ビデオを書き出しました: ") +
                                            QString::fromStdString(written)))
        << ui.boxes[0].text.toStdString();
    EXPECT_TRUE(std::filesystem::is_regular_file(written));

    // An hour a page: still running when its Cancel is pressed.
    app->View()->Document().Waits().nextPage = 3600000;
    exporter.Start(QSize(160, 120), 10, -1, QString::fromStdString(dir.file("long.mp4")));
    // The progress dialog is looked up as a child of the frame, and its button as a child of the
    // dialog. Clicking that button takes the same way as a user's cancel, without calling the
    // exporter.
    auto* progress = app->Frame()->findChild<QProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(ExportEnds(exporter));
    // The one box is still the message of the first export. A cancelled export adds none, neither
    // a success nor an error.
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_FALSE(progress->isVisible());
    // Looks for the name anywhere in each file name, so a partly written file is caught even if it
    // has something added before or after "long".
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("long"), std::string::npos) << e.path();
}

TEST_F(AppTest, ClosingDuringAVideoExportAsksAndStopsItOnlyWhenTheProgramCloses) {
    auto app = Start(SampleAlbum());
    app->View()->Document().Waits().nextPage = 3600000; // still running when the program closes
    CVideoExportCommand& exporter = app->VideoExport();
    exporter.Start(QSize(160, 120), 10, -1, QString::fromStdString(dir.file("show.mp4")));
    ASSERT_TRUE(exporter.IsRunning());
    const QString question =
        QStringLiteral("ビデオを書き出しています。\n書き出しをやめて終了しますか？");

    ui.answers = {MsgResult::No};
    EXPECT_FALSE(app->Frame()->close());
    EXPECT_TRUE(exporter.IsRunning());
    // Yes, then Cancel at the album's own question: the export goes on.
    app->View()->SetModified();
    ui.answers = {MsgResult::Yes};
    ui.saveChoice = SaveChoice::Cancel;
    EXPECT_FALSE(app->Frame()->close());
    EXPECT_TRUE(exporter.IsRunning());
    // The third attempt gets past both questions, and now the export has to stop. The order
    // matters: it may end only once the album's question is settled, or a Cancel there would keep
    // the window but lose the video.
    ui.answers = {MsgResult::Yes};
    ui.saveChoice = SaveChoice::Discard;
    EXPECT_TRUE(app->Frame()->close());
    EXPECT_FALSE(exporter.IsRunning());

    // One box for each of the three attempts to close: No, then Yes followed by Cancel at the
    // album, then Yes followed by Discard. The album's own question is counted elsewhere and does
    // not show up here.
    ASSERT_EQ(ui.boxes.size(), 3u);
    for (const CannedUi::Box& b : ui.boxes) {
        EXPECT_EQ(b.text, question);
        EXPECT_EQ(b.buttons, MsgButtons::YesNo);
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("show"), std::string::npos) << e.path();
}

TEST_F(AppTest, WorkOfAProgramKilledAfterAnEditComesBackAsItWouldHaveBeenSaved) {
    // The program is forked: after other tests have started Qt's painting
    // threads in this process, the child waits for threads it does not have.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
        GTEST_SKIP() << "forks the program: run it alone (ctest runs every test alone)";
    const QString path = SampleAlbum();
    // The album's bytes before the edit. They are compared after the recovery, to show that
    // restoring kept work does not write to the album by itself.
    const std::vector<uint8_t> onDisk = ReadAllBytes(path.toStdString());
    const std::string expected = dir.file("as-saved.alb");
    auto killedAfterAnEdit = [&] {
        auto app = Start(path);
        // Autosave reads its time from this variable, captured by reference. The ticks at 0 and at
        // kIntervalMs let a whole interval pass without waiting, so the copy is on disk before the
        // kill.
        int64_t now = 0;
        app->Autosave()->SetClock([&now] { return now; });
        app->Frame()->DispatchCommand(cmd::NewPage);
        app->RunUntilIdle();
        app->Autosave()->Tick();
        now = CAutosave::kIntervalMs;
        app->Autosave()->Tick();
        // Takes the bytes a save would write at this moment. They go into a file because the
        // child's memory is gone after the kill, and the file is how the parent gets to see them.
        std::vector<uint8_t> bytes;
        app->View()->DocumentCommands().SavedBytes(bytes);
        WriteAllBytes(expected, bytes);
        ::kill(::getpid(), SIGKILL); // nothing of the program's own end runs
    };
    GTEST_FLAG_SET(death_test_style, "fast"); // the child shares this folder
    EXPECT_EXIT(killedAfterAnEdit(), ::testing::KilledBySignal(SIGKILL), "");
    // A kill that came too early would also count as the expected signal. The bytes on disk show
    // that the child got as far as its edit and wrote down the result.
    ASSERT_FALSE(ReadAllBytes(expected).empty());

    ui.recoveryChoice = RecoveryChoice::Restore;
    // Started without an album: the recovery is offered from what lies in the state folder, not
    // because the same album is opened again.
    auto app = Start();
    ASSERT_EQ(ui.recoveryTexts.size(), 1u);
    EXPECT_TRUE(ui.recoveryTexts[0].contains(path));
    EXPECT_TRUE(app->View()->IsModified());
    EXPECT_EQ(app->View()->Document().CurrentPage(), 4u); // the page appended and shown
    EXPECT_EQ(app->Frame()->windowTitle(), QStringLiteral("sample.alb - モブラ"));
    EXPECT_EQ(ReadAllBytes(path.toStdString()), onDisk); // the album itself untouched
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::FileSave));
    EXPECT_EQ(ReadAllBytes(path.toStdString()), ReadAllBytes(expected));
    // A save, then a clean exit: nothing is left to offer at the next start.
    EXPECT_FALSE(app->Autosave()->HasCopy());
    EXPECT_TRUE(app->Frame()->close());
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("state")));
    EXPECT_TRUE(ui.boxes.empty());
}

// A kill, Ctrl+C, a logout: no question is asked, the unsaved work is kept
// for the next start, and the album's lock goes.
TEST_F(AppTest, AnEndWithoutQuestionsKeepsTheWorkAndLetsGoOfTheAlbum) {
    const QString path = SampleAlbum();
    const std::string lock = CAlbumLock::LockFileOf(path.toStdString());
    std::vector<uint8_t> expected;
    // The first round ends an untouched album, which must leave no copy. The second ends one with
    // a new page, which must. Each app is destroyed at the end of its round, so the next one finds
    // the lock free.
    for (const bool edited : {false, true}) {
        auto app = Start(path);
        ASSERT_TRUE(std::filesystem::exists(lock));
        if (edited) {
            app->Frame()->DispatchCommand(cmd::NewPage);
            app->RunUntilIdle();
            ASSERT_TRUE(app->View()->DocumentCommands().SavedBytes(expected));
        }
        int quits = 0;
        // Replaces the real end of the program by a counter, so the test goes on after
        // EndWithoutQuestions and can tell that two calls quit once.
        app->SetQuit([&quits] { ++quits; });
        app->EndWithoutQuestions();
        app->EndWithoutQuestions(); // a second signal changes nothing
        EXPECT_EQ(quits, 1);
        EXPECT_FALSE(std::filesystem::exists(lock));
        EXPECT_EQ(ui.saveQuestions, 0);
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(app->Autosave()->HasCopy(), edited);
    }
    ui.recoveryChoice = RecoveryChoice::Restore;
    auto app = Start();
    ASSERT_EQ(ui.recoveryTexts.size(), 1u);
    std::vector<uint8_t> restored;
    ASSERT_TRUE(app->View()->DocumentCommands().SavedBytes(restored));
    EXPECT_EQ(restored, expected);
}

TEST_F(AppTest, AnAlbumOpenedReadOnlyIsSavedOnlyUnderAnotherName) {
    const QString path = SampleAlbum();
    // A lock that names another user on this same machine, written by hand before the start. To
    // the program, the album then looks open elsewhere, and it has to ask how to go on.
    const AlbumLockInfo other{"hanako", AlbumLockInfo::Mine().host, 1, 1700000000};
    const std::string text = other.ToText();
    WriteAllBytes(CAlbumLock::LockFileOf(path.toStdString()),
                  std::vector<uint8_t>(text.begin(), text.end()));
    ui.inUseChoice = InUseChoice::ReadOnly;
    auto app = Start(path);
    ASSERT_EQ(ui.inUseTexts.size(), 1u);
    EXPECT_EQ(app->Frame()->windowTitle(), QStringLiteral("sample.alb [読み取り専用] - モブラ"));
    app->Frame()->DispatchCommand(cmd::NewPage);
    app->RunUntilIdle();
    ASSERT_TRUE(app->View()->IsModified());
    // The album has a change, which would normally enable Save. Read-only wins over that, and Save
    // As remains the way to keep the work.
    EXPECT_FALSE(Enabled(*app, cmd::FileSave));
    EXPECT_TRUE(Enabled(*app, cmd::FileSaveAs));
    ui.savePaths.push_back(QString::fromStdString(dir.file("mine.alb")));
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::FileSaveAs));
    EXPECT_EQ(app->Frame()->windowTitle(), QStringLiteral("mine.alb - モブラ"));
    // The save under the new name left nothing to save, so a second edit is needed before Save can
    // be enabled. It shows that the read-only state stayed behind with the old file.
    app->Frame()->DispatchCommand(cmd::NewPage);
    app->RunUntilIdle();
    EXPECT_TRUE(Enabled(*app, cmd::FileSave));
}

// A script's --play has nobody to answer: kept work waits for the next start
// a person attends, and an album another program has open is only read.
TEST_F(AppTest, PlayedFromTheCommandLineNothingIsAsked) {
    const QString path = SampleAlbum();
    {
        auto crashed = Start(path);
        crashed->Frame()->DispatchCommand(cmd::NewPage);
        crashed->RunUntilIdle();
        // The same end as a signal brings, with the quit itself replaced by nothing. The block
        // then destroys this app, so the one started below is alone with the copy that was left.
        crashed->SetQuit([] {});
        crashed->EndWithoutQuestions(); // its copy stays
    }
    const std::string text = AlbumLockInfo{"hanako", AlbumLockInfo::Mine().host, 1, 0}.ToText();
    WriteAllBytes(CAlbumLock::LockFileOf(path.toStdString()),
                  std::vector<uint8_t>(text.begin(), text.end()));
    AppOptions o;
    o.albumPath = path;
    o.play = true;
    o.skipSplashWaits = true;
    o.settingsPath = QString::fromStdString(dir.file("profile.ini"));
    o.autosaveFolder = QString::fromStdString(dir.file("state"));
    o.installUi = false;
    o.assumeInFront = true;
    CDovuApp app(o);
    app.InitInstance();
    EXPECT_TRUE(ui.recoveryTexts.empty());
    EXPECT_TRUE(ui.inUseTexts.empty());
    EXPECT_TRUE(app.View()->DocumentCommands().Guard().IsReadOnly());
    // The kept work is neither offered nor thrown away: it is still there to be found after the
    // start, for a run in which somebody can answer.
    EXPECT_EQ(app.Autosave()->FindKeptAlbums().size(), 1u);
    app.View()->StopPlayback();
}

// Nobody may be there to insert the disc: --play shows its pictures as
// placeholders, says so on the playback screen, and goes on.
TEST_F(AppTest, PlayedFromTheCommandLineWithoutItsDiscThePicturesArePlaceholders) {
    CAlbumFile album;
    BuildSampleAlbum(album);
    // An identity in the header ties the album to a disc. The folder given as the disc below is
    // not created, so the search for that disc has to fail.
    album.Header().discIdentity = AnsiString::Ascii("HOLIDAY-0123456789ABCDEF");
    AnsiString path;
    ASSERT_TRUE(NativeToWindowsPath(dir.file("holiday.alb"), path));
    album.SetFilePath(path);
    ASSERT_EQ(album.Write(), 0);
    AppOptions o;
    o.albumPath = QString::fromStdString(dir.file("holiday.alb"));
    o.play = true;
    o.skipSplashWaits = true;
    o.settingsPath = QString::fromStdString(dir.file("profile.ini"));
    o.autosaveFolder = QString::fromStdString(dir.file("state"));
    o.installUi = false;
    o.assumeInFront = true;
    o.discFolders = {dir.file("no-disc")};
    CDovuApp app(o);
    app.InitInstance();
    app.RunUntilIdle();
    // The album stays as it is, disc and all.
    EXPECT_EQ(app.View()->Document().PageCount(), album.Header().pageCount);
    EXPECT_EQ(DiscIdentity(), album.Header().discIdentity);
    ASSERT_TRUE(app.View()->Playback().AlbumUsesDisc());
    EXPECT_TRUE(app.View()->IsPlayback());
    // The same text 2006 can come as a box or as a notice. A box would hold up an unattended
    // playback until someone closed it, so it has to be a notice, and playback has to be running
    // still.
    EXPECT_EQ(ui.Count(2006), 0);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices.front(), LoadString(2006));
    app.View()->StopPlayback();
}

TEST_F(AppTest, AMaximisedWindowReopensMaximised) {
    {
        auto app = Start();
        app->Frame()->showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(app->Frame()->close());
    }
    auto app = Start();
    EXPECT_TRUE(app->Frame()->windowState() & Qt::WindowMaximized);
    // The window's state has to follow the user both ways. After the normal size is restored and
    // the window closed, the third start must not come up maximised from what the first one
    // stored.
    app->Frame()->showNormal();
    QApplication::processEvents();
    ASSERT_TRUE(app->Frame()->close());
    auto again = Start();
    EXPECT_FALSE(again->Frame()->windowState() & Qt::WindowMaximized);
}

TEST_F(AppTest, ThePictureStripsOpenBelowTheToolbars) {
    disc_fixture::DiscLayout layout;
    layout.entries = 3;
    disc_fixture::MakeDisc(dir.path() / "disc", layout);
    AppOptions o;
    o.skipSplashWaits = true;
    o.settingsPath = QString::fromStdString(dir.file("profile.ini")); // large icons
    o.installUi = false;
    o.assumeInFront = true;
    o.discFolders = {(dir.path() / "disc").string()};
    CDovuApp app(o);
    app.InitInstance();
    app.RunUntilIdle();
    QApplication::processEvents();
    ASSERT_TRUE(app.SideWindows());
    ASSERT_TRUE(app.Frame()->DispatchCommand(cmd::DiscWindow));
    QApplication::processEvents();
    const CDiscWindow* strip = app.SideWindows()->Disc();
    ASSERT_TRUE(strip && strip->isVisible());
    // The strip is a window of its own, so both heights are compared in screen coordinates. Its
    // frame, title bar included, may not begin above the top of the view, where it would cover the
    // toolbars.
    EXPECT_GE(strip->frameGeometry().top(), app.ViewWidget()->mapToGlobal(QPoint(0, 0)).y());
}

TEST_F(AppTest, TheBitmapWindowShowsItsFolderAsItIsAndStaysHiddenWithoutOne) {
    auto app = Start();
    ASSERT_TRUE(app->SideWindows());
    CBitmapWindow* strip = app->SideWindows()->Bitmap();
    ASSERT_TRUE(strip);
    // A folder that does not exist: message 2035, and the window stays hidden.
    Program().bitmapFolder = AnsiString::Ascii(dir.file("nowhere") + "/");
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::BitmapWindow));
    EXPECT_EQ(ui.Count(CBitmapWindow::kBadFolderMessage), 1);
    EXPECT_FALSE(strip->isVisible());

    const std::filesystem::path folder = dir.path() / "Image";
    std::filesystem::create_directories(folder);
    auto bmp = [&](const std::string& name) {
        QImage(20, 10, QImage::Format_RGB32)
            .save(QString::fromStdString((folder / name).string()), "BMP");
    };
    bmp("One.bmp");
    Program().bitmapFolder = AnsiString::Ascii(folder.string() + "/");
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::BitmapWindow));
    QApplication::processEvents();
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->windowTitle(),
              QStringLiteral("ビットマップ (%1/)").arg(QString::fromStdString(folder.string())));
    EXPECT_EQ(strip->Last(), 1);

    // A file added while the window is open shows without a press.
    bmp("Two.bmp");
    // The notice of a changed folder arrives through the event loop at a time the test cannot
    // know. It looks every 20 ms, at most 100 times, so it waits about two seconds before giving
    // up.
    for (int i = 0; i < 100 && strip->Last() != 2; ++i) {
        QTest::qWait(20);
    }
    EXPECT_EQ(strip->Last(), 2);
    // One added while it is closed shows when it opens again.
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::BitmapWindow));
    // The command works as a switch: the dispatch above closed the window and the next opens it.
    // The file is written in between, and the count of 3 is checked without waiting, so opening
    // itself has to read the folder.
    bmp("Three.bmp");
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::BitmapWindow));
    EXPECT_EQ(strip->Last(), 3);
    // Opening the window again must not pile up watched folders. After two openings that showed
    // the folder there is still one directory under watch.
    EXPECT_TRUE(strip->Watcher().directories().size() == 1);
}

TEST_F(AppTest, APictureWhoseFileWasRefusedSaysWhyInTheStatusBar) {
    const std::filesystem::path folder = dir.path() / "Image";
    std::filesystem::create_directories(folder);
    // The file ends after these eight bytes, so it exists under a picture's name but has no
    // picture in it to read.
    WriteAllBytes((folder / "cut.png").string(), {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    auto app = Start();
    Program().bitmapFolder = AnsiString::Ascii(folder.string() + "/");
    CPageObject* p = app->View()->Editor().CreateBitmapPicture(
        AnsiString::Ascii("cut.png"), RECT{40, 40, 240, 190}, RECT{0, 0, 40, 30}, 0);
    ASSERT_TRUE(p);
    // The page is repainted and its events are handled before the refusal text is read, so the
    // picture has had its chance to load its file and fail.
    app->View()->UpdateRect(p->GetRect());
    QApplication::processEvents();
    ASSERT_FALSE(p->GetRefusalText().isEmpty());
    QWidget* viewport = app->ViewWidget()->viewport();
    // The picture covers 40 to 240 across and 40 to 190 down, so (100, 100) is over it and (600,
    // 500) is not. Leaving it has to clear the message as well.
    QTest::mouseMove(viewport, QPoint(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(app->Frame()->statusBar()->currentMessage(), p->GetRefusalText());
    QTest::mouseMove(viewport, QPoint(600, 500));
    QApplication::processEvents();
    EXPECT_TRUE(app->Frame()->statusBar()->currentMessage().isEmpty());
}

TEST_F(AppTest, TheClipboardKeysOfTheMenuCopyAndPasteTheSelection) {
    auto app = Start();
    CDovuView& v = *app->View();
    CMainFrame& f = *app->Frame();
    CaptionRecord c;
    c.rect = RECT{300, 300, 300, 300};
    c.text = AnsiString::Ascii("Summer");
    c.font = CCaptionItem::DefaultFont(CCaptionItem::kDefaultSize);
    auto page = std::make_unique<CAlbumPage>(1);
    // The order of the records is the order of the page's objects: the mount becomes object 0 and
    // the caption object 1. The checks below rely on these positions.
    page->records.push_back(CObjectRecord(NewMountRecord(v.EditRect())));
    page->records.push_back(CObjectRecord(c));
    v.Document().Album().ReplacePage(std::move(page));
    // Replacing the page in the album does not by itself change what the view holds. ShowPage
    // makes the page's objects from the new records, and the key presses below need those.
    v.ShowPage();
    app->RunUntilIdle();
    EXPECT_FALSE(Enabled(*app, cmd::Copy));
    EXPECT_FALSE(Enabled(*app, cmd::Cut));

    f.activateWindow();
    app->ViewWidget()->setFocus();
    // Tab goes past the mount and selects the caption, which is what enables Copy and Cut. The key
    // is sent straight to the view, so this part works without an active window.
    QTest::keyClick(app->ViewWidget(), Qt::Key_Tab);
    ASSERT_EQ(v.Editor().Selected(), v.PageObjects()[1]);
    EXPECT_TRUE(Enabled(*app, cmd::Copy));
    EXPECT_TRUE(Enabled(*app, cmd::Cut));
    // Qt runs the shortcuts of menu actions for the active window. Where a platform gives none,
    // Ctrl+C and Ctrl+V would reach no command, so the rest is skipped and not failed.
    if (!QTest::qWaitForWindowActive(&f))
        GTEST_SKIP() << "no active window on this platform: the keys cannot reach the frame";
    QTest::keyClick(app->ViewWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Enabled(*app, cmd::Paste));
    QTest::keyClick(app->ViewWidget(), Qt::Key_V, Qt::ControlModifier);
    app->RunUntilIdle();
    // The pasted caption is added behind the mount and the original, as object 2, and takes over
    // the selection. A further key press would therefore act on the copy.
    ASSERT_EQ(v.PageObjects().size(), 3u);
    EXPECT_EQ(v.PageObjects()[2]->GetText(), AnsiString::Ascii("Summer"));
    EXPECT_EQ(v.Editor().Selected(), v.PageObjects()[2]);
    EXPECT_TRUE(Enabled(*app, cmd::FileSave));
}

// The playback windows in the program: full screen over the page, the panel
// a click toggles, its buttons, the keys, the editor locked and given back,
// and the screen saver held over D-Bus where there is a session bus.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#ifdef MOBRA_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

#include "album/album_file.h"
#include "album/album_sample.h"
#include "platform/native_path.h"
#include "shell/dovu_app.h"
#include "shell/main_frame.h"
#include "support/canned_ui.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "ui/bitmap_push_button.h"
#include "ui/command_ids.h"
#include "ui/playback_window.h"
#include "ui/screen_saver_hold.h"
#include "view/dovu_view.h"

namespace {

TEST(PlaybackPage, IsCentredAndScaledDownOnlyWhenTheScreenIsSmaller) {
    // A page that fits keeps its size and is centred: on 1920 x 1080 the left edge is (1920 -
    // 1022) / 2 = 449 and the top (1080 - 766) / 2 = 157. On 800 x 600 the width sets the scale,
    // and 766 * 800 / 1022 = 599.6 rounds to 600, so no border is left. A screen without size
    // gives an empty rectangle.
    const struct {
        QSize page, screen;
        QRect placed;
    } cases[] = {
        {{1022, 766}, {1024, 768}, {1, 1, 1022, 766}},
        {{1022, 766}, {1920, 1080}, {449, 157, 1022, 766}},
        {{1022, 766}, {800, 600}, {0, 0, 800, 600}}, // proportions kept, to the pixel
        {{638, 478}, {640, 480}, {1, 1, 638, 478}},
        {{1022, 766}, {0, 0}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPlaybackPageWindow::PlaceOn(c.page, c.screen), c.placed)
            << c.screen.width() << "x" << c.screen.height();
}

// Each test gets a program of its own, opened on a sample album freshly written to a temporary
// folder. The tests start playback with the frame's command, send input straight to the playback
// windows, and read the outcome from the view and the frame.
class PlaybackWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUi(&ui);
        CAlbumFile album;
        BuildSampleAlbum(album);
        // No disc pictures: no disc to ask for.
        for (uint32_t n = 1; n <= album.Header().pageCount; ++n)
            if (CAlbumPage* page = album.FindPage(n))
                std::erase_if(page->records, [](const CObjectRecord& r) {
                    return r.Kind() == kObjectPicture || r.Kind() == kObjectAnimation ||
                           r.Kind() == kObjectZoomPicture;
                });
        AnsiString path;
        // A failed ASSERT here ends SetUp and the test body is not run, but TearDown still is,
        // with app empty.
        ASSERT_TRUE(NativeToWindowsPath(dir.file("sample.alb"), path));
        album.SetFilePath(path);
        ASSERT_EQ(album.Write(), 0);
        AppOptions o;
        o.albumPath = QString::fromStdString(dir.file("sample.alb"));
        o.skipSplashWaits = true;
        o.settingsPath = QString::fromStdString(dir.file("profile.ini"));
        o.installUi = false;
        o.assumeInFront = true;
        app = std::make_unique<CDovuApp>(o);
        app->InitInstance();
        // The view is there only after InitInstance, so the clock is replaced at this point,
        // before the idle work that follows.
        app->View()->Effects().SetClock(&clock);
        app->RunUntilIdle();
    }
    void TearDown() override {
        // The program goes first, while the canned answers it may still ask for are in place.
        app.reset();
        SetUi(nullptr);
    }
    CDovuView& View() { return *app->View(); }
    // Null once playback has ended, so ask again after anything that may stop it instead of
    // keeping the pointer.
    CPlaybackWindow* Window() { return app->PlaybackScreen()->Window(); }
    // The playback window as the active window (the offscreen platform does
    // not activate windows by itself).
    void Activate(QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }
    // The tests do not enter the application's main loop, so idle work is done by calling IdlePass
    // directly. Events still queued after the passes are delivered once at the end.
    void Run(int passes = 200) {
        for (int i = 0; i < passes; ++i)
            app->IdlePass();
        QApplication::processEvents();
    }

    TempDir dir;
    CannedUi ui;
    ManualClock clock;
    // Declared last and so destroyed first: the effects hold the address of clock, and the album
    // lies in dir.
    std::unique_ptr<CDovuApp> app;
};

TEST_F(PlaybackWindowTest, PlayShowsThePageFullScreenAndEscapeGivesTheEditorBack) {
    ASSERT_TRUE(app->Frame()->QueryCommand(cmd::StartPlayback).enabled);
    EXPECT_FALSE(app->Frame()->QueryCommand(cmd::StopPlayback).enabled);
    ASSERT_TRUE(app->Frame()->DispatchCommand(cmd::StartPlayback));
    ASSERT_TRUE(View().IsPlayback());
    CPlaybackWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), app->Frame()->screen()->geometry());
    EXPECT_FALSE(app->Frame()->isEnabled());
    EXPECT_FALSE(app->Frame()->QueryCommand(cmd::StartPlayback).enabled);
    EXPECT_TRUE(app->Frame()->QueryCommand(cmd::StopPlayback).enabled);
    Activate(window);
    Run();
    // The page window shows the page's mount colour.
    const QColor mount =
        QColor::fromRgb(View().Mount()->GetColor() & 0xFF, (View().Mount()->GetColor() >> 8) & 0xFF,
                        (View().Mount()->GetColor() >> 16) & 0xFF);
    // GetColor has red in its lowest byte, so 0x332211 means red 0x11, green 0x22, blue 0x33. The
    // pixel is taken near the corner of the page.
    EXPECT_EQ(QColor(window->PageWindow()->Shown().pixel(2, 2)), mount);
    QTest::keyClick(window, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(View().IsPlayback());
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(app->Frame()->isEnabled());
    EXPECT_TRUE(app->Frame()->QueryCommand(cmd::StartPlayback).enabled);
}

TEST_F(PlaybackWindowTest, AClickTogglesThePanelWhoseButtonsTurnAndStop) {
    app->Frame()->DispatchCommand(cmd::StartPlayback);
    CPlaybackWindow* window = Window();
    ASSERT_NE(window, nullptr);
    Activate(window);
    Run();
    QTest::mouseClick(window->PageWindow(), Qt::LeftButton, {}, QPoint(30, 30));
    CPlaybackPanel* panel = window->Panel();
    ASSERT_NE(panel, nullptr);
    // In a window 800 wide the panel covers columns 724 to 798, leaving one free at the right,
    // while its last row is the window's last row.
    EXPECT_EQ(panel->geometry(), QRect(window->width() - 76, window->height() - 71, 75, 71));
    // Two columns of 32 meet at x = 38 and the rows are one pixel apart: 6 + 16 = 22, and the next
    // starts at 23. The last button spans both columns. Button 160 is checked for place and
    // picture but not clicked.
    const struct {
        int id;
        QRect place;
    } buttons[] = {{158, {6, 6, 32, 16}},
                   {159, {38, 6, 32, 16}},
                   {160, {6, 23, 32, 16}},
                   {161, {38, 23, 32, 16}},
                   {163, {6, 40, 64, 16}}};
    for (const auto& b : buttons) {
        ASSERT_NE(panel->Button(b.id), nullptr) << b.id;
        EXPECT_EQ(panel->Button(b.id)->geometry(), b.place) << b.id;
        EXPECT_FALSE(panel->Button(b.id)->CurrentBitmap().isNull()) << b.id;
    }
    // The clicks build on each other: from page 1 to 2, then to the last page, then back to 1.
    panel->Button(161)->click(); // ">"
    EXPECT_EQ(View().Document().CurrentPage(), 2u);
    panel->Button(159)->click(); // ">>"
    EXPECT_EQ(View().Document().CurrentPage(), View().Document().PageCount());
    panel->Button(158)->click(); // "<<"
    EXPECT_EQ(View().Document().CurrentPage(), 1u);
    // Esc in the panel closes it and playback goes on.
    QTest::keyClick(panel->Button(161), Qt::Key_Escape);
    EXPECT_EQ(window->Panel(), nullptr);
    EXPECT_TRUE(View().IsPlayback());
    // This click goes to the playback window itself, the earlier one to the page window inside it;
    // both bring up the panel. The panel is fetched anew because the earlier one was closed.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(window->Panel(), nullptr);
    window->Panel()->Button(163)->click(); // "ストップ"
    EXPECT_FALSE(View().IsPlayback());
}

TEST_F(PlaybackWindowTest, CtrlQStops) {
    app->Frame()->DispatchCommand(cmd::StartPlayback);
    // QTest hands the key to the widget directly, so the window need not be activated first.
    QTest::keyClick(Window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(View().IsPlayback());
}

TEST_F(PlaybackWindowTest, WithoutAScreenSaverServicePlaybackRunsAnyway) {
#ifdef MOBRA_HAVE_DBUS
    // The connection is tested first because interface() is null without one. A real service would
    // grant the hold and defeat the expectations below.
    if (QDBusConnection::sessionBus().isConnected() &&
        QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QString::fromLatin1(CScreenSaverHold::kService)))
        GTEST_SKIP() << "a screen saver service is running";
#endif
    app->Frame()->DispatchCommand(cmd::StartPlayback);
    EXPECT_TRUE(View().IsPlayback());
    EXPECT_FALSE(app->ScreenSaver()->IsHeld());
    EXPECT_FALSE(app->ScreenSaver()->LastError().isEmpty());
}

#ifdef MOBRA_HAVE_DBUS
// A screen saver on the session bus that counts what it is asked.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    int inhibits = 0;
    std::vector<uint> released;
public slots:
    uint Inhibit(const QString&, const QString&) {
        ++inhibits;
        // The first cookie is 42, the next 43, so a release can be matched to its request.
        return 41u + static_cast<uint>(inhibits);
    }
    void UnInhibit(uint cookie) { released.push_back(cookie); }
};

// The fake screen saver on the session bus while it lives; `skip` says why
// it is not there.
struct SaverOnTheBus {
    SaverOnTheBus() {
        if (!bus.isConnected()) {
            skip = "no session bus (run under dbus-run-session)";
            return;
        }
        // The object is registered before the name, so whoever sees the name finds the object
        // behind it. If either step fails, skip is set.
        if (!bus.registerObject(QString::fromLatin1(CScreenSaverHold::kPath), &saver,
                                QDBusConnection::ExportAllSlots) ||
            !bus.registerService(QString::fromLatin1(CScreenSaverHold::kService)))
            skip = "another screen saver owns the name";
    }
    // The session connection is shared by the whole process. A name left registered would make a
    // later run of the test without a service skip itself.
    ~SaverOnTheBus() {
        bus.unregisterService(QString::fromLatin1(CScreenSaverHold::kService));
        bus.unregisterObject(QString::fromLatin1(CScreenSaverHold::kPath));
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeScreenSaver saver;
    const char* skip = nullptr;
};

TEST_F(PlaybackWindowTest, TheScreenSaverIsHeldWhilePlayingAndReleasedOnFocusLoss) {
    SaverOnTheBus fake;
    if (fake.skip)
        GTEST_SKIP() << fake.skip;
    const FakeScreenSaver& saver = fake.saver;
    app->Frame()->DispatchCommand(cmd::StartPlayback);
    // Checked with no idle pass in between: the hold is requested within the command itself.
    EXPECT_EQ(saver.inhibits, 1);
    EXPECT_TRUE(app->ScreenSaver()->IsHeld());
    // The playback window has to be active first, so that activating the frame below takes the
    // focus away from it.
    Activate(Window());
    Run(2);
    EXPECT_TRUE(View().IsPlayback());
    // Another window of the program becomes active: playback ends.
    Activate(app->Frame());
    Run(2);
    EXPECT_FALSE(View().IsPlayback());
    // Exactly one release, with the cookie of the single request: 41 + 1 = 42.
    EXPECT_EQ(saver.released, std::vector<uint>{42u});
}

// A kill or a logout in the middle of playback lets the screen saver go too.
TEST_F(PlaybackWindowTest, AnEndWithoutQuestionsLetsTheScreenSaverGo) {
    SaverOnTheBus fake;
    if (fake.skip)
        GTEST_SKIP() << fake.skip;
    app->Frame()->DispatchCommand(cmd::StartPlayback);
    ASSERT_TRUE(app->ScreenSaver()->IsHeld());
    // The quit action is replaced by an empty one before the end is asked for, so the test can go
    // on to look at the hold.
    app->SetQuit([] {});
    app->EndWithoutQuestions();
    EXPECT_FALSE(app->ScreenSaver()->IsHeld());
    EXPECT_EQ(fake.saver.released.size(), 1u);
}
#endif

// What playback has to say stands on its screen for a while; nobody has to
// answer it.
TEST_F(PlaybackWindowTest, ANoticeStandsOnThePlaybackScreenAndGoesByItself) {
    app->Frame()->DispatchCommand(cmd::StartPlayback);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->NoticeText().isEmpty());
    app->PlaybackScreen()->ShowNotice(QStringLiteral("the sound device is busy"));
    EXPECT_EQ(Window()->NoticeText(), QStringLiteral("the sound device is busy"));
    // Waits in real time, with 300 ms to spare, and handles events meanwhile; the fixture's manual
    // clock is not moved.
    QTest::qWait(CPlaybackWindow::kNoticeMs + 300);
    EXPECT_TRUE(Window()->NoticeText().isEmpty());
    EXPECT_TRUE(View().IsPlayback());
}

} // namespace

#include "playback_window_test.moc"

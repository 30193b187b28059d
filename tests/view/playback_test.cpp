#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "imaging/disc_access.h"
#include "imaging/support/disc_fixture.h"
#include "objects/caption_item.h"
#include "objects/page_mount.h"
#include "objects/placeholder_picture.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/playback_controller.h"
#include "view/support/view_test_support.h"

namespace {

// Time stands still unless a test moves it. It starts at 5000, so a wait of 3000 wrongly counted
// from zero would be over at once.
struct TickClock : IPlaybackClock {
    uint32_t NowMs() override { return now; }
    uint32_t now = 5000;
};

// A zoom or animation picture whose motion the test drives by hand.
struct MotionPicture : CPlaceholderPicture {
    explicit MotionPicture(int kind) : CPlaceholderPicture(kind) {}
    // Starting a zoom is just counted; `percent` stays put until the test changes it, so a zoom
    // can be held half done for as long as needed.
    void StartZoom() override { ++zoomStarts; }
    int16_t GetZoomPercent() const override { return percent; }
    void StartAnimation() override { ++animationStarts; }
    // Nonzero means the picture is still being refined, which holds the page's waits.
    int32_t IsBusy() const override { return busy; }
    int zoomStarts = 0;
    int animationStarts = 0;
    int16_t percent = 0;
    int32_t busy = 0;
};

// Mounts and captions are the real ones; pictures of whatever kind become MotionPictures.
struct MotionFactory : IPageObjectFactory {
    std::unique_ptr<CPageObject> CreateMount() override { return std::make_unique<CPageMount>(); }
    std::unique_ptr<CPageObject> CreateCaption() override {
        return std::make_unique<CCaptionItem>();
    }
    std::unique_ptr<CPageObject> CreatePicture(int kind) override {
        auto p = std::make_unique<MotionPicture>(kind);
        // The caller owns the picture and this list keeps a bare pointer. Entries are not removed
        // when a page goes, so use just the last one, while its page is shown.
        made.push_back(p.get());
        return p;
    }
    // The picture made last (the one on the page shown now).
    MotionPicture* Last() const { return made.empty() ? nullptr : made.back(); }
    std::vector<MotionPicture*> made;
};

struct FakeSound : IPlaybackSound {
    bool IsPlaying() const override { return playing; }
    // Counts the request and leaves `playing` alone: the test decides when the sound is over.
    void StopAtEnd() override { ++stopsAtEnd; }
    void ForgetCurrentFile() override { ++forgotten; }
    bool playing = false;
    int stopsAtEnd = 0;
    int forgotten = 0;
};

// Clearing `active` plays the loss of focus. The target handed out is a member, so its address can
// be compared with the compositor's current target.
struct FakeScreen : IPlaybackScreen {
    IScreenTarget* Create() override {
        ++created;
        return &target;
    }
    void Destroy() override { ++destroyed; }
    bool IsActive() const override { return active; }
    RecordingScreen target;
    int created = 0, destroyed = 0;
    bool active = true;
};

struct FakeSaver : IScreenSaverHold {
    // Assigns and returns in one: the hold is noted and reported as successful.
    bool Hold() override { return held = true; }
    void Release() override { held = false; }
    bool IsHeld() const override { return held; }
    bool held = false;
};

struct FakeLookAhead : IPageLookAhead {
    // Keeps the page numbers in the order asked, so a test can see which page was expected next.
    void Prepare(uint32_t page) override { asked.push_back(page); }
    void Cancel() override { ++cancelled; }
    std::vector<uint32_t> asked;
    int cancelled = 0;
};

// `view`, `doc` and `playback` refer into `tv` and so have to be declared after it.
struct PlaybackTest : ::testing::Test {
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    CDovuDoc& doc = view.Document();
    CPlaybackController& playback = view.Playback();
    TickClock clock;
    MotionFactory factory;
    FakeSound sound;
    FakeScreen screen;
    FakeSaver saver;
    FakeLookAhead lookAhead;

    PlaybackTest() {
        playback.SetClock(&clock);
        playback.SetSound(&sound);
        playback.SetScreen(&screen);
        playback.SetScreenSaver(&saver);
        playback.SetLookAhead(&lookAhead);
        view.SetObjectFactory(&factory);
        // Long default waits in milliseconds, so that a test that sets none sees no page turn
        // until it moves the clock far ahead.
        Waits(20000, 10000, 0);
    }
    ~PlaybackTest() override {
        view.StopPlayback();
        view.SetObjectFactory(nullptr);
        playback.SetScreen(nullptr);
        playback.SetScreenSaver(nullptr);
        // Both switches are shared by the whole program and would otherwise reach the next test.
        Program().zoomSwitch = 0;
        Program().animationHold = 0;
    }
    void Waits(uint32_t next, uint32_t zoom, uint32_t animation) {
        doc.Waits().nextPage = next;
        doc.Waits().zoom = zoom;
        doc.Waits().animation = animation;
    }
    // Page n holds a mount and, when `kind` is not 0, one picture of it.
    void MakeAlbum(const std::vector<int>& kinds) {
        doc.Album().ClearPages();
        for (uint32_t n = 1; n <= kinds.size(); ++n) {
            auto page = std::make_unique<CAlbumPage>(n);
            MountRecord m;
            m.rect = view.EditRect();
            // The colour tells the pages apart: page 2 gets 2 * 20 = 40, thus RGB(40, 80, 40).
            m.backgroundColor = RGB(n * 20, 80, 40);
            page->records.emplace_back(m);
            const RECT r{100, 100, 300, 250};
            // Kinds without a case of their own, 0 among them, leave a page with its mount alone.
            switch (kinds[n - 1]) {
            case kObjectZoomBitmapPicture: {
                ZoomBitmapPictureRecord z;
                z.frame.rect = r;
                page->records.emplace_back(z);
                break;
            }
            case kObjectBitmapPicture: {
                BitmapPictureRecord b;
                b.frame.rect = r;
                page->records.emplace_back(b);
                break;
            }
            case kObjectAnimation: {
                AnimationRecord a;
                a.frame.rect = r;
                page->records.emplace_back(a);
                break;
            }
            default:
                break;
            }
            doc.Album().ReplacePage(std::move(page));
        }
        // The page count is kept apart from the pages themselves; some tests use this to have a
        // count with pages missing.
        doc.SetPageCount(static_cast<uint32_t>(kinds.size()));
        doc.SetCurrentPage(1);
        view.ShowPage();
        tv.RunUntilShown();
        view.ClearModified();
    }
    // Idle passes with the clock standing until the page is complete.
    void Build() {
        // The limit keeps a page that never completes from hanging the test.
        for (int i = 0; i < 1000 && view.IsBusy(); ++i)
            view.IdlePass();
        view.IdlePass(); // the first step of the complete page
    }
    // `ms` later, one idle pass.
    void After(uint32_t ms) {
        clock.now += ms;
        view.IdlePass();
    }
};

TEST_F(PlaybackTest, APageWithoutMotionTurnsAfterTheWaitCountedFromItsCompletion) {
    Waits(3000, 1000, 0);
    MakeAlbum({0, 0});
    view.StartPlayback();
    ASSERT_TRUE(view.IsPlayback());
    EXPECT_EQ(doc.CurrentPage(), 1u);
    // A slow build: the clock runs while the page is built.
    for (int i = 0; i < 1000 && view.IsBusy(); ++i)
        After(5000);
    // The first pass that finds the page complete starts the count. The build's passes took 5000
    // ms each, more than the whole wait, so a count from the page's start would turn it here.
    After(0);
    After(3000); // start + wait is not yet below now
    EXPECT_EQ(doc.CurrentPage(), 1u);
    After(1);
    EXPECT_EQ(doc.CurrentPage(), 2u);
}

TEST_F(PlaybackTest, AZoomStartsAfterItsWaitAndThePageTurnsOnlyOnceTheZoomIsDone) {
    Waits(2000, 1000, 0);
    MakeAlbum({kObjectZoomBitmapPicture, 0});
    view.StartPlayback();
    Build();
    MotionPicture* zoom = factory.Last();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->zoomStarts, 0);
    EXPECT_EQ(Program().zoomSwitch, 0);
    After(1000);
    EXPECT_EQ(zoom->zoomStarts, 0);
    // 1001 ms after completion the wait of 1000 is over, and the zoom starts together with the
    // program's zoom switch.
    After(1);
    EXPECT_EQ(zoom->zoomStarts, 1);
    EXPECT_EQ(Program().zoomSwitch, 1);
    // The wait to the next page counts from the zoom's start...
    zoom->percent = 60;
    // 2001 ms after the zoom's start the wait of 2000 is over too, so the unfinished zoom is all
    // that holds the page.
    After(2001);
    EXPECT_EQ(doc.CurrentPage(), 1u);
    // ...and the page turns once the zoom has reached 100 percent.
    zoom->percent = 100;
    After(0);
    EXPECT_EQ(doc.CurrentPage(), 2u);
    // The next page has to begin unzoomed, so turning the page puts the switch back.
    EXPECT_EQ(Program().zoomSwitch, 0);
}

TEST_F(PlaybackTest, ARefiningPictureHoldsTheWaits) {
    Waits(1000, 0, 0);
    MakeAlbum({kObjectBitmapPicture, 0});
    view.StartPlayback();
    Build();
    MotionPicture* picture = factory.Last();
    // Set after the page is complete, as when a picture goes on refining. Ten seconds then pass,
    // far more than the wait of 1000.
    picture->busy = 1;
    After(5000);
    After(5000);
    EXPECT_EQ(doc.CurrentPage(), 1u);
    picture->busy = 0;
    // The first pass without a busy picture starts the count anew; from here the page stays for
    // 1000 ms and turns at 1001.
    After(0);
    After(1000);
    EXPECT_EQ(doc.CurrentPage(), 1u);
    After(1);
    EXPECT_EQ(doc.CurrentPage(), 2u);
}

TEST_F(PlaybackTest, AnimationsRestartAfterTheirWaitAndRunFromThen) {
    TempDir tmp;
    // Animations count as disc pictures, and playback asks for the disc before it starts. A disc
    // made in a folder answers that.
    disc_fixture::MakeDisc(tmp.path(), disc_fixture::DiscLayout{});
    disc_fixture::DiscDrives drives({tmp.path().string()});
    DiscDrive().clear();
    Waits(500, 0, 700);
    MakeAlbum({kObjectAnimation, 0});
    view.StartPlayback();
    // Animations are held from the start of playback until their own wait is over.
    EXPECT_EQ(Program().animationHold, 1);
    Build();
    MotionPicture* animation = factory.Last();
    After(700);
    EXPECT_EQ(animation->animationStarts, 0);
    After(1);
    EXPECT_EQ(animation->animationStarts, 1);
    EXPECT_EQ(Program().animationHold, 0);
    After(499);
    EXPECT_EQ(doc.CurrentPage(), 1u);
    // 499 + 2 = 501 ms after the animations started, which passes the wait of 500. Counted from
    // the page's completion it would have turned long before.
    After(2);
    EXPECT_EQ(doc.CurrentPage(), 2u);
}

TEST_F(PlaybackTest, WithNoWaitsEachPageTurnsAsSoonAsItIsCompleteAndItsZoomIsDone) {
    Waits(0, 0, 0);
    MakeAlbum({0, kObjectZoomBitmapPicture, 0});
    view.StartPlayback();
    Build();
    // Even a wait of 0 needs the clock to move, since the time gone by must be more than the wait.
    After(1);
    EXPECT_EQ(doc.CurrentPage(), 2u);
    Build();
    After(1); // the zoom starts
    MotionPicture* zoom = factory.Last();
    EXPECT_EQ(zoom->zoomStarts, 1);
    // The zoom has started and no wait is left, but at 0 percent it still holds the page.
    After(1);
    EXPECT_EQ(doc.CurrentPage(), 2u);
    zoom->percent = 100;
    After(1);
    EXPECT_EQ(doc.CurrentPage(), 3u);
    Build();
    After(1);
    EXPECT_EQ(doc.CurrentPage(), 1u); // and round again
}

TEST_F(PlaybackTest, TheLastPageLetsItsSoundFinishBeforePageOne) {
    Waits(100, 0, 0);
    MakeAlbum({0, 0});
    view.StartPlayback();
    Build();
    After(101);
    ASSERT_EQ(doc.CurrentPage(), 2u);
    // Set once page 2 is current, so page 1 turned without a sound to wait for.
    sound.playing = true;
    Build();
    After(101);
    // With its wait over, the last page asks the sound to stop at its end, once, and then goes by
    // the sound instead of the clock: a whole minute more changes nothing.
    EXPECT_EQ(sound.stopsAtEnd, 1);
    EXPECT_TRUE(playback.EndReached());
    After(60000);
    EXPECT_EQ(doc.CurrentPage(), 2u);
    EXPECT_EQ(sound.forgotten, 0);
    sound.playing = false;
    After(0);
    EXPECT_EQ(doc.CurrentPage(), 1u);
    EXPECT_EQ(sound.forgotten, 1); // page 1's sound starts afresh
    EXPECT_FALSE(playback.EndReached());
}

TEST_F(PlaybackTest, ASingleRunStopsAfterTheLastPageAndItsSound) {
    Waits(100, 0, 0);
    MakeAlbum({0, 0});
    int ended = 0;
    // With this function set, the end of the last page stops playback and calls it instead of
    // going back to page 1.
    playback.SetEndAfterLastPage([&] { ++ended; });
    view.StartPlayback();
    Build();
    After(101);
    ASSERT_EQ(doc.CurrentPage(), 2u);
    sound.playing = true;
    Build();
    After(101);
    After(60000);
    EXPECT_EQ(ended, 0); // the last page's sound is let finish
    sound.playing = false;
    After(0);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(view.IsPlayback());
    EXPECT_EQ(doc.CurrentPage(), 2u);
    // The function refers to the local `ended` and must be withdrawn before that goes out of
    // scope.
    playback.SetEndAfterLastPage({});
}

TEST_F(PlaybackTest, FocusLossStopsPlaybackAndReleasesTheScreenSaver) {
    MakeAlbum({0, 0, 0});
    // The target in use before playback; it has to be back in its place afterwards.
    IScreenTarget* editing = view.Compositor().PlaybackTarget();
    view.StartPlayback();
    EXPECT_TRUE(saver.held);
    EXPECT_EQ(screen.created, 1);
    EXPECT_EQ(view.Compositor().CurrentTarget(), &screen.target);
    Build();
    // Longer than the default wait of 20000, so page 2 is showing when the focus goes.
    After(30000);
    ASSERT_EQ(doc.CurrentPage(), 2u);
    screen.active = false;
    // The loss is noticed by the next idle pass, without any time going by.
    After(0);
    EXPECT_FALSE(view.IsPlayback());
    EXPECT_FALSE(saver.held);
    EXPECT_EQ(screen.destroyed, 1);
    EXPECT_EQ(view.Compositor().PlaybackTarget(), editing);
    EXPECT_EQ(doc.CurrentPage(), 2u); // the page that played stays current
    EXPECT_EQ(lookAhead.cancelled, 1);
    tv.RunUntilShown();
    EXPECT_EQ(view.Mount()->GetColor(), RGB(40, 80, 40));
}

TEST_F(PlaybackTest, TheSwitchesComeBackAsTheyWere) {
    MakeAlbum({0});
    // All four pairs, because playback changes both switches and has to bring back each one by
    // itself.
    const struct { int32_t zoom, hold; } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& c : cases) {
        Program().zoomSwitch = c.zoom;
        Program().animationHold = c.hold;
        view.StartPlayback();
        Build();
        After(20001);
        // A second start must not take the switches as playback has set them for the editing
        // values, or the stop below would bring back the wrong ones.
        view.StartPlayback(); // again while playing: from page 1
        EXPECT_EQ(doc.CurrentPage(), 1u);
        view.StopPlayback();
        EXPECT_EQ(Program().zoomSwitch, c.zoom);
        EXPECT_EQ(Program().animationHold, c.hold);
    }
}

TEST_F(PlaybackTest, StepsOfThePanelRestartThePageClockAndDropTheLookAhead) {
    Waits(1000, 0, 0);
    MakeAlbum({0, 0, 0});
    view.StartPlayback();
    Build();
    // The page after the current one is prepared as soon as the current one is complete, well
    // before the turn.
    EXPECT_EQ(lookAhead.asked, std::vector<uint32_t>{2});
    After(900);
    view.NextPage(); // ">" of the panel
    EXPECT_EQ(lookAhead.cancelled, 1);
    Build();
    EXPECT_EQ(doc.CurrentPage(), 2u);
    // 900 ms before the step and 900 after it make 1800, more than the wait of 1000. The page
    // stays because the step restarted the count; 101 more make 1001 and turn it.
    After(900);
    EXPECT_EQ(doc.CurrentPage(), 2u);
    After(101);
    EXPECT_EQ(doc.CurrentPage(), 3u);
    Build();
    EXPECT_EQ(lookAhead.asked.back(), 1u); // after the last page comes page 1
}

TEST_F(PlaybackTest, AMissingPageShowsEmptyAndPlaybackGoesOn) {
    Waits(10, 0, 0);
    MakeAlbum({0, 0});
    // The count of 2 stays while both pages are gone, so playback must turn by the count and not
    // depend on page records.
    doc.Album().ClearPages();
    view.StartPlayback();
    Build();
    After(11);
    EXPECT_EQ(doc.CurrentPage(), 2u);
    Build();
    After(11);
    EXPECT_EQ(doc.CurrentPage(), 1u);
    EXPECT_TRUE(view.IsPlayback());
}

TEST_F(PlaybackTest, AlbumUsesDiscLooksForDiscKinds) {
    MakeAlbum({0, kObjectAnimation});
    EXPECT_TRUE(view.AlbumUsesDisc());
    // Bitmap pictures, zooming or not, do not need the disc.
    MakeAlbum({0, kObjectBitmapPicture, kObjectZoomBitmapPicture});
    EXPECT_FALSE(view.AlbumUsesDisc());
    MakeAlbum({kObjectAnimation});
    doc.SetPageCount(2); // page 2 is missing: the walk ends there
    EXPECT_TRUE(view.AlbumUsesDisc());
    MakeAlbum({0, kObjectAnimation});
    // Page 1 is missing, so the walk ends before it finds anything, although the count is still 2.
    doc.Album().ClearPages();
    EXPECT_FALSE(view.AlbumUsesDisc());
}

TEST_F(PlaybackTest, NoDiscAndCancelLeavesTheProgramEditing) {
    MakeAlbum({kObjectAnimation});
    view.StartPlayback(); // the disc prompt is answered with Cancel
    EXPECT_FALSE(view.IsPlayback());
    EXPECT_FALSE(saver.held);
    // The refusal comes before the playback screen is made, so there is nothing to take down.
    EXPECT_EQ(screen.created, 0);
}

} // namespace

namespace {

TEST_F(PlaybackTest, ADiscThatGoesAwayLeavesPlaceholdersAndThePagesTurn) {
    TempDir tmp;
    disc_fixture::DiscLayout layout;
    layout.pictures = 2;
    disc_fixture::MakeDisc(tmp.path(), layout);
    disc_fixture::DiscDrives drives({tmp.path().string()});
    DiscDrive().clear();
    // Goes back to the program's own pictures, which read the disc; MotionPictures would not
    // notice it leaving.
    view.SetObjectFactory(nullptr);
    Waits(100, 0, 0);
    doc.Album().ClearPages();
    for (uint32_t n = 1; n <= 2; ++n) {
        auto page = std::make_unique<CAlbumPage>(n);
        MountRecord m;
        m.rect = view.EditRect();
        page->records.emplace_back(m);
        PictureRecord p;
        p.frame.rect = RECT{100, 100, 500, 370};
        p.imageNumber = static_cast<int16_t>(n);
        page->records.emplace_back(p);
        doc.Album().ReplacePage(std::move(page));
    }
    doc.SetPageCount(2);
    doc.SetCurrentPage(1);
    view.ShowPage();
    tv.RunUntilShown();
    // The disc is still in at this point, as playback would not start without it.
    view.StartPlayback();
    ASSERT_TRUE(view.IsPlayback());
    drives.Set({}); // the disc is taken out
    // Forgets the drive found earlier, so the next access has to search and finds none.
    DiscDrive().clear();
    // Steps of 20 ms pass the wait of 100 after a few rounds; the limit turns a page stuck on its
    // lost picture into a failure.
    for (int i = 0; i < 400 && doc.CurrentPage() != 2; ++i)
        After(20);
    EXPECT_EQ(doc.CurrentPage(), 2u);
    for (int i = 0; i < 400 && doc.CurrentPage() != 1; ++i)
        After(20);
    EXPECT_EQ(doc.CurrentPage(), 1u);
    EXPECT_TRUE(view.IsPlayback());
    EXPECT_NE(doc.Album().FindPage(2), nullptr); // the album is whole
}

} // namespace

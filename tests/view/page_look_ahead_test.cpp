/*
 * Checks reading a page's pictures ahead of its build at three levels: the list of reads worked
 * out from a page's records, a whole page built from a disc laid out in a temporary folder, and
 * the job pool by itself. The build test makes the same page with and without read-ahead and
 * compares the pixels, while the pool's counters show whether decoded data was really taken from
 * it. Read-ahead, disc folders and the playback flag are shared by the whole process, so the
 * fixture resets them when it ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "imaging/disc_access.h"
#include "imaging/support/disc_fixture.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/page_look_ahead.h"
#include "view/support/view_test_support.h"
#include "vkd/look_ahead.h"
#include "vkd/vkdlib.h"

namespace {

// The thin frame takes two pixels from each side, so 224 x 151 outside leaves 220 x 147 for the
// picture. The expected levels below follow from these inner sizes.
FrameAttributes Frame(RECT r) {
    FrameAttributes f;
    f.rect = r;
    f.frameWidth = kFrameThin;
    return f;
}

// The mount is record 0, so the picture at index i is record i + 1 and shows image i + 1. Pictures
// start 250 pixels apart; four fit the 1024 wide mount (the fourth ends at 994), a fifth would
// not.
CAlbumPage PageOfPictures(int count) {
    CAlbumPage page(1);
    MountRecord m;
    m.rect = RECT{0, 0, 1024, 768};
    page.records.emplace_back(m);
    for (int i = 0; i < count; ++i) {
        PictureRecord p;
        const int x = 20 + i * 250;
        p.frame = Frame(RECT{x, 20, x + 224, 171}); // inner 220 x 147
        p.imageNumber = static_cast<int16_t>(i + 1);
        page.records.emplace_back(p);
    }
    return page;
}

TEST(PageLookAhead, ReadsTheLevelsTheBuildWillRefineAtEachOnce) {
    disc_fixture::DiscDrives drives({"/nonexistent-disc"});
    DiscDrive().clear();
    CAlbumPage page = PageOfPictures(1);
    AnimationRecord a;
    a.frame = Frame(RECT{300, 300, 1100, 840}); // inner 796 x 536: level 3
    a.imageNumber = 2;
    // Image 2 occurs twice among the frames but is expected only once in the list.
    a.frames = {{2, kOrientation0}, {3, kOrientation0}, {2, kOrientation0}};
    page.records.emplace_back(a);
    ZoomPictureRecord z;
    z.frame = Frame(RECT{10, 10, 110, 78}); // inner 96 x 64: level 1
    z.imageNumber = 4;
    z.zoomRect = RECT{0, 0, 1024, 683}; // its zoomed copy: level 4
    page.records.emplace_back(z);
    page.records.emplace_back(BitmapPictureRecord{}); // not of the disc
    const std::vector<CPageLookAhead::Read> reads = CPageLookAhead::ReadsOf(page);
    auto path = [](int n) {
        AnsiString p;
        CImageBase::MakeImagePath(p, static_cast<int16_t>(n), PictureFolderOf(DiscDrive()));
        return p.bytes();
    };
    // The reads follow the order of the records: one for the picture, two for the three animation
    // frames, two for the zoom picture and none for the bitmap. Image 4 stays in twice because its
    // two reads differ in level.
    const std::vector<CPageLookAhead::Read> expected{
        {path(1), kResolutionBase4},  {path(2), kResolutionBase},  {path(3), kResolutionBase},
        {path(4), kResolutionBase16}, {path(4), kResolution4Base},
    };
    EXPECT_EQ(reads, expected);
}

struct LookAheadBuild : ::testing::Test {
    CannedUi ui;
    TempDir tmp;
    TestView tv;

    LookAheadBuild() {
        disc_fixture::DiscLayout layout;
        layout.pictures = 3;
        disc_fixture::MakeDisc(tmp.path(), layout);
        DriveTable::Instance().SetDiscFolders({tmp.path().string()});
        DiscDrive().clear();
        tv.view.Document().Album().ReplacePage(std::make_unique<CAlbumPage>(PageOfPictures(3)));
        tv.view.Document().SetCurrentPage(1);
    }
    // The body runs before the members are destroyed, so read-ahead is cancelled while the
    // temporary disc folder still exists.
    ~LookAheadBuild() override {
        VkdCancelReadAhead();
        Program().playback = 0;
        DriveTable::Instance().SetDiscFolders({});
    }
    // The page built during playback, refinements and all.
    QImage BuildInPlayback() {
        Program().playback = 1;
        tv.view.ShowPage();
        // Idle passes are made by hand until the build and its remaining workers are done. The cap
        // of 1000 keeps a build that never finishes from hanging the test.
        for (int i = 0; i < 1000 && (tv.view.IsBusy() || tv.view.IdleLists().HasIdleWorkers()); ++i)
            tv.view.IdlePass();
        Program().playback = 0;
        // A deep copy, so that a later build cannot change an image kept for comparison.
        return tv.view.Compositor().Page().copy();
    }
};

TEST_F(LookAheadBuild, ThePageBuildsFromWhatWasReadAheadToTheSamePixels) {
    VkdCancelReadAhead();
    const QImage plain = BuildInPlayback();
    CPageLookAhead lookAhead(tv.view.Document().Album());
    // The counters belong to a shared instance and may already be above zero, so each is compared
    // with its value just before the step under test.
    const uint64_t stored = vkd::LookAhead::Instance().Stored();
    lookAhead.Prepare(1);
    // Without this wait the build could overtake the reads and decode for itself, and the check
    // for hits would depend on timing.
    ASSERT_EQ(VkdWaitReadAhead(10000), 0);
    EXPECT_GT(vkd::LookAhead::Instance().Stored(), stored);
    const uint64_t hits = vkd::LookAhead::Instance().Hits();
    const QImage ahead = BuildInPlayback();
    EXPECT_GT(vkd::LookAhead::Instance().Hits(), hits);
    EXPECT_EQ(ahead, plain);
    // Dropped: the next build decodes for itself.
    lookAhead.Cancel();
    const uint64_t before = vkd::LookAhead::Instance().Hits();
    EXPECT_EQ(BuildInPlayback(), plain);
    EXPECT_EQ(vkd::LookAhead::Instance().Hits(), before);
}

TEST(LookAheadPool, CancelStopsQueuedJobsAndARunningOneAtItsNextStep) {
    // With a single worker the second job has to queue behind the first, which keeps that worker
    // occupied.
    vkd::LookAhead pool(1);
    std::atomic<bool> started{false};
    pool.Submit([&](const vkd::LookAhead::StillWanted& wanted) {
        started = true;
        // Runs for a minute unless it is no longer wanted.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (wanted() && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    });
    std::atomic<bool> ranSecond{false};
    pool.Submit([&](const vkd::LookAhead::StillWanted&) { ranSecond = true; });
    // Cancelling before the first job runs would only remove two queued jobs and leave the running
    // case untested.
    while (!started)
        std::this_thread::yield();
    pool.Cancel();
    EXPECT_TRUE(pool.WaitIdle(5000));
    EXPECT_FALSE(ranSecond);
}

} // namespace

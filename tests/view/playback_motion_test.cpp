// Automatic playback with the real zoom and animation pictures: the zoom held
// until its wait, the page turned only once it is full, the editing-time
// state of the pictures back after playback.
#include <gtest/gtest.h>

#include "view/playback_controller.h"
#include "view/support/motion_support.h"

namespace {

class PlaybackMotionTest : public MotionTest {
protected:
    struct SameClock : IPlaybackClock {
        explicit SameClock(const uint32_t& now) : now(now) {}
        uint32_t NowMs() override { return now; }
        const uint32_t& now;
    };
    void SetUp() override {
        MotionTest::SetUp();
        view.Playback().SetClock(&clock);
    }
    void TearDown() override {
        view.StopPlayback();
        view.Playback().SetClock(nullptr);
        MotionTest::TearDown();
    }
    // Page 1 of `records`, page 2 of a mount alone; page 1 shown.
    void MakeAlbum(const std::vector<CObjectRecord>& records) {
        ShowPage(records);
        auto page = std::make_unique<CAlbumPage>(2);
        MountRecord m;
        m.rect = view.EditRect();
        page->records.emplace_back(m);
        view.Document().Album().ReplacePage(std::move(page));
        view.Document().SetPageCount(2);
    }
    void Complete() {
        for (int i = 0; i < 5000 && (view.IsBusy() || view.IsPagePictureRefining()); ++i)
            view.IdlePass();
    }
    SameClock clock{now};
};

TEST_F(PlaybackMotionTest, TheZoomWaitsForItsWaitAndThePageForTheFullZoom) {
    ZoomPictureRecord z;
    z.frame = Frame(RECT{100, 100, 250, 200});
    z.imageNumber = 1;
    z.zoomSpeed = kSpeedFast;
    z.zoomRect = RECT{300, 150, 750, 450};
    MakeAlbum({CObjectRecord(z)});
    view.Document().Waits().nextPage = 300;
    view.Document().Waits().zoom = 500;
    view.Document().Waits().animation = 0;
    view.StartPlayback();
    ASSERT_TRUE(view.IsPlayback());
    Complete();
    CPageObject* zoom = view.PageObjects().at(1);
    ASSERT_EQ(zoom->GetKind(), kObjectZoomPicture);
    for (int i = 0; i < 5; ++i)
        Pass(100); // 500 ms: not yet
    EXPECT_EQ(zoom->GetZoomPercent(), 0);
    Pass(1);
    EXPECT_EQ(Program().zoomSwitch, 1);
    int passes = 0;
    while (zoom->GetZoomPercent() < 100 && passes++ < 500) {
        EXPECT_EQ(view.Document().CurrentPage(), 1u);
        Pass(20);
    }
    ASSERT_EQ(zoom->GetZoomPercent(), 100);
    for (int i = 0; i < 500 && view.Document().CurrentPage() == 1; ++i)
        Pass(20);
    EXPECT_EQ(view.Document().CurrentPage(), 2u);
    EXPECT_EQ(Program().zoomSwitch, 0);
}

TEST_F(PlaybackMotionTest, AfterPlaybackThePageZoomsAndAnimatesAsInEditing) {
    ZoomPictureRecord z;
    z.frame = Frame(RECT{100, 100, 250, 200});
    z.imageNumber = 1;
    z.zoomRect = RECT{300, 150, 750, 450};
    MakeAlbum({CObjectRecord(z)});
    Program().zoomSwitch = 1; // zoomed in while editing
    view.StartPlayback();
    Complete();
    Pass(1);
    view.StopPlayback();
    EXPECT_EQ(Program().zoomSwitch, 1);
    Complete();
    // The page built for editing again zooms towards the switch.
    CPageObject* zoom = view.PageObjects().at(1);
    for (int i = 0; i < 500 && zoom->GetZoomPercent() < 100; ++i)
        Pass(20);
    EXPECT_EQ(zoom->GetZoomPercent(), 100);
}

} // namespace

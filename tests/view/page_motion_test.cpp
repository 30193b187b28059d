// What automatic playback asks of the pictures that move: whether the page
// has any, start and stop them, and whether every zoom has reached 100 %.
#include <gtest/gtest.h>

#include "imaging/animation_picture.h"
#include "view/support/motion_support.h"

namespace {

class PageMotionTest : public MotionTest {
protected:
    // The mount is object 0, so the animation is object 1 and the zoom picture object 2. A failed
    // ASSERT in here ends this helper only, not the test that called it.
    void ShowMoving() {
        AnimationRecord a;
        a.frame = Frame(RECT{100, 100, 250, 200});
        a.imageNumber = 1;
        a.speed = kSpeedFast;
        a.frames = {{2, 0}};
        ZoomPictureRecord z;
        z.frame = Frame(RECT{400, 100, 550, 200});
        z.imageNumber = 3;
        z.zoomSpeed = kSpeedFast;
        // The zoom rectangle is 450 x 300 against a frame of 150 x 100, three times as large in
        // both directions.
        z.zoomRect = RECT{400, 100, 850, 400};
        ShowPage({CObjectRecord(a), CObjectRecord(z)});
        animation = dynamic_cast<CAnimationPicture*>(view.PageObjects()[1]);
        zoom = view.PageObjects()[2];
        ASSERT_NE(animation, nullptr);
    }
    CAnimationPicture* animation = nullptr;
    CPageObject* zoom = nullptr;
};

TEST_F(PageMotionTest, APageWithoutMovingPicturesHasNothingToWaitFor) {
    PictureRecord p;
    p.frame = Frame(RECT{100, 100, 250, 200});
    p.imageNumber = 1;
    ShowPage({CObjectRecord(p)});
    EXPECT_FALSE(view.PageHasZoomPictures());
    EXPECT_FALSE(view.PageHasAnimations());
    // With no zoom picture on the page the answer is true, so a caller waiting for the zooms is
    // not held up.
    EXPECT_TRUE(view.PageZoomsReachedFull());
    EXPECT_FALSE(view.IsPagePictureRefining());
}

TEST_F(PageMotionTest, StartedZoomsReachFullAndStoppedOnesStandStill) {
    ShowMoving();
    EXPECT_TRUE(view.PageHasZoomPictures());
    EXPECT_TRUE(view.PageHasAnimations());
    view.StopPageZooms();
    view.StopPageAnimations();
    // The zoom switch is on during the passes that follow, so it is the stop that holds the zoom
    // at 0.
    CPageMotion::SetZoomSwitch(1);
    for (int i = 0; i < 20; ++i)
        Pass(300);
    EXPECT_EQ(zoom->GetZoomPercent(), 0);
    EXPECT_EQ(animation->CurrentFrame(), nullptr);
    EXPECT_FALSE(view.PageZoomsReachedFull());

    view.StartPageZooms();
    view.StartPageAnimations();
    Pass(1);
    // One pass gives 9 % and eight passes reach full. Even steps of 9 would give only 72, so the
    // steps are not all equal.
    EXPECT_EQ(zoom->GetZoomPercent(), 9);
    for (int i = 0; i < 7; ++i)
        Pass(1);
    EXPECT_TRUE(view.PageZoomsReachedFull());
    Pass(200);
    EXPECT_EQ(animation->CurrentFrame(), animation->Frames()[0].get());
}

} // namespace

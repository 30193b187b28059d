/*
 * Drives animations on a shown page by a simulated clock and checks which image is visible, how
 * frames are added, and how edits and turns reach them. Record and ShowAnimation put an animation
 * on the page as object 1, behind the mount; Pass then moves time on. CurrentFrame is null while
 * the animation's own image shows, and ShownEntry reads the same thing from the pixels. Dialog
 * answers come from the canned ui and have to be set before the edit that asks for them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imaging/animation_picture.h"
#include "render/record_mapping.h"
#include "view/support/motion_support.h"

namespace {

class AnimationTest : public MotionTest {
protected:
    // An animation of disc picture 1 at (100, 100, 250, 200) with `frames`.
    static AnimationRecord Record(std::vector<AnimationFrame> frames, int16_t speed = kSpeedFast) {
        AnimationRecord a;
        a.frame = Frame(RECT{100, 100, 250, 200});
        a.imageNumber = 1;
        // The cast lets a test store a speed outside the known codes, as a record read from a file
        // might hold.
        a.speed = static_cast<SpeedCode>(speed);
        a.frames = std::move(frames);
        return a;
    }
    // The view owns the animation, so the pointer holds until the next page is shown. Further
    // records follow it on the page, the first of them as object 2.
    CAnimationPicture* ShowAnimation(const AnimationRecord& a,
                                     std::vector<CObjectRecord> more = {}) {
        more.insert(more.begin(), CObjectRecord(a));
        ShowPage(more);
        auto* animation = dynamic_cast<CAnimationPicture*>(view.PageObjects()[1]);
        EXPECT_NE(animation, nullptr);
        return animation;
    }
    // The picture shown in the animation's frame, by its top-left colour.
    int ShownEntry() const {
        // Probes ten pixels inside the picture's corner against the known disc images 1 to 3; 0
        // means none of them matched.
        for (int entry = 1; entry <= 3; ++entry)
            if (disc_fixture::Near(PixelAt(110, 110), TopLeftOf(entry)))
                return entry;
        return 0;
    }
};

TEST_F(AnimationTest, EachImageShowsForTheTimeOfItsSpeed) {
    struct Case {
        int16_t speed;
        uint32_t shows;
    };
    // An unknown speed is taken as the nearest known one.
    const Case cases[] = {
        {kSpeedFast, 200}, {kSpeedNormal, 1200}, {kSpeedSlow, 2200}, {-4, 200}, {9, 2200}};
    for (const Case& c : cases) {
        // With one frame the cycle has two parts. At the fast speed the own image lasts through
        // 199, the frame shows from 200 through 399, and the own image is back at 400.
        CAnimationPicture* a = ShowAnimation(Record({{2, 0}}, c.speed));
        Pass(c.shows - 1);
        EXPECT_EQ(a->CurrentFrame(), nullptr) << c.speed;
        Pass(1);
        EXPECT_EQ(a->CurrentFrame(), a->Frames()[0].get()) << c.speed;
        Pass(c.shows - 1);
        EXPECT_NE(a->CurrentFrame(), nullptr) << c.speed;
        Pass(1);
        EXPECT_EQ(a->CurrentFrame(), nullptr) << c.speed;
        // An unknown speed such as 9 is only timed like the slow one; the stored value must
        // survive, so that saving does not change the record.
        EXPECT_EQ(a->GetAnimationSpeed(), c.speed); // kept as it is
    }
}

TEST_F(AnimationTest, TwoFramesShowOwnImageThenEachFrameThenOwnImageAgain) {
    ShowAnimation(Record({{2, 0}, {3, 0}}));
    // The first sample is taken before any time passes, so five samples at 200 apart cover one
    // round of three images and the start of the next.
    std::vector<int> shown{ShownEntry()};
    for (int i = 0; i < 4; ++i) {
        Pass(200);
        shown.push_back(ShownEntry());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2}));
    // Held animations do not move.
    Program().animationHold = 1;
    // Long enough for 25 steps. Either one step or all 25 would have moved the animation from
    // entry 2 to entry 3, so a hold that failed would be seen.
    Pass(5000);
    Program().animationHold = 0;
    EXPECT_EQ(ShownEntry(), 2);
}

TEST_F(AnimationTest, WithoutFramesTheOwnImageIsRedrawnAtEveryStep) {
    CAnimationPicture* a = ShowAnimation(Record({}));
    // Forgets what building the page drew, so the single rectangle counted below comes from the
    // animation's step.
    tv.screen.rects.clear();
    Pass(200);
    EXPECT_EQ(a->CurrentFrame(), nullptr);
    ASSERT_EQ(tv.screen.rects.size(), 1u);
    EXPECT_EQ(tv.screen.rects[0], QRect(100, 100, 150, 100));
    EXPECT_EQ(ShownEntry(), 1);
}

TEST(AnimationOrientation, ADroppedPictureTurnsIntoTheAnimationsAspect) {
    struct Case {
        OrientationCode animation, picture, frame;
    };
    // Codes 0 to 3 are landscapes and 4 to 7 portraits. Only the animation's aspect matters:
    // picture 7 gives 3 on both 0 and 3. The mapping is no round trip, as 4 becomes 0 on a
    // landscape while 0 becomes 7 on a portrait.
    const Case cases[] = {
        {0, 7, 3}, {0, 4, 0}, {3, 7, 3}, {3, 4, 0}, // portraits on landscapes
        {4, 0, 7}, {7, 3, 4}, {7, 0, 7},            // landscapes on portraits
        {0, 3, 3}, {7, 4, 4}, {0, 0, 0},            // the same aspect stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAnimationPicture::OrientationFor(c.animation, c.picture), c.frame)
            << c.animation << " " << c.picture;
}

TEST_F(AnimationTest, ADroppedPictureBecomesTheLastFrameAndLeavesThePage) {
    PictureRecord portrait;
    portrait.frame = Frame(RECT{400, 100, 500, 250});
    portrait.imageNumber = 3;
    portrait.orientation = kOrientation90;
    CAnimationPicture* a = ShowAnimation(Record({{2, 0}}), {CObjectRecord(portrait)});
    CPageObject* picture = view.PageObjects()[2];
    // Deletes the picture from the page, so the picture pointer must not be used after this call.
    a->AddFrameFrom(picture);
    ASSERT_EQ(view.PageObjects().size(), 2u);
    ASSERT_EQ(a->GetFrameCount(), 2);
    const CAnimationFrame& frame = *a->Frames()[1];
    EXPECT_EQ(frame.GetImageNumber(), 3);
    EXPECT_EQ(frame.GetOrientation(), kOrientation180);
    // The frame takes over the animation's area; the 100 by 150 of the dropped portrait is gone.
    EXPECT_EQ(frame.GetInnerRect(), a->GetInnerRect());
    EXPECT_EQ(frame.OwnerAnimation(), a);
}

TEST_F(AnimationTest, TheTwentyFirstFrameIsRefused) {
    // One below the limit, so the first drop is the last that fits and the second is one too many.
    std::vector<AnimationFrame> frames(CAnimationPicture::kMaxFrames - 1, AnimationFrame{9, 0});
    PictureRecord p;
    p.frame = Frame(RECT{400, 100, 550, 200});
    p.imageNumber = 2;
    CAnimationPicture* a = ShowAnimation(Record(frames), {CObjectRecord(p), CObjectRecord(p)});
    a->AddFrameFrom(view.PageObjects()[2]);
    EXPECT_EQ(a->GetFrameCount(), 20);
    ASSERT_EQ(view.PageObjects().size(), 3u);
    // The first picture has left the page, so the second has moved down from index 3 to 2.
    a->AddFrameFrom(view.PageObjects()[2]);
    EXPECT_EQ(a->GetFrameCount(), 20);
    EXPECT_EQ(view.PageObjects().size(), 3u); // the picture stays on the page
}

TEST_F(AnimationTest, OnlyADifferentEffectReloadsTheFrames) {
    CAnimationPicture* a = ShowAnimation(Record({{2, 0}}));
    // The cache key changes when the bitmap is replaced, which reveals a reload even if the pixels
    // look alike.
    const qint64 before = a->Frames()[0]->DisplayBitmap().cacheKey();
    ui.pictureEffectAnswer = kEffectColor; // the effect it has
    a->Edit(0, 0, 0);
    EXPECT_EQ(a->Frames()[0]->DisplayBitmap().cacheKey(), before);
    ui.pictureEffectAnswer = kEffectMonochrome;
    a->Edit(0, 0, 0);
    EXPECT_EQ(a->GetEffect(), kEffectMonochrome);
    EXPECT_EQ(a->Frames()[0]->GetEffect(), kEffectMonochrome);
    EXPECT_NE(a->Frames()[0]->DisplayBitmap().cacheKey(), before);
    Settle();
    // One fast step brings the frame to the screen, so the grey measured is the frame's and not
    // that of the animation's own image.
    Pass(200);
    const QRgb grey = PixelAt(110, 110);
    EXPECT_EQ(qRed(grey), qGreen(grey));
}

// A frame keeps its quarter turn against the animation: an effect change
// leaves it as it is, and a turn of the animation turns it too.
TEST_F(AnimationTest, FramesKeepTheirTurnAgainstTheAnimation) {
    CAnimationPicture* a = ShowAnimation(Record({{2, kOrientation0}, {3, kOrientation180}}));
    ui.pictureEffectAnswer = kEffectSepia;
    a->Edit(0, 0, 0);
    EXPECT_EQ(a->Frames()[1]->GetOrientation(), kOrientation180);
    // Adds a quarter turn to the animation and to each frame: 0 becomes 90 and 180 becomes 270, so
    // the half turn between the two frames remains.
    a->Rotate();
    EXPECT_EQ(a->GetOrientation(), kOrientation90);
    EXPECT_EQ(a->Frames()[0]->GetOrientation(), kOrientation90);
    EXPECT_EQ(a->Frames()[1]->GetOrientation(), kOrientation270);
    EXPECT_EQ(a->Frames()[1]->GetInnerRect(), a->GetInnerRect());
}

TEST_F(AnimationTest, TheSpeedDialogSetsTheSpeedOnOkOnly) {
    CAnimationPicture* a = ShowAnimation(Record({}, kSpeedSlow));
    a->EditAnimationSpeed(0, 0, 0); // cancelled
    // The dialog starts from the animation's current speed, which cancelling leaves in place.
    EXPECT_EQ(ui.animationSpeedOffered, kSpeedSlow);
    EXPECT_EQ(a->GetAnimationSpeed(), kSpeedSlow);
    ui.animationSpeedAnswer = kSpeedFast;
    a->EditAnimationSpeed(0, 0, 0);
    EXPECT_EQ(a->GetAnimationSpeed(), kSpeedFast);
}

// Made from its record away from the page (as undo and the item commands
// make objects), an animation's frames refine once it joins the page.
TEST_F(AnimationTest, FramesMadeBeforeThePageRefineOnIt) {
    ShowPage({});
    std::unique_ptr<CPageObject> made = MakeObjectFromRecord(
        DefaultObjectFactory(), CObjectRecord(Record({{2, 0}})), view.EditRect());
    auto* a = dynamic_cast<CAnimationPicture*>(made.get());
    ASSERT_NE(a, nullptr);
    // Away from the page nothing carries the refining on, so the frame is still waiting; this
    // makes the later check meaningful.
    ASSERT_TRUE(a->Frames()[0]->IsBusy());
    // Only ownership moves to the view. The object stays where it is, so a remains usable.
    view.AddObject(std::move(made));
    Settle();
    EXPECT_FALSE(a->Frames()[0]->IsBusy());
    a->StartAnimation();
    Pass(200);
    EXPECT_EQ(ShownEntry(), 2);
}

} // namespace

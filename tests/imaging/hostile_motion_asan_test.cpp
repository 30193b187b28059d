// Animations and zooms from damaged or hostile records: more frames than a
// drop can give, pictures the disc does not have, zoom rectangles off the
// page or inside out, speeds the program does not know. They are built,
// run and drawn without harm, and a page stored unchanged gives back its
// records as they were, through the album file too.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/animation_picture.h"
#include "view/support/motion_support.h"

namespace {

constexpr int32_t kFar = 2147483000;

class HostileMotion : public MotionTest {};

TEST_F(HostileMotion, DamagedAnimationsAndZoomsRunAndAreStoredAsTheyWere) {
    AnimationRecord many;
    many.frame = Frame(RECT{20, 20, 170, 120}, kFrameThin);
    many.imageNumber = 2;
    many.speed = static_cast<SpeedCode>(9);
    for (int i = 0; i < 25; ++i) // entries 4 (no file), 300 and -5 are not on the disc
        many.frames.push_back(
            AnimationFrame{static_cast<int16_t>(i % 3 == 0 ? 300 : i % 5 - 1), i % 2 ? 7 : 12345});
    AnimationRecord missing;
    missing.frame = Frame(RECT{200, 20, 350, 120});
    missing.imageNumber = 40;
    missing.speed = static_cast<SpeedCode>(-3);
    missing.frames = {{4, 0}, {1, 3}};

    ZoomPictureRecord offPage;
    offPage.frame = Frame(RECT{400, 20, 550, 120});
    offPage.imageNumber = 3;
    offPage.zoomSpeed = static_cast<SpeedCode>(7);
    offPage.zoomRect = RECT{2000, 2000, 3000, 2800};
    ZoomPictureRecord inverted = offPage;
    inverted.frame.rect = RECT{600, 20, 750, 120};
    inverted.zoomSpeed = static_cast<SpeedCode>(-1);
    inverted.zoomRect = RECT{500, 400, 100, 100};
    ZoomBitmapPictureRecord far;
    far.frame = Frame(RECT{800, 20, 950, 120});
    far.path = AnsiString::Ascii("NO\\SUCH.VKD");
    far.extent = RECT{0, 0, 3, 2};
    far.zoomSpeed = kSpeedFast;
    far.zoomRect = RECT{-kFar, -kFar, kFar, kFar};

    const std::vector<CObjectRecord> records{CObjectRecord(many), CObjectRecord(missing),
                                             CObjectRecord(offPage), CObjectRecord(inverted),
                                             CObjectRecord(far)};
    ShowPage(records);
    const CAlbumPage shown = *view.Document().Album().FindPage(1);
    ASSERT_EQ(view.StorePage(), 1); // the header as the view keeps it
    std::vector<uint8_t> written;
    ASSERT_TRUE(view.Document().Album().WriteToBytes(written));
    CAlbumFile reread;
    ASSERT_EQ(reread.ReadFromBytes(written), kLoadOk);
    ASSERT_NE(reread.FindPage(1), nullptr);
    EXPECT_EQ(*reread.FindPage(1), shown);
    ASSERT_EQ(view.PageObjects().size(), 6u);
    auto* animation = dynamic_cast<CAnimationPicture*>(view.PageObjects()[1]);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->Frames().size(), static_cast<size_t>(CAnimationPicture::kMaxFrames));
    EXPECT_EQ(animation->GetFrameCount(), 25);
    // The animation whose own picture the disc lacks shows the placeholder's
    // grey and white cells.
    EXPECT_EQ(PixelAt(212, 32), qRgb(192, 192, 192));
    EXPECT_EQ(PixelAt(212 + 16, 32), qRgb(255, 255, 255));

    for (int i = 0; i < 60; ++i) // the animations go round more than once
        Pass(200);
    for (int zoom : {1, 0}) {
        Program().zoomSwitch = zoom;
        for (int i = 0; i < 200; ++i)
            Pass(1);
        for (size_t i = 3; i < view.PageObjects().size(); ++i)
            EXPECT_TRUE(view.PageObjects()[i]->IsZoomAtRest()) << i;
        Settle();
    }
    view.UpdateRect(view.EditRect());

    ASSERT_EQ(view.StorePage(), 1);
    EXPECT_EQ(*view.Document().Album().FindPage(1), shown);
    EXPECT_FALSE(view.IsModified());
    std::vector<uint8_t> again;
    ASSERT_TRUE(view.Document().Album().WriteToBytes(again));
    EXPECT_EQ(again, written);
}

} // namespace

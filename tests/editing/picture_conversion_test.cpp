/*
 * Turns pictures on a page into animations or zoom pictures and checks what becomes of the page,
 * the album and the undo steps. A test shows a page from records, sets the answers the canned
 * dialogs will give, and converts an object by its index, where 0 is the mount. The new object
 * must take the old one's place, and its record must carry the old fields over. Saved gives the
 * album's bytes before the conversion and after undo, which have to be equal.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <vector>

#include "editing/picture_conversion.h"
#include "render/record_mapping.h"
#include "view/support/motion_support.h"

namespace {

// The bitmap folder is a setting of the whole program, so SetUp remembers it and TearDown puts it
// back for the tests that follow.
class ConversionTest : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        // The size matches the extent that Bitmap records, and the plain green lets a single pixel
        // tell whether the file is shown.
        QImage bmp(300, 200, QImage::Format_RGB32);
        bmp.fill(qRgb(0, 160, 0));
        ASSERT_TRUE(bmp.save(QString::fromStdString(dir.file("photo.bmp")), "BMP"));
        oldFolder_ = Program().bitmapFolder;
        Program().bitmapFolder = AnsiString(dir.path().string() + "/");
    }
    void TearDown() override {
        Program().bitmapFolder = oldFolder_;
        MotionTest::TearDown();
    }

    // Shape, colour, effect, image number and orientation are all set explicitly, so a field lost
    // in a conversion shows up when the records are compared.
    static PictureRecord Disc(RECT r, Trimming trimming = Trimming{}) {
        PictureRecord p;
        p.frame = Frame(r, kFrameNone);
        p.frame.frameShape = kShapeRounded;
        p.frame.frameColor = RGB(20, 40, 60);
        p.frame.colorEffect = kEffectSepia;
        p.frame.trimming = trimming;
        p.imageNumber = 2;
        p.orientation = kOrientation180;
        return p;
    }
    static BitmapPictureRecord Bitmap(RECT r) {
        BitmapPictureRecord b;
        b.frame = Frame(r, kFrameThin);
        b.path = AnsiString::Ascii("photo.bmp");
        b.extent = RECT{0, 0, 300, 200};
        return b;
    }
    // The bytes of the album as a save would write them now.
    std::vector<uint8_t> Saved() {
        // The order matters: the page is built to the end, then its objects are stored into the
        // album, and only then is the album written. Without the store the bytes could lag behind
        // the page.
        tv.RunUntilBuilt();
        view.StorePage();
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(view.Document().Album().WriteToBytes(bytes));
        return bytes;
    }
    // Compares addresses without following them: it tells whether the object is enrolled for
    // idle-time animation, not merely of the right kind.
    bool Animated(const CPageObject* o) const {
        const auto& t = view.IdleLists().Animations();
        return std::find(t.begin(), t.end(), o) != t.end();
    }
    bool Zooming(const CPageObject* o) const {
        const auto& t = view.IdleLists().Zooms();
        return std::find(t.begin(), t.end(), o) != t.end();
    }

    AnsiString oldFolder_;
};

TEST_F(ConversionTest, ACancelledDialogLeavesThePictureAsItIs) {
    ShowPage({CObjectRecord(Disc(RECT{100, 100, 250, 200}))});
    view.Document().ResetUndo();
    CPageObject* picture = view.PageObjects()[1];
    // No answer was set, which counts as cancelling; the conversion then hands back the object it
    // was given.
    EXPECT_EQ(ConvertToAnimation(view, picture), picture);
    EXPECT_EQ(ConvertToZoom(view, picture), picture);
    EXPECT_EQ(ui.animationSpeedOffered, kSpeedNormal);
    EXPECT_EQ(ui.zoomSpeedOffered, kSpeedNormal);
    EXPECT_EQ(view.PageObjects()[1], picture);
    EXPECT_EQ(view.Document().Undo().count(), 0);
    // A mount is no picture to convert.
    ui.animationSpeedAnswer = kSpeedFast;
    EXPECT_EQ(ConvertToAnimation(view, view.PageObjects()[0]), view.PageObjects()[0]);
    // The one dialog is the cancelled one from above. The mount was turned down before asking,
    // even though an answer was waiting.
    EXPECT_EQ(ui.animationSpeedDialogs, 1);
}

TEST_F(ConversionTest, ADiscPictureBecomesAnAnimationInItsPlaceAsOneStep) {
    const PictureRecord disc = Disc(RECT{100, 100, 250, 200}, Trimming{1.0, 0.9, 1.0, 1.0});
    ShowPage({CObjectRecord(disc), CObjectRecord(Bitmap(RECT{400, 100, 550, 200}))});
    view.Document().ResetUndo();
    // Taken after the undo list is emptied and before the conversion, so a single undo has to lead
    // back to exactly these bytes.
    const std::vector<uint8_t> before = Saved();
    ui.animationSpeedAnswer = kSpeedSlow;
    CPageObject* made = ConvertToAnimation(view, view.PageObjects()[1]);
    ASSERT_EQ(view.PageObjects().size(), 3u);
    ASSERT_EQ(view.PageObjects()[1], made);
    EXPECT_TRUE(Animated(made));
    EXPECT_EQ(view.Document().Undo().count(), 1);
    EXPECT_EQ(view.Document().Undo().text(0), QStringLiteral("アニメーション設定"));

    AnimationRecord expected;
    expected.frame = disc.frame;
    expected.imageNumber = disc.imageNumber;
    expected.orientation = disc.orientation;
    expected.speed = kSpeedSlow;
    // The record is read without storing the page first, so the conversion itself must have
    // brought the album up to date. The expected record has no frames: a new animation starts with
    // its own image alone.
    EXPECT_EQ(view.Document().Album().FindPage(1)->records[1], CObjectRecord(expected));

    view.Undo();
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(view.PageObjects()[1]->GetKind(), kObjectPicture);
}

TEST_F(ConversionTest, PicturesBecomeZoomPicturesOfTheirKind) {
    const PictureRecord disc = Disc(RECT{100, 100, 250, 200});
    // The rectangle is 154 by 104, which is not quite the 3:2 of the file; the zoom rectangle
    // below depends on that difference.
    const BitmapPictureRecord bitmap = Bitmap(RECT{400, 100, 554, 204});
    ShowPage({CObjectRecord(disc), CObjectRecord(bitmap)});
    view.Document().ResetUndo();
    const std::vector<uint8_t> before = Saved();
    ui.zoomSpeedAnswer = kSpeedSlow;
    CPageObject* zoom = ConvertToZoom(view, view.PageObjects()[1]);
    // Index 2 still means the bitmap because the first conversion kept the order of the objects.
    CPageObject* zoomBitmap = ConvertToZoom(view, view.PageObjects()[2]);
    ASSERT_EQ(view.PageObjects()[1], zoom);
    ASSERT_EQ(view.PageObjects()[2], zoomBitmap);
    EXPECT_TRUE(Zooming(zoom) && Zooming(zoomBitmap));
    EXPECT_EQ(view.Document().Undo().count(), 2);

    const auto* z = view.Document().Album().FindPage(1)->records[1].Get<ZoomPictureRecord>();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->frame, disc.frame);
    EXPECT_EQ(z->imageNumber, disc.imageNumber);
    EXPECT_EQ(z->orientation, disc.orientation);
    EXPECT_EQ(z->zoomSpeed, kSpeedSlow);
    // The picture is 150 by 100 about (175, 150). Tripled it is 450 by 300, so left is 175 - 225 =
    // -50 and top is 150 - 150 = 0.
    EXPECT_EQ(z->zoomRect, (RECT{-50, 0, 400, 300})); // three times about the centre
    EXPECT_EQ(z->zoomColorEffect, disc.frame.colorEffect);
    EXPECT_EQ(z->zoomTrimming, disc.frame.trimming);

    const auto* zb = view.Document().Album().FindPage(1)->records[2].Get<ZoomBitmapPictureRecord>();
    ASSERT_NE(zb, nullptr);
    EXPECT_EQ(zb->frame, bitmap.frame);
    EXPECT_EQ(zb->path, bitmap.path);
    EXPECT_EQ(zb->extent, bitmap.extent);
    // The width is tripled, 3 * 154 = 462 from 246 to 708, but the height is 309 instead of 3 *
    // 104 = 312.
    EXPECT_EQ(zb->zoomRect, (RECT{246, -1, 708, 308})); // the file's proportions

    // Zoomed in, the copy of the bitmap shows its file.
    Program().zoomSwitch = 1;
    for (int i = 0; i < 50; ++i)
        Pass(1);
    Settle();
    // This point is on the left edge of the unzoomed bitmap but well inside its zoom, and just
    // past the disc picture's zoom, whose right side is 400.
    EXPECT_EQ(PixelAt(400, 150), qRgb(0, 160, 0));
    // The zooms run back before the undo steps, and the switch, a program-wide setting, is left
    // off.
    Program().zoomSwitch = 0;
    for (int i = 0; i < 50; ++i)
        Pass(1);

    view.Undo();
    view.Undo();
    EXPECT_EQ(Saved(), before);
}

TEST(ZoomTarget, ThreeTimesTheSizeHeldToTheMostWithItsProportions) {
    struct Case {
        RECT normal;
        RECT target;
    };
    // Three times 1100 by 600 would be 3300 by 1800. Held to 3000 wide, the height becomes 3000 *
    // 600 / 1100 = 1636, and about the centre (550, 300) that gives -950 to 2050 and -518 to 1118.
    const Case cases[] = {
        {{100, 100, 250, 200}, {-50, 0, 400, 300}},
        {{0, 0, 1100, 600}, {-950, -518, 2050, 1118}}, // the width decides
        {{0, 0, 600, 1100}, {-518, -950, 1118, 2050}}, // the height decides
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomTargetFor(c.normal, SIZE{3000, 3000}), c.target) << c.normal.right;
}

// A picture already large gets a copy half as large as the target, or one
// of its own size.
TEST_F(ConversionTest, ALargePictureIsEnlargedLessOrNotAtAll) {
    struct Case {
        RECT picture;
        RECT zoom;
    };
    // A width of 600 still gets the full 1800. A width of 800 gets 1200, half of three times its
    // size, and a width of 1200 keeps its own rectangle. The first two stay centred on the
    // picture.
    const Case cases[] = {
        {{0, 0, 600, 400}, {-600, -400, 1200, 800}},
        {{0, 0, 800, 533}, {-200, -133, 1000, 667}},
        {{0, 0, 1200, 800}, {0, 0, 1200, 800}},
    };
    ui.zoomSpeedAnswer = kSpeedFast;
    for (const Case& c : cases) {
        ShowPage({CObjectRecord(Disc(c.picture))});
        CPageObject* zoom = ConvertToZoom(view, view.PageObjects()[1]);
        EXPECT_EQ(zoom->GetZoomRect(), c.zoom) << c.picture.right;
        EXPECT_EQ(zoom->GetNormalRect(), c.picture);
    }
}

} // namespace

/*
 * Checks a page's picture object: the geometry of its frame, drags, trimming and turns, the choice
 * of disc resolution, and the way a coarse image is drawn first and then refined. The plain tests
 * need no disc and work with a placeholder bitmap or no image. The DiscPictureTest ones write a
 * disc with one picture to a temp folder, show a page or redraw an object in a view, and run idle
 * passes until no worker is left. Program(), the drive table and DiscDrive() are shared between
 * tests, so playback is set back to 0 wherever a test turns it on.
 */
#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

#include "imaging/bitmap_picture.h"
#include "imaging/disc_access.h"
#include "imaging/picture_item.h"
#include "objects/object_list.h"
#include "platform/drive_table.h"
#include "platform/file_io.h"
#include "platform/smooth_stretch.h"
#include "support/temp_dir.h"
#include "view/support/view_test_support.h"
#include "vkd/vkd_jpeg.h"
#include "vkd/vkd_writer.h"

namespace {

// A picture with an image of its inner rectangle's size (a placeholder
// bitmap), enough for the rules that need a decoded image.
void GiveImage(CPictureItem& p) {
    // The bitmap takes its size, orientation and trimming from the picture as it is now, so the
    // rectangle must be set before this is called. A failed ASSERT_EQ leaves only this helper; the
    // calling test goes on.
    const RECT inner = p.GetInnerRect();
    ASSERT_EQ(p.LoadPlaceholder(nullptr, inner, 1, 1, kFormatTrueColour, p.GetOrientation(),
                                p.GetTrimming(), AnsiString::Ascii("D:\\velkon\\IMAGES\\")),
              0);
}

TEST(PictureItem, FrameWidthMovesTheOuterEdgesOnly) {
    CPictureItem p;
    EXPECT_EQ(p.GetFrameWidth(), 0);
    EXPECT_EQ(p.GetKind(), kObjectPicture);
    // With no frame yet, the rectangle given is also the inner one, which the later changes of
    // width must leave alone.
    p.SetRect(RECT{100, 100, 400, 300});
    p.SetFrameWidth(6);
    EXPECT_EQ(p.GetRect(), (RECT{94, 94, 406, 306}));
    EXPECT_EQ(p.GetInnerRect(), (RECT{100, 100, 400, 300}));
    // From 6 to 2 each outer edge comes in by 4: left 94 to 98, right 406 to 402. The new width
    // replaces the old one and is not added to it.
    p.SetFrameWidth(2);
    EXPECT_EQ(p.GetRect(), (RECT{98, 98, 402, 302}));
    EXPECT_EQ(p.GetInnerRect(), (RECT{100, 100, 400, 300}));
}

TEST(PictureItem, CornerDragKeepsThreeToTwoAndTheOppositeCorner) {
    struct Case {
        HitCode hit;
        RECT dragged; // the inner rectangle as the tracker left it
        RECT expected;
    };
    // T drops the fraction. In the first case the drag leaves 600 x 300, so the height becomes 400
    // and the top 300 - 400 = -100. In the last it leaves 100 x 301, and two thirds of 301 is
    // 200.67, so the width is 200 and the right edge 100 + 200 = 300.
    const Case cases[] = {
        // Landscape: the width decides, height = T(600) = 400; bottom right stays.
        {Hit::TopLeft, {-200, 0, 400, 300}, {-200, -100, 400, 300}},
        {Hit::BottomRight, {100, 100, 700, 400}, {100, 100, 700, 500}},
        {Hit::BottomLeft, {-200, 100, 400, 400}, {-200, 100, 400, 500}},
        {Hit::TopRight, {100, 0, 700, 300}, {100, -100, 700, 300}},
        // Portrait or square: the height decides, width = T(301) = 200.
        {Hit::BottomRight, {100, 100, 200, 401}, {100, 100, 300, 401}},
    };
    for (const Case& c : cases) {
        CPictureItem p;
        p.SetFrameWidth(4);
        // SetRect takes the outer rectangle, so the dragged inner one is grown by the frame's 4
        // pixels on each side first.
        const RECT grown{c.dragged.left - 4, c.dragged.top - 4, c.dragged.right + 4,
                         c.dragged.bottom + 4};
        p.SetRect(grown);
        p.FitToHandle(c.hit);
        EXPECT_EQ(p.GetInnerRect(), c.expected) << "hit " << c.hit;
        const RECT outer = p.GetRect();
        EXPECT_EQ(outer.left, c.expected.left - 4);
        EXPECT_EQ(outer.bottom, c.expected.bottom + 4);
    }
}

TEST(PictureItem, EdgeDragTrimsAndStopsAtTheImageEdge) {
    CPictureItem p;
    p.SetRect(RECT{100, 100, 400, 300});
    GiveImage(p);
    // An edge that has not moved trims nothing.
    p.FitToHandle(Hit::Left);
    EXPECT_EQ(p.GetTrimming(), Trimming{});

    // The inner width falls from 300 to 225, and 225 / 300 = 0.75 is the share that is kept.
    p.SetRect(RECT{175, 100, 400, 300}); // a quarter of the 300-pixel image
    p.FitToHandle(Hit::Left);
    EXPECT_DOUBLE_EQ(p.GetTrimming().t0, 0.75);
    // Closes the drag with the rectangle it started from, so that the next one is measured from a
    // finished state.
    p.EndResize(RECT{100, 100, 400, 300}, Hit::Left);

    // This asks for 350 pixels of a 300-pixel image. The share stops at 1.0, the whole image,
    // rather than growing to 1.17.
    p.SetRect(RECT{50, 100, 400, 300}); // past the image's left edge
    p.FitToHandle(Hit::Left);
    EXPECT_DOUBLE_EQ(p.GetTrimming().t0, 1.0);
    p.EndResize(RECT{175, 100, 400, 300}, Hit::Left);

    struct Case {
        HitCode hit;
        RECT to;
        Trimming expected;
    };
    // The shares stand in the order left, top, right, bottom. Right edge from 400 to 250: 150 of
    // 300 pixels stay, 0.5. Top from 100 to 150: 150 of 200 stay, 0.75. Bottom from 300 to 200:
    // 100 of 200, 0.5. The other three shares must not move.
    const Case others[] = {
        {Hit::Right, {100, 100, 250, 300}, {1.0, 1.0, 0.5, 1.0}},
        {Hit::Top, {100, 150, 400, 300}, {1.0, 0.75, 1.0, 1.0}},
        {Hit::Bottom, {100, 100, 400, 200}, {1.0, 1.0, 1.0, 0.5}},
    };
    for (const Case& c : others) {
        CPictureItem q;
        q.SetRect(RECT{100, 100, 400, 300});
        GiveImage(q);
        q.SetRect(c.to);
        q.FitToHandle(c.hit);
        EXPECT_EQ(q.GetTrimming(), c.expected) << "hit " << c.hit;
    }
}

TEST(PictureItem, SizeLimitsOfADrag) {
    CPictureItem p;
    p.SetFrameWidth(2);
    // The outer size is 304 x 204, with a frame of 2 on each side, so the inner one is 300 x 200.
    p.SetRect(RECT{100, 100, 404, 304});
    SIZE s;
    // Without an image the edges and corners cannot move at all.
    EXPECT_EQ(*p.GetMaxSize(&s, Hit::Left), (SIZE{304, 204}));
    // Smallest and largest size are both the present outer size, which leaves a drag no room.
    EXPECT_EQ(*p.GetMinSize(&s, Hit::Left), (SIZE{304, 204}));
    EXPECT_EQ(*p.GetMaxSize(&s, Hit::Body), (SIZE{3000, 3000}));

    GiveImage(p); // 300 x 200
    // The left quarter is trimmed away. Pulling the left edge can bring it back, up to the full
    // 300 pixels; pulling the right edge cannot, so that side ends at 300 * 0.75 = 225. The 4
    // added below is the frame on both sides.
    p.SetTrimming(Trimming{0.75, 1.0, 1.0, 1.0});
    EXPECT_EQ(p.GetMaxSize(&s, Hit::Left)->cx, 300 + 4);
    EXPECT_EQ(p.GetMaxSize(&s, Hit::Right)->cx, 225 + 4);
    // Corners: the whole image at most 1500 along its long side.
    p.SetTrimming(Trimming{});
    // The 300 x 200 image keeps its proportions, so 1500 along the long side gives 1000 along the
    // short one. For the smallest size further down, a tenth of the image would be 30 x 20, and
    // the floor of 66 decides in both directions.
    EXPECT_EQ(*p.GetMaxSize(&s, Hit::BottomRight), (SIZE{1500, 1000}));
    // At most nine tenths of the image can be trimmed away, at least 66.
    EXPECT_EQ(*p.GetMinSize(&s, Hit::Right), (SIZE{66, 66}));
}

TEST(PictureItem, FourTurnsComeBackWhereTheyStarted) {
    CPictureItem p;
    p.SetFrameWidth(4);
    // Inner 300 x 100 inside a frame of 4. The sides differ, and so do the four shares below, so a
    // turn that mixed up two of them would show.
    p.SetRect(RECT{100, 100, 408, 208});
    const Trimming t{0.9, 0.8, 0.95, 1.0};
    // Set before the image is given, because the placeholder is loaded with the trimming the
    // picture has at that time.
    p.SetTrimming(t);
    GiveImage(p);
    const RECT start = p.GetRect();
    // The orientation codes in the order that quarter turns go through them, starting from 0 and
    // ending there again.
    const int32_t codes[] = {7, 3, 4, 0};
    for (int32_t code : codes) {
        p.Rotate();
        EXPECT_EQ(p.GetOrientation(), code);
    }
    // Compared exactly and not within a tolerance: the shares only change places in a turn, so
    // four turns must leave no rounding behind.
    EXPECT_EQ(p.GetTrimming(), t);
    EXPECT_EQ(p.GetRect(), start);

    // One turn: the left share comes from the bottom, the frame swaps, and a
    // small image is turned in memory rather than decoded again.
    const QSize before = p.DisplayBitmap().size();
    // Each share moves on one side, clockwise: left 0.9 becomes the top, top 0.8 the right, right
    // 0.95 the bottom and bottom 1.0 the left.
    p.Rotate();
    EXPECT_EQ(p.GetTrimming(), (Trimming{1.0, 0.9, 0.8, 0.95}));
    EXPECT_EQ(p.GetRect().right - p.GetRect().left, start.bottom - start.top);
    EXPECT_EQ(p.DisplayBitmap().size(), before.transposed());
}

TEST(PictureItem, ResolutionFollowsTheWholeImagesLongSide) {
    struct Case {
        RECT r;
        Trimming t;
        DiscResolution expected;
    };
    // The long side decides: 192 is still served by resolution 1 and 460 by 2, while 461 already
    // needs 3. With trimming, the size of the whole image counts: 192 pixels showing half of it
    // stand for 192 / 0.5 = 384, which needs 2 although the rectangle alone would need 1.
    const Case cases[] = {
        {{0, 0, 200, 133}, {}, 2}, // 200 > 192
        {{0, 0, 192, 128}, {}, 1},
        {{0, 0, 460, 300}, {}, 2},
        {{0, 0, 461, 300}, {}, 3},
        {{0, 0, 192, 128}, {0.5, 1.0, 1.0, 1.0}, 2}, // a half of a 384 image
        {{0, 0, 2000, 1333}, {}, 5},
    };
    for (const Case& c : cases) {
        CPictureItem p;
        p.SetTrimming(c.t);
        EXPECT_EQ(p.ResolutionForRect(c.r), c.expected) << c.r.right << "x" << c.r.bottom;
    }
    // Editing is held to the program's limit; playback is not.
    CPictureItem p;
    Program().discResolutionLimit = 3;
    // The rectangle by itself asks for 5, as in the table above, and the limit brings it down to
    // 3. The choice is also kept as the picture's target, which the next line reads.
    EXPECT_EQ(p.ChooseResolution(RECT{0, 0, 2000, 1333}), 3);
    EXPECT_EQ(p.GetTargetResolution(), 3);
    Program().playback = 1;
    EXPECT_EQ(p.ChooseResolution(RECT{0, 0, 2000, 1333}), 5);
    // Playback is program-wide; left on, it would lift the limit and change the step counts in
    // later tests.
    Program().playback = 0;
}

TEST(PictureItem, ColourEffectsSetTheAdjustmentValues) {
    struct Case {
        int16_t effect;
        ColorAdjustment expected;
    };
    const Case cases[] = {
        {kEffectSepia, {0, 100, 30, 0, -200, 0, 0}},
        {kEffectMonochrome, {0, 0, 0, 0, -200, 0, 0}},
        {kEffectColor, {0, 0, 0, 0, 0, 0, 0}},
    };
    // One picture goes through all the cases, so the last one, colour, has to write zeros over the
    // values that monochrome left behind.
    CPictureItem p;
    for (const Case& c : cases) {
        p.SetEffect(c.effect);
        p.ApplyEffectAdjustment();
        EXPECT_EQ(p.GetColorAdjustment(), c.expected) << c.effect;
    }
    // Sepia is applied first because the loop ends with zeros, and with those a reset could not be
    // told from values that stay.
    p.SetEffect(kEffectSepia);
    p.ApplyEffectAdjustment();
    p.SetEffect(9); // unknown: the values stay
    p.ApplyEffectAdjustment();
    EXPECT_EQ(p.GetColorAdjustment(), (ColorAdjustment{0, 100, 30, 0, -200, 0, 0}));
}

TEST(PictureItem, DecodeStepsGrowWithTheSize) {
    CPictureItem p;
    // Width plus height over 128, fraction dropped: 220 + 147 = 367 gives 2, 100 + 100 = 200 gives
    // 1, and 768 + 512 = 1280 gives 10. The arguments are the four edges, so 10 to 778 counts as
    // 768. During playback the same rectangle takes only 3 steps.
    EXPECT_EQ(p.DecodeStepCount(0, 0, 220, 147), 2);
    EXPECT_EQ(p.DecodeStepCount(0, 0, 100, 100), 1);
    EXPECT_EQ(p.DecodeStepCount(10, 10, 778, 522), 10);
    Program().playback = 1;
    EXPECT_EQ(p.DecodeStepCount(10, 10, 778, 522), 3);
    Program().playback = 0;
}

TEST(PictureItem, PlaceholderIsACheckerboardInsetByThree) {
    CPictureItem p;
    p.SetRect(RECT{0, 0, 40, 40});
    QImage img(40, 40, QImage::Format_RGB32);
    // Black is neither of the two cell colours, so a pixel that was not drawn can be recognised.
    img.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&img);
        p.DrawPlaceholder(&painter);
    }
    // Cells are 16 pixels wide: the first covers 2 to 17 and the next begins at 18. That is why 17
    // and 18 are looked at, on both sides of the border, and why (18, 18), one cell on in both
    // directions, is grey again.
    const QRgb grey = qRgb(192, 192, 192), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    EXPECT_EQ(img.pixel(1, 1), black);
    EXPECT_EQ(img.pixel(2, 2), grey); // the first cell begins at (L + 3) - 1
    EXPECT_EQ(img.pixel(17, 17), grey);
    EXPECT_EQ(img.pixel(18, 2), white);
    EXPECT_EQ(img.pixel(2, 18), white);
    EXPECT_EQ(img.pixel(18, 18), grey);
}

TEST(PictureItem, PlaceholderOfAnOversizedRectangleDrawsOnlyWhatTheDeviceShows) {
    // A damaged record's rectangle: the checkerboard over the device is the
    // same as for a small rectangle in step with it, and is drawn at once.
    auto draw = [](RECT r) {
        CPictureItem p;
        p.SetRect(r);
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter painter(&img);
        p.DrawPlaceholder(&painter);
        // Ended by hand, so that painting is over before the image is returned.
        painter.end();
        return img;
    };
    // -1600000003. The first cell begins 2 further on, at -1600000001, and exactly 100000000 cells
    // later one begins at -1. In the small rectangle cells begin at -33, -17 and -1, two cells
    // from the first, so both have the same colour there.
    const int32_t far = -3 - 16 * 100000000; // an even number of cells away
    // From far to INT32_MAX is about 3.7 billion pixels, more than an int32_t holds, so a width
    // worked out in 32 bits would overflow. The top starts 32 lower, an even number of cells
    // again.
    const QImage huge = draw(RECT{far, far + 32, INT32_MAX, INT32_MAX});
    const QImage small = draw(RECT{-3 - 32, -3, 100, 100});
    EXPECT_EQ(huge, small);
    EXPECT_EQ(huge.pixel(2, 2), qRgb(192, 192, 192));
}

// ---- with an image disc -------------------------------------------------

// Detail finer than 1/16 BASE can hold: 8-pixel blocks at 4BASE are one pixel
// at 192 x 128 and two at 384 x 256.
vkd::RgbImage DetailedPhoto() {
    // 1536 x 1024 is the 4BASE size, which the fixture encodes the picture at.
    vkd::RgbImage img(1536, 1024);
    for (int y = 0; y < 1024; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < 1536; ++x) {
            // Two of every five blocks are bright: along the first row block 0 is on, 1 and 2 off,
            // 3 on and 4 off. The dark blocks also grow redder to the right and bluer downwards,
            // so parts of the picture far from each other differ too.
            const int bx = x / 8, by = y / 8;
            const bool on = ((bx * 7 + by * 13) % 5) < 2;
            row[3 * x] = static_cast<uint8_t>(on ? 230 : 20 + (x * 200) / 1536);
            row[3 * x + 1] = static_cast<uint8_t>(on ? 200 : 40);
            row[3 * x + 2] = static_cast<uint8_t>(on ? 30 : 20 + (y * 200) / 1024);
        }
    }
    return img;
}

// A disc with a single picture, number 1, and an overview holding its thumbnail, set up as the
// only disc drive. The picture is the detailed one above, so that a decode at a lower resolution
// can be told from a finer one by its pixels.
class DiscPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path images = dir_.path() / "velkon" / "IMAGES";
        std::filesystem::create_directories(images);
        vkd::EncodedPicture encoded;
        std::string error;
        ASSERT_TRUE(
            vkd::EncodePicture(DetailedPhoto(), 4, 0, vkd::WriterOptions{}, &encoded, &error))
            << error;
        ASSERT_TRUE(WriteFileAtomically((images / "img0001.vkd").string(), encoded.file, &error));
        // The overview carries the thumbnail of the same picture; it is what the preview shows
        // when the picture itself cannot be read.
        std::vector<vkd::OverviewPicture> overview(1);
        overview[0].thumbnail = encoded.thumbnail;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(vkd::EncodeOverview("PICTURETEST", overview, &bytes, &error)) << error;
        ASSERT_TRUE(
            WriteFileAtomically((dir_.path() / "velkon" / "overview.vkd").string(), bytes, &error));
        // The drive table gets the folder only once the files are written. DiscDrive() is then
        // cleared, so that no drive from an earlier test is used in its place.
        DriveTable::Instance().SetDiscFolders({dir_.path().string()});
        DiscDrive().clear();
        Program().discResolutionLimit = 3;
    }
    // The temp folder belongs to this fixture, so no drive may go on pointing at it afterwards.
    void TearDown() override {
        DriveTable::Instance().SetDiscFolders({});
        DiscDrive().clear();
    }

    // `outer` includes the frame: 312 x 212 with a width of 6 leaves 300 x 200 for the picture.
    static PictureRecord Record(const RECT& outer, int16_t width) {
        PictureRecord r;
        r.frame.rect = outer;
        r.frame.frameWidth = static_cast<FrameWidth>(width);
        r.frame.frameColor = RGB(10, 200, 10);
        r.imageNumber = 1;
        return r;
    }

    // The picture decoded straight at `resolution` for `inner`, as drawn.
    static QImage DirectDecode(const RECT& inner, DiscResolution resolution) {
        // The reference the page is compared with: the same disc picture loaded in one go, without
        // frame, trimming or refinement.
        CImageObject direct;
        AnsiString drive;
        FindDiscDrive(drive);
        EXPECT_EQ(direct.Load(nullptr, inner, 1, resolution, kFormatTrueColour, 0, Trimming{},
                              PictureFolderOf(drive)),
                  0);
        // The copy is cut to the inner size, and it holds its own pixels, which `direct` would
        // otherwise take with it when it goes.
        return direct.DisplayBitmap().copy(0, 0, inner.right - inner.left,
                                           inner.bottom - inner.top);
    }

    // Mean difference per colour channel, on the scale of 0 to 255. `inner` says where the picture
    // lies on the page, while `direct` starts at 0, 0. An empty reference gives 0 / 0, which is
    // not a number, so the comparisons in the tests fail instead of passing.
    static double MeanDifference(const QImage& page, const RECT& inner, const QImage& direct) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = page.pixel(inner.left + x, inner.top + y);
                const QRgb b = direct.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                       std::abs(qBlue(a) - qBlue(b));
                ++n;
            }
        return sum / (3.0 * n);
    }

    TempDir dir_;
    // Collects the message boxes, so that a test can check that none came up.
    CannedUi ui_;
};

TEST_F(DiscPictureTest, CoarseDrawRefinesToTheTargetsDetailInIdleSteps) {
    TestView tv;
    CDovuView& view = tv.view;
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord mount;
    // The mount is the first record, which makes the picture the second object of the page,
    // PageObjects()[1].
    mount.rect = view.EditRect();
    page->records.emplace_back(mount);
    const RECT outer{94, 94, 406, 306}; // inner 300 x 200: target 1/4 BASE
    page->records.emplace_back(Record(outer, 6));
    // The page has to be in the album and be the current one before ShowPage builds its objects.
    view.Document().Album().ReplacePage(std::move(page));
    view.Document().SetCurrentPage(1);
    view.ShowPage();
    tv.RunUntilBuilt();

    ASSERT_EQ(view.PageObjects().size(), 2u);
    auto* picture = dynamic_cast<CPictureItem*>(view.PageObjects()[1]);
    ASSERT_NE(picture, nullptr);
    const RECT inner = picture->GetInnerRect();
    ASSERT_EQ(inner, (RECT{100, 100, 400, 300}));
    EXPECT_EQ(picture->GetLoadResolution(), 2); // the refinement has begun
    EXPECT_EQ(picture->GetTargetResolution(), 2);
    ASSERT_TRUE(picture->IsRefining());

    // One reference for each stage: resolution 2 is what the refinement must end with, 1 what the
    // first drawing shows.
    const QImage target = DirectDecode(inner, 2);
    const QImage coarse = DirectDecode(inner, 1);
    // A reference and not a copy: the idle passes change these pixels, so `before` has to be
    // measured ahead of the loop.
    const QImage& offscreen = view.Compositor().Page();
    const double before = MeanDifference(offscreen, inner, target);
    EXPECT_LT(MeanDifference(offscreen, inner, coarse), 1.0); // first drawn from 1/16 BASE

    int steps = 0;
    // The limit of 100 ends the test with a failure, and not a hang, if a worker never finishes.
    while (view.IdleLists().HasIdleWorkers() && steps < 100) {
        view.IdlePass();
        ++steps;
    }
    EXPECT_EQ(steps, 3); // (200 + 300) / 128 strips, each one idle step
    EXPECT_FALSE(picture->IsRefining());
    const double after = MeanDifference(offscreen, inner, target);
    EXPECT_GT(before, 5.0); // the 1/16 BASE decode has lost the fine blocks
    EXPECT_LT(after, 1.0);
    // The frame is drawn in its colour around the picture.
    EXPECT_EQ(offscreen.pixel(96, 200), qRgb(10, 200, 10));
    // The frame covers x = 94 to 99 on the left and 400 to 405 on the right, so both points lie
    // inside it.
    EXPECT_EQ(offscreen.pixel(403, 200), qRgb(10, 200, 10));
}

TEST_F(DiscPictureTest, AStoreAfterAShowGivesTheRecordsBack) {
    TestView tv;
    CDovuView& view = tv.view;
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord mount;
    mount.rect = view.EditRect();
    mount.backgroundColor = RGB(1, 2, 3);
    mount.pattern = 0;
    page->records.emplace_back(mount);
    // Shape, effect, trimming, orientation and frame width are all set to something particular, so
    // that a value lost on the way through the object shows up in the comparison.
    PictureRecord a = Record(RECT{20, 20, 320, 220}, 4);
    a.frame.frameShape = kShapeHeart;
    a.frame.colorEffect = kEffectSepia;
    a.frame.trimming = Trimming{0.9, 0.85, 0.95, 1.0};
    a.orientation = 7;
    page->records.emplace_back(a);
    PictureRecord b = Record(RECT{400, 300, 700, 500}, 0);
    // An image that cannot be loaded must still keep its number and its place in the record.
    b.imageNumber = 42; // not on the disc
    page->records.emplace_back(b);
    BitmapPictureRecord c;
    c.frame.rect = RECT{100, 500, 300, 650};
    c.frame.frameWidth = kFrameThin;
    c.frame.frameShape = kShapeCircle;
    c.path = AnsiString::Ascii("missing.bmp");
    c.orientation = 3;
    c.extent = RECT{0, 0, 400, 300};
    page->records.emplace_back(c);
    // Copied here because the page is moved into the album on the next line.
    const std::vector<CObjectRecord> original = page->records;
    view.Document().Album().ReplacePage(std::move(page));
    view.Document().SetCurrentPage(1);
    view.ShowPage();
    tv.RunUntilBuilt();
    // The refinement is run through before storing, as it must leave nothing behind in the
    // records.
    for (int i = 0; i < 200 && view.IdleLists().HasIdleWorkers(); ++i)
        view.IdlePass();
    ASSERT_EQ(view.StorePage(), 1);
    // Fetched after the store, so that the comparison is made with what the album holds now. The
    // order of the records counts as well.
    const CAlbumPage* stored = view.Document().Album().FindPage(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->records, original);
}

TEST_F(DiscPictureTest, EffectDialogReloadsEvenWhenTheCodeStays) {
    TestView tv;
    CDovuView& view = tv.view;
    // The view takes ownership in AddObject; the plain pointer is kept only to look at the picture
    // while it is on the page.
    auto* picture = new CPictureItem();
    picture->SetRect(RECT{100, 100, 292, 228});
    picture->SetImageNumber(1);
    picture->SetEffect(kEffectSepia);
    view.AddObject(std::unique_ptr<CPageObject>(picture));
    picture->Redraw();
    ASSERT_TRUE(picture->HasImage());
    EXPECT_EQ(picture->GetColorAdjustment(), (ColorAdjustment{0, 100, 30, 0, -200, 0, 0}));
    const QImage sepia = picture->DisplayBitmap();
    const QRgb mid = sepia.pixel(96, 64);
    EXPECT_GT(qRed(mid), qBlue(mid)); // warm

    // A second set of canned answers beside the fixture's. The counts read from it below show that
    // the dialog asks this one.
    CannedUi ui;
    ui.pictureEffectAnswer = kEffectSepia; // sepia again
    // Qt gives an image a new key when its contents are replaced. The same effect gives the same
    // colours, so comparing pixels could not show that the picture was decoded again.
    const qint64 before = picture->DisplayBitmap().cacheKey();
    picture->Edit(0, 0, 0);
    EXPECT_EQ(ui.pictureEffectDialogs, 1);
    EXPECT_EQ(ui.pictureEffectOffered, kEffectSepia);
    EXPECT_TRUE(picture->HasImage());
    EXPECT_NE(picture->DisplayBitmap().cacheKey(), before); // decoded again
    EXPECT_TRUE(picture->IsRefining());
}

TEST_F(DiscPictureTest, AnUnreadablePictureShowsThePreviewAndTriesAgain) {
    TestView tv;
    CDovuView& view = tv.view;
    auto* picture = new CPictureItem();
    picture->SetRect(RECT{100, 100, 292, 228});
    picture->SetImageNumber(1);
    view.AddObject(std::unique_ptr<CPageObject>(picture));
    // The hook is static and so holds for all pictures. It has to be taken off again below, or
    // later tests would find the disc unavailable too.
    CPictureItem::SetDiscUnavailableTest([] { return true; });
    picture->Redraw();
    EXPECT_FALSE(picture->HasImage());
    // The overview's thumbnail over the checkerboard (the photo's own colours).
    const QImage& page = view.Compositor().Page();
    // 57 pixels of one row are looked at, from x = 110 to 278. More than 30 must have neither of
    // the checkerboard's colours, which leaves room for some that happen to match or are not
    // covered.
    int photo = 0;
    for (int x = 110; x < 280; x += 3) {
        const QRgb c = page.pixel(x, 150);
        photo += c != qRgb(192, 192, 192) && c != qRgb(255, 255, 255);
    }
    EXPECT_GT(photo, 30);
    CPictureItem::SetDiscUnavailableTest(nullptr);
    picture->Redraw();
    EXPECT_TRUE(picture->HasImage());
    // The rectangle is 192 x 128, which resolution 1 is enough for.
    EXPECT_EQ(picture->GetLoadResolution(), 1);
}

} // namespace

namespace {

TEST(PictureItem, CornerResizeRescalesTheImageInMemory) {
    CPictureItem p;
    p.SetRect(RECT{100, 100, 400, 300});
    GiveImage(p);
    const RECT start = p.GetRect();
    // The drag leaves 450 x 280. The width decides, so the height becomes 450 * 2 / 3 = 300 and
    // the bottom edge goes from 380 to 400.
    p.SetRect(RECT{100, 100, 550, 380});
    p.FitToHandle(Hit::BottomRight);
    ASSERT_EQ(p.GetInnerRect(), (RECT{100, 100, 550, 400}));
    // No disc is set up here, so the bitmap of 450 x 300 can only come from scaling the 300 x 200
    // one already in memory.
    p.EndResize(start, Hit::BottomRight);
    ASSERT_TRUE(p.HasImage());
    EXPECT_EQ(p.DisplayBitmap().size(), QSize(450, 300));
}

TEST_F(DiscPictureTest, DuringPlaybackThePageComesUpFromPlaceholdersAndRefines) {
    TestView tv;
    CDovuView& view = tv.view;
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord mount;
    mount.rect = view.EditRect();
    page->records.emplace_back(mount);
    page->records.emplace_back(Record(RECT{100, 100, 400, 300}, 0));
    view.Document().Album().ReplacePage(std::move(page));
    view.Document().SetCurrentPage(1);
    // Switched on before ShowPage, since the way the picture is first loaded depends on it.
    Program().playback = 1;
    view.ShowPage();
    tv.RunUntilBuilt();
    auto* picture = dynamic_cast<CPictureItem*>(view.PageObjects()[1]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->WasLoadedByFallback(), 1);
    for (int i = 0; i < 50 && view.IdleLists().HasIdleWorkers(); ++i)
        view.IdlePass();
    // Back to editing before the reference is decoded and the results are compared.
    Program().playback = 0;
    EXPECT_FALSE(picture->IsRefining());
    const RECT inner = picture->GetInnerRect();
    // Here the picture's own bitmap is compared and not the page, so the rectangle starts at 0, 0.
    EXPECT_LT(MeanDifference(picture->DisplayBitmap().copy(), RECT{0, 0, 300, 200},
                             DirectDecode(inner, 2)),
              1.0);
    EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(DiscPictureTest, AFailingRefinementStepsDownAndKeepsTheCoarseImage) {
    TestView tv;
    CDovuView& view = tv.view;
    auto* picture = new CPictureItem();
    picture->SetRect(RECT{100, 100, 400, 300});
    picture->SetImageNumber(1);
    view.AddObject(std::unique_ptr<CPageObject>(picture));
    picture->Redraw();
    ASSERT_TRUE(picture->HasImage());
    picture->BuildDisplayImage();
    ASSERT_TRUE(picture->IsRefining());
    // Removed after the coarse image is loaded and before the first idle pass, so that the
    // refinement is what meets the missing file.
    std::filesystem::remove(dir_.path() / "velkon" / "IMAGES" / "img0001.vkd");
    for (int i = 0; i < 50 && view.IdleLists().HasIdleWorkers(); ++i)
        view.IdlePass();
    // The worker has to give up by itself: if it went on trying, it would still be listed after
    // the 50 passes.
    EXPECT_FALSE(view.IdleLists().HasIdleWorkers());
    EXPECT_FALSE(picture->IsRefining());
    EXPECT_TRUE(picture->HasImage()); // the coarse picture stays
    EXPECT_TRUE(ui_.boxes.empty());   // no message while editing
}

TEST_F(DiscPictureTest, APictureFarLargerThanThePageIsResampledOnlyWhereItLiesOnThePage) {
    // 8000 x 300 page pixels, trimmed a hair beyond its edges, from x = -3000:
    // a page of 600 x 768 shows 600 of them, a page of 1024 x 768 1024.
    const RECT outer{-3000, 100, 5000, 400};
    // Shares slightly above 1 reach past the edges of the image, and the result must still not
    // depend on the width of the page.
    PictureRecord record = Record(outer, 0);
    record.frame.trimming = Trimming{1.001, 1.001, 1.001, 1.001};
    struct Shown {
        QImage page;
        uint64_t resampled = 0;
        int steps = 0;
    };
    // Shows the record on a page of the given width and refines it to the end. Only the width
    // differs between the two runs, so any difference in the result comes from it.
    auto show = [&](int32_t pageWidth) {
        TestView tv;
        CDovuView& view = tv.view;
        // Set before the mount is made, which takes its rectangle from it.
        view.Compositor().SetEditRect(RECT{0, 0, pageWidth, 768});
        auto page = std::make_unique<CAlbumPage>(1);
        MountRecord mount;
        mount.rect = view.EditRect();
        page->records.emplace_back(mount);
        page->records.emplace_back(record);
        view.Document().Album().ReplacePage(std::move(page));
        view.Document().SetCurrentPage(1);
        Shown shown;
        // The count runs on from one use to the next, so only the difference belongs to this run.
        const uint64_t before = SmoothResampledPixels();
        view.ShowPage();
        tv.RunUntilBuilt();
        auto* picture = dynamic_cast<CPictureItem*>(view.PageObjects()[1]);
        // The pointer is tested along with the state because ASSERT_ macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(picture && picture->IsRefining());
        while (view.IdleLists().HasIdleWorkers() && shown.steps < 1000) {
            view.IdlePass();
            ++shown.steps;
        }
        shown.resampled = SmoothResampledPixels() - before;
        // A copy, as the view and its page end with this call.
        shown.page = view.Compositor().Page().copy();
        return shown;
    };
    const Shown narrow = show(600);
    const Shown wide = show(1024);
    ASSERT_EQ(narrow.steps, wide.steps);
    // What either page shows of the picture is the same, pixel for pixel.
    EXPECT_EQ(narrow.page.copy(0, 0, 600, 768), wide.page.copy(0, 0, 600, 768));
    // Every step's drawing resamples no more than the part on the page: the
    // picture itself and the refined part over it; and the strip folded in.
    const uint64_t onPage = 600 * 300;
    // The picture fills the narrow page's width of 600 and 300 of its rows: 180000 pixels. Drawing
    // it whole would take 8000 * 300 = 2400000 each time, far over the three parts of 180000
    // allowed per step. The 2 added to the steps leaves room for the drawing done before the first
    // idle pass.
    EXPECT_LE(narrow.resampled, uint64_t(narrow.steps + 2) * 3 * onPage);
}

} // namespace

/*
 * Takes CImageObject through the life of a picture: load from the disc, a file by path or a BMP,
 * fit to a display rectangle, draw, release, rescale and refine. A load scales to the size of the
 * whole picture, which with a trimming is larger than the place shown. Refinement is a sequence: a
 * Begin call names the area and the number of steps, each step decodes one strip and returns 0
 * until the last returns 1, and Finish folds the result into the display bitmap. Bitmaps from the
 * program's resources are tested at the end.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

#include "imaging/disc_access.h"
#include "imaging/image_object.h"
#include "imaging/resource_bitmaps.h"
#include "imaging/support/bmp_builder.h"
#include "imaging/support/disc_fixture.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"

namespace {

using disc_fixture::Near;
using disc_fixture::Quarters;
using disc_fixture::QuartersOf;

// Opens the object's state to the tests.
class TestImage : public CImageObject {
public:
    using CImageObject::displayBitmap_;
};

// Counts what the image object asks of the user: it must ask nothing.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream truncates an existing file and is closed when the function returns, so a name can
    // be rewritten with other contents and read at once.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// One disc with picture 1 (quarters of QuartersOf(1)) for the whole suite.
class ImageObjectTest : public ::testing::Test {
protected:
    // The disc is made once and shared by the tests of this suite. Several add files to it, but
    // img0001.vkd must stay as written, since other tests decode it.
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        disc_fixture::DiscLayout layout;
        layout.entries = 1;
        layout.pictures = 1;
        disc_fixture::MakeDisc(dir_->path(), layout);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static AnsiString Folder() {
        return AnsiString::Ascii((dir_->path() / "velkon" / "IMAGES").string() + "/");
    }
    static std::string File(const std::string& name) { return dir_->file(name); }

    static TempDir* dir_;
    QImage page_{QImage(640, 480, QImage::Format_RGB32)};
};
TempDir* ImageObjectTest::dir_ = nullptr;

// The four quarters of a bitmap region have the picture's quarter colours.
void ExpectQuarters(const QImage& image, const QRect& area, const Quarters& q) {
    // Samples the centre of each quarter, away from the seams that scaling may blur: for 300 x 200
    // the steps are 75 and 50, so the points are (75, 50), (225, 50), (75, 150) and (225, 150).
    const int qx = area.width() / 4, qy = area.height() / 4;
    EXPECT_TRUE(Near(image.pixel(area.left() + qx, area.top() + qy), q.tl));
    EXPECT_TRUE(Near(image.pixel(area.left() + 3 * qx, area.top() + qy), q.tr));
    EXPECT_TRUE(Near(image.pixel(area.left() + qx, area.top() + 3 * qy), q.bl));
    EXPECT_TRUE(Near(image.pixel(area.left() + 3 * qx, area.top() + 3 * qy), q.br));
}

TEST_F(ImageObjectTest, UntrimmedPictureIsDecodedToItsDisplaySizeAndDrawnAsAPlainCopy) {
    const RECT display{50, 40, 350, 240};
    const DiscResolution r = ResolutionFor(display, Trimming{}, false, 5);
    EXPECT_EQ(r, kResolutionBase4);
    page_.fill(Qt::black);
    QPainter dc(&page_);
    TestImage image;
    ASSERT_EQ(image.LoadAndDraw(&dc, display, 1, r, kFormatTrueColour, 0, Trimming{}, Folder()),
              Img::Ok);
    dc.end();
    ASSERT_EQ(image.DisplayBitmap().size(), QSize(300, 200));
    EXPECT_EQ(image.ImageRect(), (RECT{0, 0, 300, 200}));
    ExpectQuarters(image.DisplayBitmap(), QRect(0, 0, 300, 200), QuartersOf(1));
    // Every drawn pixel is the bitmap's own.
    EXPECT_EQ(page_.copy(50, 40, 300, 200), image.DisplayBitmap());
    // RECT excludes its right and bottom edge, so column 350 is the first one outside, as 49 is
    // the last before the left edge.
    EXPECT_EQ(page_.pixel(49, 40), qRgb(0, 0, 0));
    EXPECT_EQ(page_.pixel(350, 239), qRgb(0, 0, 0));
}

TEST_F(ImageObjectTest, TrimmedPictureKeepsItsWholeWidthAndDrawsTheVisiblePart) {
    const RECT display{0, 0, 300, 200};
    // The bitmap keeps the hidden part too: 300 / 0.75 = 400 columns, of which drawing takes those
    // from 100 on.
    const Trimming trim{0.75, 1, 1, 1};
    TestImage image;
    page_.fill(Qt::black);
    QPainter dc(&page_);
    ASSERT_EQ(image.LoadAndDraw(&dc, display, 1, 2, kFormatTrueColour, 0, trim, Folder()), Img::Ok);
    dc.end();
    ASSERT_EQ(image.DisplayBitmap().size(), QSize(400, 200));
    EXPECT_EQ(page_.copy(0, 0, 300, 200), image.DisplayBitmap().copy(100, 0, 300, 200));
}

TEST_F(ImageObjectTest, SettingsSurviveReleaseAndTheObjectCanDecodeAgain) {
    TestImage image;
    ASSERT_EQ(
        image.Load(nullptr, RECT{0, 0, 96, 64}, 1, 1, kFormatTrueColour, 0, Trimming{}, Folder()),
        Img::Ok);
    // Releasing drops the bitmap but keeps the settings of the load, such as picture number and
    // level, which DecodeImage needs since it takes no such arguments.
    image.ReleaseImage();
    EXPECT_FALSE(image.HasImage());
    EXPECT_EQ(image.GetImageNumber(), 1);
    EXPECT_EQ(image.GetLoadResolution(), 1);
    ASSERT_EQ(image.DecodeImage(nullptr), Img::Ok);
    EXPECT_EQ(image.DisplayBitmap().size(), QSize(96, 64));

    // A copy goes to another image object with the image rectangle.
    TestImage other;
    EXPECT_EQ(image.CopyImageTo(nullptr, &other), Img::Ok);
    EXPECT_EQ(other.DisplayBitmap(), image.DisplayBitmap());
    EXPECT_EQ(other.ImageRect(), image.ImageRect());
    CPageObject notAnImage;
    EXPECT_EQ(image.CopyImageTo(nullptr, &notAnImage), Img::Failed);
}

TEST_F(ImageObjectTest, PaletteFormatKeepsThePicturesOwnPalette) {
    TestImage image;
    ASSERT_EQ(
        image.Load(nullptr, RECT{0, 0, 96, 64}, 1, 1, kFormatPalette, 0, Trimming{}, Folder()),
        Img::Ok);
    EXPECT_EQ(image.ImagePalette().size(), 256);
    // The colour cube dithers: compare the mean of each quarter.
    const QImage& b = image.DisplayBitmap();
    // Averages 16 x 16 = 256 pixels, hence the divisions. Each quarter of the 96 x 64 picture is
    // 48 x 32, and the four blocks, for example columns 16 to 31 and rows 8 to 23, lie wholly
    // inside one.
    auto mean = [&](int x0, int y0) {
        int r = 0, g = 0, bl = 0;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 16; ++x) {
                r += qRed(b.pixel(x, y));
                g += qGreen(b.pixel(x, y));
                bl += qBlue(b.pixel(x, y));
            }
        return qRgb(r / 256, g / 256, bl / 256);
    };
    const Quarters q = QuartersOf(1);
    EXPECT_TRUE(Near(mean(16, 8), q.tl));
    EXPECT_TRUE(Near(mean(64, 8), q.tr));
    EXPECT_TRUE(Near(mean(16, 40), q.bl));
    EXPECT_TRUE(Near(mean(64, 40), q.br));
    image.ReleaseImage();
    EXPECT_TRUE(image.ImagePalette().isEmpty());
}

TEST_F(ImageObjectTest, TurnedPictureIsTurnedByTheLibrary) {
    TestImage image;
    ASSERT_EQ(image.Load(nullptr, RECT{0, 0, 64, 96}, 1, 1, kFormatTrueColour, kOrientation90,
                         Trimming{}, Folder()),
              Img::Ok);
    ASSERT_EQ(image.DisplayBitmap().size(), QSize(64, 96));
    // Quarters are listed top left, top right, bottom left, bottom right. After the turn the old
    // bl stands top left, tl top right, br bottom left and tr bottom right.
    const Quarters q = QuartersOf(1);
    // A clockwise quarter turn: the left column comes to the top.
    ExpectQuarters(image.DisplayBitmap(), QRect(0, 0, 64, 96), Quarters{q.bl, q.tl, q.br, q.tr});
}

TEST_F(ImageObjectTest, DamagedOrMissingPictureLeavesNoBitmapAndAPlaceholderCanStandIn) {
    CannedUi ui;
    const std::filesystem::path images = dir_->path() / "velkon" / "IMAGES";
    std::vector<uint8_t> good = ReadAllBytes((images / "img0001.vkd").string());
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> flipped = good;
    for (size_t i = good.size() / 3; i < good.size() / 3 + 64; ++i)
        flipped[i] ^= 0x5A;
    WriteBytes((images / "img0002.vkd").string(), std::vector<uint8_t>(500, 0x42));
    WriteBytes((images / "img0003.vkd").string(), cut);
    WriteBytes((images / "img0004.vkd").string(), flipped);
    // 2 is a file of one repeated byte, 3 is cut in half, 4 has 64 changed bytes a third of the
    // way in and 9 has no file at all.
    for (int16_t n : {2, 3, 4, 9}) {
        SCOPED_TRACE(n);
        TestImage image;
        const RECT display{10, 10, 310, 210};
        EXPECT_LT(image.Load(nullptr, display, n, 3, kFormatTrueColour, 0, Trimming{}, Folder()),
                  0);
        EXPECT_FALSE(image.HasImage());
        // The same object takes the placeholder after the failed load. It gets the size of the
        // whole picture, 300 / 0.75 = 400 columns, so a trimming applies to it just as to the real
        // one.
        ASSERT_EQ(image.LoadPlaceholder(nullptr, display, n, 3, kFormatTrueColour, 0,
                                        Trimming{0.75, 1, 1, 1}, Folder()),
                  Img::Ok);
        const QImage& p = image.DisplayBitmap();
        ASSERT_EQ(p.size(), QSize(400, 200));
        EXPECT_EQ(image.ImageRect(), (RECT{0, 0, 400, 200}));
        EXPECT_EQ(p.pixel(0, 0), qRgb(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(p.pixel(399, 199), qRgb(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(p.pixel(200, 100), qRgb(255, 255, 255));
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(ImageObjectPlaceholder, AbsurdTrimmingGivesNoPlaceholderRatherThanGigabytes) {
    // A share of 1/320 makes the full size of a 100 x 100 picture 32000 x 32000.
    const Trimming absurd{1.0, 1.0, 0.003125, 0.003125};
    // The visible share is 1 + 0.003125 - 1 = 0.003125 each way, and 100 / 0.003125 = 32000. At
    // four bytes a pixel that is about 4 GB, so both placeholder calls must give up and leave no
    // bitmap.
    const RECT display{0, 0, 100, 100};
    CImageObject image;
    EXPECT_EQ(image.LoadPlaceholder(nullptr, display, 1, 3, kFormatTrueColour, 0, absurd,
                                    AnsiString::Ascii("C:\\")),
              Img::Failed);
    EXPECT_FALSE(image.HasImage());
    EXPECT_EQ(image.LoadBitmapPlaceholder(nullptr, display, absurd, 0), Img::Failed);
    EXPECT_FALSE(image.HasImage());
}

TEST_F(ImageObjectTest, DiscFormatFileByPathIsDecodedToItsDisplaySize) {
    AnsiString path = Folder() + AnsiString::Ascii("img0001.vkd");
    TestImage image;
    ASSERT_EQ(
        image.LoadFile(nullptr, RECT{0, 0, 150, 100}, path, 1, kFormatTrueColour, 0, Trimming{}),
        Img::Ok);
    EXPECT_EQ(image.DisplayBitmap().size(), QSize(150, 100));
    ExpectQuarters(image.DisplayBitmap(), QRect(0, 0, 150, 100), QuartersOf(1));
    RECT at3{};
    EXPECT_EQ(image.GetSizeAt(at3, 3), Img::Ok);
    EXPECT_EQ(at3, (RECT{0, 0, 768, 512}));
    EXPECT_EQ(image.LoadFile(nullptr, RECT{0, 0, 150, 100}, path + AnsiString::Ascii("x"), 1,
                             kFormatTrueColour, 0, Trimming{}),
              Img::OpenFailed);
    EXPECT_FALSE(image.HasImage());
    // A pipe is refused at once, not waited on.
    ASSERT_EQ(::mkfifo(File("pipe.vkd").c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so a load that waited would hang the test.
    EXPECT_LT(image.LoadFile(nullptr, RECT{0, 0, 150, 100}, AnsiString::Ascii(File("pipe.vkd")), 1,
                             kFormatTrueColour, 0, Trimming{}),
              0);
    EXPECT_FALSE(image.HasImage());
}

TEST_F(ImageObjectTest, RescaleStretchesThePresentBitmapToTheNewDisplayRectangle) {
    TestImage image;
    ASSERT_EQ(
        image.Load(nullptr, RECT{0, 0, 300, 200}, 1, 2, kFormatTrueColour, 0, Trimming{}, Folder()),
        Img::Ok);
    // The disc is gone: rescaling must not decode.
    image.SetFolder(AnsiString::Ascii("/nonexistent/"));
    // The new place is 150 x 120 and shows half the width, so the whole bitmap becomes 150 / 0.5 =
    // 300 columns by 120 rows.
    image.SetImageRect(0, 0, 150, 120);
    image.SetTrimming(Trimming{0.5, 1, 1, 1});
    ASSERT_EQ(image.RescaleImage(nullptr), Img::Ok);
    EXPECT_EQ(image.DisplayBitmap().size(), QSize(300, 120));
    EXPECT_EQ(image.ImageRect(), (RECT{0, 0, 300, 120}));
    ExpectQuarters(image.DisplayBitmap(), QRect(0, 0, 300, 120), QuartersOf(1));

    TestImage empty;
    EXPECT_EQ(empty.RescaleImage(nullptr), Img::Failed);
}

// ---- refinement ----

TEST(RefineStrips, TenStepsOverAHundredRowsGoDownInAlignedStripsToTheBottom) {
    for (int32_t rowsHigh : {100, 101, 37}) {
        SCOPED_TRACE(rowsHigh);
        const RECT area{3, 10, 3 + 65, 10 + rowsHigh}; // 65 columns: none may be cut either
        // NextStrip records in done what the strips have covered so far, so one rectangle must go
        // through the calls in order and start empty.
        RECT done{};
        int32_t reached = area.top;
        for (int32_t k = 0; k < 10; ++k) {
            const RECT s = CImageObject::NextStrip(area, done, k, 10, true);
            EXPECT_EQ(s.left, area.left);
            EXPECT_EQ(s.right, area.right);
            // A strip may come out empty: rounding up to a multiple of 4 can use up the rows
            // early, as nine strips of 12 would already cover 108 rows where there are only 100.
            if (s.Height() <= 0)
                continue;
            EXPECT_EQ(s.top, reached) << "strips follow each other";
            if (s.bottom < area.bottom) {
                EXPECT_EQ(s.Height() % 4, 0);
            }
            if (k < 9) {
                EXPECT_LE(s.Height(), 12); // h = 10 rows, aligned
            }
            reached = s.bottom;
        }
        // The last strip reaches the area's bottom whatever the rounding.
        EXPECT_EQ(reached, area.bottom);
        EXPECT_EQ(done, area);
    }
}

TEST(RefineStrips, OneStepTakesTheWholeAreaAndColumnsRunLeftToRight) {
    RECT done{};
    const RECT area{0, 0, 64, 100};
    EXPECT_EQ(CImageObject::NextStrip(area, done, 0, 1, true), area);
    EXPECT_EQ(done, area);

    RECT cols{};
    const RECT first = CImageObject::NextStrip(area, cols, 0, 4, false);
    EXPECT_EQ(first, (RECT{0, 0, 16, 100}));
    const RECT second = CImageObject::NextStrip(area, cols, 1, 4, false);
    EXPECT_EQ(second, (RECT{16, 0, 32, 100}));
}

TEST_F(ImageObjectTest, RefinementRunsInStripsAndFoldsIntoTheDisplayBitmap) {
    TestImage image;
    const RECT display{0, 0, 300, 200};
    ASSERT_EQ(image.Load(nullptr, display, 1, 1, kFormatTrueColour, 0, Trimming{}, Folder()),
              Img::Ok);
    // Black, so that the folded refinement shows.
    image.displayBitmap_.fill(Qt::black);
    // The level rises from 1 to 3, so the refinement is a bitmap of its own, 768 x 512, kept
    // beside the 300 x 200 one until it is finished.
    ASSERT_EQ(image.BeginRefineDecode(nullptr, 3, RECT{0, 0, 300, 200}, 10), Img::Ok);
    EXPECT_EQ(image.GetLoadResolution(), 3);
    EXPECT_EQ(image.RefineSourceArea(), (RECT{0, 0, 768, 512}));
    EXPECT_EQ(image.RefinementBitmap().size(), QSize(768, 512));

    // The first strip is drawn over the top of the display rectangle only.
    ASSERT_EQ(image.RefineDecodeStep(nullptr), 0);
    page_.fill(Qt::black);
    {
        QPainter dc(&page_);
        EXPECT_EQ(image.DrawImageOverlay(&dc), Img::Ok);
    }
    // The first of ten strips covers roughly 51 of the 512 source rows, about 20 rows of the
    // display: row 2 lies in it, row 150 stays black.
    EXPECT_TRUE(Near(page_.pixel(40, 2), QuartersOf(1).tl));
    EXPECT_EQ(page_.pixel(40, 150), qRgb(0, 0, 0));

    // The count starts at 1 for the step already taken. The step that ends the loop is not
    // counted, hence steps + 1; a failure would end the loop too, which the status check catches.
    int steps = 1;
    ImageStatus status = 0;
    while ((status = image.RefineDecodeStep(nullptr)) == 0)
        ++steps;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(steps + 1, 10);
    EXPECT_EQ(image.LastStrip().bottom, 512);
    ASSERT_EQ(image.FinishRefineDecode(nullptr), Img::Ok);
    EXPECT_FALSE(image.IsRefining());
    ExpectQuarters(image.DisplayBitmap(), QRect(0, 0, 300, 200), QuartersOf(1));
}

TEST_F(ImageObjectTest, RefinedTrimmedPictureKeepsItsVisibleEdgeInPlace) {
    // The decoded area, cut by the alignment, goes back where it came from:
    // the left half must not creep into the visible right half.
    const Trimming trim{0.5, 1, 1, 1};
    for (DiscResolution r : {2, 3}) {
        SCOPED_TRACE(r);
        TestImage image;
        ASSERT_EQ(image.Load(nullptr, RECT{30, 300, 180, 500}, 1, 1, kFormatTrueColour, 0, trim,
                             Folder()),
                  Img::Ok);
        // The bitmap is 150 / 0.5 = 300 columns by 200 rows, and trimming moves the left edge of
        // the visible area to 150, just where the picture's left and right halves meet.
        RECT visible{};
        ASSERT_EQ(image.GetBitmapRect(visible), Img::Ok);
        CImageBase::TrimRect(trim, visible);
        ASSERT_EQ(image.BeginRefineDecode(nullptr, r, visible, 10), Img::Ok);
        while (image.RefineDecodeStep(nullptr) == 0) {
        }
        ASSERT_EQ(image.FinishRefineDecode(nullptr), Img::Ok);
        // Columns 150 to 153 are the first visible ones and must come from the right half; 147 is
        // hidden and must keep the left half's colour.
        for (int x = 150; x < 154; ++x)
            EXPECT_TRUE(Near(image.DisplayBitmap().pixel(x, 50), QuartersOf(1).tr)) << x;
        EXPECT_TRUE(Near(image.DisplayBitmap().pixel(147, 50), QuartersOf(1).tl));
    }
}

TEST_F(ImageObjectTest, OneStepRefinementDecodesEverythingAtOnce) {
    TestImage image;
    ASSERT_EQ(
        image.Load(nullptr, RECT{0, 0, 150, 100}, 1, 1, kFormatTrueColour, 0, Trimming{}, Folder()),
        Img::Ok);
    ASSERT_EQ(image.BeginRefineDecode(nullptr, 2, RECT{0, 0, 150, 100}, 1), Img::Ok);
    // With a single step the first call is also the last, so it returns 1 at once and its strip is
    // the whole of level 2, 384 x 256.
    EXPECT_EQ(image.RefineDecodeStep(nullptr), 1);
    EXPECT_EQ(image.DecodedArea(), image.RefineSourceArea());
    EXPECT_EQ(image.LastStrip(), (RECT{0, 0, 384, 256}));
}

TEST_F(ImageObjectTest, FinishingBeforeTheLastStripLeavesTheBitmapAndResets) {
    for (int before : {0, 3, 9}) {
        SCOPED_TRACE(before);
        TestImage image;
        ASSERT_EQ(image.Load(nullptr, RECT{0, 0, 300, 200}, 1, 1, kFormatTrueColour, 0, Trimming{},
                             Folder()),
                  Img::Ok);
        image.displayBitmap_.fill(Qt::black);
        // copy() makes a separate image, so the comparison does not depend on the object's own
        // bitmap; and as that is black, a strip folded in would show.
        const QImage original = image.DisplayBitmap().copy();
        ASSERT_EQ(image.BeginRefineDecode(nullptr, 3, RECT{0, 0, 300, 200}, 10), Img::Ok);
        for (int i = 0; i < before; ++i)
            ASSERT_EQ(image.RefineDecodeStep(nullptr), 0);
        EXPECT_EQ(image.FinishRefineDecode(nullptr), Img::Ok);
        EXPECT_EQ(image.DisplayBitmap(), original);
        EXPECT_FALSE(image.IsRefining());
        // Stopping early succeeds but discards the work: the step number returns to 0 and the
        // areas are empty, while the step count reads 10.
        EXPECT_EQ(image.RefineStepCount(), 10);
        EXPECT_EQ(image.RefineStep(), 0);
        EXPECT_TRUE(image.DecodedArea().IsEmpty());
        EXPECT_TRUE(image.WidenedTarget().IsEmpty());
    }
}

// ---- BMP files ----

// A 60 x 40 picture in the quarters of QuartersOf(3).
std::vector<uint8_t> QuarterBmp(int w = 60, int h = 40) {
    const Quarters q = QuartersOf(3);
    return bmp_builder::Rgb24(w, h, [&](int x, int y) {
        return y < h / 2 ? (x < w / 2 ? q.tl : q.tr) : (x < w / 2 ? q.bl : q.br);
    });
}

TEST_F(ImageObjectTest, BitmapFileIsScaledToItsDisplayRectangle) {
    WriteBytes(File("a.bmp"), QuarterBmp());
    TestImage image;
    ASSERT_EQ(image.LoadBitmapFile(nullptr, RECT{0, 0, 300, 200}, 0, Trimming{},
                                   AnsiString::Ascii(File("a.bmp"))),
              Img::Ok);
    EXPECT_EQ(image.DisplayBitmap().size(), QSize(300, 200));
    EXPECT_EQ(image.ImageRect(), (RECT{0, 0, 300, 200}));
    ExpectQuarters(image.DisplayBitmap(), QRect(0, 0, 300, 200), QuartersOf(3));

    int32_t w = 0, h = 0;
    EXPECT_EQ(CImageObject::GetBitmapFileSize(w, h, AnsiString::Ascii(File("a.bmp"))), Img::Ok);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 40);
}

TEST_F(ImageObjectTest, BitmapFileTurnedSevenIsScaledFirstThenTurned) {
    WriteBytes(File("a.bmp"), QuarterBmp());
    TestImage image;
    // The display rectangle is already in turned form, so the file is first scaled to 300 x 200
    // and the turn swaps the sides to 200 x 300.
    ASSERT_EQ(image.LoadBitmapFile(nullptr, RECT{0, 0, 200, 300}, kOrientation90, Trimming{},
                                   AnsiString::Ascii(File("a.bmp"))),
              Img::Ok);
    EXPECT_EQ(image.DisplayBitmap().size(), QSize(200, 300));
    EXPECT_EQ(image.ImageRect(), (RECT{0, 0, 200, 300}));
    const Quarters q = QuartersOf(3);
    ExpectQuarters(image.DisplayBitmap(), QRect(0, 0, 200, 300), Quarters{q.bl, q.tl, q.br, q.tr});
}

TEST_F(ImageObjectTest, BadBitmapFilesLeaveNoBitmapAndNoMessage) {
    CannedUi ui;
    std::vector<uint8_t> notBmp = QuarterBmp();
    // A BMP file starts with the letters BM, has its pixel offset at byte 10 and its width and
    // height at 18 and 22. An offset of 20 points back into the headers, and the huge case pairs
    // the largest signed 32-bit width with the most negative height, whose product overflows 32
    // bits.
    notBmp[0] = 'P';
    std::vector<uint8_t> badOffset = QuarterBmp();
    bmp_builder::Set32(badOffset, 10, 20);
    std::vector<uint8_t> cut = QuarterBmp();
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> overflow = QuarterBmp();
    bmp_builder::Set32(overflow, 18, 0x7FFFFFFF);
    bmp_builder::Set32(overflow, 22, 0x80000000);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"not a BMP", notBmp},
                 {"offset in the headers", badOffset},
                 {"cut", cut},
                 {"huge", overflow},
                 {"empty", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(File("bad.bmp"), c.bytes);
        TestImage image;
        const ImageStatus status = image.LoadBitmapFile(
            nullptr, RECT{0, 0, 300, 200}, 0, Trimming{}, AnsiString::Ascii(File("bad.bmp")));
        EXPECT_LT(status, 0);
        // Only a wrong signature is held to one status; for the other damage any negative one will
        // do.
        if (std::string(c.name) == "not a BMP") {
            EXPECT_EQ(status, Img::Failed);
        }
        EXPECT_FALSE(image.HasImage());
        // Both outputs start filled, so that they can only be empty because the failed call
        // cleared them.
        QImage out(5, 5, QImage::Format_RGB32);
        Palette palette{qRgb(1, 2, 3)};
        EXPECT_LT(image.LoadBitmapFileAt(nullptr, out, palette, AnsiString::Ascii(File("bad.bmp")),
                                         RECT{0, 0, 64, 48}),
                  0);
        EXPECT_TRUE(out.isNull());
        EXPECT_TRUE(palette.isEmpty());
        EXPECT_EQ(image.LoadBitmapPlaceholder(nullptr, RECT{0, 0, 300, 200}, Trimming{}, 0),
                  Img::Ok);
        EXPECT_EQ(image.DisplayBitmap().size(), QSize(300, 200));
    }
    TestImage image;
    EXPECT_EQ(image.LoadBitmapFile(nullptr, RECT{0, 0, 30, 20}, 0, Trimming{},
                                   AnsiString::Ascii(File("missing.bmp"))),
              Img::FileOpenFailed);
    int32_t w = 0, h = 0;
    // The size query answers NoMemory for a missing file where LoadBitmapFile answers
    // FileOpenFailed, so the two cannot share one check for it.
    EXPECT_EQ(CImageObject::GetBitmapFileSize(w, h, AnsiString::Ascii(File("missing.bmp"))),
              Img::NoMemory);
    // A name that is a pipe, not a file: refused at once rather than waiting
    // for a writer that never comes.
    ASSERT_EQ(::mkfifo(File("pipe.bmp").c_str(), 0600), 0);
    EXPECT_EQ(image.LoadBitmapFile(nullptr, RECT{0, 0, 30, 20}, 0, Trimming{},
                                   AnsiString::Ascii(File("pipe.bmp"))),
              Img::FileOpenFailed);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ImageObjectTest, BitmapRefinementRebuildsThePictureInEveryOrientation) {
    WriteBytes(File("r.bmp"), QuarterBmp(40, 24));
    const Quarters q = QuartersOf(3);
    // The expected quarters are again listed tl, tr, bl, br. At 180 degrees the diagonal partners
    // change places; at 270 the right column comes to the top, so tr stands top left and br top
    // right.
    const struct {
        OrientationCode o;
        QSize size;
        Quarters expected;
    } cases[] = {{0, QSize(200, 120), q},
                 {kOrientation90, QSize(120, 200), Quarters{q.bl, q.tl, q.br, q.tr}},
                 {kOrientation180, QSize(200, 120), Quarters{q.br, q.bl, q.tr, q.tl}},
                 {kOrientation270, QSize(120, 200), Quarters{q.tr, q.br, q.tl, q.bl}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.o);
        TestImage image;
        const RECT display{0, 0, c.size.width(), c.size.height()};
        ASSERT_EQ(image.LoadBitmapFile(nullptr, display, c.o, Trimming{},
                                       AnsiString::Ascii(File("r.bmp"))),
                  Img::Ok);
        ASSERT_EQ(image.DisplayBitmap().size(), c.size);
        ExpectQuarters(image.DisplayBitmap(), QRect(QPoint(0, 0), c.size), c.expected);
        // Black first, so that colours found at the end can only come from the refinement. Of its
        // four steps three return 0 and are counted; the last returns 1.
        image.displayBitmap_.fill(Qt::black);
        ASSERT_EQ(image.BeginBitmapRefineDecode(nullptr, display, 4), Img::Ok);
        ImageStatus status = 0;
        int steps = 0;
        while ((status = image.BitmapRefineDecodeStep(nullptr)) == 0)
            ++steps;
        ASSERT_EQ(status, 1);
        EXPECT_EQ(steps, 3);
        ASSERT_EQ(image.FinishBitmapRefineDecode(nullptr), Img::Ok);
        ExpectQuarters(image.DisplayBitmap(), QRect(QPoint(0, 0), c.size), c.expected);
    }
}

TEST_F(ImageObjectTest, BitmapRefinementOfAFileThatIsNotABmpIsRefused) {
    WriteBytes(File("n.bmp"), QuarterBmp());
    TestImage image;
    ASSERT_EQ(image.LoadBitmapFile(nullptr, RECT{0, 0, 60, 40}, 0, Trimming{},
                                   AnsiString::Ascii(File("n.bmp"))),
              Img::Ok);
    std::vector<uint8_t> bytes = QuarterBmp();
    bytes[1] = 'X';
    // The file changes after the load, so the refusal shows that the refinement opens and checks
    // it again. Its status is FileOpenFailed, where loading a file with a wrong signature gives
    // Failed.
    WriteBytes(File("n.bmp"), bytes);
    EXPECT_EQ(image.BeginBitmapRefineDecode(nullptr, RECT{0, 0, 60, 40}, 4), Img::FileOpenFailed);
    EXPECT_FALSE(image.IsRefining());
}

// ---- resource bitmaps ----

TEST(ResourceBitmaps, StripBackgroundFillsTheStripExactly) {
    const QImage strip = LoadResourceBitmap(201);
    ASSERT_EQ(strip.size(), QSize(460, 82));
    QImage window(460, 82, QImage::Format_RGB32);
    window.fill(qRgb(1, 2, 3));
    {
        QPainter dc(&window);
        EXPECT_EQ(DrawResourceBitmap(&dc, 201, POINT{0, 0}), 0);
    }
    EXPECT_EQ(window, strip);
    QPainter none;
    EXPECT_EQ(DrawResourceBitmap(&none, 9999, POINT{0, 0}), -1);
    EXPECT_EQ(LoadLogoPicture().size(), QSize(454, 319));
}

TEST(ResourceBitmaps, CentredBitmapsTruncateEachHalf) {
    // The numbers fit half the place less half of the size minus one, each cut to an integer: 100
    // / 2 - 31 / 2 = 50 - 15 = 35. For a place of 101 and a height of 4 it is 50 - 1. Halving the
    // single difference, 68 / 2 = 34, would be one off.
    EXPECT_EQ(CentredOrigin(RECT{0, 0, 100, 100}, 32, 32), (POINT{35, 35}));
    EXPECT_EQ(CentredOrigin(RECT{10, 20, 111, 121}, 5, 4), (POINT{10 + 50 - 2, 20 + 50 - 1}));

    QImage page(600, 200, QImage::Format_RGB32);
    page.fill(Qt::black);
    RECT source{};
    {
        QPainter dc(&page);
        // A drawn centred bitmap returns 1, where the plain DrawResourceBitmap returns 0; an
        // unknown number gives -1 from both.
        EXPECT_EQ(DrawResourceBitmapCentred(&dc, RECT{0, 0, 600, 200}, 201, source), 1);
        EXPECT_EQ(DrawResourceBitmapCentred(&dc, RECT{0, 0, 600, 200}, 9999, source), -1);
    }
    // The rectangle ends at the last column and row, 460 - 1 and 82 - 1, not one past them as a
    // display rectangle does, and it still reads so after the failed second call.
    EXPECT_EQ(source, (RECT{0, 0, 459, 81}));
    const POINT at = CentredOrigin(RECT{0, 0, 600, 200}, 460, 82);
    EXPECT_EQ(page.copy(at.x, at.y, 460, 82), LoadResourceBitmap(201));
}

} // namespace

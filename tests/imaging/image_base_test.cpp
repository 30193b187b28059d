/*
 * Exercises the static bitmap helpers of CImageBase: trimming rectangles and sizes, quarter turns,
 * copying, scaling, conversion from a packed DIB and building picture paths. Many inputs are tiny
 * pictures whose colours encode their coordinates, so that a pixel found in the result tells where
 * it came from. The bitmap calls return 0 or a negative status, and several failure tests also
 * check that the output is left empty. ScaleBitmap empties its source as well, on success and on
 * failure, so a source cannot be used twice.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

#include "imaging/image_base.h"
#include "platform/dib.h"

namespace {

QImage Numbered(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    // qRgb keeps the low 8 bits of each value: column 26 gives 261, stored as 5. Steps of 10
    // repeat only after 128, so the 100 x 100 pictures still have a different colour at each
    // pixel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 10 + 1, y * 10 + 1, 7));
    return img;
}

TEST(TrimRect, KeepsUntrimmedAndCutsFromTheLeft) {
    RECT r{0, 0, 400, 300};
    CImageBase::TrimRect(Trimming{}, r);
    EXPECT_EQ(r, (RECT{0, 0, 400, 300}));

    RECT cut{0, 0, 400, 300};
    // The first share is counted from the right edge: 0.75 * 400 = 300 columns stay, so the left
    // edge moves to 100.
    CImageBase::TrimRect(Trimming{0.75, 1, 1, 1}, cut);
    EXPECT_EQ(cut, (RECT{100, 0, 400, 300}));

    // Every side, on a rectangle away from the origin; a pixel only partly
    // inside is left out, on the left and top as on the right and bottom.
    RECT all{10, 20, 110, 120};
    CImageBase::TrimRect(Trimming{0.755, 0.5, 0.8, 0.9}, all);
    EXPECT_EQ(all, (RECT{10 + 25, 20 + 50, 10 + 80, 20 + 90}));
    RECT parts{0, 0, 100, 100};
    // The edges fall at 4.5, 0.1, 95.5 and 99.9; left and top go up to 5 and 1, right and bottom
    // down to 95 and 99.
    CImageBase::TrimRect(Trimming{0.955, 0.999, 0.955, 0.999}, parts);
    EXPECT_EQ(parts, (RECT{5, 1, 95, 99}));
}

TEST(FullSize, IsTheWholePictureOfTheVisiblePart) {
    int16_t w = 0, h = 0;
    CImageBase::FullSize(w, h, RECT{0, 0, 300, 200}, Trimming{0.75, 1, 1, 1});
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);
    CImageBase::FullSize(w, h, RECT{5, 5, 305, 205}, Trimming{});
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
}

TEST(FullSize, NothingVisibleGivesZeroInsteadOfOverflowing) {
    int16_t w = 1, h = 1;
    // The visible share is 0.5 + 0.5 - 1 = 0 both ways, which cannot be divided by; w and h start
    // at 1 so that the zeros must come from the call.
    CImageBase::FullSize(w, h, RECT{0, 0, 300, 200}, Trimming{0.5, 0.5, 0.5, 0.5});
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(TruncToInt16, KeepsTheLow16BitsAndTruncatesTowardZero) {
    EXPECT_EQ(TruncToInt16(2.9), 2);
    EXPECT_EQ(TruncToInt16(-2.9), -2);
    // 40000 becomes -25536. Converting a double that does not fit the integer type is undefined in
    // C++, so values such as 1e300 need a defined answer.
    EXPECT_EQ(TruncToInt16(40000.0), static_cast<int16_t>(40000 - 65536));
    EXPECT_EQ(TruncToInt16(1e300), 0);
}

TEST(RotateQuarter, ThreeByTwoTurnsClockwise) {
    const QImage before = Numbered(3, 2);
    QImage bmp = before;
    ASSERT_EQ(CImageBase::RotateQuarter(nullptr, bmp), 0);
    ASSERT_EQ(bmp.size(), QSize(2, 3));
    // The top row holds the old left column read from bottom to top.
    EXPECT_EQ(bmp.pixel(0, 0), before.pixel(0, 1));
    EXPECT_EQ(bmp.pixel(1, 0), before.pixel(0, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(bmp.pixel(x, y), before.pixel(y, 1 - x)) << x << "," << y;
}

TEST(RotateQuarter, FourTurnsGiveThePixelsBack) {
    const QImage before = Numbered(7, 5);
    QImage bmp = before;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(CImageBase::RotateQuarter(nullptr, bmp), 0);
    EXPECT_EQ(bmp, before);
}

TEST(RotateQuarter, NoBitmapFails) {
    QImage none;
    EXPECT_EQ(CImageBase::RotateQuarter(nullptr, none), -2);
}

TEST(CopyBitmap, CopiesIntoANewBitmapEvenOverItself) {
    const QImage src = Numbered(4, 3);
    QImage out = Numbered(9, 9);
    ASSERT_EQ(CImageBase::CopyBitmap(nullptr, out, src), 0);
    EXPECT_EQ(out, src);
    // Source and output are one object here, so the pixels must be read before the output is
    // replaced.
    ASSERT_EQ(CImageBase::CopyBitmap(nullptr, out, out), 0);
    EXPECT_EQ(out, src);
    QImage none;
    EXPECT_EQ(CImageBase::CopyBitmap(nullptr, out, none), -2);
}

TEST(ScaleBitmap, EveryFactorTakesOneStep) {
    // From 100 x 100 these sizes pass a factor of ten up and down, hit it exactly, and mix
    // shrinking with enlarging.
    const QSize sizes[] = {{1001, 50}, {9, 9}, {10, 1000}, {300, 200}};
    for (const QSize& size : sizes) {
        QImage src = Numbered(100, 100);
        QImage out;
        ASSERT_EQ(CImageBase::ScaleBitmap(nullptr, out, src, Palette(),
                                          static_cast<int16_t>(size.width()),
                                          static_cast<int16_t>(size.height())),
                  0);
        EXPECT_EQ(out.size(), size);
        EXPECT_TRUE(src.isNull()) << "the source is consumed";
    }
}

// Scales a 3000 x 6000 picture to 30927 x 600 with 1 GB more address space
// than the process has now; 0 when that worked.
int HugeEnlargementUnderALimit() {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    // statm counts pages and RLIMIT_AS bytes, hence the page size. The source is made under the
    // limit as well: at four bytes a pixel it takes 72 MB and the output 74 MB, well within the
    // extra 1 GB.
    const rlim_t limit =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::getpagesize()) + (rlim_t{1} << 30);
    const rlimit both{limit, limit};
    ::setrlimit(RLIMIT_AS, &both);
    QImage src = MakeDeviceBitmap(3000, 6000);
    QImage out;
    const ImageStatus status = CImageBase::ScaleBitmap(nullptr, out, src, Palette(), 30927, 600);
    return status == Img::Ok && out.size() == QSize(30927, 600) ? 0 : 1;
}

// EXPECT_EXIT runs the scaling in a child process, so the address space limit ends with it, and
// _Exit leaves without running the exit handlers there.
TEST(ScaleBitmap, AHugeEnlargementMakesNoBitmapBesideItsOutput) {
    // A 3000 x 6000 BMP picture trimmed to a sliver of its width (0.50485 from
    // either side) on a 300 x 600 rectangle: 30927 x 600, 74 MB. Going through
    // 5 w x 5 h (15000 x 30000, 1.8 GB) on the way fails within 1 GB more.
    EXPECT_EXIT(std::_Exit(HugeEnlargementUnderALimit()), testing::ExitedWithCode(0), "");
}

TEST(ScaleBitmap, FailureLeavesNoOutBitmap) {
    QImage src = Numbered(10, 10);
    QImage out = Numbered(2, 2);
    EXPECT_EQ(CImageBase::ScaleBitmap(nullptr, out, src, Palette(), 0, 10), -2);
    EXPECT_TRUE(out.isNull());
    EXPECT_TRUE(src.isNull());
    QImage none;
    EXPECT_EQ(CImageBase::ScaleBitmap(nullptr, out, none, Palette(), 5, 5), -2);
}

TEST(ScaleBitmap, AbsurdTargetSizeIsRefusedLikeAFailedAllocation) {
    // 32000 x 32000 (a damaged trimming's full size) would take 4 GB.
    QImage src = Numbered(2, 2);
    QImage out = Numbered(2, 2);
    EXPECT_EQ(CImageBase::ScaleBitmap(nullptr, out, src, Palette(), 32000, 32000), -2);
    EXPECT_TRUE(out.isNull());
}

TEST(ScaleBitmap, StretchesThePicture) {
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 255));
    QImage out;
    ASSERT_EQ(CImageBase::ScaleBitmap(nullptr, out, src, Palette(), 8, 4), 0);
    EXPECT_EQ(out.pixel(1, 2), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(6, 2), qRgb(0, 0, 255));
}

TEST(DibToBitmap, PaletteDibBecomesBitmapAndPalette) {
    // Doubled from 4 x 2 to 8 x 4, the one pixel of colour 1 at (3, 1) covers columns 6 and 7 of
    // rows 2 and 3. The palette comes back with 256 entries although only two colours were set.
    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
    indexed.fill(0);
    indexed.setPixel(3, 1, 1);
    const PackedDib dib = ImageToDib(indexed, 8);
    ASSERT_FALSE(dib.empty());
    QImage bmp;
    Palette pal;
    ASSERT_EQ(CImageBase::DibToBitmap(nullptr, bmp, pal, dib.data(), dib.size(), 8, 4), 0);
    EXPECT_EQ(bmp.size(), QSize(8, 4));
    EXPECT_EQ(pal.size(), 256);
    EXPECT_EQ(pal[1], qRgb(200, 100, 50));
    EXPECT_EQ(bmp.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(bmp.pixel(7, 3), qRgb(200, 100, 50));
}

TEST(DibToBitmap, TrueColourDibHasNoPaletteAndDamageFails) {
    const PackedDib dib = ImageToDib(Numbered(5, 3), 24);
    QImage bmp;
    Palette pal{qRgb(1, 1, 1)};
    ASSERT_EQ(CImageBase::DibToBitmap(nullptr, bmp, pal, dib.data(), dib.size(), 5, 3), 0);
    EXPECT_EQ(bmp, Numbered(5, 3));

    // A whole DIB is 40 header bytes and three rows of 15 bytes padded to 16, 88 in all; 60 bytes
    // end inside the second row.
    PackedDib cut(dib.begin(), dib.begin() + 60);
    EXPECT_EQ(CImageBase::DibToBitmap(nullptr, bmp, pal, cut.data(), cut.size(), 5, 3), -2);
    EXPECT_TRUE(bmp.isNull());
    EXPECT_TRUE(pal.isEmpty());
    EXPECT_EQ(CImageBase::DibToBitmap(nullptr, bmp, pal, nullptr, 0, 5, 3), -2);
}

TEST(CountColours, UsedCountOrByBitCount) {
    struct Case {
        uint32_t used;
        uint16_t bits;
        uint32_t expected;
    } cases[] = {{0, 1, 2}, {0, 4, 16}, {0, 8, 256}, {0, 24, 0}, {0, 16, 0}, {17, 8, 17}};
    for (const Case& c : cases) {
        uint8_t header[40] = {};
        header[14] = static_cast<uint8_t>(c.bits);
        header[32] = static_cast<uint8_t>(c.used);
        EXPECT_EQ(CImageBase::CountColours(header), c.expected) << c.used << "/" << c.bits;
    }
}

TEST(MakeImagePath, FourDigitsAtLeast) {
    AnsiString path;
    CImageBase::MakeImagePath(path, 12, AnsiString::Ascii("F:\\velkon\\IMAGES\\"));
    EXPECT_EQ(path.bytes(), "F:\\velkon\\IMAGES\\img0012.vkd");
    // Four is the least number of digits, not a limit, and the name follows the folder directly,
    // so the folder must end in a separator.
    CImageBase::MakeImagePath(path, 12345, AnsiString::Ascii("F:\\velkon\\IMAGES\\"));
    EXPECT_EQ(path.bytes(), "F:\\velkon\\IMAGES\\img12345.vkd");
}

} // namespace

// The image-disc library's calls over files made by its own writer.
#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "platform/drive_table.h"
#include "vkd/crc32.h"
#include "vkd/vkd_color.h"
#include "vkd_test_util.h"

using namespace vkdtest;

namespace {

// One five-level picture shared by the tests of this file.
class VkdImageTest : public ::testing::Test {
protected:
    // The picture is encoded once for the whole suite because a 3072 x 2048 source with five
    // levels is slow to rebuild per test. Tests share it by pointer, so they must treat it as
    // read-only and alter a copy of its bytes.
    static void SetUpTestSuite() {
        picture_ = new vkd::EncodedPicture(Encode(Pattern(3072, 2048), 5));
    }
    static void TearDownTestSuite() {
        delete picture_;
        picture_ = nullptr;
    }
    // Each test writes the shared bytes to a file in its own temporary folder and opens that, so
    // no test sees another's handle or file.
    void SetUp() override {
        file_ = std::make_unique<OpenFile>(dir_.file("img0001.vkd"), picture_->file);
    }

    static vkd::EncodedPicture* picture_;
    // Declared before file_ because members are destroyed in reverse order: the descriptor is
    // closed before the folder object goes away.
    TempDir dir_;
    std::unique_ptr<OpenFile> file_;
};

vkd::EncodedPicture* VkdImageTest::picture_ = nullptr;

// The reference turn of a decoded picture: what orientation `code` must show.
Decoded Turn(const Decoded& d, int code) {
    // Copying first carries over the bit depth and palette. The pixel buffer keeps its length,
    // since swapping width and height leaves the pixel count the same, and the loops below
    // overwrite every pixel.
    Decoded out = d;
    const bool quarter = code == 7 || code == 4;
    out.width = quarter ? d.height : d.width;
    out.height = quarter ? d.width : d.height;
    const int bpp = d.bits / 8;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The loops walk the output and look up the source pixel, so no output pixel is
            // missed. Code 0 keeps this identity mapping.
            int sx = x, sy = y;
            // A clockwise quarter turn. For a 384 x 256 source the output is 256 x 384: output
            // (255, 0) reads source (0, 0), so the top left corner moves to the top right.
            if (code == 7) {
                sx = y;
                sy = d.height - 1 - x;
            } else if (code == 3) {
                // A half turn: both coordinates are mirrored, and the size stays the same.
                sx = d.width - 1 - x;
                sy = d.height - 1 - y;
            } else if (code == 4) {
                // A counter-clockwise quarter turn. With a 384 x 256 source, output (0, 0) reads
                // source (383, 0), so the top right corner moves to the top left.
                sx = d.width - 1 - y;
                sy = x;
            }
            std::memcpy(out.At(x, y), d.pixels.data() + (size_t(sy) * d.width + sx) * bpp, bpp);
        }
    return out;
}

// Cuts a rectangle out of a 24-bit picture; the 3 bytes per pixel are fixed here, so palette
// pictures don't fit. The right and bottom edges are exclusive. The picture is taken by value
// because At() is not const.
Decoded Crop(Decoded d, const VKDRECT16& r) {
    Decoded out = d;
    out.width = r.right - r.left;
    out.height = r.bottom - r.top;
    out.pixels.resize(size_t(out.width) * out.height * 3);
    // Each At() steps by its own picture's width, so the copy goes row by row: the source rows are
    // wider than the cropped ones.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.At(0, y), d.At(r.left, r.top + y), size_t(out.width) * 3);
    return out;
}

} // namespace

TEST_F(VkdImageTest, EveryLevelDecodesAtItsSizeInBothFormats) {
    Image img(file_->fd());
    ASSERT_EQ(img.status(), VKD_OK);
    uint32_t mask = 0;
    ASSERT_EQ(VkdGetLevels(img.get(), &mask), VKD_OK);
    // Bit level - 1 stands for each level present, so five levels give binary 11111.
    EXPECT_EQ(mask, 0x1Fu);
    for (int level = 1; level <= 5; ++level) {
        for (int format : {VKD_FORMAT_RGB24, VKD_FORMAT_PAL8}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " format " << format);
            Decoded d = Read(img.get(), level, 0, format);
            EXPECT_EQ(d.width, vkd::LevelWidth(level));
            EXPECT_EQ(d.height, vkd::LevelHeight(level));
            EXPECT_EQ(d.bits, format == VKD_FORMAT_RGB24 ? 24 : 8);
            VKDRECT16 r{};
            // The rectangle describes the picture at the settings in force on the handle, here
            // those left by the Read just above, so this call has to follow it.
            ASSERT_EQ(VkdGetImageRect(img.get(), &r), VKD_OK);
            EXPECT_EQ(r.top, 0);
            EXPECT_EQ(r.left, 0);
            EXPECT_EQ(r.bottom, vkd::LevelHeight(level));
            EXPECT_EQ(r.right, vkd::LevelWidth(level));
        }
    }
}

TEST_F(VkdImageTest, LevelsShowTheSamePicture) {
    // Each level is the picture it was made from, within JPEG's loss.
    Image img(file_->fd());
    const vkd::RgbImage source = Pattern(3072, 2048);
    for (int level = 1; level <= 5; ++level) {
        Decoded d = Read(img.get(), level, 0, VKD_FORMAT_RGB24);
        const int w = vkd::LevelWidth(level), h = vkd::LevelHeight(level);
        // The reference is scaled straight from the full source for each level, so errors can't
        // build up from one level to the next.
        const vkd::RgbImage ref = vkd::Resample(source, 0, 0, 3072, 2048, w, h);
        std::vector<uint8_t> bgr(ref.pixels.size());
        for (size_t i = 0; i < bgr.size(); i += 3) {
            // RgbImage stores red first and the decoded DIB blue first, so the outer two channels
            // change places before the comparison.
            bgr[i] = ref.pixels[i + 2];
            bgr[i + 1] = ref.pixels[i + 1];
            bgr[i + 2] = ref.pixels[i];
        }
        // 35 dB means a mean squared error of about 20.6, or roughly 4.5 steps per channel. Psnr
        // returns 0 when the buffers differ in size, so a wrong size fails here too.
        EXPECT_GT(Psnr(d.pixels, bgr), 35.0) << "level " << level;
    }
}

TEST_F(VkdImageTest, OrientationTurnsSizesAndPixels) {
    Image img(file_->fd());
    // The upright decode is the base for all four codes, and Turn works out from it what each
    // turned read must give.
    const Decoded upright = Read(img.get(), 2, 0, VKD_FORMAT_RGB24);
    for (int code : {0, 7, 3, 4}) {
        SCOPED_TRACE(code);
        const Decoded turned = Read(img.get(), 2, code, VKD_FORMAT_RGB24);
        VKDRECT16 r{};
        ASSERT_EQ(VkdGetImageRect(img.get(), &r), VKD_OK);
        const bool quarter = code == 7 || code == 4;
        EXPECT_EQ(r.right, quarter ? 256 : 384);
        EXPECT_EQ(r.bottom, quarter ? 384 : 256);
        // The sizes are asserted before the pixels, because a swapped width and height would still
        // give a buffer of the same length.
        ASSERT_EQ(turned.width, r.right);
        ASSERT_EQ(turned.height, r.bottom);
        // Exact equality, with no tolerance for loss: turning may only move decoded pixels, never
        // blend or re-encode them.
        EXPECT_EQ(turned.pixels, Turn(upright, code).pixels);
    }
}

TEST_F(VkdImageTest, RectanglesMatchTheFullDecodeAtEveryOrientation) {
    Image img(file_->fd());
    // The fields run top, left, bottom, right, with the last two exclusive: the second entry is
    // rows 100 and 101, columns 37 to 899. No edge passes 1024, so every rectangle fits both the
    // upright 1536 x 1024 picture and the turned 1024 x 1536 one.
    const std::array<VKDRECT16, 5> rects = {{
        {0, 0, 1, 1},         // one pixel in the corner
        {100, 37, 102, 900},  // a thin row band across tile columns
        {0, 0, 103, 1024},    // a tenth, from the top, quarter-turned widths included
        {127, 511, 129, 513}, // across a tile corner
        {300, 700, 1024, 1024},
    }};
    for (int code : {0, 7, 3, 4}) {
        const Decoded full = Read(img.get(), 4, code, VKD_FORMAT_RGB24);
        for (const VKDRECT16& r : rects) {
            SCOPED_TRACE(testing::Message() << "orientation " << code << " rect " << r.top << ","
                                            << r.left << "," << r.bottom << "," << r.right);
            // The rectangle is given in the coordinates of the turned picture, which is why it is
            // compared with a crop of the full read at the same orientation.
            const Decoded part = Read(img.get(), 4, code, VKD_FORMAT_RGB24, &r);
            ASSERT_EQ(part.width, r.right - r.left);
            ASSERT_EQ(part.height, r.bottom - r.top);
            EXPECT_EQ(part.pixels, Crop(full, r).pixels);
        }
    }
}

TEST_F(VkdImageTest, RectangleReadsOnlyTheTilesItTouches) {
    // Damage one tile of level 4 (bottom right); reads that avoid it still work.
    std::vector<uint8_t> bytes = picture_->file;
    vkd::ImageLayout layout;
    size_t needed = 0;
    // The file's own layout is parsed to find the tile, so the test doesn't depend on fixed
    // offsets.
    ASSERT_EQ(vkd::ParseImageLayout(bytes.data(), bytes.size(), bytes.size(), &layout, &needed),
              vkd::ParseResult::Ok);
    const vkd::LevelRecord* l4 = layout.Level(4);
    const vkd::TileRecord& last =
        layout.tiles[l4->firstTile + uint32_t(l4->columns * l4->rows) - 1];
    // XOR with a non-zero value is sure to change the byte. It sits in the middle of the tile's
    // data, so the file length and the tables stay intact and opening still succeeds below.
    bytes[last.offset + last.length / 2] ^= 0x5A;
    OpenFile damaged(dir_.file("damaged.vkd"), bytes);
    Image img(damaged.fd());
    ASSERT_EQ(img.status(), VKD_OK);
    // The top 102 rows over the full width, well away from the bottom right tile.
    const VKDRECT16 strip{0, 0, 102, 1536};
    const Decoded part = Read(img.get(), 4, 0, VKD_FORMAT_RGB24, &strip);
    EXPECT_EQ(part.height, 102);
    VKDSTATUS st = VKD_OK;
    // Passing a status pointer stops Read from expecting success itself, so the failure can be
    // checked here.
    Read(img.get(), 4, 0, VKD_FORMAT_RGB24, nullptr, nullptr, &st);
    EXPECT_EQ(st, VKD_E_DAMAGED);
    // Quarter-turned, the same tile lies at the turned picture's bottom left.
    const VKDRECT16 turnedStrip{0, 0, 1536, 200}; // columns 0..200 of the turned picture
    // With code 7, turned column x comes from stored row 1023 - x. Columns 0 to 199 therefore need
    // rows 824 to 1023, which include the damaged tile.
    Read(img.get(), 4, 7, VKD_FORMAT_RGB24, &turnedStrip, nullptr, &st);
    EXPECT_EQ(st, VKD_E_DAMAGED);
    const VKDRECT16 otherSide{0, 824, 1536, 1024};
    // Columns 824 to 1023 come from stored rows 0 to 199, so this read never needs the damaged
    // tile.
    Read(img.get(), 4, 7, VKD_FORMAT_RGB24, &otherSide, nullptr, &st);
    EXPECT_EQ(st, VKD_OK);
}

TEST_F(VkdImageTest, PaletteFormatKeepsTheColoursOnAverage) {
    Image img(file_->fd());
    const Decoded rgb = Read(img.get(), 3, 0, VKD_FORMAT_RGB24);
    const Decoded pal = Read(img.get(), 3, 0, VKD_FORMAT_PAL8);
    // 256 entries of four bytes each, in the order blue, green, red and one spare; index + 2 below
    // is therefore the red byte.
    ASSERT_EQ(pal.palette.size(), 1024u);
    // The fixed cube: entry 36r + 6g + b.
    EXPECT_EQ(pal.palette[4 * 215 + 2], 255);
    // Entry 215 is 5 * 36 + 5 * 6 + 5, the full value in each channel. Entry 36 is one red step of
    // five, 255 / 5 = 51, with no green or blue.
    EXPECT_EQ(pal.palette[4 * 36 + 2], 51);
    EXPECT_EQ(pal.palette[4 * 36 + 1], 0);
    // Error diffusion keeps 8x8 block averages close to the true colour.
    double worst = 0;
    for (int by = 0; by < 512; by += 8)
        for (int bx = 0; bx < 768; bx += 8)
            for (int c = 0; c < 3; ++c) {
                // The sums run over all 64 pixels of a block before they are compared. A single
                // pixel may be far off, because the cube's steps are 51 apart; only the average
                // has to hold.
                double a = 0, b = 0;
                for (int y = by; y < by + 8; ++y)
                    for (int x = bx; x < bx + 8; ++x) {
                        int p[3], q[3];
                        rgb.Bgr(x, y, p);
                        pal.Bgr(x, y, q);
                        a += p[c];
                        b += q[c];
                    }
                worst = std::max(worst, std::abs(a - b) / 64);
            }
    EXPECT_LT(worst, 12.0);
    // Rectangles and turns work in the palette format too.
    const VKDRECT16 r{10, 20, 50, 90};
    // The rectangle lies in the turned 512 x 768 picture: columns 20 to 89 give the width 70, rows
    // 10 to 49 the height 40.
    const Decoded part = Read(img.get(), 3, 4, VKD_FORMAT_PAL8, &r);
    EXPECT_EQ(part.width, 70);
    EXPECT_EQ(part.height, 40);
    EXPECT_EQ(part.bits, 8);
}

TEST_F(VkdImageTest, ColourAdjustments) {
    Image img(file_->fd());
    const Decoded plain = Read(img.get(), 2, 0, VKD_FORMAT_RGB24);
    const int16_t zero[7] = {0, 0, 0, 0, 0, 0, 0};
    // Read sends zeros when it is given no adjustment, so settings from an earlier Read on the
    // same handle don't carry over into the next.
    EXPECT_EQ(Read(img.get(), 2, 0, VKD_FORMAT_RGB24, nullptr, zero).pixels, plain.pixels);

    // The fifth value at -200 takes the colour out completely: the loop below finds all three
    // channels equal.
    const int16_t grey[7] = {0, 0, 0, 0, -200, 0, 0};
    // Read with a half turn to try adjustment and orientation together. The size stays 384 x 256,
    // and only equality within each pixel is checked, so the moved positions don't matter.
    const Decoded g = Read(img.get(), 2, 3, VKD_FORMAT_RGB24, nullptr, grey);
    const int16_t sepia[7] = {0, 100, 30, 0, -200, 0, 0};
    const Decoded s = Read(img.get(), 2, 0, VKD_FORMAT_RGB24, nullptr, sepia);
    double warmth = 0;
    for (int y = 0; y < 256; y += 3)
        for (int x = 0; x < 384; x += 3) {
            int p[3];
            g.Bgr(x, y, p);
            ASSERT_EQ(p[0], p[1]);
            ASSERT_EQ(p[1], p[2]);
            int q[3], o[3];
            s.Bgr(x, y, q);
            plain.Bgr(x, y, o);
            // Mid-tones: red above green above blue, brightness kept.
            const int luma = (29 * o[0] + 150 * o[1] + 77 * o[2]) >> 8;
            // The luma weights 29, 150 and 77 add up to 256, so a grey of 128 gives exactly 128.
            // Very dark and very light pixels are left out because the tint fades towards black
            // and white.
            if (luma > 70 && luma < 180) {
                ASSERT_GT(q[2], q[1]);
                ASSERT_GT(q[1], q[0]);
                EXPECT_NEAR((q[0] + q[1] + q[2]) / 3.0, luma, 6);
                warmth += q[2] - q[0];
            }
        }
    // Also proves that at least one mid-tone was sampled; otherwise the checks inside the branch
    // would have passed without running.
    EXPECT_GT(warmth, 0);

    // Brightness and contrast change what they name.
    const int16_t brighter[7] = {40, 0, 0, 0, 0, 0, 0};
    const Decoded b = Read(img.get(), 2, 0, VKD_FORMAT_RGB24, nullptr, brighter);
    int p[3], o[3];
    b.Bgr(100, 100, p);
    plain.Bgr(100, 100, o);
    // The first value is added to each channel and held at 255: 100 becomes 140, while 230 would
    // become 255 and not wrap round.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(p[c], std::min(255, o[c] + 40));
}

TEST(VkdColour, SepiaTintsTheGreysAndKeepsBlackAndWhite) {
    const int16_t sepia[7] = {0, 100, 30, 0, -200, 0, 0};
    const vkd::ColorAdjuster adjuster(sepia);
    // Starts below zero so that the order check at the end of the loop also holds for black.
    int lastRed = -1;
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        uint8_t p[3] = {uint8_t(v), uint8_t(v), uint8_t(v)}; // blue, green, red
        adjuster.ApplyBgr(p, 1);
        if (v == 0 || v == 255) {
            EXPECT_EQ(p[0], v);
            EXPECT_EQ(p[1], v);
            EXPECT_EQ(p[2], v);
        } else {
            // Only red against blue is strict. Near the ends of the scale the tint is less than a
            // step or two, so green may round to the same value as either neighbour.
            EXPECT_GT(p[2], p[0]);
            EXPECT_GE(p[2], p[1]);
            EXPECT_GE(p[1], p[0]);
        }
        if (v < 250) {
            EXPECT_LT(p[2], 255) << "no red is clipped";
        }
        if (v == 128) { // the documented warm mid-grey
            EXPECT_NEAR(p[2], 185, 1);
            EXPECT_NEAR(p[1], 115, 1);
            EXPECT_NEAR(p[0], 85, 1);
        }
        // The three channels must average the grey they came from: at 128, 185 + 115 + 85 = 385, a
        // mean of 128.3.
        EXPECT_NEAR((p[0] + p[1] + p[2]) / 3.0, v, 1.0) << "brightness kept";
        EXPECT_GE(p[2], lastRed) << "tones keep their order";
        lastRed = p[2];
    }
}

TEST_F(VkdImageTest, RefusedSettingsAndHandles) {
    Image img(file_->fd());
    ASSERT_EQ(img.status(), VKD_OK);
    const HVKDIMAGE h = img.get();
    // These refusals must also leave the handle as it was, since the rectangles below are measured
    // against the default level.
    EXPECT_EQ(VkdSetFormat(h, 8), VKD_E_FAIL);
    EXPECT_EQ(VkdSetResolution(h, 0), VKD_E_RESOLUTION);
    EXPECT_EQ(VkdSetResolution(h, 6), VKD_E_RESOLUTION);
    EXPECT_EQ(VkdSetOrientation(h, 1), VKD_E_FAIL);
    EXPECT_EQ(VkdSetColorAdjustment(h, nullptr), VKD_E_FAIL);
    // Rectangles outside the picture or empty are refused; the default is level 3.
    HVKDDIB dib = reinterpret_cast<HVKDDIB>(1);
    // Level 3 is 768 x 512, so 513 is one row too many and 769 one column too many; the third
    // starts above the picture, and the last has no height. The handle variable starts non-null,
    // so a null afterwards shows that a failed read clears it.
    for (const VKDRECT16& r : {VKDRECT16{0, 0, 513, 10}, VKDRECT16{0, 0, 10, 769},
                               VKDRECT16{-1, 0, 10, 10}, VKDRECT16{5, 5, 5, 10}}) {
        EXPECT_EQ(VkdReadImage(h, &r, &dib), VKD_E_FAIL);
        EXPECT_EQ(dib, nullptr);
    }
    EXPECT_EQ(VkdFreeDib(nullptr), VKD_OK);
    EXPECT_EQ(VkdGetImageRect(0, nullptr), VKD_E_FAIL);
    EXPECT_EQ(VkdReadImage(12345678, nullptr, &dib), VKD_E_FAIL);
    EXPECT_EQ(VkdCloseImage(0), VKD_E_FAIL);
    // Opening something that is no file at all.
    HVKDIMAGE none = 7;
    // The handle starts at 7, so the zero below shows that a failed open writes it.
    EXPECT_NE(VkdOpenImage(-1, &none), VKD_OK);
    EXPECT_EQ(none, 0u);
}

TEST(VkdImage, AbsentLevelIsRefusedWithResolutionStatus) {
    TempDir dir;
    // Four levels from a 1536 x 1024 picture, with orientation 7 recorded in the file.
    OpenFile f(dir.file("four.vkd"), Encode(Pattern(1536, 1024), 4, 7).file);
    Image img(f.fd());
    ASSERT_EQ(img.status(), VKD_OK);
    EXPECT_EQ(VkdSetResolution(img.get(), 5), VKD_E_RESOLUTION);
    EXPECT_EQ(VkdSetResolution(img.get(), 4), VKD_OK);
    int32_t recorded = 0;
    EXPECT_EQ(VkdGetRecordedOrientation(img.get(), &recorded), VKD_OK);
    EXPECT_EQ(recorded, 7);
    // A closed handle is gone.
    const HVKDIMAGE h = img.get();
    // The first handle is still open, so a second one over the same file must get a different
    // value.
    HVKDIMAGE other = 0;
    ASSERT_EQ(VkdOpenImage(f.fd(), &other), VKD_OK);
    EXPECT_NE(other, h);
    EXPECT_EQ(VkdCloseImage(other), VKD_OK);
    // Closing twice reports an error, so a stale handle is recognised.
    EXPECT_EQ(VkdCloseImage(other), VKD_E_FAIL);
}

TEST(VkdImage, DibToBitmapGivesTopDownRgb32) {
    TempDir dir;
    OpenFile f(dir.file("a.vkd"), Encode(Pattern(1536, 1024), 4).file);
    Image img(f.fd());
    for (int format : {VKD_FORMAT_RGB24, VKD_FORMAT_PAL8}) {
        VkdSetFormat(img.get(), format);
        VkdSetResolution(img.get(), 1);
        HVKDDIB dib = nullptr;
        ASSERT_EQ(VkdReadImage(img.get(), nullptr, &dib), VKD_OK);
        const Decoded d = Unpack(dib);
        VKDBITMAP bm{};
        ASSERT_EQ(VkdDibToBitmap(dib, nullptr, &bm), VKD_OK);
        ASSERT_EQ(bm.width, 192);
        ASSERT_EQ(bm.height, 128);
        // The first, a middle and the last row and column: a bitmap left bottom-up, or shifted
        // within its rows, would differ at one of these.
        for (int y : {0, 50, 127})
            for (int x : {0, 77, 191}) {
                int p[3];
                d.Bgr(x, y, p);
                uint32_t px;
                // Rows are stepped by bytesPerLine, not by width * 4, and memcpy reads the four
                // bytes without assuming alignment.
                std::memcpy(&px, bm.bits + size_t(y) * bm.bytesPerLine + size_t(x) * 4, 4);
                // Opaque alpha on top, then red, green and blue. Blue 128, green 40 and red 40
                // would give 0xFF282880.
                EXPECT_EQ(px, 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
            }
        VkdFreeBitmap(&bm);
        EXPECT_EQ(bm.bits, nullptr);
        VkdFreeDib(dib);
    }
    // Parts of every width up to 20 pixels: rows that end in each way a
    // block of four pixels can end.
    VkdSetFormat(img.get(), VKD_FORMAT_RGB24);
    // Three rows from column 5. The 24-bit source rows are padded to four bytes, so the width also
    // changes the padding: one pixel takes 3 bytes plus 1, four pixels take 12 and none.
    for (int16_t w = 1; w <= 20; ++w) {
        SCOPED_TRACE(w);
        const VKDRECT16 part{3, 5, 6, int16_t(5 + w)};
        HVKDDIB dib = nullptr;
        ASSERT_EQ(VkdReadImage(img.get(), &part, &dib), VKD_OK);
        const Decoded d = Unpack(dib);
        VKDBITMAP bm{};
        ASSERT_EQ(VkdDibToBitmap(dib, nullptr, &bm), VKD_OK);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x) {
                int p[3];
                d.Bgr(x, y, p);
                uint32_t px;
                std::memcpy(&px, bm.bits + size_t(y) * bm.bytesPerLine + size_t(x) * 4, 4);
                ASSERT_EQ(px, 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
            }
        VkdFreeBitmap(&bm);
        VkdFreeDib(dib);
    }
    VKDBITMAP bm{};
    EXPECT_EQ(VkdDibToBitmap(nullptr, nullptr, &bm), VKD_E_FAIL);
}

TEST(VkdPhoto, PortraitIsStoredLandscapeAndShownUprightWithItsOrientation) {
    // A portrait photo: red top third, green middle, blue bottom.
    vkd::RgbImage photo(400, 700);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 400; ++x) {
            uint8_t* p = photo.Row(y) + x * 3;
            // Rows 0 to 232 set the first byte, red; rows 233 to 465 green; the rest blue.
            p[y < 233 ? 0 : y < 466 ? 1 : 2] = 230;
        }
    vkd::EncodedPicture pic;
    std::string error;
    ASSERT_TRUE(vkd::EncodePhoto(photo, vkd::FitMode::Pad, {}, &pic, &error)) << error;
    // Code 7 turns the stored landscape picture clockwise, which brings the portrait upright
    // again.
    EXPECT_EQ(pic.orientation, 7);
    // Levels 1 to 4 only: a 400 x 700 photo would have to be enlarged to fill level 5.
    EXPECT_EQ(pic.levelMask, 0xFu);
    TempDir dir;
    OpenFile f(dir.file("p.vkd"), pic.file);
    Image img(f.fd());
    const Decoded d = Read(img.get(), 3, pic.orientation, VKD_FORMAT_RGB24);
    ASSERT_EQ(d.width, 512);
    ASSERT_EQ(d.height, 768);
    int p[3];
    d.Bgr(256, 20, p); // top: red
    EXPECT_GT(p[2], 180);
    EXPECT_LT(p[0], 60);
    d.Bgr(256, 740, p); // bottom: blue
    EXPECT_GT(p[0], 180);
    EXPECT_LT(p[2], 60);
    // At 768 rows high the photo is about 439 columns wide, which leaves bars of some 36 columns
    // on each side of the 512; column 2 lies well inside one. The limit of 30 leaves room for JPEG
    // loss.
    d.Bgr(2, 384, p); // padded at the sides: the photo is narrower than 2:3
    EXPECT_LT(p[0] + p[1] + p[2], 30);
}

TEST(VkdPhoto, FitPadsOrCropsIntoThreeByTwo) {
    vkd::RgbImage square(900, 900);
    std::fill(square.pixels.begin(), square.pixels.end(), 200);
    // Starts true so that the check below shows the call has written it.
    bool turned = true;
    // The square becomes 512 x 512, leaving 128 black columns on each side of the 768.
    const vkd::RgbImage padded = vkd::FitToLevel(square, vkd::FitMode::Pad, 768, 512, &turned);
    EXPECT_FALSE(turned);
    EXPECT_EQ(padded.Row(256)[0], 0);         // bar on the left
    EXPECT_EQ(padded.Row(256)[767 * 3], 0);   // and on the right
    EXPECT_EQ(padded.Row(256)[384 * 3], 200); // the photo in the middle
    EXPECT_EQ(padded.Row(0)[384 * 3], 200);   // full height
    // Cropping fills the full width instead and cuts rows off: a 900 x 600 part of the square has
    // the 3:2 shape.
    const vkd::RgbImage cropped = vkd::FitToLevel(square, vkd::FitMode::Crop, 768, 512, &turned);
    EXPECT_EQ(cropped.Row(256)[0], 200);
    EXPECT_EQ(cropped.Row(0)[767 * 3], 200);
    // Resolution 5 only when the photo fills it without enlarging.
    EXPECT_EQ(vkd::TopResolutionFor(4000, 3000, vkd::FitMode::Pad), 5);
    // A portrait is measured as if turned. 4000 x 3000 shrinks to about 2731 x 2048 within level
    // 5, while 3000 x 2000 would have to grow to reach 3072, and a cropped 4000 x 2000 would have
    // to grow to cover 2048 rows.
    EXPECT_EQ(vkd::TopResolutionFor(3000, 4000, vkd::FitMode::Pad), 5);
    EXPECT_EQ(vkd::TopResolutionFor(3000, 2000, vkd::FitMode::Pad), 4);
    EXPECT_EQ(vkd::TopResolutionFor(4000, 2000, vkd::FitMode::Crop), 4);
}

TEST(VkdOverview, EntriesOrientationsAndThumbnails) {
    TempDir dir;
    std::vector<vkd::OverviewPicture> pictures;
    for (int i = 0; i < 3; ++i) {
        vkd::EncodedPicture pic = Encode(Pattern(1536, 1024), 4, i == 1 ? 7 : 0);
        pictures.push_back({pic.orientation, pic.thumbnail});
    }
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(vkd::EncodeOverview("HOLIDAY-2024", pictures, &bytes, &error)) << error;
    OpenFile f(dir.file("overview.vkd"), bytes);
    HVKDOVERVIEW ov = 0;
    ASSERT_EQ(VkdOpenOverview(f.fd(), &ov), VKD_OK);
    int16_t count = 0;
    EXPECT_EQ(VkdOverviewCount(ov, &count), VKD_OK);
    EXPECT_EQ(count, 3);
    int32_t orientation = -1;
    EXPECT_EQ(VkdOverviewGetOrientation(ov, &orientation), VKD_E_FAIL); // nothing selected
    // Entries count from 1, so with three pictures both 0 and 4 are out of range.
    EXPECT_EQ(VkdOverviewSelect(ov, 0), VKD_E_FAIL);
    EXPECT_EQ(VkdOverviewSelect(ov, 4), VKD_E_FAIL);
    for (int format : {VKD_FORMAT_RGB24, VKD_FORMAT_PAL8}) {
        ASSERT_EQ(VkdOverviewSetFormat(ov, format), VKD_OK);
        // The switch has to agree with the format already set: 0 goes with the palette format, 1
        // with 24-bit. The other value is refused, so the format must be set first.
        const int fitting = format == VKD_FORMAT_PAL8 ? 0 : 1;
        EXPECT_EQ(VkdOverviewSetSwitch(ov, 1 - fitting), VKD_E_RESOLUTION);
        ASSERT_EQ(VkdOverviewSetSwitch(ov, fitting), VKD_OK);
        for (int entry = 1; entry <= 3; ++entry) {
            ASSERT_EQ(VkdOverviewSelect(ov, entry), VKD_OK);
            ASSERT_EQ(VkdOverviewGetOrientation(ov, &orientation), VKD_OK);
            EXPECT_EQ(orientation, entry == 2 ? 7 : 0);
            EXPECT_EQ(VkdOverviewSetOption(ov, 1), VKD_E_FAIL);
            ASSERT_EQ(VkdOverviewSetOption(ov, 0), VKD_OK);
            HVKDDIB dib = nullptr;
            ASSERT_EQ(VkdOverviewRead(ov, &dib), VKD_OK);
            const Decoded d = Unpack(dib);
            // Entry 2 has orientation 7 yet still comes back 192 x 128: thumbnails are delivered
            // as stored, and the caller has to turn them.
            EXPECT_EQ(d.width, 192);
            EXPECT_EQ(d.height, 128);
            EXPECT_EQ(d.bits, format == VKD_FORMAT_PAL8 ? 8 : 24);
            VkdFreeDib(dib);
        }
    }
    // Room for the longest identity, 34 characters, and its terminator.
    char id[35] = {};
    EXPECT_EQ(VkdOverviewGetIdentity(ov, id), VKD_OK);
    EXPECT_STREQ(id, "HOLIDAY-2024");
    EXPECT_EQ(VkdCloseOverview(ov), VKD_OK);
    EXPECT_EQ(VkdCloseOverview(ov), VKD_E_FAIL);
}

TEST(VkdOverview, Version2RecordsWherePaddedPhotosLieAndVersion1Nothing) {
    // 4:3 padded into 1536 x 1024: 1365 wide, 85 columns of padding each side.
    uint16_t a[4];
    // The area is stored as left, top, right, bottom, scaled so that 65535 is the full side: 85 /
    // 1536 * 65535 is 3626.6, rounded to 3627.
    vkd::PaddedPhotoArea(800, 600, 1536, 1024, a);
    EXPECT_EQ(a[0], 3627);  // 85 / 1536
    EXPECT_EQ(a[2], 61866); // (85 + 1365) / 1536
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[3], 65535);
    vkd::PaddedPhotoArea(600, 800, 1536, 1024, a); // stored turned: the same
    EXPECT_EQ(a[0], 3627);

    TempDir dir;
    const vkd::EncodedPicture pic = Encode(Pattern(1536, 1024), 4, 0);
    const vkd::PhotoArea wide{0, 4096, 65535, 61439};
    // The second picture is the one examined. One picture with an area is enough to make the whole
    // file version 2; with none it is version 1, and asking for the area returns the resolution
    // status.
    struct Case {
        std::vector<vkd::OverviewPicture> pictures;
        uint16_t version;
        VKDSTATUS second;
    } cases[] = {
        {{{0, pic.thumbnail}, {0, pic.thumbnail, wide}}, 2, VKD_OK},
        {{{0, pic.thumbnail}, {0, pic.thumbnail}}, 1, VKD_E_RESOLUTION},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(vkd::EncodeOverview("AREAS", c.pictures, &bytes, &error)) << error;
        EXPECT_EQ(bytes[8], c.version);
        OpenFile f(dir.file("overview.vkd"), bytes);
        HVKDOVERVIEW ov = 0;
        ASSERT_EQ(VkdOpenOverview(f.fd(), &ov), VKD_OK);
        ASSERT_EQ(VkdOverviewSelect(ov, 2), VKD_OK);
        uint16_t got[4] = {};
        EXPECT_EQ(VkdOverviewGetPhotoArea(ov, got), c.second);
        if (c.second == VKD_OK) {
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((vkd::PhotoArea{got[0], got[1], got[2], got[3]}), wide);
        }
        VkdCloseOverview(ov);
    }
    // An empty area is no area.
    std::vector<uint8_t> bytes;
    std::string error;
    // Left and right are both 9, so the area has no width and encoding fails.
    EXPECT_FALSE(vkd::EncodeOverview("AREAS", {{0, pic.thumbnail, vkd::PhotoArea{9, 0, 9, 5}}},
                                     &bytes, &error));
}

TEST(VkdOverview, IdentityMustBePrintableAndShort) {
    std::vector<uint8_t> bytes;
    std::string error;
    // An empty identity, one character too many, and a control character.
    for (const std::string& bad : {std::string(), std::string(35, 'A'), std::string("tab\there")})
        EXPECT_FALSE(vkd::EncodeOverview(bad, {}, &bytes, &error)) << bad;
    // The longest allowed identity, made of the last printable ASCII character; an overview with
    // no pictures is accepted as well.
    EXPECT_TRUE(vkd::EncodeOverview(std::string(34, '~'), {}, &bytes, &error));
}

TEST(VkdDiscId, ReadsTheIdentityOfTheDiscInADrive) {
    TempDir dir;
    // A copy of a disc whose names are upper case.
    std::filesystem::create_directories(dir.path() / "disc" / "VELKON");
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string identity(34, 'Z');
    ASSERT_TRUE(vkd::EncodeOverview(identity, {}, &bytes, &error));
    WriteAllBytes((dir.path() / "disc" / "VELKON" / "OVERVIEW.VKD").string(), bytes);
    std::filesystem::create_directories(dir.path() / "empty");
    // The folders take drive letters in order, the first D: and the second E:. The table is shared
    // by the whole process.
    DriveTable::Instance().SetDiscFolders(
        {(dir.path() / "disc").string(), (dir.path() / "empty").string()});
    char id[35];
    // Filled with a non-zero byte so that the terminator checked below must have been written by
    // the call.
    std::memset(id, 0x7F, sizeof id);
    ASSERT_EQ(VkdGetDiscId("D:", id), VKD_OK);
    EXPECT_EQ(std::string(id), identity);
    EXPECT_EQ(id[34], '\0');
    // The drive exists but holds no overview, which is a different status from the empty drive
    // name below.
    EXPECT_EQ(VkdGetDiscId("E:", id), VKD_E_OPEN);
    EXPECT_EQ(VkdGetDiscId("", id), VKD_E_FAIL);
    // The platform open takes the same Windows-form paths.
    const VKDFILE fd = VkdOpenFile("D:\\velkon\\overview.vkd");
    // The path is lower case and the folder on disk upper case, so the lookup must ignore case.
    ASSERT_NE(fd, VKD_NO_FILE);
    HVKDOVERVIEW ov = 0;
    EXPECT_EQ(VkdOpenOverview(fd, &ov), VKD_OK);
    int16_t count = -1;
    EXPECT_EQ(VkdOverviewCount(ov, &count), VKD_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(VkdCloseOverview(ov), VKD_OK);
    // The file still closes normally after the overview has been closed: the overview handle
    // doesn't own the file, and the caller has to close both.
    EXPECT_EQ(VkdCloseFile(fd), 0);
    EXPECT_EQ(VkdOpenFile("E:\\velkon\\overview.vkd"), VKD_NO_FILE);
    // Clears the shared table, since its folders belong to this test's temporary directory.
    DriveTable::Instance().SetDiscFolders({});
}

TEST(VkdCrc, KnownValue) {
    // The standard check value of CRC-32 for these nine digits.
    EXPECT_EQ(vkd::Crc32(0, "123456789", 9), 0xCBF43926u);
    // Passing the previous result as the first argument continues the sum, so data read in pieces
    // gives the same value as in one call.
    EXPECT_EQ(vkd::Crc32(vkd::Crc32(0, "1234", 4), "56789", 5), 0xCBF43926u);
}

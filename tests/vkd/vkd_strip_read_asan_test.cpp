// Strip reads in the order a refinement makes them: strips that share tiles,
// pictures read in turn, damage met after good reads, and the conversion of a
// strip straight into the rows of a larger bitmap.
#include <gtest/gtest.h>

#include "vkd_test_util.h"

using namespace vkdtest;

namespace {

struct Pictures {
    vkd::EncodedPicture a, b;
    Pictures() : a(Encode(Pattern(1536, 1024), 4)) {
        // The same size and layout with other pixels: its tiles sit at the
        // same places in the file as those of `a`.
        vkd::RgbImage other = Pattern(1536, 1024);
        for (size_t i = 0; i < other.pixels.size(); i += 3)
            std::swap(other.pixels[i], other.pixels[i + 2]);
        b = Encode(other, 4);
    }
};

const Pictures& Files() {
    static const Pictures p;
    return p;
}

Decoded CropOf(const Decoded& full, const VKDRECT16& r) {
    Decoded out;
    out.width = r.right - r.left;
    out.height = r.bottom - r.top;
    out.bits = full.bits;
    const int bpp = full.bits / 8;
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* row = full.pixels.data() + (size_t(y) * full.width + r.left) * bpp;
        out.pixels.insert(out.pixels.end(), row, row + size_t(out.width) * bpp);
    }
    return out;
}

} // namespace

TEST(VkdStripRead, StripsOfPicturesReadInTurnKeepTheirOwnPixels) {
    TempDir dir;
    OpenFile fa(dir.file("a.vkd"), Files().a.file);
    OpenFile fb(dir.file("b.vkd"), Files().b.file);
    Image a(fa.fd()), b(fb.fd());
    // Level 2 is a single tile and level 4 has tiles of 64 rows: these strips
    // all cut through tiles that the strip before also needed.
    struct Case {
        int level, orientation;
        VKDRECT16 first, second;
    };
    const Case cases[] = {
        {2, 0, {0, 0, 128, 384}, {128, 0, 256, 384}},
        {2, 7, {0, 0, 384, 128}, {0, 128, 384, 256}},
        {4, 0, {0, 0, 100, 1536}, {100, 0, 200, 1536}},
        {4, 3, {10, 3, 70, 1533}, {70, 3, 131, 1533}},
    };
    // (True colour only: the dither of the palette format depends on where a
    // part starts.)
    const int format = VKD_FORMAT_RGB24;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " orientation " << c.orientation);
        const Decoded fullA = Read(a.get(), c.level, c.orientation, format);
        const Decoded fullB = Read(b.get(), c.level, c.orientation, format);
        ASSERT_NE(fullA.pixels, fullB.pixels);
        for (const VKDRECT16& r : {c.first, c.second}) {
            EXPECT_EQ(Read(a.get(), c.level, c.orientation, format, &r).pixels,
                      CropOf(fullA, r).pixels);
            EXPECT_EQ(Read(b.get(), c.level, c.orientation, format, &r).pixels,
                      CropOf(fullB, r).pixels);
        }
    }
}

TEST(VkdStripRead, DamagedTileIsFoundAfterTheGoodOneWasRead) {
    TempDir dir;
    std::vector<uint8_t> bytes = Files().a.file;
    vkd::ImageLayout layout;
    size_t needed = 0;
    ASSERT_EQ(vkd::ParseImageLayout(bytes.data(), bytes.size(), bytes.size(), &layout, &needed),
              vkd::ParseResult::Ok);
    const vkd::TileRecord& tile = layout.tiles[layout.Level(2)->firstTile];
    bytes[tile.offset + tile.length / 2] ^= 0x5A;
    OpenFile good(dir.file("good.vkd"), Files().a.file);
    OpenFile damaged(dir.file("damaged.vkd"), bytes);
    Image g(good.fd()), d(damaged.fd());
    const VKDRECT16 strip{0, 0, 128, 384};
    const Decoded before = Read(g.get(), 2, 0, VKD_FORMAT_RGB24, &strip);
    VKDSTATUS st = VKD_OK;
    Read(d.get(), 2, 0, VKD_FORMAT_RGB24, &strip, nullptr, &st);
    EXPECT_EQ(st, VKD_E_DAMAGED);
    EXPECT_EQ(Read(g.get(), 2, 0, VKD_FORMAT_RGB24, &strip).pixels, before.pixels);
}

TEST(VkdStripRead, DibConvertsIntoTheRowsOfALargerBitmap) {
    TempDir dir;
    OpenFile f(dir.file("a.vkd"), Files().a.file);
    Image img(f.fd());
    // Odd widths: the last pixel of a row has no row padding after it in
    // every case.
    for (const VKDRECT16& r : {VKDRECT16{5, 3, 12, 10}, VKDRECT16{0, 0, 1, 1},
                               VKDRECT16{0, 0, 256, 384}, VKDRECT16{250, 380, 256, 384}}) {
        for (int format : {VKD_FORMAT_RGB24, VKD_FORMAT_PAL8}) {
            SCOPED_TRACE(testing::Message()
                         << "format " << format << " width " << r.right - r.left);
            VkdSetFormat(img.get(), format);
            VkdSetResolution(img.get(), 2);
            HVKDDIB dib = nullptr;
            ASSERT_EQ(VkdReadImage(img.get(), &r, &dib), VKD_OK);
            VKDBITMAP own{};
            ASSERT_EQ(VkdDibToBitmap(dib, nullptr, &own), VKD_OK);
            // The strip lands at (2, 1) of a bitmap 4 pixels wider and 2 higher.
            const int w = own.width, h = own.height, pitch = (w + 4) * 4;
            std::vector<uint8_t> big(size_t(pitch) * (h + 2), 0xAB);
            const VKDBITMAP place{w, h, pitch, big.data() + pitch + 8};
            ASSERT_EQ(VkdDibToBitmapInto(dib, &place), VKD_OK);
            for (int y = 0; y < h + 2; ++y)
                for (int x = 0; x < w + 4; ++x) {
                    uint32_t got;
                    std::memcpy(&got, big.data() + size_t(y) * pitch + size_t(x) * 4, 4);
                    uint32_t want = 0xABABABABu;
                    if (x >= 2 && x < w + 2 && y >= 1 && y < h + 1)
                        std::memcpy(&want,
                                    own.bits + size_t(y - 1) * own.bytesPerLine + size_t(x - 2) * 4,
                                    4);
                    ASSERT_EQ(got, want) << x << "," << y;
                }
            // A place of another size, or none, is refused and left alone.
            const VKDBITMAP narrow{w - 1 > 0 ? w - 1 : w + 1, h, pitch, big.data()};
            const VKDBITMAP tight{w, h, w * 4 - 1, big.data()};
            const VKDBITMAP nowhere{w, h, pitch, nullptr};
            const std::vector<uint8_t> kept = big;
            EXPECT_EQ(VkdDibToBitmapInto(dib, &narrow), VKD_E_FAIL);
            EXPECT_EQ(VkdDibToBitmapInto(dib, &tight), VKD_E_FAIL);
            EXPECT_EQ(VkdDibToBitmapInto(dib, &nowhere), VKD_E_FAIL);
            EXPECT_EQ(VkdDibToBitmapInto(nullptr, &place), VKD_E_FAIL);
            EXPECT_EQ(VkdDibToBitmapInto(dib, nullptr), VKD_E_FAIL);
            EXPECT_EQ(big, kept);
            VkdFreeBitmap(&own);
            VkdFreeDib(dib);
        }
    }
}

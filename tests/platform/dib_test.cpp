/*
 * Checks the conversion between QImage and packed DIBs, which hold a 40-byte header, a palette for
 * low depths and then the rows, and the copying of raw bits in and out of device bitmaps. Images
 * are turned into bytes, the bytes are checked at fixed offsets, and the way back must give the
 * same pixels. Depths 1 and 4 are built by hand and tested in the reading direction.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/dib.h"

namespace {

// The top byte is widened to unsigned before the shift, since a value of 0x80 or more would
// otherwise reach the sign bit of an int.
uint32_t Le32(const PackedDib& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

TEST(Dib, TrueColourLayoutIsBottomUpWithPaddedRows) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(1, 2, 3));    // top left
    img.setPixel(0, 1, qRgb(10, 20, 30)); // bottom left
    const PackedDib dib = ImageToDib(img, 24);
    ASSERT_EQ(dib.size(), 40u + 2 * 12); // 9 bytes a row, padded to 12
    EXPECT_EQ(Le32(dib, 0), 40u);
    EXPECT_EQ(Le32(dib, 4), 3u);
    EXPECT_EQ(Le32(dib, 8), 2u);
    EXPECT_EQ(dib[14], 24);
    // The first stored row is the bottom one, blue first.
    EXPECT_EQ(dib[40], 30);
    EXPECT_EQ(dib[41], 20);
    EXPECT_EQ(dib[42], 10);
    // Offset 52 is 40 + 12, the start of the second stored row. That is the top row of the image,
    // and 3 is its blue.
    EXPECT_EQ(dib[52], 3);
    EXPECT_EQ(DibToImage(dib), img);
    EXPECT_EQ(DibToImage(ImageToDib(img, 32)), img);
}

TEST(Dib, PaletteDepthsUseTheirTable) {
    // 1 and 4 bits per pixel, built by hand: 2 x 1 pixels, one row of 4 bytes.
    struct Case {
        uint16_t bits;
        uint8_t row0;
        uint32_t colours;
        QRgb left, right;
    } cases[] = {
        {1, 0x40, 2, qRgb(0, 0, 0), qRgb(255, 255, 255)},  // pixels 0, 1
        {4, 0x10, 16, qRgb(255, 255, 255), qRgb(0, 0, 0)}, // pixels 1, 0
    };
    for (const Case& c : cases) {
        // Header, four bytes per palette entry, one padded row: 52 bytes at 1 bit, 108 at 4 bits.
        PackedDib dib(40 + 4 * c.colours + 4, 0);
        dib[0] = 40;
        dib[4] = 2;
        dib[8] = 1;
        dib[12] = 1;
        dib[14] = static_cast<uint8_t>(c.bits);
        // Entry 1 white, the rest black.
        dib[40 + 4] = dib[40 + 5] = dib[40 + 6] = 255;
        // The leftmost pixel sits in the highest bits: 0x40 at 1 bit reads 0, 1 and 0x10 at 4 bits
        // reads 1, 0.
        dib[40 + 4 * c.colours] = c.row0;
        const QImage img = DibToImage(dib);
        ASSERT_EQ(img.size(), QSize(2, 1)) << c.bits;
        EXPECT_EQ(img.pixel(0, 0), c.left) << c.bits;
        EXPECT_EQ(img.pixel(1, 0), c.right) << c.bits;
        // The colour count in the header was left zero, so the table length has to come from the
        // depth.
        EXPECT_EQ(DibPalette(dib.data(), dib.size()).size(), static_cast<qsizetype>(c.colours));
    }
}

TEST(Dib, EightBitsNeedAnIndexedImage) {
    // A true-colour image is not reduced to a palette; the result is empty, as it is for a null
    // image.
    EXPECT_TRUE(ImageToDib(QImage(2, 2, QImage::Format_RGB32), 8).empty());
    EXPECT_TRUE(ImageToDib(QImage(), 24).empty());
    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(9, 8, 7)});
    indexed.fill(0);
    const PackedDib dib = ImageToDib(indexed, 8);
    // The table is written with all 256 entries although the image has one colour, and each row of
    // 2 bytes is padded to 4.
    ASSERT_EQ(dib.size(), 40u + 1024 + 2 * 4);
    EXPECT_EQ(CountDibColours(dib.data()), 256u);
    EXPECT_EQ(DibToImage(dib).pixel(1, 1), qRgb(9, 8, 7));
}

TEST(DeviceBitmap, DescriptionBitsAndBack) {
    QImage img = MakeDeviceBitmap(5, 4);
    ASSERT_FALSE(img.isNull());
    img.setPixel(4, 3, qRgb(1, 2, 3));
    BitmapDesc d;
    ASSERT_TRUE(GetBitmapDesc(img, d));
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 4);
    EXPECT_EQ(d.widthBytes, 20);
    EXPECT_EQ(d.bitsPixel, 32);
    std::vector<uint8_t> bits(80);
    // Four rows of 20 bytes, each 5 pixels of 4 bytes.
    EXPECT_EQ(GetBitmapBits(img, bits.data(), bits.size()), 80u);
    QImage back = MakeBitmapFromDesc(d);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(SetBitmapBits(back, bits.data(), bits.size()), 80u);
    EXPECT_EQ(back, img);
    d.widthBytes = 100; // rows that do not fit the width
    EXPECT_TRUE(MakeBitmapFromDesc(d).isNull());
    EXPECT_TRUE(MakeDeviceBitmap(0, 5).isNull());
    EXPECT_FALSE(GetBitmapDesc(QImage(), d));
}

} // namespace

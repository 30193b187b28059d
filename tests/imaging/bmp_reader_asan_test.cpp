/*
 * Checks the BMP decoder on files built in memory by the Bmp builder. ValidFiles pairs good files
 * with a formula for the colour of a pixel, and serves both the pixel comparison and the test that
 * cuts the files at each length. Refusals holds damaged files, made from one small good file, with
 * the error that DecodeBmp must report. The last test reads the headers, asks for the byte span of
 * some rows and decodes just those.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <string>

#include "imaging/support/bmp_builder.h"
#include "photo/bmp_reader.h"

using bmp_builder::Bmp;
using bmp_builder::Rows;

namespace {

const std::vector<QRgb> kFour = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

// Indexed pictures cycle through the table; deeper ones carry x and y.
uint32_t Index(int x, int y, uint32_t n) {
    // In the 7 x 5 pictures the largest sum is 6 + 2 * 4 = 14, so with n of 16 or 256 nothing
    // wraps. With n = 2 the row drops out, 2 * y being even, and the rows all read 0, 1, 0, 1 and
    // so on.
    return static_cast<uint32_t>(x + 2 * y) % n;
}

// Pairs a file with the colour it must give at (x, y), y counted from the top row even where the
// file stores the bottom row first.
struct Valid {
    const char* name;
    Bmp bmp;
    std::function<QRgb(int, int)> expected;
};

std::vector<QRgb> Grey(int n) {
    std::vector<QRgb> t;
    // Red rises while green falls, so no two entries are alike: with n = 16 the step is 17 and
    // entry 1 is (17, 238, 40). n must be at least 2, since n - 1 is the divisor.
    for (int i = 0; i < n; ++i)
        t.push_back(qRgb(i * 255 / (n - 1), 255 - i * 255 / (n - 1), 40));
    return t;
}

std::vector<Valid> ValidFiles() {
    std::vector<Valid> v;
    const int w = 7, h = 5; // odd sizes exercise the row padding
    // Stored rows are filled up to a multiple of four bytes: 7 pixels take 1 byte at 1 bit, 7
    // bytes at 8 bits and 21 at 24 bits, padded to 4, 8 and 24.
    for (int bits : {1, 4, 8}) {
        const uint32_t n = bits == 1 ? 2 : 16;
        Bmp b;
        b.width = w;
        b.height = h;
        b.bits = static_cast<uint16_t>(bits);
        // A count of 0 stands for the full table of the depth, here 2 entries. The 8-bit file
        // states 16, so its table is shorter than the 256 its depth allows.
        b.clrUsed = bits == 1 ? 0 : n;
        b.table = Grey(static_cast<int>(n));
        b.pixels = Rows(w, h, bits, false, [n](int x, int y) { return Index(x, y, n); });
        const std::vector<QRgb> table = b.table;
        v.push_back({bits == 1   ? "1 bit"
                     : bits == 4 ? "4 bits"
                                 : "8 bits",
                     b, [table, n](int x, int y) { return table[Index(x, y, n)]; }});
    }
    {
        Bmp b; // 16 bits, 5-5-5 by default
        b.width = w;
        b.height = h;
        b.bits = 16;
        b.pixels = Rows(w, h, 16, false, [](int x, int y) {
            // x * 4 and y * 6 reach 24 at most and so fit five bits; the expected value widens
            // them by 255 / 31, so a stored 4 becomes 32.
            return static_cast<uint32_t>((x * 4) << 10 | (y * 6) << 5 | 31);
        });
        v.push_back({"16 bits 555", b,
                     [](int x, int y) { return qRgb(x * 4 * 255 / 31, y * 6 * 255 / 31, 255); }});
    }
    {
        Bmp b; // 16 bits, 5-6-5 bit fields
        b.width = w;
        b.height = h;
        b.bits = 16;
        b.compression = kBiBitfields;
        b.masks = {0xF800, 0x07E0, 0x001F};
        b.pixels = Rows(w, h, 16, false, [](int x, int y) {
            return static_cast<uint32_t>((x * 4) << 11 | (y * 12) << 5 | 0);
        });
        v.push_back({"16 bits 565", b,
                     [](int x, int y) { return qRgb(x * 4 * 255 / 31, y * 12 * 255 / 63, 0); }});
    }
    {
        Bmp b; // 24 bits, top-down
        b.width = w;
        // A negative height marks a file whose first stored row is the top one. Rows takes the
        // plain count and is told the order by its flag.
        b.height = -h;
        b.bits = 24;
        b.pixels = Rows(w, h, 24, true, [](int x, int y) {
            return static_cast<uint32_t>(qRgb(x * 30, y * 40, 99) & 0xFFFFFF);
        });
        v.push_back({"24 bits top-down", b, [](int x, int y) { return qRgb(x * 30, y * 40, 99); }});
    }
    {
        Bmp b; // 32 bits, plain
        b.width = w;
        b.height = h;
        b.bits = 32;
        b.pixels = Rows(w, h, 32, false, [](int x, int y) {
            return static_cast<uint32_t>(qRgb(x * 30, 7, y * 40) & 0xFFFFFF);
        });
        v.push_back({"32 bits", b, [](int x, int y) { return qRgb(x * 30, 7, y * 40); }});
    }
    {
        Bmp b; // 32 bits, bit fields in a V4-sized header (red in the low byte)
        b.width = w;
        b.height = h;
        b.bits = 32;
        b.compression = kBiBitfields;
        b.infoSize = 108;
        b.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
        b.pixels = Rows(w, h, 32, false, [](int x, int y) {
            // At (1, 1) this stores 0x05281E: red 30 in the low byte, green 40 above it, blue 5 on
            // top. A decoder that ignored the masks would swap red and blue.
            return static_cast<uint32_t>(x * 30 | (y * 40) << 8 | 5 << 16);
        });
        v.push_back({"32 bits fields", b, [](int x, int y) { return qRgb(x * 30, y * 40, 5); }});
    }
    {
        Bmp b; // the old core header, 8 bits, three-byte table entries
        b.width = w;
        b.height = h;
        b.bits = 8;
        b.infoSize = 12;
        // The core header has no field for a colour count, so the table must hold the full 256
        // entries.
        b.table = Grey(256);
        b.pixels = Rows(w, h, 8, false, [](int x, int y) { return Index(x, y, 256); });
        const std::vector<QRgb> table = b.table;
        v.push_back({"core header", b, [table](int x, int y) { return table[Index(x, y, 256)]; }});
    }
    {
        // RLE8, 5 x 3: row 0 (bottom) run of 5 of index 1; row 1 absolute 2,3,1,2,3;
        // then a delta to (1, 2) and a run of 2 of index 3; untouched pixels are index 0.
        Bmp b;
        b.width = 5;
        b.height = 3;
        b.bits = 8;
        b.compression = kBiRle8;
        b.clrUsed = 4;
        b.table = kFour;
        b.pixels = {5, 1, 0, 0,                   // run, end of line
                    0, 5, 2, 3, 1, 2, 3, 0, 0, 0, // absolute (padded), end of line
                    0, 2, 1, 0,                   // delta (1, 0) on the top row
                    2, 3, 0, 1};                  // run, end of picture
        v.push_back(
            {"RLE8", b, [](int x, int y) {
                 const int row = 2 - y; // stored rows from the bottom
                 if (row == 0)
                     return kFour[1];
                 if (row == 1)
                     return kFour[(std::vector<int>{2, 3, 1, 2, 3})[static_cast<size_t>(x)]];
                 return (x == 1 || x == 2) ? kFour[3] : kFour[0];
             }});
    }
    {
        // RLE4, 4 x 2: bottom row a run of 4 alternating 1 and 2; top row absolute 3,0,1.
        Bmp b;
        b.width = 4;
        b.height = 2;
        b.bits = 4;
        b.compression = kBiRle4;
        b.clrUsed = 4;
        b.table = kFour;
        // Pixels are half bytes: 0x12 repeated gives 1, 2, 1, 2, and 0x30 0x10 gives 3, 0, 1 with
        // the last half byte left over. The fourth pixel of the top row is not written and stays
        // index 0.
        b.pixels = {4, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1};
        v.push_back({"RLE4", b, [](int x, int y) {
                         if (y == 1)
                             return kFour[x % 2 == 0 ? 1 : 2];
                         return x == 0 ? kFour[3] : x == 2 ? kFour[1] : kFour[0];
                     }});
    }
    return v;
}

TEST(BmpReader, EveryDepthDecodesToItsPixels) {
    for (const Valid& c : ValidFiles()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = c.bmp.Build();
        BmpError error = BmpError::BadHeader;
        const QImage image = DecodeBmp(file.data(), file.size(), &error);
        ASSERT_EQ(error, BmpError::None);
        ASSERT_FALSE(image.isNull());
        const int h = c.bmp.height < 0 ? -c.bmp.height : c.bmp.height;
        ASSERT_EQ(image.width(), c.bmp.width);
        ASSERT_EQ(image.height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < c.bmp.width; ++x)
                ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, c.expected(x, y) & 0xFFFFFF)
                    << "at " << x << "," << y;
    }
}

TEST(BmpReader, EveryCutOfAValidFileIsRefusedOrDecodedWithoutTouchingOutside) {
    // Each prefix is copied into a block of its own size, so that the
    // sanitizer sees any read past it.
    for (const Valid& c : ValidFiles()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = c.bmp.Build();
        // n = 0 is tried too, where data() may be null, and the whole file is left out.
        for (size_t n = 0; n < file.size(); ++n) {
            std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(n));
            const QImage image = DecodeBmp(cut.data(), cut.size());
            // Only RLE data may end early (at an operation's end) and stand.
            if (c.bmp.compression != kBiRle4 && c.bmp.compression != kBiRle8) {
                EXPECT_TRUE(image.isNull()) << n;
            }
        }
    }
}

// A good 4 x 2 file that the refusals start from. Its headers and table end at 14 + 40 + 16 = 70
// and its 8 pixel bytes make 78; each row reads 0, 1, 2, 3, which is just what the table of four
// holds.
Bmp Base8() {
    Bmp b;
    b.width = 4;
    b.height = 2;
    b.bits = 8;
    b.clrUsed = 4;
    b.table = kFour;
    b.pixels = Rows(4, 2, 8, false, [](int x, int) { return static_cast<uint32_t>(x); });
    return b;
}

Bmp BaseRle8(std::vector<uint8_t> runs) {
    Bmp b = Base8();
    b.compression = kBiRle8;
    b.pixels = std::move(runs);
    return b;
}

struct Refusal {
    const char* name;
    std::vector<uint8_t> file;
    BmpError expected;
};

std::vector<Refusal> Refusals() {
    std::vector<Refusal> r;
    // Applies one change to a fresh Base8, so no case carries over into the next.
    auto with = [](auto change) {
        Bmp b = Base8();
        change(b);
        return b.Build();
    };
    {
        std::vector<uint8_t> f = Base8().Build();
        f[0] = 'X';
        r.push_back({"no BM", f, BmpError::NotBmp});
    }
    r.push_back(
        {"unknown header size", with([](Bmp& b) { b.infoSize = 44; }), BmpError::BadHeader});
    r.push_back({"zero width", with([](Bmp& b) { b.width = 0; }), BmpError::BadSize});
    r.push_back({"negative width", with([](Bmp& b) { b.width = -4; }), BmpError::BadSize});
    r.push_back({"zero height", with([](Bmp& b) { b.height = 0; }), BmpError::BadSize});
    // INT_MIN cannot be negated in an int, so it must be refused before the height is made
    // positive.
    r.push_back({"height INT_MIN", with([](Bmp& b) { b.height = INT_MIN; }), BmpError::BadSize});
    r.push_back({"width x height overflows", with([](Bmp& b) {
                     b.width = 0x7FFFFFFF;
                     b.height = 0x7FFFFFFF;
                 }),
                 BmpError::BadSize});
    // 0x8000 x 0x8000 is 2^30 and still fits 32 bits; four bytes a pixel make it 2^32, which would
    // wrap to 0.
    r.push_back({"width x height x 4 overflows 32 bits", with([](Bmp& b) {
                     b.bits = 32;
                     b.clrUsed = 0;
                     b.table.clear();
                     b.width = 0x8000;
                     b.height = 0x8000;
                 }),
                 BmpError::BadSize});
    r.push_back({"bit count 2", with([](Bmp& b) { b.bits = 2; }), BmpError::BadBitCount});
    r.push_back({"RLE8 on 4 bits", with([](Bmp& b) {
                     b.bits = 4;
                     b.compression = kBiRle8;
                 }),
                 BmpError::BadBitCount});
    r.push_back(
        {"unknown compression", with([](Bmp& b) { b.compression = 9; }), BmpError::BadBitCount});
    r.push_back({"colour count beyond the bit count", with([](Bmp& b) { b.clrUsed = 300; }),
                 BmpError::BadColourTable});
    r.push_back({"colour table beyond the pixel offset", with([](Bmp& b) { b.clrUsed = 200; }),
                 BmpError::BadColourTable});
    {
        // The table that the header promises runs past the end of the file.
        Bmp b = Base8();
        b.clrUsed = 0; // 256 entries
        b.pixels.clear();
        // The pixels are said to start right where the file ends, at 70, while 256 entries of four
        // bytes would run from 54 to 1078.
        b.offset = 14 + 40 + 16;
        r.push_back({"colour table beyond the file", b.Build(), BmpError::BadColourTable});
    }
    r.push_back({"bit-field mask of zero", with([](Bmp& b) {
                     b.bits = 16;
                     b.clrUsed = 0;
                     b.table.clear();
                     b.compression = kBiBitfields;
                     // An empty green mask leaves no range to scale by, so it has to be caught
                     // before any pixel is converted.
                     b.masks = {0xF800, 0, 0x001F};
                     b.pixels = Rows(4, 2, 16, false, [](int, int) { return 0u; });
                 }),
                 BmpError::BadMasks});
    r.push_back({"pixel offset inside the headers", with([](Bmp& b) { b.offset = 20; }),
                 BmpError::BadOffset});
    r.push_back({"pixel offset past the file", with([](Bmp& b) { b.offset = 100000; }),
                 BmpError::BadOffset});
    {
        std::vector<uint8_t> f = Base8().Build();
        f.resize(f.size() - 1);
        r.push_back({"rows cut short", f, BmpError::ShortPixels});
    }
    r.push_back({"pixel index beyond the table", with([](Bmp& b) {
                     b.pixels = Rows(4, 2, 8, false, [](int x, int) { return x == 3 ? 4u : 0u; });
                 }),
                 BmpError::BadIndex});
    r.push_back({"RLE run past the row", BaseRle8({5, 1, 0, 1}).Build(), BmpError::BadRle});
    r.push_back({"RLE absolute run past the row", BaseRle8({0, 5, 1, 1, 1, 1, 1, 0}).Build(),
                 BmpError::BadRle});
    r.push_back({"RLE delta past the row", BaseRle8({0, 2, 5, 0, 0, 1}).Build(), BmpError::BadRle});
    // From the bottom row, 0, a step of 2 leads to row 2 of a picture whose rows are 0 and 1.
    r.push_back({"RLE delta past the top", BaseRle8({0, 2, 0, 2, 0, 1}).Build(), BmpError::BadRle});
    r.push_back({"RLE line ends past the top", BaseRle8({0, 0, 0, 0, 0, 0, 0, 1}).Build(),
                 BmpError::BadRle});
    r.push_back({"RLE run after the last line", BaseRle8({0, 0, 0, 0, 1, 1, 0, 1}).Build(),
                 BmpError::BadRle});
    r.push_back({"RLE absolute run cut short", BaseRle8({0, 4, 1, 1}).Build(), BmpError::BadRle});
    r.push_back({"RLE index beyond the table", BaseRle8({2, 9, 0, 1}).Build(), BmpError::BadIndex});
    // RLE with a negative height is refused with the error for unsuitable compression, not with
    // BadRle: the data itself, a lone end of picture, is well formed.
    r.push_back({"RLE top-down", with([](Bmp& b) {
                     b.compression = kBiRle8;
                     b.height = -2;
                     b.pixels = {0, 1};
                 }),
                 BmpError::BadBitCount});
    return r;
}

TEST(BmpReader, RefusesBadFilesBeforeDrawingAnything) {
    for (const Refusal& c : Refusals()) {
        SCOPED_TRACE(c.name);
        // Starts as None, so a decoder that returned a null image without setting the error would
        // fail the comparison.
        BmpError error = BmpError::None;
        const QImage image = DecodeBmp(c.file.data(), c.file.size(), &error);
        EXPECT_TRUE(image.isNull());
        EXPECT_EQ(error, c.expected);
    }
}

TEST(BmpReader, RowBandsOfAFileMatchTheWholePicture) {
    // Bottom-up and top-down files give the same band for the same rows.
    for (bool topDown : {false, true}) {
        Bmp b;
        b.width = 5;
        b.height = topDown ? -6 : 6;
        b.bits = 24;
        b.pixels = Rows(5, 6, 24, topDown, [](int x, int y) {
            return static_cast<uint32_t>(qRgb(x * 40, y * 40, 1) & 0xFFFFFF);
        });
        const std::vector<uint8_t> file = b.Build();
        BmpInfo info;
        ASSERT_EQ(ReadBmpHeaders(file.data(), file.size(), file.size(), info), BmpError::None);
        uint64_t offset = 0, length = 0;
        // The band is rows 2, 3 and 4 from the top, 5 being the end. A bottom-up file of 6 rows
        // holds them as stored rows 1 to 3, a top-down one as 2 to 4, so the offset differs while
        // the result must not.
        BmpRowSpan(info, 2, 5, offset, length);
        ASSERT_LE(offset + length, file.size());
        const QImage band = DecodeBmpRows(info, file.data() + offset, length, 2, 5);
        ASSERT_EQ(band.size(), QSize(5, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(band.pixel(x, y) & 0xFFFFFF, qRgb(x * 40, (y + 2) * 40, 1) & 0xFFFFFF);
        // A band that the rows given do not hold is refused.
        EXPECT_TRUE(DecodeBmpRows(info, file.data() + offset, length - 1, 2, 5).isNull());
    }
}

} // namespace

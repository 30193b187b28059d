// BMP files built byte by byte from the layout of their headers, for the BMP
// reader and image tests.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace bmp_builder {

// Turns a Bmp description into the bytes of a whole file. Callers set the fields, mostly with
// stored rows from Rows, and Build appends file header, info header, masks, colour table and
// pixels, low byte first. The two header fields that depend on later lengths go in as zero and are
// patched by Set32. Build does not compare the fields with each other, so width, height, bits and
// pixels must be kept in step by the caller. Rgb24 runs the whole path for a plain 24-bit picture.
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

struct Bmp {
    int32_t width = 4;
    int32_t height = 3; // negative: top-down
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t infoSize = 40;
    uint32_t clrUsed = 0;
    std::vector<QRgb> table;
    std::vector<uint32_t> masks; // written after a 40-byte header (or inside a longer one)
    std::vector<uint8_t> pixels; // as stored
    // Left empty, Build writes the true position of the pixels; a value given here goes into the
    // header as it is and does not move them.
    std::optional<uint32_t> offset;

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> b;
        b.push_back('B');
        b.push_back('M');
        Put32(b, 0); // file size, set below
        Put32(b, 0);
        Put32(b, 0); // pixel offset, set below
        if (infoSize == 12) {
            Put32(b, 12);
            Put16(b, static_cast<uint16_t>(width));
            Put16(b, static_cast<uint16_t>(height));
            Put16(b, 1);
            Put16(b, bits);
        } else {
            Put32(b, infoSize);
            Put32(b, static_cast<uint32_t>(width));
            Put32(b, static_cast<uint32_t>(height));
            Put16(b, 1);
            Put16(b, bits);
            Put32(b, compression);
            Put32(b, static_cast<uint32_t>(pixels.size()));
            Put32(b, 2835);
            Put32(b, 2835);
            Put32(b, clrUsed);
            Put32(b, 0);
            // Three masks are written whatever the vector holds, missing ones as 0, and zeros fill
            // the rest. With infoSize 108, 66 bytes stand after the masks and 56 zeros bring the
            // total to 122.
            if (infoSize > 40) {
                for (uint32_t i = 0; i < 3; ++i)
                    Put32(b, i < masks.size() ? masks[i] : 0);
                while (b.size() < 14 + infoSize)
                    b.push_back(0);
            }
        }
        if (infoSize == 40)
            for (uint32_t m : masks)
                Put32(b, m);
        for (QRgb c : table) {
            b.push_back(static_cast<uint8_t>(qBlue(c)));
            b.push_back(static_cast<uint8_t>(qGreen(c)));
            b.push_back(static_cast<uint8_t>(qRed(c)));
            if (infoSize != 12)
                b.push_back(0);
        }
        // Must come before the pixels are appended, while the size still is their position: 14 +
        // 40 = 54 without masks or table.
        Set32(b, 10, offset.value_or(static_cast<uint32_t>(b.size())));
        b.insert(b.end(), pixels.begin(), pixels.end());
        Set32(b, 2, static_cast<uint32_t>(b.size()));
        return b;
    }
};

// Stored rows of `value(x, y)` (y from the picture's top) at `bits` per
// pixel, padded to 4 bytes; bottom-up unless `topDown`.
inline std::vector<uint8_t> Rows(int w, int h, int bits, bool topDown,
                                 const std::function<uint32_t(int, int)>& value) {
    // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 words, 16 bytes.
    const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    std::vector<uint8_t> out(stride * static_cast<size_t>(h), 0);
    for (int s = 0; s < h; ++s) {
        const int y = topDown ? s : h - 1 - s;
        uint8_t* row = out.data() + stride * static_cast<size_t>(s);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = value(x, y);
            if (bits < 8) {
                const int perByte = 8 / bits;
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0. A value wider than `bits` would spill into its neighbour.
                const int shift = 8 - bits * (x % perByte + 1);
                row[x / perByte] = static_cast<uint8_t>(row[x / perByte] | (v << shift));
            } else {
                for (int i = 0; i < bits / 8; ++i)
                    row[static_cast<size_t>(x) * (bits / 8) + static_cast<size_t>(i)] =
                        static_cast<uint8_t>(v >> (8 * i));
            }
        }
    }
    return out;
}

// A 24-bit picture of `w` x `h` whose pixels are `colour(x, y)`.
inline std::vector<uint8_t> Rgb24(int w, int h, const std::function<QRgb(int, int)>& colour) {
    Bmp bmp;
    bmp.width = w;
    bmp.height = h;
    bmp.bits = 24;
    bmp.pixels = Rows(w, h, 24, false, [&](int x, int y) { return colour(x, y) & 0xFFFFFFu; });
    return bmp.Build();
}

} // namespace bmp_builder

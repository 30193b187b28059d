/*
 * Translates between packed bitmaps in memory and QImage device bitmaps, and copies a device
 * bitmap's raw pixel bytes in and out. Reading hinges on ReadDibInfo, which checks the header
 * against the buffer size; DibPalette and DibToImage run it first and then index the buffer
 * without further bounds checks. ImageToDib writes bottom-up rows only. Header fields are moved
 * byte by byte in little-endian order, so neither their alignment nor the host's byte order
 * matters. The functions keep no state between calls.
 */
#include "platform/dib.h"

#include <algorithm>
#include <cstring>

namespace {

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Bitmaps beyond this on a side are refused: the platform's own limit for
// device bitmaps, and a bound on what a damaged header can make us allocate.
constexpr int32_t kMaxSide = 32767;

} // namespace

uint32_t CountDibColours(const uint8_t* header) {
    // A stored count is returned as it is, however large; ReadDibInfo bounds it for the palette
    // depths.
    const uint32_t used = Le32(header + 32);
    if (used != 0)
        return used;
    switch (Le16(header + 14)) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

size_t DibStride(int32_t width, int bitCount) {
    const uint64_t bits =
        static_cast<uint64_t>(width > 0 ? width : 0) * static_cast<uint64_t>(bitCount);
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    return static_cast<size_t>((bits + 31) / 32 * 4);
}

bool ReadDibInfo(const uint8_t* data, size_t size, DibInfo& info) {
    if (!data || size < static_cast<size_t>(kDibHeaderBytes))
        return false;
    const uint32_t headerSize = Le32(data);
    // Headers longer than 40 bytes pass; the colour table then starts at the stored header size,
    // not at byte 40.
    if (headerSize < static_cast<uint32_t>(kDibHeaderBytes) || headerSize > size)
        return false;
    const int32_t width = static_cast<int32_t>(Le32(data + 4));
    const int32_t rawHeight = static_cast<int32_t>(Le32(data + 8));
    const uint16_t planes = Le16(data + 12);
    const uint16_t bitCount = Le16(data + 14);
    const uint32_t compression = Le32(data + 16);
    if (planes != 1 || compression != kBiRgb)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    // The lower bound on rawHeight also keeps INT32_MIN out, which could not be negated below.
    if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide ||
        rawHeight > kMaxSide)
        return false;
    const uint32_t colours = CountDibColours(data);
    // Up to 8 bits the table may be shorter than the depth allows but not longer: 4 bits take 1 to
    // 16 entries. At 24 and 32 bits a table is permitted and merely skipped over.
    if (bitCount <= 8 && (colours == 0 || colours > (1u << bitCount)))
        return false;
    const uint64_t tableBytes = static_cast<uint64_t>(colours) * 4;
    // Both terms are 64-bit, so even a colour count near the 32-bit limit cannot wrap the sum into
    // a small offset that would pass.
    const uint64_t bitsOffset = static_cast<uint64_t>(headerSize) + tableBytes;
    const size_t stride = DibStride(width, bitCount);
    const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    const uint64_t bitsBytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
    // The offset is tested first so that size - bitsOffset cannot wrap below zero.
    if (bitsOffset > size || bitsBytes > size - bitsOffset)
        return false;
    // The caller's info is written only after every check has passed, so a refused DIB leaves it
    // as it was.
    info.width = width;
    info.height = height;
    info.topDown = rawHeight < 0;
    info.bitCount = bitCount;
    info.colours = colours;
    info.stride = stride;
    info.bitsOffset = static_cast<size_t>(bitsOffset);
    return true;
}

Palette DibPalette(const uint8_t* data, size_t size) {
    DibInfo info;
    Palette out;
    if (!ReadDibInfo(data, size, info))
        return out;
    const uint8_t* table = data + Le32(data);
    out.reserve(static_cast<qsizetype>(info.colours));
    for (uint32_t i = 0; i < info.colours; ++i)
        out.push_back(qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]));
    return out;
}

QImage DibToImage(const uint8_t* data, size_t size) {
    DibInfo info;
    if (!ReadDibInfo(data, size, info))
        return QImage();
    QImage image(info.width, info.height, kDeviceFormat);
    if (image.isNull())
        return image;
    const Palette table = DibPalette(data, size);
    // A table shorter than the depth allows is accepted, so a pixel may name an entry past its
    // end; it is drawn black.
    auto colour = [&table](uint32_t index) -> QRgb {
        return index < static_cast<uint32_t>(table.size()) ? table[static_cast<qsizetype>(index)]
                                                           : qRgb(0, 0, 0);
    };
    for (int32_t y = 0; y < info.height; ++y) {
        // Bottom-up DIBs store the last row first: with a height of 4, y = 0 reads stored row 3.
        const int32_t stored = info.topDown ? y : info.height - 1 - y;
        const uint8_t* row = data + info.bitsOffset + static_cast<size_t>(stored) * info.stride;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < info.width; ++x) {
            switch (info.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 takes byte 1, shifted right by 5.
                out[x] = colour((row[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                // The even pixel of a pair sits in the high four bits: x = 3 takes the low four
                // bits of byte 1.
                out[x] = colour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
                break;
            case 8:
                out[x] = colour(row[x]);
                break;
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default:
                out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            }
        }
    }
    return image;
}

PackedDib ImageToDib(const QImage& image, int bitCount) {
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        return {};
    const bool indexed = image.format() == QImage::Format_Indexed8;
    // Colours are never reduced to a palette here, so 8 bits demand an image that is indexed
    // already; 24 and 32 bits take any format.
    if (bitCount == 8 ? !indexed : (bitCount != 24 && bitCount != 32))
        return {};
    const int32_t w = image.width();
    const int32_t h = image.height();
    const uint32_t colours = bitCount == 8 ? 256 : 0;
    const size_t stride = DibStride(w, bitCount);
    const size_t bitsOffset = static_cast<size_t>(kDibHeaderBytes) + colours * 4;
    // The zero fill supplies the row padding, the reserved bytes, the unused table entries and the
    // header fields not set below.
    PackedDib dib(bitsOffset + stride * static_cast<size_t>(h), 0);
    uint8_t* p = dib.data();
    Put32(p, kDibHeaderBytes);
    Put32(p + 4, static_cast<uint32_t>(w));
    Put32(p + 8, static_cast<uint32_t>(h));
    Put16(p + 12, 1);
    Put16(p + 14, static_cast<uint16_t>(bitCount));
    Put32(p + 16, kBiRgb);
    Put32(p + 20, static_cast<uint32_t>(stride * static_cast<size_t>(h)));
    Put32(p + 32, colours);
    if (bitCount == 8) {
        const QList<QRgb> table = image.colorTable();
        for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i) {
            uint8_t* e = p + kDibHeaderBytes + 4 * i;
            e[0] = static_cast<uint8_t>(qBlue(table[i]));
            e[1] = static_cast<uint8_t>(qGreen(table[i]));
            e[2] = static_cast<uint8_t>(qRed(table[i]));
        }
        // Index bytes are copied unchanged, w to a row; the stride may be up to 3 bytes longer.
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(p + bitsOffset + static_cast<size_t>(h - 1 - y) * stride,
                        image.constScanLine(y), static_cast<size_t>(w));
        return dib;
    }
    const QImage rgb = image.convertToFormat(kDeviceFormat);
    if (rgb.isNull())
        return {};
    // At 32 bits the loop leaves the fourth byte of each pixel zero, so no alpha is stored.
    const int bytes = bitCount / 8;
    for (int32_t y = 0; y < h; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uint8_t* row = p + bitsOffset + static_cast<size_t>(h - 1 - y) * stride;
        for (int32_t x = 0; x < w; ++x) {
            row[bytes * x] = static_cast<uint8_t>(qBlue(in[x]));
            row[bytes * x + 1] = static_cast<uint8_t>(qGreen(in[x]));
            row[bytes * x + 2] = static_cast<uint8_t>(qRed(in[x]));
        }
    }
    return dib;
}

QImage MakeDeviceBitmap(int w, int h, bool alpha) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return QImage();
    QImage image(w, h, alpha ? kDeviceAlphaFormat : kDeviceFormat);
    if (!image.isNull())
        image.fill(alpha ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
    return image;
}

QImage::Format DeviceFormatFor(const QImage& image) {
    return image.hasAlphaChannel() ? kDeviceAlphaFormat : kDeviceFormat;
}

void DropOpaqueAlpha(QImage& image) {
    if (image.format() != kDeviceAlphaFormat)
        return;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0xFF)
                return;
    }
    // Opaque premultiplied pixels already have the 0xFFRRGGBB layout of Format_RGB32, so no pixel
    // needs converting.
    image.reinterpretAsFormat(kDeviceFormat);
}

bool GetBitmapDesc(const QImage& bitmap, BitmapDesc& desc) {
    if (bitmap.isNull())
        return false;
    desc.type = 0;
    desc.width = bitmap.width();
    desc.height = bitmap.height();
    desc.widthBytes = static_cast<int32_t>(bitmap.bytesPerLine());
    desc.planes = 1;
    desc.bitsPixel = static_cast<uint16_t>(bitmap.depth());
    return true;
}

size_t GetBitmapBits(const QImage& bitmap, uint8_t* out, size_t size) {
    if (bitmap.isNull() || !out)
        return 0;
    const size_t total = static_cast<size_t>(bitmap.sizeInBytes());
    // The limit counts bytes, so a small size may end the copy in the middle of a row.
    const size_t n = std::min(total, size);
    // QImage rows of 32-bit pixels have no padding, so the rows are contiguous.
    std::memcpy(out, bitmap.constBits(), n);
    return n;
}

size_t SetBitmapBits(QImage& bitmap, const uint8_t* in, size_t size) {
    if (bitmap.isNull() || !in)
        return 0;
    const size_t total = static_cast<size_t>(bitmap.sizeInBytes());
    const size_t n = std::min(total, size);
    // The non-const bits() detaches first, so other QImage copies that shared these pixels keep
    // their own.
    std::memcpy(bitmap.bits(), in, n);
    return n;
}

QImage MakeBitmapFromDesc(const BitmapDesc& desc) {
    // widthBytes must be exactly width * 4, as 32-bit rows have no padding: 100 pixels need 400.
    if (desc.type != 0 || desc.planes != 1 || desc.bitsPixel != kScreenBitsPerPixel ||
        desc.width <= 0 || desc.height <= 0 || desc.width > kMaxSide || desc.height > kMaxSide ||
        static_cast<int64_t>(desc.widthBytes) != static_cast<int64_t>(desc.width) * 4)
        return QImage();
    // A description carries no pixels, so the new bitmap starts black.
    return MakeDeviceBitmap(desc.width, desc.height);
}

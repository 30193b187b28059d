// Packed device-independent bitmaps and device bitmaps. A packed DIB is one
// owning byte buffer laid out byte for byte as the original platform kept it:
// a 40-byte BITMAPINFOHEADER, the colour table (blue, green, red, reserved per
// entry), then bottom-up pixel rows padded to 4 bytes. A device bitmap is a
// QImage in the screen's format. Every conversion between the two lives here.
#pragma once

#include <QImage>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <vector>

using PackedDib = std::vector<uint8_t>;

// A logical palette: the colours of a DIB's colour table. Empty means none.
using Palette = QList<QRgb>;

constexpr int kDibHeaderBytes = 40;
constexpr uint32_t kBiRgb = 0;

// The fields of a BITMAPINFOHEADER that drawing needs, already checked
// against the buffer they came from.
struct DibInfo {
    int32_t width = 0;
    int32_t height = 0;   // always positive here
    bool topDown = false; // a negative stored height
    uint16_t bitCount = 0;
    uint32_t colours = 0;  // entries in the colour table
    size_t stride = 0;     // bytes per stored row
    size_t bitsOffset = 0; // from the start of the buffer
};

// Entries of a colour table from a header: the used-colour count (32-bit at
// byte 32) when it is not 0, else by the bit count (16-bit at byte 14): 1 -> 2,
// 4 -> 16, 8 -> 256, anything else -> 0. `header` must hold 40 bytes.
uint32_t CountDibColours(const uint8_t* header);

// Checks a packed DIB: header size, a positive width, a non-zero height, an
// uncompressed bit count of 1, 4, 8, 24 or 32, a colour table and rows that
// lie inside `size`, and no overflow. False for anything else.
bool ReadDibInfo(const uint8_t* data, size_t size, DibInfo& info);
inline bool ReadDibInfo(const PackedDib& dib, DibInfo& info) {
    return ReadDibInfo(dib.data(), dib.size(), info);
}

// The colour table of a checked DIB.
Palette DibPalette(const uint8_t* data, size_t size);

// A device bitmap (Format_RGB32) with the DIB's pixels; a null image when the
// DIB does not pass ReadDibInfo or memory runs out.
QImage DibToImage(const uint8_t* data, size_t size);
inline QImage DibToImage(const PackedDib& dib) {
    return DibToImage(dib.data(), dib.size());
}

// A packed DIB of an image: 24 or 32 bits per pixel from any image, or 8 bits
// from a Format_Indexed8 image (its colour table, padded to 256 entries).
// Empty when the bit count does not fit the image or the image is null.
PackedDib ImageToDib(const QImage& image, int bitCount);

// Bytes per row of a DIB of this width and bit count (padded to 4 bytes).
size_t DibStride(int32_t width, int bitCount);

// The screen's bitmaps: what the original platform called a bitmap
// "compatible with the device context". The display always has 32 bits per
// pixel here.
constexpr QImage::Format kDeviceFormat = QImage::Format_RGB32;
// A picture that shows what lies behind it where it is transparent keeps its
// alpha, premultiplied as the painter blends it, in a device bitmap of this
// format (of the same bytes per pixel as kDeviceFormat).
constexpr QImage::Format kDeviceAlphaFormat = QImage::Format_ARGB32_Premultiplied;
constexpr int kScreenBitsPerPixel = 32;
// A new device bitmap of w x h, black (or, with `alpha`, of kDeviceAlphaFormat
// and wholly transparent); null when w or h is not positive or memory runs out.
QImage MakeDeviceBitmap(int w, int h, bool alpha = false);
// The device format that keeps what `image` holds: kDeviceAlphaFormat for an
// image with an alpha channel, else kDeviceFormat.
QImage::Format DeviceFormatFor(const QImage& image);
// An image of kDeviceAlphaFormat whose every pixel is opaque becomes one of
// kDeviceFormat (the same bytes), so that it is drawn as fast as any other.
void DropOpaqueAlpha(QImage& image);

// The description of a device bitmap as the platform reports it.
struct BitmapDesc {
    int32_t type = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t widthBytes = 0; // bytes per row
    uint16_t planes = 1;
    uint16_t bitsPixel = 0;
};
// False for a null image.
bool GetBitmapDesc(const QImage& bitmap, BitmapDesc& desc);
// Copies at most `size` bytes of the pixel rows (top row first, widthBytes
// apart) into `out`; the number copied. Zero for a null image.
size_t GetBitmapBits(const QImage& bitmap, uint8_t* out, size_t size);
// Writes at most `size` bytes into the pixel rows; the number written.
size_t SetBitmapBits(QImage& bitmap, const uint8_t* in, size_t size);
// A device bitmap of a description (32 bits per pixel, one plane, rows that
// fit the width); null for anything else.
QImage MakeBitmapFromDesc(const BitmapDesc& desc);

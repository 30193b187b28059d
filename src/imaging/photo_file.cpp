/*
 * Recognises JPEG and PNG data by its first bytes, works out the upright size and decodes it to an
 * RGB32 image. DecodePhoto starts with PhotoSize, so a picture out of bounds is turned away before
 * a decoder runs. From there a PNG is read by Qt at full size, while a JPEG may be reduced during
 * decoding and is then turned by its EXIF orientation.
 */
#include "imaging/photo_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QTransform>
#include <cstring>
#include <vector>

#include "vkd/vkd_jpeg.h"

namespace {

// The bounds of the BMP reader: a side of at most 32767 and 32 Mpixels.
constexpr int32_t kMaxSide = 32767;
// This is 33554432 pixels: 8192 x 4096 just passes and 8192 x 4097 does not.
constexpr uint64_t kMaxPixels = uint64_t{1} << 25;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool InBounds(int64_t w, int64_t h) {
    // The sides are tested before the product, which therefore stays below 2^30.
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide &&
           static_cast<uint64_t>(w) * static_cast<uint64_t>(h) <= kMaxPixels;
}

uint32_t Be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The stored size of a PNG, from its first chunk (IHDR).
bool PngSize(const uint8_t* data, size_t size, int64_t& w, int64_t& h) {
    // The signature (8 bytes), the chunk length and type (4 each), and the width and height (4
    // each) make up the 24 bytes.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    w = Be32(data + 16);
    h = Be32(data + 20);
    return true;
}

// EXIF orientations 5 to 8 store the picture lying on its side.
bool Sideways(int exif) {
    return exif >= 5 && exif <= 8;
}

QImage Upright(const QImage& stored, int exif) {
    QTransform t;
    // transformed() moves the result back to the origin, so the mirrored cases need no offset.
    // Case 5 swaps x and y; case 7 swaps and negates them.
    switch (exif) {
    case 2:
        t = QTransform(-1, 0, 0, 1, 0, 0);
        break;
    case 3:
        t.rotate(180);
        break;
    case 4:
        t = QTransform(1, 0, 0, -1, 0, 0);
        break;
    case 5:
        t = QTransform(0, 1, 1, 0, 0, 0);
        break;
    case 6:
        t.rotate(90);
        break;
    case 7:
        t = QTransform(0, -1, -1, 0, 0, 0);
        break;
    case 8:
        t.rotate(270);
        break;
    default:
        return stored;
    }
    return stored.transformed(t);
}

} // namespace

bool PhotoSizeInBounds(int64_t width, int64_t height) {
    return InBounds(width, height);
}

PhotoKind PhotoKindOf(const uint8_t* data, size_t size) {
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PhotoKind::Jpeg;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
        return PhotoKind::Png;
    return PhotoKind::None;
}

bool PhotoSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height) {
    int64_t w = 0, h = 0;
    switch (PhotoKindOf(data, size)) {
    case PhotoKind::Jpeg: {
        int jw = 0, jh = 0;
        if (!vkd::JpegSize(data, size, &jw, &jh))
            return false;
        w = jw;
        h = jh;
        if (Sideways(vkd::ExifOrientation(data, size)))
            std::swap(w, h);
        break;
    }
    case PhotoKind::Png:
        if (!PngSize(data, size, w, h))
            return false;
        break;
    case PhotoKind::None:
        return false;
    }
    if (!InBounds(w, h))
        return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

QImage DecodePhoto(const uint8_t* data, size_t size, int minWidth, int minHeight) {
    int32_t w = 0, h = 0;
    if (!PhotoSize(data, size, w, h))
        return QImage();
    if (PhotoKindOf(data, size) == PhotoKind::Png) {
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                   static_cast<qsizetype>(size));
        QBuffer buffer(&bytes);
        // The limit set below comes to 33554432 * 4 / 1048576 + 1 = 129 megabytes, enough for the
        // largest permitted picture at four bytes a pixel.
        QImageReader reader(&buffer, "png");
        // The header was checked; the reader is held to the same bound.
        reader.setAllocationLimit(static_cast<int>(kMaxPixels * 4 / (1024 * 1024)) + 1);
        QImage image;
        if (!reader.read(&image) || image.size() != QSize(w, h))
            return QImage();
        return image.convertToFormat(QImage::Format_RGB32);
    }
    const int exif = vkd::ExifOrientation(data, size);
    // The minimum is meant for the upright picture, but the decoder works on the stored one: 300 x
    // 400 with orientation 6 is asked for as 400 x 300.
    if (Sideways(exif))
        std::swap(minWidth, minHeight);
    std::vector<uint8_t> rgb;
    int dw = 0, dh = 0;
    if (vkd::DecodeRgbScaled(data, size, minWidth, minHeight, &rgb, &dw, &dh) !=
        vkd::JpegResult::Ok)
        return QImage();
    // This image only borrows the pixels in `rgb`, whose rows are not padded, hence the explicit
    // row length. The conversion below makes a copy that outlives the vector.
    const QImage stored(rgb.data(), dw, dh, dw * 3, QImage::Format_RGB888);
    return Upright(stored.convertToFormat(QImage::Format_RGB32), exif);
}

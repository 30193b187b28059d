// Photos as cameras and phones write them, in the bitmap folder beside BMP
// and ".VKD" files: JPEG (decoded by TurboJPEG, reduced while decoding when a
// smaller picture will do) and PNG (decoded by Qt). Pictures come out
// upright: a JPEG's EXIF orientation is applied. Sizes are checked against
// the same bounds as BMP files before any pixel memory is taken.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>

enum class PhotoKind { None, Jpeg, Png };

// Whether a picture of that size is one the readers take (the same bounds
// as BMP files).
bool PhotoSizeInBounds(int64_t width, int64_t height);

// What the file's first bytes say it is.
PhotoKind PhotoKindOf(const uint8_t* data, size_t size);

// The upright size of the photo; false for a damaged header or a size out of
// bounds.
bool PhotoSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height);

// The upright picture, at least minWidth x minHeight where the file is that
// large (a JPEG is reduced by the largest scaling that keeps that size), as
// a device bitmap; null on any fault.
QImage DecodePhoto(const uint8_t* data, size_t size, int minWidth, int minHeight);

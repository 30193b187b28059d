// TurboJPEG behind small calls, with one codec instance per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vkd {

// Unsupported: a JPEG of a kind that has no RGB form here.
enum class JpegResult { Ok, Damaged, Memory, Unsupported };

// True when the data begin like a baseline (or extended sequential) JPEG: SOI
// and well-formed marker segments up to a SOF0/SOF1 frame. Progressive and
// other frame types are refused, so a hostile tile cannot demand many scans.
bool IsSequentialJpeg(const uint8_t* data, size_t size);

// Reads width and height from the JPEG's header.
bool JpegSize(const uint8_t* data, size_t size, int* width, int* height);

// Decodes a JPEG that must be exactly width x height into 3-byte BGR pixels at
// `dst`, rows `pitch` bytes apart; with `bottomUp` the last picture row is
// written first (at dst).
JpegResult DecodeBgr(const uint8_t* data, size_t size, int width, int height, uint8_t* dst,
                     int pitch, bool bottomUp);

// Decodes a whole JPEG to RGB, reduced by the largest of 1/2, 1/4 and 1/8 that
// keeps both sides at least minWidth x minHeight (0 for full size). CMYK and
// YCCK JPEGs are turned into RGB too, inverted as Adobe's programs write them
// when the file has Adobe's marker. Any complaint of the decoder (damaged or
// missing data, which it would fill with grey) makes it Damaged.
JpegResult DecodeRgbScaled(const uint8_t* data, size_t size, int minWidth, int minHeight,
                           std::vector<uint8_t>* rgb, int* width, int* height);

// Encodes top-down RGB pixels (rows `pitch` bytes apart) as a baseline JPEG,
// with the colour at full resolution or halved both ways.
bool EncodeRgb(const uint8_t* rgb, int width, int height, int pitch, int quality, bool fullChroma,
               std::vector<uint8_t>* out);

// The EXIF orientation (1..8) of a JPEG file, 1 when it has none.
int ExifOrientation(const uint8_t* data, size_t size);
// The orientation (1..8) that an EXIF block (its TIFF header and first IFD,
// as PNG and WebP files hold it) records; 1 when it records none.
int ExifBlockOrientation(const uint8_t* tiff, size_t size);

} // namespace vkd

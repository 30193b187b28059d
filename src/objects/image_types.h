// The shared value types of the imaging subsystem. OrientationCode,
// DiscResolution and Trimming are the album's own (album/album_types.h).
#pragma once

#include <cstdint>

#include "album/album_types.h"

// The result of nearly every imaging operation: 0 success, negative failures.
// A status that the image-disc library returns is passed on unchanged.
using ImageStatus = int16_t;
namespace Img {
constexpr ImageStatus Ok = 0;
constexpr ImageStatus LibraryFailed = -1; // also: a file could not be opened with the library
constexpr ImageStatus Failed = -2;        // no bitmap, a bitmap operation failed, the user gave up
constexpr ImageStatus OpenFailed = -3;
constexpr ImageStatus CloseFailed = -4;
constexpr ImageStatus ResolutionRefused = -5;
constexpr ImageStatus NoMemory = -6;
constexpr ImageStatus StretchFailed = -8;
constexpr ImageStatus FileNoMemory = -12;
constexpr ImageStatus FileOpenFailed = -13;
} // namespace Img

// Output formats of the image-disc library.
constexpr int32_t kFormatTrueColour = 11;
constexpr int32_t kFormatPalette = 13;

// The most pixels a display, placeholder or refinement bitmap may have (256 MB
// at 32 bits). A sound picture stays far below it; a damaged trimming can ask
// for 32767 x 32767, which is refused as a failed allocation is.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;

// Overview thumbnails are this size (width x height).
constexpr int kThumbnailWidth = 192;
constexpr int kThumbnailHeight = 128;

// Our own reader of BMP files: 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed, RLE4, RLE8 and bit fields, stored bottom-up or top-down. The
// headers are checked against the file before any pixel is touched; a file
// that fails a check is refused as a whole and nothing of it is drawn.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>

#include "platform/dib.h"

constexpr size_t kBmpFileHeaderBytes = 14;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;

// Why a file was refused.
enum class BmpError {
    None,
    NotBmp,         // no "BM" or too short for the headers
    BadHeader,      // an unknown header size or plane count
    BadSize,        // zero, negative or overflowing width x height, height INT_MIN
    BadBitCount,    // a bit count or compression that does not go together
    BadColourTable, // a colour count beyond the bit count, the pixel offset or the file
    BadMasks,       // bit-field masks of zero
    BadOffset,      // a pixel offset inside the headers or past the file
    ShortPixels,    // the rows run past the end of the file
    BadRle,         // a run, delta or line end that leaves the picture, or cut short
    BadIndex,       // a pixel index beyond the colour table
};

// The checked layout of a BMP file.
struct BmpInfo {
    int32_t width = 0;
    int32_t height = 0;   // always positive
    bool topDown = false; // the stored height was negative
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t infoSize = 0;    // 12 for the old core header, else 40 and more
    uint32_t colours = 0;     // entries of the colour table
    uint32_t tableOffset = 0; // from the start of the file
    uint32_t tableEntryBytes = 4;
    uint32_t masks[3] = {0, 0, 0}; // red, green, blue for 16 and 32 bits
    uint32_t pixelOffset = 0;      // from the start of the file
    size_t stride = 0;             // bytes per stored row (uncompressed)
    uint64_t fileSize = 0;
    Palette palette; // the colour table
};

// Checks the headers of a BMP file. `data` holds the first `available` bytes of
// a file of `fileSize` bytes; it must reach at least to the pixel offset.
BmpError ReadBmpHeaders(const uint8_t* data, size_t available, uint64_t fileSize, BmpInfo& info);

// The whole picture of a BMP file image, top row first, as a device bitmap.
// A null image on any fault; `error` (when given) says which.
QImage DecodeBmp(const uint8_t* data, size_t size, BmpError* error = nullptr);

// Picture rows [top, bottom) (top row 0) of an uncompressed file, from `rows`:
// the stored rows that hold them, exactly as they lie in the file (bottom-up
// files store the picture's bottom row first). Null on any fault.
QImage DecodeBmpRows(const BmpInfo& info, const uint8_t* rows, size_t size, int32_t top,
                     int32_t bottom, BmpError* error = nullptr);

// Where the stored rows of picture rows [top, bottom) begin in the file and
// how many bytes they take (uncompressed files).
void BmpRowSpan(const BmpInfo& info, int32_t top, int32_t bottom, uint64_t& offset,
                uint64_t& length);

// BMP files: the header checks, the whole decode and row bands. Nothing may
// crash, hang or allocate beyond reason, and a decoded picture has the size
// its checked headers give.
#include <cstdlib>

#include "photo/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BmpInfo info;
    if (ReadBmpHeaders(data, size, size, info) != BmpError::None)
        return 0;
    const QImage whole = DecodeBmp(data, size);
    if (!whole.isNull() && (whole.width() != info.width || whole.height() != info.height))
        std::abort();
    if (info.compression == kBiRle4 || info.compression == kBiRle8)
        return 0;
    const int32_t top = info.height / 3;
    const int32_t bottom = info.height - info.height / 4;
    uint64_t offset = 0, length = 0;
    BmpRowSpan(info, top, bottom, offset, length);
    if (offset <= size && length <= size - offset)
        DecodeBmpRows(info, data + offset, static_cast<size_t>(length), top, bottom);
    return 0;
}

/*
 * Parses BMP headers and decodes the pixels into RGB32 images, for whole files in memory or for
 * bands of rows. ReadBmpHeaders comes first: it checks sizes, offsets, masks and palette and fills
 * the BmpInfo that the other functions rely on without checking it again. For uncompressed
 * pictures BmpRowSpan then tells which bytes of the file hold a band, and DecodeBmpRows turns
 * those bytes into an image through DecodeRow. RLE data has no fixed row size, so DecodeBmp, which
 * has the whole file, sends it to DecodeRle instead. Failures come back as a BmpError, with a null
 * image from the decoding functions.
 */
#include "photo/bmp_reader.h"

#include <climits>
#include <cstring>
#include <limits>

namespace {

// Larger pictures are refused rather than allocated: an RLE file of a few
// bytes may claim any size.
constexpr int32_t kMaxSide = 32767;
// Both limits apply, since two permitted sides can still multiply to far too much: 8192 x 4096 is
// exactly 2^25 and passes, 8192 x 4097 does not.
constexpr uint64_t kMaxPixels = uint64_t{1} << 25;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Bytes are widened before the shift, because a top byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// The same bits read as two's complement, so FF FF FF FF gives -1; a negative height marks a
// top-down picture.
int32_t I32(const uint8_t* p) {
    return static_cast<int32_t>(U32(p));
}

// Shift and width of a contiguous or not bit-field mask, for scaling to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    // The largest value the shifted mask can yield; 0 marks an empty channel.
    uint32_t max = 0;
};

// Counts the zero bits below the mask's lowest set bit: 0x03E0 gives shift 5 and max 31. A zero
// mask returns early, as the loop would never find a set bit.
Channel MakeChannel(uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (mask == 0)
        return c;
    while (((mask >> c.shift) & 1u) == 0)
        ++c.shift;
    c.max = mask >> c.shift;
    return c;
}

uint8_t Extract(const Channel& c, uint32_t v) {
    if (c.max == 0)
        return 0;
    // 64 bits keep the product with 255 from overflowing for wide masks. The full mask maps to 255
    // exactly and the rest is rounded down: in a 5-bit channel 31 gives 255 and 16 gives 131.
    const uint64_t x = (v & c.mask) >> c.shift;
    return static_cast<uint8_t>(x * 255u / c.max);
}

// Converts one stored row into a line of RGB32 pixels; false when an index
// lies beyond the colour table.
bool DecodeRow(const BmpInfo& info, const Channel* ch, const uint8_t* src, QRgb* dst) {
    const int32_t w = info.width;
    const uint32_t n = info.colours;
    switch (info.bitCount) {
    case 1:
    case 4:
    case 8: {
        const int bits = info.bitCount;
        const int perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits of a byte. With 4 bits, x = 0 shifts by 4
        // and x = 1 by 0; with 1 bit, x = 0 shifts by 7.
        const uint32_t mask = (1u << bits) - 1;
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t byte = src[x / perByte];
            const int shift = 8 - bits * (x % perByte + 1);
            const uint32_t index = (byte >> shift) & mask;
            // A colour table may be shorter than the bit depth allows, so an index that fits its
            // bits can still lie past the palette's end.
            if (index >= n)
                return false;
            dst[x] = info.palette[static_cast<qsizetype>(index)];
        }
        return true;
    }
    case 16:
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = U16(src + 2 * x);
            dst[x] = qRgb(Extract(ch[0], v), Extract(ch[1], v), Extract(ch[2], v));
        }
        return true;
    // The file stores blue, green, red; qRgb takes red first.
    case 24:
        for (int32_t x = 0; x < w; ++x)
            dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        return true;
    case 32:
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = U32(src + 4 * x);
            dst[x] = qRgb(Extract(ch[0], v), Extract(ch[1], v), Extract(ch[2], v));
        }
        return true;
    default:
        return false;
    }
}

void MakeChannels(const BmpInfo& info, Channel* ch) {
    for (int i = 0; i < 3; ++i)
        ch[i] = MakeChannel(info.masks[i]);
}

// Runs of RLE4 and RLE8 into `image` (picture rows top first). The stored
// rows go bottom-up. Pixels that no run reaches keep colour 0.
BmpError DecodeRle(const BmpInfo& info, const uint8_t* data, size_t size, QImage& image) {
    const bool four = info.compression == kBiRle4;
    const int32_t w = info.width;
    const int32_t h = info.height;
    const uint32_t n = info.colours;
    // Writes one pixel after checking its palette index. The position is not checked here: callers
    // make sure that x < w and row < h first. Stored row 0 is the bottom line, hence h - 1 - row.
    auto put = [&](int32_t x, int32_t row, uint32_t index) -> BmpError {
        if (index >= n)
            return BmpError::BadIndex;
        reinterpret_cast<QRgb*>(image.scanLine(h - 1 - row))[x] =
            info.palette[static_cast<qsizetype>(index)];
        return BmpError::None;
    };
    size_t pos = 0;
    int32_t x = 0;
    int32_t row = 0;
    // An operation starts with two bytes. A count above 0 is a run; a count of 0 makes the second
    // byte a command or the length of an absolute run.
    while (pos + 2 <= size) {
        const uint8_t count = data[pos];
        const uint8_t value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // An encoded run of `count` pixels.
            if (row >= h || static_cast<int64_t>(x) + count > w)
                return BmpError::BadRle;
            // In RLE4 the value holds two colours that alternate, high half first: count 5 with
            // value 0x12 gives 1 2 1 2 1.
            for (int i = 0; i < count; ++i) {
                const uint32_t index = four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value;
                if (BmpError e = put(x++, row, index); e != BmpError::None)
                    return e;
            }
            continue;
        }
        switch (value) {
        case 0: // end of line
            // The end of the last line moves row to h, which is legal as long as only the end of
            // the picture follows. A further line end, run or delta is refused.
            if (row >= h)
                return BmpError::BadRle;
            x = 0;
            ++row;
            break;
        case 1: // end of picture
            return BmpError::None;
        case 2: { // delta
            if (pos + 2 > size)
                return BmpError::BadRle;
            const int32_t dx = data[pos];
            const int32_t dy = data[pos + 1];
            pos += 2;
            // x may land on w, just past the line, because a run there is refused by its own
            // check; row must stay inside the picture.
            if (static_cast<int64_t>(x) + dx > w || static_cast<int64_t>(row) + dy >= h)
                return BmpError::BadRle;
            x += dx;
            row += dy;
            break;
        }
        default: { // an absolute run of `value` pixels, padded to a 16-bit boundary
            // An RLE4 run of 5 pixels takes 3 bytes and one byte of padding, so 4 are skipped; an
            // RLE8 run of 4 needs no padding.
            const size_t bytes = four ? (value + 1u) / 2u : value;
            const size_t padded = (bytes + 1u) & ~size_t{1};
            if (pos + bytes > size)
                return BmpError::BadRle;
            if (row >= h || static_cast<int64_t>(x) + value > w)
                return BmpError::BadRle;
            for (int i = 0; i < value; ++i) {
                const uint8_t b = data[pos + (four ? static_cast<size_t>(i / 2) : i)];
                const uint32_t index = four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b;
                if (BmpError e = put(x++, row, index); e != BmpError::None)
                    return e;
            }
            // The last run may lack its padding byte. Stopping at size keeps pos within the data,
            // so the final comparison still counts such a file as complete.
            pos += std::min(padded, size - pos);
            break;
        }
        }
    }
    // Data that ends without its end-of-picture mark: what was read stands,
    // unless it stopped inside an operation.
    return pos == size ? BmpError::None : BmpError::BadRle;
}

} // namespace

// `data` holds the first `available` bytes of a file of `fileSize` bytes, so a caller can pass
// just the beginning. Headers, masks and colour table must lie within `available`, while the
// pixels are only checked against `fileSize`. On an error `info` may be partly filled and must not
// be used for decoding.
BmpError ReadBmpHeaders(const uint8_t* data, size_t available, uint64_t fileSize, BmpInfo& info) {
    info = BmpInfo{};
    if (!data || available > fileSize || available < kBmpFileHeaderBytes + 4 || data[0] != 'B' ||
        data[1] != 'M')
        return BmpError::NotBmp;
    info.fileSize = fileSize;
    info.pixelOffset = U32(data + 10);
    const uint8_t* h = data + kBmpFileHeaderBytes;
    const uint32_t infoSize = U32(h);
    info.infoSize = infoSize;
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 &&
        infoSize != 108 && infoSize != 124)
        return BmpError::BadHeader;
    // From here on the whole information header can be read. The fields below stay within its
    // length, and so do the masks at h + 40 when the header has 52 bytes or more.
    if (available < kBmpFileHeaderBytes + infoSize)
        return BmpError::NotBmp;

    int64_t width = 0;
    int64_t height = 0;
    uint16_t planes = 0;
    uint32_t usedColours = 0;
    // The 12-byte header has 16-bit sizes, no compression field and no colour count, and its table
    // entries take 3 bytes.
    if (infoSize == 12) {
        width = U16(h + 4);
        height = static_cast<int16_t>(U16(h + 6));
        planes = U16(h + 8);
        info.bitCount = U16(h + 10);
        info.compression = 0;
        info.tableEntryBytes = 3;
    } else {
        width = I32(h + 4);
        const int32_t stored = I32(h + 8);
        if (stored == INT_MIN)
            return BmpError::BadSize;
        height = stored;
        planes = U16(h + 12);
        info.bitCount = U16(h + 14);
        info.compression = U32(h + 16);
        usedColours = U32(h + 32);
    }
    if (planes != 1)
        return BmpError::BadHeader;
    // The direction has to be noted before the sign is dropped. Both sides are held in 64 bits, so
    // neither the negation nor the later comparison can overflow.
    info.topDown = height < 0;
    if (height < 0)
        height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels)
        return BmpError::BadSize;
    info.width = static_cast<int32_t>(width);
    info.height = static_cast<int32_t>(height);

    const uint16_t bits = info.bitCount;
    switch (info.compression) {
    case kBiRgb:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return BmpError::BadBitCount;
        break;
    case kBiRle8:
        // Top-down RLE is refused; DecodeRle places its rows from the bottom up.
        if (bits != 8 || info.topDown)
            return BmpError::BadBitCount;
        break;
    case kBiRle4:
        if (bits != 4 || info.topDown)
            return BmpError::BadBitCount;
        break;
    case kBiBitfields:
        if (bits != 16 && bits != 32)
            return BmpError::BadBitCount;
        break;
    default:
        return BmpError::BadBitCount;
    }

    // Where the colour table (or the masks of a short header) begins.
    uint64_t tableStart = kBmpFileHeaderBytes + infoSize;
    if (bits == 16 || bits == 32) {
        if (info.compression == kBiBitfields) {
            const uint8_t* m = h + 40;
            if (infoSize == 40) {
                // The masks follow a plain information header.
                if (available < tableStart + 12)
                    return BmpError::BadOffset;
                m = data + tableStart;
                tableStart += 12;
            }
            info.masks[0] = U32(m);
            info.masks[1] = U32(m + 4);
            info.masks[2] = U32(m + 8);
            if (info.masks[0] == 0 || info.masks[1] == 0 || info.masks[2] == 0)
                return BmpError::BadMasks;
        } else if (bits == 16) {
            // Without stored masks, 16-bit pixels have 5 bits for each colour and the top bit is
            // ignored.
            info.masks[0] = 0x7C00;
            info.masks[1] = 0x03E0;
            info.masks[2] = 0x001F;
        } else {
            info.masks[0] = 0x00FF0000;
            info.masks[1] = 0x0000FF00;
            info.masks[2] = 0x000000FF;
        }
    }

    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        if (usedColours > most)
            return BmpError::BadColourTable;
        // A count of 0 means the full table. At 4 bits, 0 gives 16 colours, 10 gives 10, and 17
        // was refused above.
        info.colours = usedColours ? usedColours : most;
    } else {
        // Deeper pictures may carry a table for 8-bit displays; it is skipped.
        info.colours = 0;
    }
    info.tableOffset = static_cast<uint32_t>(tableStart);
    // For deeper pictures colours is 0, so the end equals the start and the offset check below
    // only guards the headers and masks.
    const uint64_t tableEnd = tableStart + uint64_t{info.tableEntryBytes} * info.colours;
    if (bits <= 8 && (tableEnd > fileSize || tableEnd > available))
        return BmpError::BadColourTable;
    // Pixels that begin inside the headers or masks are a bad offset; pixels that begin inside the
    // colour table mean that the table is too long for its place.
    if (info.pixelOffset < tableEnd)
        return info.pixelOffset < tableStart ? BmpError::BadOffset : BmpError::BadColourTable;
    if (info.pixelOffset >= fileSize)
        return BmpError::BadOffset;

    info.palette.reserve(static_cast<qsizetype>(info.colours));
    // Table entries are stored blue, green, red; a fourth byte, where there is one, is ignored.
    for (uint32_t i = 0; i < info.colours; ++i) {
        const uint8_t* e = data + tableStart + uint64_t{info.tableEntryBytes} * i;
        info.palette.push_back(qRgb(e[2], e[1], e[0]));
    }

    info.stride = DibStride(info.width, bits);
    // The subtraction cannot wrap, since pixelOffset < fileSize was checked above. RLE data has no
    // size known in advance, so DecodeRle checks its bounds as it reads.
    if (info.compression == kBiRgb || info.compression == kBiBitfields) {
        const uint64_t rows = static_cast<uint64_t>(info.stride) * info.height;
        if (rows > fileSize - info.pixelOffset)
            return BmpError::ShortPixels;
    }
    return BmpError::None;
}

// Picture rows top to bottom - 1, counted from the top, as a byte range of the file. In a
// bottom-up picture of 100 rows, rows 10 to 29 are the stored rows 70 to 89, so the range starts
// 70 strides after the pixel offset. The caller must keep 0 <= top <= bottom <= height, as nothing
// is checked here.
void BmpRowSpan(const BmpInfo& info, int32_t top, int32_t bottom, uint64_t& offset,
                uint64_t& length) {
    const int32_t first = info.topDown ? top : info.height - bottom; // stored index
    offset = info.pixelOffset + static_cast<uint64_t>(first) * info.stride;
    length = static_cast<uint64_t>(bottom - top) * info.stride;
}

QImage DecodeBmpRows(const BmpInfo& info, const uint8_t* rows, size_t size, int32_t top,
                     int32_t bottom, BmpError* error) {
    auto fail = [&](BmpError e) {
        if (error)
            *error = e;
        return QImage();
    };
    if (info.compression != kBiRgb && info.compression != kBiBitfields)
        return fail(BmpError::BadBitCount);
    if (top < 0 || bottom > info.height || bottom <= top)
        return fail(BmpError::BadSize);
    const int32_t count = bottom - top;
    if (!rows || static_cast<uint64_t>(count) * info.stride > size)
        return fail(BmpError::ShortPixels);
    QImage image = MakeDeviceBitmap(info.width, count);
    if (image.isNull())
        return fail(BmpError::BadSize);
    Channel ch[3];
    MakeChannels(info, ch);
    for (int32_t i = 0; i < count; ++i) {
        // Row i of the band; bottom-up files hold the band's last row first.
        const int32_t stored = info.topDown ? i : count - 1 - i;
        const uint8_t* src = rows + static_cast<size_t>(stored) * info.stride;
        // One bad index drops the whole band rather than returning a partly decoded image.
        if (!DecodeRow(info, ch, src, reinterpret_cast<QRgb*>(image.scanLine(i))))
            return fail(BmpError::BadIndex);
    }
    if (error)
        *error = BmpError::None;
    return image;
}

QImage DecodeBmp(const uint8_t* data, size_t size, BmpError* error) {
    auto fail = [&](BmpError e) {
        if (error)
            *error = e;
        return QImage();
    };
    BmpInfo info;
    // The whole file is in memory, so its size serves as both the available bytes and the file
    // size.
    if (BmpError e = ReadBmpHeaders(data, size, size, info); e != BmpError::None)
        return fail(e);
    if (info.compression == kBiRle4 || info.compression == kBiRle8) {
        QImage image = MakeDeviceBitmap(info.width, info.height);
        if (image.isNull())
            return fail(BmpError::BadSize);
        // The fill has to come before decoding, because deltas, early line ends and an early end
        // of the picture leave pixels unwritten.
        image.fill(info.palette.isEmpty() ? qRgb(0, 0, 0) : info.palette[0]);
        if (BmpError e = DecodeRle(info, data + info.pixelOffset, size - info.pixelOffset, image);
            e != BmpError::None)
            return fail(e);
        if (error)
            *error = BmpError::None;
        return image;
    }
    uint64_t offset = 0;
    uint64_t length = 0;
    // For the full height the range starts at the pixel offset in either direction, and
    // ReadBmpHeaders has already made sure that all the rows fit behind it.
    BmpRowSpan(info, 0, info.height, offset, length);
    return DecodeBmpRows(info, data + offset, static_cast<size_t>(size - offset), 0, info.height,
                         error);
}

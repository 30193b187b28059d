// The image-disc library's calls over the file layouts of vkd_format.h.
#include "vkd/vkdlib.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

#include "platform/file_io.h"
#include "platform/native_path.h"
#include "vkd/crc32.h"
#include "vkd/look_ahead.h"
#include "vkd/vkd_color.h"
#include "vkd/vkd_format.h"
#include "vkd/vkd_jpeg.h"

// The pixel area is not cleared when allocated (every byte is written by the
// decode, the row padding explicitly): clearing a large level costs as much
// as a good part of its decoding.
struct VkdDibBlock {
    // Header, colour table if there is one, and pixel rows in one run; `size` is the length of the
    // whole run.
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

namespace {

using vkd::ImageLayout;
using vkd::LevelRecord;
using vkd::OverviewLayout;

// What an image handle stands for: the parsed tables and the settings for the next read. The file
// is borrowed, not owned: closing the handle does not close it, and it must stay open as long as
// pictures are read.
struct ImageState {
    VKDFILE file = VKD_NO_FILE;
    ImageLayout layout;
    int32_t format = VKD_FORMAT_RGB24;
    // Only a starting value: if the file has no level 3, reads give VKD_E_RESOLUTION until another
    // level is set.
    int32_t resolution = 3;
    int32_t orientation = 0;
    int16_t adjust[VKD_ADJUST_COUNT] = {};
};

struct OverviewState {
    VKDFILE file = VKD_NO_FILE;
    OverviewLayout layout;
    int32_t format = VKD_FORMAT_RGB24;
    // Must agree with `format` when a thumbnail is read: 1 for RGB24, 0 for PAL8.
    int32_t colourSwitch = 1;
    int32_t selected = 0; // 0: none yet
};

// Owns the objects behind the numeric handles. The lock covers the table, not the items: a pointer
// from Get is good until Remove is called for that handle, so callers must not close a handle that
// another call is still using.
template <class T> class HandleTable {
public:
    uint32_t Add(std::unique_ptr<T> item) {
        std::lock_guard<std::mutex> lock(mutex_);
        // 0 is what a failed open hands back, so it is skipped when the counter wraps, as are
        // numbers that are still open.
        do {
            ++next_;
        } while (next_ == 0 || items_.count(next_));
        items_.emplace(next_, std::move(item));
        return next_;
    }
    T* Get(uint32_t handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = items_.find(handle);
        return it == items_.end() ? nullptr : it->second.get();
    }
    // Erasing destroys the item. A second close of the same handle finds nothing and gives false.
    bool Remove(uint32_t handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_.erase(handle) == 1;
    }

private:
    std::mutex mutex_;
    std::unordered_map<uint32_t, std::unique_ptr<T>> items_;
    uint32_t next_ = 0;
};

// A local static is built on first use, and the language makes that safe when several threads
// arrive together.
HandleTable<ImageState>& Images() {
    static HandleTable<ImageState> table;
    return table;
}

HandleTable<OverviewState>& Overviews() {
    static HandleTable<OverviewState> table;
    return table;
}

// Takes regular files only: a pipe or device has no size to check table offsets against.
bool FileSize(VKDFILE fd, uint64_t* size) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return false;
    *size = uint64_t(st.st_size);
    return true;
}

// Reads the header and tables of either file kind.
template <class Layout, class Parse> VKDSTATUS LoadLayout(VKDFILE fd, Layout* layout, Parse parse) {
    uint64_t fileSize = 0;
    if (!FileSize(fd, &fileSize))
        return VKD_E_IO;
    // The first try reads 4096 bytes, or the whole file when it is shorter, which spares a second
    // read when the tables are small.
    std::vector<uint8_t> head(size_t(std::min<uint64_t>(fileSize, 4096)));
    if (!ReadExactlyAt(fd, 0, head.data(), head.size()))
        return VKD_E_IO;
    size_t needed = 0;
    vkd::ParseResult r = parse(head.data(), head.size(), fileSize, layout, &needed);
    // The second pass starts again from byte 0 with the longer buffer. There is no third: a parser
    // that still wants more counts as a damaged file.
    if (r == vkd::ParseResult::NeedMore) {
        // `needed` is bounded by the file size (checked by the parser).
        head.resize(needed);
        if (!ReadExactlyAt(fd, 0, head.data(), head.size()))
            return VKD_E_IO;
        r = parse(head.data(), head.size(), fileSize, layout, &needed);
    }
    return r == vkd::ParseResult::Ok ? VKD_OK : VKD_E_DAMAGED;
}

// Reads one tile or thumbnail and checks it against its table record.
VKDSTATUS ReadChecked(VKDFILE fd, uint32_t offset, uint32_t length, uint32_t crc,
                      std::vector<uint8_t>* out) {
    out->resize(length);
    if (!ReadExactlyAt(fd, offset, out->data(), length))
        return VKD_E_IO;
    if (!vkd::ChecksumMatches(crc, vkd::Crc32(0, out->data(), out->size())))
        return VKD_E_DAMAGED;
    return VKD_OK;
}

// Memory shortage is kept apart from bad data, so a caller can tell a full machine from a damaged
// disc.
VKDSTATUS FromJpeg(vkd::JpegResult r) {
    switch (r) {
    case vkd::JpegResult::Ok:
        return VKD_OK;
    case vkd::JpegResult::Memory:
        return VKD_E_MEMORY;
    default:
        return VKD_E_DAMAGED;
    }
}

// DIB fields are little-endian. These helpers work byte by byte, so they need neither a host of
// that order nor aligned addresses.
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Size of the Windows BITMAPINFOHEADER, which also stands in the header's own first field.
constexpr uint32_t kInfoHeader = 40;

// DIB rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes and take 16, at 8
// bits they take 8.
size_t RowBytes(int width, int bits) {
    return (size_t(width) * bits / 8 + 3) & ~size_t(3);
}

// A new packed DIB of width x height in a format, header and colour table filled.
std::unique_ptr<VkdDibBlock> MakeDib(int width, int height, int32_t format) {
    const int bits = format == VKD_FORMAT_PAL8 ? 8 : 24;
    const uint32_t colours = format == VKD_FORMAT_PAL8 ? 256 : 0;
    const size_t stride = RowBytes(width, bits);
    auto dib = std::make_unique<VkdDibBlock>();
    // For a 192 x 128 picture in PAL8 this is 40 + 1024 + 192 * 128 = 25640 bytes.
    dib->size = kInfoHeader + colours * 4 + stride * size_t(height);
    dib->data.reset(new uint8_t[dib->size]);
    uint8_t* h = dib->data.get();
    // Clears the header fields that are not set below; the block comes uninitialised from new.
    std::memset(h, 0, kInfoHeader);
    const size_t used = size_t(width) * bits / 8;
    // The decoders write pixels only, so the padding bytes would otherwise hand stale memory to
    // the caller.
    if (used != stride)
        for (int y = 0; y < height; ++y)
            std::memset(h + kInfoHeader + colours * 4 + stride * size_t(y) + used, 0,
                        stride - used);
    Put32(h, kInfoHeader);
    Put32(h + 4, uint32_t(width));
    Put32(h + 8, uint32_t(height)); // positive: bottom-up
    Put16(h + 12, 1);
    Put16(h + 14, uint16_t(bits));
    Put32(h + 16, 0); // no compression
    Put32(h + 20, uint32_t(stride * size_t(height)));
    Put32(h + 32, colours);
    if (colours)
        vkd::WriteFixedPalette(h + kInfoHeader);
    return dib;
}

// Rows of a picture seen top-down; `pitch` is negative for bottom-up storage.
struct View {
    uint8_t* origin;
    ptrdiff_t pitch;
    uint8_t* Row(int y) const { return origin + y * pitch; }
};

// Top-down view of a DIB's pixel rows.
View DibView(VkdDibBlock* dib, int width, int height, int bits) {
    const size_t stride = RowBytes(width, bits);
    // 256 entries of 4 bytes; this must match the table MakeDib lays out.
    const size_t table = bits == 8 ? 1024 : 0;
    uint8_t* pixels = dib->data.get() + kInfoHeader + table;
    // The top row is stored last, so the view starts there and steps backwards. With 3 rows of 16
    // bytes, Row(0) is at offset 32 of the pixels and Row(2) at 0.
    return View{pixels + (size_t(height) - 1) * stride, -ptrdiff_t(stride)};
}

struct Region {
    int x0, y0, x1, y1; // exclusive ends
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};

// A tile's place in its level's grid and its compressed bytes. The checksum is kept because the
// look-ahead is searched with it.
struct Tile {
    int col, row;
    uint32_t crc;
    std::vector<uint8_t> bytes;
};

// Reads every tile under `src` and checks it (checksum, JPEG kind and size),
// before any output is allocated or anything decoded.
VKDSTATUS ReadTiles(const ImageState& s, const LevelRecord& level, const Region& src,
                    std::vector<Tile>* tiles) {
    // The ends are exclusive, hence the - 1: rows 60 to 128 in tiles 64 high touch tile rows 0 and
    // 1, not 2. An empty region must not come here.
    const int c0 = src.x0 / level.tileWidth, c1 = (src.x1 - 1) / level.tileWidth;
    const int r0 = src.y0 / level.tileHeight, r1 = (src.y1 - 1) / level.tileHeight;
    tiles->reserve(size_t(c1 - c0 + 1) * size_t(r1 - r0 + 1));
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col) {
            // Tiles lie row by row from firstTile: with 2 columns, row 2, column 1 is firstTile +
            // 5.
            const vkd::TileRecord& rec =
                s.layout.tiles[level.firstTile + uint32_t(row) * level.columns + uint32_t(col)];
            Tile t{col, row, rec.crc, {}};
            // A nonzero status is an error; this form of test relies on VKD_OK being 0.
            if (VKDSTATUS st = ReadChecked(s.file, rec.offset, rec.length, rec.crc, &t.bytes))
                return st;
            // Tiles in the last column and row are cut to the level's edge. The JPEG must have
            // just this size, as the decode buffers and row steps are worked out from it and not
            // from the JPEG.
            const int tw = std::min(level.tileWidth, level.width - col * level.tileWidth);
            const int th = std::min(level.tileHeight, level.height - row * level.tileHeight);
            int w = 0, h = 0;
            if (!vkd::IsSequentialJpeg(t.bytes.data(), t.bytes.size()) ||
                !vkd::JpegSize(t.bytes.data(), t.bytes.size(), &w, &h) || w != tw || h != th)
                return VKD_E_DAMAGED;
            tiles->push_back(std::move(t));
        }
    return VKD_OK;
}

// The last few tiles decoded in part. A refinement reads a picture in strips
// that meet inside a tile (and a small level is a single tile), so the next
// strip usually needs a tile the last one decoded. An entry is found by the
// tile's own compressed bytes, which the caller has just read and checked:
// equal bytes decode to equal pixels, whatever file or handle they came from.
class TileCache {
public:
    using Pixels = std::shared_ptr<const uint8_t[]>;
    // The decoded pixels of `jpeg` (width x height, top-down BGR), or null.
    Pixels Find(const std::vector<uint8_t>& jpeg, int width, int height) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The sizes are compared before the bytes, so most misses cost little.
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.width != width || e.height != height || e.jpeg != jpeg)
                continue;
            // Taken before the rotate, which moves the entries so that `e` then refers to another
            // one. The shared pointer also keeps the pixels alive if the entry is dropped while
            // the caller copies from them.
            Pixels found = e.pixels;
            // Most recently used last.
            std::rotate(entries_.begin() + ptrdiff_t(i), entries_.begin() + ptrdiff_t(i) + 1,
                        entries_.end());
            return found;
        }
        return nullptr;
    }
    void Store(const std::vector<uint8_t>& jpeg, int width, int height, Pixels pixels) {
        if (size_t(width) * size_t(height) * 3 > kMaxEntryBytes)
            return;
        // The compressed bytes are copied before the lock is taken, so other threads do not wait
        // for the copy.
        Entry e{jpeg, width, height, std::move(pixels)};
        std::lock_guard<std::mutex> lock(mutex_);
        // The front entry is the one unused for longest, because Find moves its hits to the back.
        if (entries_.size() >= kEntries)
            entries_.erase(entries_.begin());
        entries_.push_back(std::move(e));
    }

private:
    // A few strips' worth of the writer's tiles (1536 x 64 decodes to 288 KiB);
    // larger tiles are not kept.
    static constexpr size_t kEntries = 8;
    // 2 MiB, so the decoded pixels held here stay within 8 * 2 = 16 MiB.
    static constexpr size_t kMaxEntryBytes = size_t(2) << 20;
    struct Entry {
        std::vector<uint8_t> jpeg;
        int width, height;
        Pixels pixels;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

TileCache& PartTiles() {
    static TileCache cache;
    return cache;
}

// Decodes the tiles into `dst`, whose row 0 / column 0 is the region's top-left.
VKDSTATUS DecodeTiles(const std::vector<Tile>& tiles, const LevelRecord& level, const Region& src,
                      const View& dst) {
    // A tile takes one of three ways: copied from the look-ahead, decoded straight into `dst` when
    // it is needed whole, or taken from PartTiles (decoded and stored there first if missing) when
    // only a part is needed.
    for (const Tile& t : tiles) {
        const int tx0 = t.col * level.tileWidth, ty0 = t.row * level.tileHeight;
        const int tw = std::min(level.tileWidth, level.width - tx0);
        const int th = std::min(level.tileHeight, level.height - ty0);
        // The part of the tile inside the region, in level coordinates. ReadTiles picked tiles
        // that touch the region, so it is not empty.
        const int ix0 = std::max(tx0, src.x0), iy0 = std::max(ty0, src.y0);
        const int ix1 = std::min(tx0 + tw, src.x1), iy1 = std::min(ty0 + th, src.y1);
        const bool whole = ix0 == tx0 && iy0 == ty0 && ix1 == tx0 + tw && iy1 == ty0 + th;
        TileCache::Pixels pixels =
            vkd::LookAhead::Instance().Find(t.bytes.data(), t.bytes.size(), tw, th, t.crc);
        if (whole && !pixels) {
            // A whole tile starts at or after the region's corner, so neither offset is negative.
            uint8_t* at = dst.Row(ty0 - src.y0) + size_t(tx0 - src.x0) * 3;
            VKDSTATUS st;
            // The decoder is given the lowest address and a positive row step. In a bottom-up
            // target the lowest address is that of the tile's last row, and the final argument
            // asks for the rows in reverse.
            if (dst.pitch > 0)
                st = FromJpeg(vkd::DecodeBgr(t.bytes.data(), t.bytes.size(), tw, th, at,
                                             int(dst.pitch), false));
            else
                st = FromJpeg(vkd::DecodeBgr(t.bytes.data(), t.bytes.size(), tw, th,
                                             at + (th - 1) * dst.pitch, int(-dst.pitch), true));
            if (st)
                return st;
            continue;
        }
        // Reached with pixels from the look-ahead, or with a tile that is needed only in part.
        if (!pixels)
            pixels = PartTiles().Find(t.bytes, tw, th);
        if (!pixels) {
            // Every byte is written by the decode.
            std::shared_ptr<uint8_t[]> decoded(new uint8_t[size_t(tw) * th * 3]);
            if (VKDSTATUS st = FromJpeg(vkd::DecodeBgr(t.bytes.data(), t.bytes.size(), tw, th,
                                                       decoded.get(), tw * 3, false)))
                return st;
            // The cache and the copy below share one buffer, which is not changed from here on.
            pixels = decoded;
            PartTiles().Store(t.bytes, tw, th, pixels);
        }
        // Each side counts from its own corner. For a region starting at row 100 and the tile of
        // rows 64 to 127, tile row 36 goes to row 0 of `dst`.
        for (int y = iy0; y < iy1; ++y)
            std::memcpy(dst.Row(y - src.y0) + size_t(ix0 - src.x0) * 3,
                        pixels.get() + (size_t(y - ty0) * tw + size_t(ix0 - tx0)) * 3,
                        size_t(ix1 - ix0) * 3);
    }
    return VKD_OK;
}

// Orientations 7 and 4 are quarter turns and swap the sides: a 3072 x 2048 level shows as 2048 x
// 3072.
void TurnedSize(const LevelRecord& l, int32_t orientation, int* w, int* h) {
    const bool quarter = orientation == 7 || orientation == 4;
    *w = quarter ? l.height : l.width;
    *h = quarter ? l.width : l.height;
}

// `rect` counts in the picture as it is shown, after the turn; null means the whole picture. It is
// mapped back to the stored level, the tiles under it are read and decoded, and the result is
// turned, colour-adjusted and, for PAL8, dithered. `*out` is set only on success.
VKDSTATUS ReadPicture(const ImageState& s, const VKDRECT16* rect, HVKDDIB* out) {
    const LevelRecord* level = s.layout.Level(s.resolution);
    if (!level)
        return VKD_E_RESOLUTION;
    int tw = 0, th = 0;
    TurnedSize(*level, s.orientation, &tw, &th);
    int l = 0, t = 0, r = tw, b = th;
    if (rect) {
        l = rect->left;
        t = rect->top;
        r = rect->right;
        b = rect->bottom;
        // Refuses an empty or reversed rectangle as well as one that sticks out; the tile
        // arithmetic in ReadTiles needs at least one pixel.
        if (l < 0 || t < 0 || r > tw || b > th || l >= r || t >= b)
            return VKD_E_FAIL;
    }
    const int ow = r - l, oh = b - t;
    const int W = level->width, H = level->height;
    Region src{};
    // Maps the shown rectangle to the stored level. With orientation 7 and a 3072 x 2048 level,
    // the shown top-left corner of 100 x 50 is stored as x 0 to 50, y 1948 to 2048: the
    // bottom-left corner, which a clockwise turn brings to the top.
    switch (s.orientation) {
    case 7:
        src = {t, H - r, b, H - l};
        break;
    case 3:
        src = {W - r, H - b, W - l, H - t};
        break;
    case 4:
        src = {W - b, l, W - t, r};
        break;
    default:
        src = {l, t, r, b};
        break;
    }

    std::vector<Tile> tiles;
    if (VKDSTATUS st = ReadTiles(s, *level, src, &tiles))
        return st;
    vkd::ColorAdjuster adjuster(s.adjust);
    std::unique_ptr<VkdDibBlock> dib = MakeDib(ow, oh, s.format);
    const bool pal = s.format == VKD_FORMAT_PAL8;
    const View dibView = DibView(dib.get(), ow, oh, pal ? 8 : 24);

    if (s.orientation == 0 && !pal) {
        // Straight into the DIB: no copy of the pixels at all.
        if (VKDSTATUS st = DecodeTiles(tiles, *level, src, dibView))
            return st;
        for (int y = 0; y < oh; ++y)
            adjuster.ApplyBgr(dibView.Row(y), size_t(ow));
        *out = dib.release();
        return VKD_OK;
    }

    // Holds the region as stored, before the turn: for quarter turns its width is `oh` and its
    // height `ow`.
    std::vector<uint8_t> srcPixels(size_t(src.Width()) * src.Height() * 3);
    const View srcView{srcPixels.data(), ptrdiff_t(src.Width()) * 3};
    if (VKDSTATUS st = DecodeTiles(tiles, *level, src, srcView))
        return st;

    // The turned picture, top-down: into the DIB for format 11, else a work buffer.
    std::vector<uint8_t> turnedPixels;
    View turned = dibView;
    if (pal) {
        // Nothing to turn, so the dither reads the decoded pixels where they are, and the colour
        // adjustment below changes them in place.
        if (s.orientation == 0) {
            turned = srcView;
        } else {
            turnedPixels.resize(size_t(ow) * oh * 3);
            turned = View{turnedPixels.data(), ptrdiff_t(ow) * 3};
        }
    }
    if (s.orientation != 0) {
        // For each output row, `p` starts at the source of its first pixel and `step` leads to the
        // source of the next one, so the inner loop is the same for the three turns.
        for (int y = 0; y < oh; ++y) {
            const uint8_t* p;
            ptrdiff_t step;
            switch (s.orientation) {
            case 7: // source (y, ow - 1 - x)
                // The source has `ow` rows, so this starts in its last row, and the negative step
                // climbs one column.
                p = srcView.Row(ow - 1) + size_t(y) * 3;
                step = -srcView.pitch;
                break;
            case 3: // source (ow - 1 - x, oh - 1 - y)
                p = srcView.Row(oh - 1 - y) + size_t(ow - 1) * 3;
                step = -3;
                break;
            default: // 4: source (oh - 1 - y, x)
                // Walks down a source column, the rightmost one for the first output row.
                p = srcView.Row(0) + size_t(oh - 1 - y) * 3;
                step = srcView.pitch;
                break;
            }
            uint8_t* d = turned.Row(y);
            for (int x = 0; x < ow; ++x, p += step, d += 3) {
                d[0] = p[0];
                d[1] = p[1];
                d[2] = p[2];
            }
        }
    }
    // Must come before the dither: afterwards the pixels are palette indices, to which a colour
    // change cannot be applied.
    for (int y = 0; y < oh; ++y)
        adjuster.ApplyBgr(turned.Row(y), size_t(ow));
    if (pal)
        vkd::DitherToPalette(turned.Row(0), ow, oh, turned.pitch, dibView.Row(0), dibView.pitch);
    *out = dib.release();
    return VKD_OK;
}

VKDSTATUS ReadThumbnail(const OverviewState& s, HVKDDIB* out) {
    // Entries are numbered from 1, and 0 means nothing has been selected yet, which is an error
    // here.
    if (s.selected < 1 || size_t(s.selected) > s.layout.entries.size())
        return VKD_E_FAIL;
    const vkd::OverviewEntry& e = s.layout.entries[size_t(s.selected) - 1];
    std::vector<uint8_t> jpeg;
    if (VKDSTATUS st = ReadChecked(s.file, e.offset, e.length, e.crc, &jpeg))
        return st;
    const int w = vkd::kThumbWidth, h = vkd::kThumbHeight;
    const bool pal = s.format == VKD_FORMAT_PAL8;
    std::unique_ptr<VkdDibBlock> dib = MakeDib(w, h, s.format);
    const View dibView = DibView(dib.get(), w, h, pal ? 8 : 24);
    if (!pal) {
        // Row(h - 1) is the lowest address of the bottom-up DIB, where the decoder has to start
        // when it writes the rows in reverse.
        if (VKDSTATUS st = FromJpeg(vkd::DecodeBgr(jpeg.data(), jpeg.size(), w, h,
                                                   dibView.Row(h - 1), int(-dibView.pitch), true)))
            return st;
    } else {
        // Dithering needs the full colours, so the thumbnail is decoded into a buffer of its own
        // first and only the indices go into the DIB.
        std::vector<uint8_t> pixels(size_t(w) * h * 3);
        if (VKDSTATUS st = FromJpeg(
                vkd::DecodeBgr(jpeg.data(), jpeg.size(), w, h, pixels.data(), w * 3, false)))
            return st;
        vkd::DitherToPalette(pixels.data(), w, h, w * 3, dibView.Row(0), dibView.pitch);
    }
    *out = dib.release();
    return VKD_OK;
}

// A library DIB's header, checked against its block.
struct DibShape {
    int32_t width = 0;
    int32_t height = 0;
    bool bottomUp = true;
    int bits = 24;
    uint32_t colours = 0;
    size_t stride = 0;
    size_t pixelsAt = 0;
};

bool ReadDibShape(HVKDDIB dib, DibShape* shape) {
    if (!dib || dib->size < kInfoHeader)
        return false;
    const uint8_t* h = dib->data.get();
    const int32_t width = int32_t(Get32(h + 4));
    const int32_t rawHeight = int32_t(Get32(h + 8));
    const int bits = Get16(h + 14);
    const uint32_t used = Get32(h + 32);
    // These bounds also guard the arithmetic below: the height can be negated without overflow,
    // and stride * height is at most 98304 * 32767, which fits in 32 bits.
    if (Get32(h) != kInfoHeader || width <= 0 || width > 32767 || rawHeight == 0 ||
        rawHeight < -32767 || rawHeight > 32767 || Get32(h + 16) != 0 || (bits != 24 && bits != 8))
        return false;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    // In an 8-bit DIB a count of 0 stands for the full 256 colours. For 24 bits the field is
    // ignored and the pixels follow the header directly.
    const uint32_t colours = bits == 8 ? (used ? used : 256) : 0;
    if (colours > 256)
        return false;
    const size_t stride = RowBytes(width, bits);
    const size_t pixelsAt = kInfoHeader + size_t(colours) * 4;
    if (dib->size < pixelsAt + stride * size_t(height))
        return false;
    *shape = DibShape{width, height, rawHeight > 0, bits, colours, stride, pixelsAt};
    return true;
}

#if defined(__x86_64__) || defined(__i386__)
// The first pixels of a 24-bit row as 0xFFRRGGBB, four to a byte shuffle, as
// far as loads of 16 bytes stay inside the row; how many were done.
__attribute__((target("ssse3"))) int ConvertBgrRowSsse3(const uint8_t* s, uint32_t* d, int width) {
    // An index of -1 makes the shuffle write a zero byte; that is the alpha place, which `opaque`
    // then fills with 0xFF.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    // 16 bytes cover five pixels and a third, so six must be left although four are converted.
    // With a width of 10 it runs at x = 0 and 4 and returns 8.
    for (; x + 6 <= width; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                         _mm_or_si128(_mm_shuffle_epi8(v, spread), opaque));
    }
    return x;
}

// The processor is asked once and the answer kept. A result of 0 leaves the whole row to the plain
// loops in ConvertDib.
int ConvertBgrRowFast(const uint8_t* s, uint32_t* d, int width) {
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    return ssse3 ? ConvertBgrRowSsse3(s, d, width) : 0;
}
#else
int ConvertBgrRowFast(const uint8_t*, uint32_t*, int) {
    return 0;
}
#endif

// The DIB's pixels as top-down rows of 0xFFRRGGBB, `bpl` bytes apart.
void ConvertDib(HVKDDIB dib, const DibShape& shape, uint8_t* out, size_t bpl) {
    const uint8_t* h = dib->data.get();
    const uint8_t* table = h + kInfoHeader;
    const int width = shape.width;
    for (int y = 0; y < shape.height; ++y) {
        // The output is top-down whichever way the DIB is stored.
        const int srcRow = shape.bottomUp ? shape.height - 1 - y : y;
        const uint8_t* s = h + shape.pixelsAt + size_t(srcRow) * shape.stride;
        uint32_t* d = reinterpret_cast<uint32_t*>(out + size_t(y) * bpl);
        if (shape.bits == 24) {
            // Three stages, each going on where the last one stopped. For a width of 11 the
            // shuffle does 8 pixels, the four-pixel loop finds too few left, and the byte loop
            // does the last 3.
            int x = ConvertBgrRowFast(s, d, width);
            s += 3 * size_t(x);
            if constexpr (std::endian::native == std::endian::little) {
                // Four pixels from three 32-bit loads; the rest of the row
                // byte by byte, so nothing past the row is read.
                for (; x + 4 <= width; x += 4, s += 12) {
                    uint32_t w[3];
                    // Copied rather than read through a cast pointer, since `s` need not be
                    // aligned to 4 bytes. From the low byte up, w[0] is B0 G0 R0 B1, w[1] is G1 R1
                    // B2 G2 and w[2] is R2 B3 G3 R3.
                    std::memcpy(w, s, 12);
                    d[x] = 0xFF000000u | (w[0] & 0x00FFFFFFu);
                    d[x + 1] = 0xFF000000u | w[0] >> 24 | (w[1] & 0xFFFFu) << 8;
                    d[x + 2] = 0xFF000000u | w[1] >> 16 | (w[2] & 0xFFu) << 16;
                    d[x + 3] = 0xFF000000u | w[2] >> 8;
                }
            }
            for (; x < width; ++x, s += 3)
                d[x] = 0xFF000000u | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
            continue;
        }
        for (int x = 0; x < width; ++x) {
            // An out-of-table index takes the first entry.
            const uint8_t* p = s[x] < shape.colours ? table + size_t(s[x]) * 4 : table;
            d[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
}

// An exception must not pass out through the C calls, so it becomes a status here. Calls that
// allocate or parse go through this.
template <class F> VKDSTATUS Guarded(F f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return VKD_E_MEMORY;
    } catch (...) {
        return VKD_E_FAIL;
    }
}

bool IsFormat(int32_t f) {
    return f == VKD_FORMAT_RGB24 || f == VKD_FORMAT_PAL8;
}

} // namespace

extern "C" {

VKDSTATUS VkdOpenImage(VKDFILE file, HVKDIMAGE* image) {
    if (!image)
        return VKD_E_FAIL;
    *image = 0;
    return Guarded([&]() -> VKDSTATUS {
        // The state enters the table only once its tables have been read, so a failed open leaves
        // no handle behind and `*image` stays 0.
        auto s = std::make_unique<ImageState>();
        s->file = file;
        if (VKDSTATUS st = LoadLayout(file, &s->layout, vkd::ParseImageLayout))
            return st;
        *image = Images().Add(std::move(s));
        return VKD_OK;
    });
}

// Drops the state only; the file given to VkdOpenImage is still the caller's to close.
VKDSTATUS VkdCloseImage(HVKDIMAGE image) {
    return Images().Remove(image) ? VKD_OK : VKD_E_FAIL;
}

VKDSTATUS VkdSetFormat(HVKDIMAGE image, int32_t format) {
    ImageState* s = Images().Get(image);
    if (!s || !IsFormat(format))
        return VKD_E_FAIL;
    s->format = format;
    return VKD_OK;
}

VKDSTATUS VkdSetResolution(HVKDIMAGE image, int32_t resolution) {
    ImageState* s = Images().Get(image);
    if (!s)
        return VKD_E_FAIL;
    // A level the file does not have is refused at once, and the earlier setting stays in force.
    if (!s->layout.Level(resolution))
        return VKD_E_RESOLUTION;
    s->resolution = resolution;
    return VKD_OK;
}

// Sets the turn used when reading. Opening does not apply the orientation recorded in the file: a
// caller who wants it fetches it with VkdGetRecordedOrientation and sets it here.
VKDSTATUS VkdSetOrientation(HVKDIMAGE image, int32_t orientation) {
    ImageState* s = Images().Get(image);
    if (!s || !vkd::IsOrientationCode(orientation))
        return VKD_E_FAIL;
    s->orientation = orientation;
    return VKD_OK;
}

VKDSTATUS VkdSetColorAdjustment(HVKDIMAGE image, const int16_t* values) {
    ImageState* s = Images().Get(image);
    if (!s || !values)
        return VKD_E_FAIL;
    // Reads VKD_ADJUST_COUNT values, so the caller's array must hold that many. They are copied,
    // and the array may go afterwards.
    std::copy_n(values, VKD_ADJUST_COUNT, s->adjust);
    return VKD_OK;
}

VKDSTATUS VkdGetImageRect(HVKDIMAGE image, VKDRECT16* rect) {
    ImageState* s = Images().Get(image);
    if (!s || !rect)
        return VKD_E_FAIL;
    const LevelRecord* level = s->layout.Level(s->resolution);
    if (!level)
        return VKD_E_RESOLUTION;
    // The size after the turn, in the coordinates VkdReadImage takes its rectangle in, so it
    // changes with both the resolution and the orientation.
    int w = 0, h = 0;
    TurnedSize(*level, s->orientation, &w, &h);
    *rect = VKDRECT16{0, 0, int16_t(h), int16_t(w)};
    return VKD_OK;
}

// On success the caller owns the DIB and gives it back with VkdFreeDib; on failure `*dib` is null.
VKDSTATUS VkdReadImage(HVKDIMAGE image, const VKDRECT16* rect, HVKDDIB* dib) {
    if (!dib)
        return VKD_E_FAIL;
    *dib = nullptr;
    ImageState* s = Images().Get(image);
    if (!s)
        return VKD_E_FAIL;
    return Guarded([&] { return ReadPicture(*s, rect, dib); });
}

// Deleting null does nothing, so a null DIB is accepted and gives VKD_OK.
VKDSTATUS VkdFreeDib(HVKDDIB dib) {
    delete dib;
    return VKD_OK;
}

// Points to the start of the block, which is the header and not the first pixel; VkdDibSize counts
// from the same place.
const uint8_t* VkdDibBits(HVKDDIB dib) {
    return dib ? dib->data.get() : nullptr;
}
uint32_t VkdDibSize(HVKDDIB dib) {
    return dib ? uint32_t(dib->size) : 0;
}

VKDSTATUS VkdDibToBitmap(HVKDDIB dib, const void* /*deviceContext*/, VKDBITMAP* bitmap) {
    if (!bitmap)
        return VKD_E_FAIL;
    *bitmap = VKDBITMAP{0, 0, 0, nullptr};
    DibShape shape;
    if (!ReadDibShape(dib, &shape))
        return VKD_E_FAIL;
    return Guarded([&]() -> VKDSTATUS {
        const size_t bpl = size_t(shape.width) * 4;
        // Not cleared, as rows of exactly width * 4 bytes are filled completely. VkdFreeBitmap has
        // to release it, to match this new[].
        uint8_t* out = new uint8_t[bpl * size_t(shape.height)];
        ConvertDib(dib, shape, out, bpl);
        *bitmap = VKDBITMAP{shape.width, shape.height, int32_t(bpl), out};
        return VKD_OK;
    });
}

VKDSTATUS VkdDibToBitmapInto(HVKDDIB dib, const VKDBITMAP* target) {
    DibShape shape;
    // The size must match exactly, as nothing is scaled or cut. Rows may be longer than the
    // pixels, and the extra bytes are left alone; the signed comparison also refuses a negative
    // row length.
    if (!target || !target->bits || !ReadDibShape(dib, &shape) || target->width != shape.width ||
        target->height != shape.height || int64_t{target->bytesPerLine} < int64_t{shape.width} * 4)
        return VKD_E_FAIL;
    ConvertDib(dib, shape, target->bits, size_t(target->bytesPerLine));
    return VKD_OK;
}

// The bitmap is reset after the release, so a second call on it does nothing.
void VkdFreeBitmap(VKDBITMAP* bitmap) {
    if (!bitmap)
        return;
    delete[] bitmap->bits;
    *bitmap = VKDBITMAP{0, 0, 0, nullptr};
}

VKDSTATUS VkdOpenOverview(VKDFILE file, HVKDOVERVIEW* overview) {
    if (!overview)
        return VKD_E_FAIL;
    *overview = 0;
    return Guarded([&]() -> VKDSTATUS {
        auto s = std::make_unique<OverviewState>();
        s->file = file;
        if (VKDSTATUS st = LoadLayout(file, &s->layout, vkd::ParseOverviewLayout))
            return st;
        *overview = Overviews().Add(std::move(s));
        return VKD_OK;
    });
}

VKDSTATUS VkdCloseOverview(HVKDOVERVIEW overview) {
    return Overviews().Remove(overview) ? VKD_OK : VKD_E_FAIL;
}

VKDSTATUS VkdOverviewCount(HVKDOVERVIEW overview, int16_t* count) {
    OverviewState* s = Overviews().Get(overview);
    if (!s || !count)
        return VKD_E_FAIL;
    *count = int16_t(s->layout.entries.size());
    return VKD_OK;
}

VKDSTATUS VkdOverviewSetFormat(HVKDOVERVIEW overview, int32_t format) {
    OverviewState* s = Overviews().Get(overview);
    if (!s || !IsFormat(format))
        return VKD_E_FAIL;
    // Does not change the switch: after a change of format, VkdOverviewRead refuses until
    // VkdOverviewSetSwitch has been called with the fitting value.
    s->format = format;
    return VKD_OK;
}

VKDSTATUS VkdOverviewSetSwitch(HVKDOVERVIEW overview, int32_t value) {
    OverviewState* s = Overviews().Get(overview);
    if (!s)
        return VKD_E_FAIL;
    // Judged by the format in force now, so the format must be set first and the switch second.
    const int32_t fitting = s->format == VKD_FORMAT_PAL8 ? 0 : 1;
    if (value != fitting)
        return VKD_E_RESOLUTION;
    s->colourSwitch = value;
    return VKD_OK;
}

// Chooses the entry, counted from 1, for the orientation, photo area and read calls. A refused
// number keeps the earlier choice.
VKDSTATUS VkdOverviewSelect(HVKDOVERVIEW overview, int32_t entry) {
    OverviewState* s = Overviews().Get(overview);
    if (!s || entry < 1 || size_t(entry) > s->layout.entries.size())
        return VKD_E_FAIL;
    s->selected = entry;
    return VKD_OK;
}

VKDSTATUS VkdOverviewGetOrientation(HVKDOVERVIEW overview, int32_t* orientation) {
    OverviewState* s = Overviews().Get(overview);
    // Testing for 0 is enough: VkdOverviewSelect has checked the upper end, and the entries do not
    // change while the overview is open.
    if (!s || !orientation || s->selected < 1)
        return VKD_E_FAIL;
    *orientation = s->layout.entries[size_t(s->selected) - 1].orientation;
    return VKD_OK;
}

VKDSTATUS VkdOverviewGetPhotoArea(HVKDOVERVIEW overview, uint16_t area[4]) {
    OverviewState* s = Overviews().Get(overview);
    if (!s || !area || s->selected < 1)
        return VKD_E_FAIL;
    const vkd::OverviewEntry& e = s->layout.entries[size_t(s->selected) - 1];
    // No recorded area has its own status, apart from VKD_E_FAIL, so the caller can take the whole
    // picture instead.
    if (!e.hasArea)
        return VKD_E_RESOLUTION;
    area[0] = e.area.left;
    area[1] = e.area.top;
    area[2] = e.area.right;
    area[3] = e.area.bottom;
    return VKD_OK;
}

// Accepts option 0 alone and stores nothing.
VKDSTATUS VkdOverviewSetOption(HVKDOVERVIEW overview, int32_t option) {
    OverviewState* s = Overviews().Get(overview);
    return s && option == 0 ? VKD_OK : VKD_E_FAIL;
}

VKDSTATUS VkdOverviewRead(HVKDOVERVIEW overview, HVKDDIB* dib) {
    if (!dib)
        return VKD_E_FAIL;
    *dib = nullptr;
    OverviewState* s = Overviews().Get(overview);
    if (!s)
        return VKD_E_FAIL;
    // Catches a format that was changed without setting the switch again.
    if ((s->format == VKD_FORMAT_PAL8 ? 0 : 1) != s->colourSwitch)
        return VKD_E_RESOLUTION;
    return Guarded([&] { return ReadThumbnail(*s, dib); });
}

VKDSTATUS VkdGetDiscId(const char* drive, char* id) {
    if (!drive || !id || !*drive)
        return VKD_E_FAIL;
    return Guarded([&]() -> VKDSTATUS {
        std::string path(drive);
        // Adds a separator only if there is none: "D:" and "D:\" both lead to
        // "D:\velkon\overview.vkd". VkdOpenFile turns this into a native path.
        if (path.back() != '\\' && path.back() != '/')
            path += '\\';
        path += "velkon\\overview.vkd";
        const VKDFILE fd = VkdOpenFile(path.c_str());
        if (fd == VKD_NO_FILE)
            return VKD_E_OPEN;
        OverviewLayout layout;
        const VKDSTATUS st = LoadLayout(fd, &layout, vkd::ParseOverviewLayout);
        // Closed before the status is looked at, so a damaged overview does not leave the file
        // open.
        VkdCloseFile(fd);
        if (st)
            return st;
        // `id` must have room for kIdentityField bytes: the whole field is written, with zeros
        // after the identity.
        std::memset(id, 0, vkd::kIdentityField);
        std::memcpy(id, layout.identity.data(), layout.identity.size());
        return VKD_OK;
    });
}

VKDFILE VkdOpenFile(const char* path) {
    if (!path)
        return VKD_NO_FILE;
    std::string native;
    // This call does not go through Guarded, as it returns a file and not a status, so it catches
    // exceptions itself.
    try {
        native = ToNativePath(std::string_view(path));
    } catch (...) {
        return VKD_NO_FILE;
    }
    if (native.empty())
        return VKD_NO_FILE;
    // Not blocking: a pipe would wait in open() for a writer; the open calls
    // refuse anything but a regular file.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    return fd < 0 ? VKD_NO_FILE : fd;
}

int VkdCloseFile(VKDFILE file) {
    return file >= 0 && ::close(file) == 0 ? 0 : -1;
}

VKDSTATUS VkdGetLevels(HVKDIMAGE image, uint32_t* levelMask) {
    ImageState* s = Images().Get(image);
    if (!s || !levelMask)
        return VKD_E_FAIL;
    // Bit n - 1 stands for resolution n, as in the writer's mask: levels 1 to 4 give 15.
    uint32_t mask = 0;
    for (const LevelRecord& l : s->layout.levels)
        mask |= 1u << (l.resolution - 1);
    *levelMask = mask;
    return VKD_OK;
}

VKDSTATUS VkdGetRecordedOrientation(HVKDIMAGE image, int32_t* orientation) {
    ImageState* s = Images().Get(image);
    if (!s || !orientation)
        return VKD_E_FAIL;
    *orientation = s->layout.orientation;
    return VKD_OK;
}

VKDSTATUS VkdOverviewGetIdentity(HVKDOVERVIEW overview, char* id) {
    OverviewState* s = Overviews().Get(overview);
    if (!s || !id)
        return VKD_E_FAIL;
    std::memset(id, 0, vkd::kIdentityField);
    std::memcpy(id, s->layout.identity.data(), s->layout.identity.size());
    return VKD_OK;
}

} // extern "C"

namespace {

// One picture's level, decoded tile by tile into the look-ahead.
void ReadLevelAhead(const std::string& path, int32_t resolution,
                    const vkd::LookAhead::StillWanted& wanted) {
    const VKDFILE fd = VkdOpenFile(path.c_str());
    if (fd == VKD_NO_FILE)
        return;
    // Uses a file and state of its own, not those of an open handle, so the caller may close or
    // change handles meanwhile.
    ImageState s;
    s.file = fd;
    const LevelRecord* level = nullptr;
    if (LoadLayout(fd, &s.layout, vkd::ParseImageLayout) == VKD_OK)
        level = s.layout.Level(resolution);
    // `level` is null when the tables could not be read or lack this resolution; the loops then do
    // nothing and the file is still closed. `wanted` is asked before each tile, so a cancelled job
    // stops after the tile in hand.
    for (int row = 0; level && row < level->rows && wanted(); ++row)
        for (int col = 0; col < level->columns && wanted(); ++col) {
            std::vector<Tile> tiles;
            // Exactly one tile's area, cut to the level's edge, so ReadTiles gives back that one
            // tile, already checked.
            const Region one{col * level->tileWidth, row * level->tileHeight,
                             std::min((col + 1) * level->tileWidth, level->width),
                             std::min((row + 1) * level->tileHeight, level->height)};
            if (ReadTiles(s, *level, one, &tiles) != VKD_OK || tiles.size() != 1)
                break;
            const Tile& t = tiles[0];
            const int tw = one.Width(), th = one.Height();
            // Running short of memory just ends this row's work, since nobody waits for a status
            // here.
            std::shared_ptr<uint8_t[]> decoded(new (std::nothrow) uint8_t[size_t(tw) * th * 3]);
            // Stored top-down with rows of tw * 3 bytes, the form in which DecodeTiles copies what
            // it finds.
            if (!decoded || FromJpeg(vkd::DecodeBgr(t.bytes.data(), t.bytes.size(), tw, th,
                                                    decoded.get(), tw * 3, false)) != VKD_OK)
                break;
            // Full: the rest of the page would not fit either.
            if (!vkd::LookAhead::Instance().Store(t.bytes.data(), t.bytes.size(), tw, th,
                                                  std::move(decoded), t.crc))
                break;
        }
    VkdCloseFile(fd);
}

} // namespace

extern "C" {

// VKD_OK means that the job was handed over, not that the level was read. A missing file or level
// shows up only in the job, which then stores nothing.
VKDSTATUS VkdReadAhead(const char* path, int32_t resolution) {
    if (!path || resolution < 1 || resolution > VKD_LEVEL_COUNT)
        return VKD_E_FAIL;
    return Guarded([&] {
        // The job holds its own copy of the path, as the caller's string may be gone when it runs.
        vkd::LookAhead::Instance().Submit(
            [path = std::string(path), resolution](const vkd::LookAhead::StillWanted& wanted) {
                // A read ahead that fails costs nothing but the time it took.
                try {
                    ReadLevelAhead(path, resolution, wanted);
                } catch (...) {
                }
            });
        return VKD_OK;
    });
}

void VkdCancelReadAhead() {
    vkd::LookAhead::Instance().Cancel();
}

// Gives 0 when the look-ahead reports that it is idle and -1 otherwise, the same values as
// VkdCloseFile and not a VKDSTATUS.
int VkdWaitReadAhead(int32_t timeoutMs) {
    return vkd::LookAhead::Instance().WaitIdle(timeoutMs) ? 0 : -1;
}

} // extern "C"

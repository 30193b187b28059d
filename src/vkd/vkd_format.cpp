/*
 * Turns the header and tables of picture and overview files into layout structs and back again.
 * Both parsers work on the leading bytes of a file: they ask for more until the tables are
 * complete, compare the CRC, and only then read the records, handing over the result as the last
 * step. The serializers write the same fields in the same order and fill in the CRC at the end. A
 * change to a record must therefore be made in the parser, the serializer and the size constants
 * together.
 */
#include "vkd/vkd_format.h"

#include <cstring>

#include "platform/byte_buffer.h"
#include "vkd/crc32.h"

namespace vkd {

namespace {

// Sizes of resolutions 1 to 5, each double the one before and in the proportion 3:2. A stored
// level must match them exactly to be parsed.
constexpr int kWidths[] = {192, 384, 768, 1536, 3072};
constexpr int kHeights[] = {128, 256, 512, 1024, 2048};

// The CRC of the tables, taken with the CRC field itself as zero.
uint32_t TablesCrc(const uint8_t* data, size_t size, size_t crcField) {
    // Three chained runs cover the tables with four zero bytes in place of the field, so the
    // stored CRC has no influence on its own check. With one level and one tile the tables take 60
    // bytes: 0..23, the four zeros, then 28..59.
    static const uint8_t zero[4] = {};
    uint32_t c = Crc32(0, data, crcField);
    c = Crc32(c, zero, 4);
    return Crc32(c, data + crcField + 4, size - crcField - 4);
}

// Byte offsets of the CRC, which follow from the fields before it: 8 + 2 + 2 + 4 + 4 + 4 = 24 in a
// picture file, 8 + 2 + 2 + 4 + 4 = 20 in an overview.
constexpr size_t kImageCrcField = 24;
constexpr size_t kOverviewCrcField = 20;

} // namespace

int LevelWidth(int r) {
    return r >= 1 && r <= 5 ? kWidths[r - 1] : 0;
}
int LevelHeight(int r) {
    return r >= 1 && r <= 5 ? kHeights[r - 1] : 0;
}
// Both parsers refuse a file that records a code other than these four.
bool IsOrientationCode(int32_t c) {
    return c == 0 || c == 7 || c == 3 || c == 4;
}

// The pointer leads into `levels`, so it holds only while that vector stays unchanged. Null is a
// normal answer, since a file may have fewer than five levels.
const LevelRecord* ImageLayout::Level(int resolution) const {
    for (const LevelRecord& l : levels)
        if (l.resolution == resolution)
            return &l;
    return nullptr;
}

// Five levels and ten tiles take 32 + 5 * 16 + 10 * 12 = 232 bytes.
size_t ImageTablesSize(size_t levelCount, size_t tileCount) {
    return kImageHeaderSize + kLevelRecordSize * levelCount + kTileRecordSize * tileCount;
}

// Three entries take 64 + 3 * 16 = 112 bytes without areas and 64 + 3 * 24 = 136 with them.
size_t OverviewTablesSize(size_t entryCount, bool withAreas) {
    return kOverviewHeaderSize +
           (withAreas ? kEntryRecordSizeWithArea : kEntryRecordSize) * entryCount;
}

bool IsValidIdentity(const std::string& id) {
    if (id.empty() || id.size() > static_cast<size_t>(kMaxIdentityLength))
        return false;
    for (unsigned char c : id)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// Each call starts again from the first byte. Given 10 bytes it asks for 32; given those 32, with
// five levels and ten tiles, it asks for 232. `*out` is written only on Ok and `*needed` only on
// NeedMore.
ParseResult ParseImageLayout(const uint8_t* data, size_t size, uint64_t fileSize, ImageLayout* out,
                             size_t* needed) {
    // The header stores the file length in 32 bits, so a longer file cannot be described.
    if (fileSize < kImageHeaderSize || fileSize > UINT32_MAX)
        return ParseResult::Damaged;
    if (size < kImageHeaderSize) {
        *needed = kImageHeaderSize;
        return ParseResult::NeedMore;
    }
    if (std::memcmp(data, kImageSignature, 8) != 0)
        return ParseResult::Damaged;
    ByteReader r(data + 8, kImageHeaderSize - 8);
    const uint16_t version = r.U16();
    const uint16_t levelCount = r.U16();
    const int32_t orientation = r.I32();
    const uint32_t fileLength = r.U32();
    const uint32_t tileCount = r.U32();
    const uint32_t crc = r.U32();
    if (version != kFormatVersion || levelCount < 1 || levelCount > 5 ||
        !IsOrientationCode(orientation) || fileLength != fileSize || tileCount == 0)
        return ParseResult::Damaged;
    // The tables must fit in the file before we ask for them.
    const uint64_t tables = uint64_t(kImageHeaderSize) + uint64_t(kLevelRecordSize) * levelCount +
                            uint64_t(kTileRecordSize) * tileCount;
    if (tables > fileSize)
        return ParseResult::Damaged;
    if (size < tables) {
        *needed = static_cast<size_t>(tables);
        return ParseResult::NeedMore;
    }
    if (!ChecksumMatches(crc, TablesCrc(data, static_cast<size_t>(tables), kImageCrcField)))
        return ParseResult::Damaged;

    // Filled locally and moved out after the last check, so a damaged file leaves the caller's
    // layout as it was.
    ImageLayout layout;
    layout.orientation = orientation;
    layout.fileLength = fileLength;
    ByteReader lr(data + kImageHeaderSize, kLevelRecordSize * levelCount);
    uint64_t tilesSoFar = 0;
    int previous = 0;
    for (int i = 0; i < levelCount; ++i) {
        LevelRecord l;
        l.resolution = lr.U16();
        l.width = lr.U16();
        l.height = lr.U16();
        l.tileWidth = lr.U16();
        l.tileHeight = lr.U16();
        l.columns = lr.U16();
        l.rows = lr.U16();
        // Padding up to the 16 bytes of a level record. It must be read to bring the reader to the
        // next record; its value is ignored.
        lr.U16();
        // Resolutions must rise strictly, which also rules out duplicates. Columns and rows are
        // rounded up, so the last tile may be partial: a width of 192 in tiles of 128 needs (192 +
        // 127) / 128 = 2 columns.
        if (l.resolution <= previous || l.resolution > 5 || l.width != LevelWidth(l.resolution) ||
            l.height != LevelHeight(l.resolution) || l.tileWidth < 1 || l.tileHeight < 1 ||
            l.tileWidth > l.width || l.tileHeight > l.height ||
            l.columns != (l.width + l.tileWidth - 1) / l.tileWidth ||
            l.rows != (l.height + l.tileHeight - 1) / l.tileHeight)
            return ParseResult::Damaged;
        previous = l.resolution;
        // Tiles of all levels share one array, level after level. The cast loses nothing: even
        // with tiles of one pixel the five levels have fewer than 8.4 million.
        l.firstTile = static_cast<uint32_t>(tilesSoFar);
        tilesSoFar += uint64_t(l.columns) * uint64_t(l.rows);
        layout.levels.push_back(l);
    }
    if (tilesSoFar != tileCount || lr.failed())
        return ParseResult::Damaged;
    ByteReader tr(data + kImageHeaderSize + kLevelRecordSize * levelCount,
                  size_t(kTileRecordSize) * tileCount);
    // The tables are known to lie within `size` here, so the count cannot ask for more records
    // than the caller has supplied at 12 bytes each.
    layout.tiles.resize(tileCount);
    for (TileRecord& t : layout.tiles) {
        t.offset = tr.U32();
        t.length = tr.U32();
        t.crc = tr.U32();
        // A tile must start behind the tables and end within the file. The sum is taken in 64 bits
        // because offset plus length can pass the 32-bit range.
        if (t.offset < tables || t.length == 0 || t.length > kMaxTileBytes ||
            uint64_t(t.offset) + t.length > fileSize)
            return ParseResult::Damaged;
    }
    if (tr.failed())
        return ParseResult::Damaged;
    *out = std::move(layout);
    return ParseResult::Ok;
}

ParseResult ParseOverviewLayout(const uint8_t* data, size_t size, uint64_t fileSize,
                                OverviewLayout* out, size_t* needed) {
    if (fileSize < kOverviewHeaderSize || fileSize > UINT32_MAX)
        return ParseResult::Damaged;
    if (size < kOverviewHeaderSize) {
        *needed = kOverviewHeaderSize;
        return ParseResult::NeedMore;
    }
    if (std::memcmp(data, kOverviewSignature, 8) != 0)
        return ParseResult::Damaged;
    ByteReader r(data + 8, kOverviewHeaderSize - 8);
    const uint16_t version = r.U16();
    r.U16();
    const uint32_t count = r.U32();
    const uint32_t fileLength = r.U32();
    const uint32_t crc = r.U32();
    char id[kIdentityField];
    r.Bytes(id, sizeof id);
    // A count of zero is accepted: an overview may have no entries.
    if ((version != kFormatVersion && version != kOverviewAreaVersion) ||
        count > uint32_t(kMaxOverviewEntries) || fileLength != fileSize || r.failed())
        return ParseResult::Damaged;
    const bool withAreas = version == kOverviewAreaVersion;
    const uint32_t recordSize = withAreas ? kEntryRecordSizeWithArea : kEntryRecordSize;
    const size_t idLength = strnlen(id, sizeof id);
    // No NUL in the whole field means the identity is not terminated. Passing this test leaves at
    // most 34 characters.
    if (idLength == sizeof id)
        return ParseResult::Damaged;
    const std::string identity(id, idLength);
    if (!IsValidIdentity(identity))
        return ParseResult::Damaged;
    const uint64_t tables = uint64_t(kOverviewHeaderSize) + uint64_t(recordSize) * count;
    if (tables > fileSize)
        return ParseResult::Damaged;
    if (size < tables) {
        *needed = static_cast<size_t>(tables);
        return ParseResult::NeedMore;
    }
    if (!ChecksumMatches(crc, TablesCrc(data, static_cast<size_t>(tables), kOverviewCrcField)))
        return ParseResult::Damaged;
    OverviewLayout layout;
    layout.identity = identity;
    layout.fileLength = fileLength;
    layout.entries.resize(count);
    ByteReader er(data + kOverviewHeaderSize, size_t(recordSize) * count);
    for (OverviewEntry& e : layout.entries) {
        e.orientation = er.I32();
        e.offset = er.U32();
        e.length = er.U32();
        e.crc = er.U32();
        if (withAreas) {
            e.hasArea = true;
            e.area.left = er.U16();
            e.area.top = er.U16();
            e.area.right = er.U16();
            e.area.bottom = er.U16();
            // Equal edges are refused too, so a parsed area has some width and height.
            if (e.area.left >= e.area.right || e.area.top >= e.area.bottom)
                return ParseResult::Damaged;
        }
        if (!IsOrientationCode(e.orientation) || e.offset < tables || e.length == 0 ||
            e.length > kMaxTileBytes || uint64_t(e.offset) + e.length > fileSize)
            return ParseResult::Damaged;
    }
    if (er.failed())
        return ParseResult::Damaged;
    *out = std::move(layout);
    return ParseResult::Ok;
}

// Values are written as they stand, narrowed to the width of their fields; the checks on them are
// made in ParseImageLayout.
std::vector<uint8_t> SerializeImageLayout(const ImageLayout& layout) {
    std::vector<uint8_t> bytes(ImageTablesSize(layout.levels.size(), layout.tiles.size()));
    ByteWriter w(bytes.data(), bytes.size());
    w.PutBytes(kImageSignature, 8);
    w.PutU16(kFormatVersion);
    w.PutU16(static_cast<uint16_t>(layout.levels.size()));
    w.PutI32(layout.orientation);
    w.PutU32(layout.fileLength);
    w.PutU32(static_cast<uint32_t>(layout.tiles.size()));
    w.PutU32(0); // CRC, below
    // Fills the header up to 32 bytes, where the level records begin.
    w.PutU32(0);
    for (const LevelRecord& l : layout.levels) {
        w.PutU16(static_cast<uint16_t>(l.resolution));
        w.PutU16(static_cast<uint16_t>(l.width));
        w.PutU16(static_cast<uint16_t>(l.height));
        w.PutU16(static_cast<uint16_t>(l.tileWidth));
        w.PutU16(static_cast<uint16_t>(l.tileHeight));
        w.PutU16(static_cast<uint16_t>(l.columns));
        w.PutU16(static_cast<uint16_t>(l.rows));
        w.PutU16(0);
    }
    for (const TileRecord& t : layout.tiles) {
        w.PutU32(t.offset);
        w.PutU32(t.length);
        w.PutU32(t.crc);
    }
    // Taken once all the other bytes are in place, since it covers the header and every record.
    const uint32_t crc = TablesCrc(bytes.data(), bytes.size(), kImageCrcField);
    ByteWriter cw(bytes.data() + kImageCrcField, 4);
    cw.PutU32(crc);
    return bytes;
}

bool HasAreas(const OverviewLayout& layout) {
    for (const OverviewEntry& e : layout.entries)
        if (e.hasArea)
            return true;
    return false;
}

std::vector<uint8_t> SerializeOverviewLayout(const OverviewLayout& layout) {
    // Version 1 unless an entry records where its photo lies.
    const bool withAreas = HasAreas(layout);
    // One entry with an area makes all records 24 bytes long. An entry without one then writes its
    // `area` as it stands, by default the whole picture, and is read back with `hasArea` set.
    std::vector<uint8_t> bytes(OverviewTablesSize(layout.entries.size(), withAreas));
    ByteWriter w(bytes.data(), bytes.size());
    w.PutBytes(kOverviewSignature, 8);
    w.PutU16(withAreas ? kOverviewAreaVersion : kFormatVersion);
    w.PutU16(0);
    w.PutU32(static_cast<uint32_t>(layout.entries.size()));
    w.PutU32(layout.fileLength);
    w.PutU32(0); // CRC, below
    char id[kIdentityField] = {};
    // Copies at most 34 characters, so the last byte of the zeroed field remains as the terminator
    // the parser requires.
    std::memcpy(id, layout.identity.data(),
                layout.identity.size() < kIdentityField - 1 ? layout.identity.size()
                                                            : kIdentityField - 1);
    w.PutBytes(id, sizeof id);
    // The identity ends at byte 24 + 35 = 59; five more bytes complete the header of 64.
    const uint8_t reserved[5] = {};
    w.PutBytes(reserved, sizeof reserved);
    for (const OverviewEntry& e : layout.entries) {
        w.PutI32(e.orientation);
        w.PutU32(e.offset);
        w.PutU32(e.length);
        w.PutU32(e.crc);
        if (withAreas) {
            w.PutU16(e.area.left);
            w.PutU16(e.area.top);
            w.PutU16(e.area.right);
            w.PutU16(e.area.bottom);
        }
    }
    const uint32_t crc = TablesCrc(bytes.data(), bytes.size(), kOverviewCrcField);
    ByteWriter cw(bytes.data() + kOverviewCrcField, 4);
    cw.PutU32(crc);
    return bytes;
}

} // namespace vkd

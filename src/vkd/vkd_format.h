// The layouts of the picture file and the overview file (docs/vkd-format.md),
// with the checks that every reader applies before it trusts a field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vkd {

constexpr char kImageSignature[8] = {'V', 'K', 'D', 'I', 'M', 'A', 'G', 'E'};
constexpr char kOverviewSignature[8] = {'V', 'K', 'D', 'O', 'V', 'E', 'R', 'V'};
constexpr uint16_t kFormatVersion = 1;

constexpr uint32_t kImageHeaderSize = 32;
constexpr uint32_t kLevelRecordSize = 16;
constexpr uint32_t kTileRecordSize = 12;
constexpr uint32_t kOverviewHeaderSize = 64;
constexpr uint32_t kEntryRecordSize = 16;
// Overview files of version 2 add to every entry where the photo lies.
constexpr uint16_t kOverviewAreaVersion = 2;
constexpr uint32_t kEntryRecordSizeWithArea = 24;
constexpr uint16_t kAreaUnit = 65535;
constexpr uint32_t kIdentityField = 35; // NUL-terminated, at most 34 characters
constexpr int kMaxIdentityLength = 34;
constexpr int kMaxOverviewEntries = 32767;
// No tile of a valid file comes near this; it bounds what a damaged table can ask for.
constexpr uint32_t kMaxTileBytes = 16u << 20;

constexpr int kThumbWidth = 192;
constexpr int kThumbHeight = 128;

// Width and height of resolution 1..5 (0 for any other).
int LevelWidth(int resolution);
int LevelHeight(int resolution);
bool IsOrientationCode(int32_t code);

struct TileRecord {
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t crc = 0;
};

struct LevelRecord {
    int resolution = 0; // 1..5
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int columns = 0;
    int rows = 0;
    uint32_t firstTile = 0; // index into ImageLayout::tiles
};

struct ImageLayout {
    int32_t orientation = 0; // recorded orientation code
    uint32_t fileLength = 0;
    std::vector<LevelRecord> levels; // ascending resolution
    std::vector<TileRecord> tiles;

    const LevelRecord* Level(int resolution) const;
};

// Where the photo lies in its stored 3:2 picture (the rest is padding), in
// kAreaUnit-ths of the picture's width and height; left < right, top < bottom.
struct PhotoArea {
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t right = kAreaUnit;
    uint16_t bottom = kAreaUnit;
    friend bool operator==(const PhotoArea&, const PhotoArea&) = default;
};

struct OverviewEntry {
    int32_t orientation = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t crc = 0;
    bool hasArea = false; // version 2
    PhotoArea area;
};

struct OverviewLayout {
    std::string identity;
    uint32_t fileLength = 0;
    std::vector<OverviewEntry> entries;
};

enum class ParseResult { Ok, NeedMore, Damaged };

// Parses the header and tables at the start of a picture file of `fileSize`
// bytes. `data` holds the first `size` bytes of the file. NeedMore: the tables
// run past `size`; `*needed` then tells how many bytes the tables take (never
// more than the file holds). Every offset and length is checked against the
// file size.
ParseResult ParseImageLayout(const uint8_t* data, size_t size, uint64_t fileSize, ImageLayout* out,
                             size_t* needed);
ParseResult ParseOverviewLayout(const uint8_t* data, size_t size, uint64_t fileSize,
                                OverviewLayout* out, size_t* needed);

// Header and tables of a layout whose tile / entry records are already final
// (the writer's side). The CRC field is filled in.
std::vector<uint8_t> SerializeImageLayout(const ImageLayout& layout);
std::vector<uint8_t> SerializeOverviewLayout(const OverviewLayout& layout);
// True when some entry records where its photo lies (version 2).
bool HasAreas(const OverviewLayout& layout);
size_t ImageTablesSize(size_t levelCount, size_t tileCount);
size_t OverviewTablesSize(size_t entryCount, bool withAreas = false);

// A disc identity as it may be stored: 1..34 printable ASCII characters.
bool IsValidIdentity(const std::string& id);

} // namespace vkd

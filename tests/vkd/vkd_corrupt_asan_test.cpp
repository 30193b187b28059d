// Damaged picture and overview files: every damage gives a failing status,
// never a crash, a hang or an allocation out of proportion to the file.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "vkd/crc32.h"
#include "vkd_test_util.h"

using namespace vkdtest;

namespace {

// A small but complete picture file (levels 1 to 4) and an overview of two,
// in version 1 and in version 2 (with where the photos lie).
struct Fixture {
    vkd::EncodedPicture picture;
    std::vector<uint8_t> overview;
    std::vector<uint8_t> overviewWithAreas;
    Fixture() {
        picture = Encode(Pattern(1536, 1024), 4, 3);
        std::string error;
        EXPECT_TRUE(vkd::EncodeOverview(
            "DAMAGE-TEST", {{3, picture.thumbnail}, {0, picture.thumbnail}}, &overview, &error));
        EXPECT_TRUE(vkd::EncodeOverview(
            "DAMAGE-TEST",
            {{3, picture.thumbnail, vkd::PhotoArea{3627, 0, 61866, 65535}}, {0, picture.thumbnail}},
            &overviewWithAreas, &error));
    }
};

const Fixture& Files() {
    static const Fixture f;
    return f;
}

// Opens the bytes as a picture and reads every level whole; the first failing status.
VKDSTATUS ReadWholePicture(const std::vector<uint8_t>& bytes) {
    TempDir dir;
    OpenFile f(dir.file("x.vkd"), bytes);
    Image img(f.fd());
    if (img.status() != VKD_OK)
        return img.status();
    for (int level = 1; level <= 4; ++level) {
        for (int format : {VKD_FORMAT_RGB24, VKD_FORMAT_PAL8}) {
            VKDSTATUS st = VkdSetFormat(img.get(), format);
            if (!st)
                st = VkdSetResolution(img.get(), level);
            HVKDDIB dib = nullptr;
            if (!st)
                st = VkdReadImage(img.get(), nullptr, &dib);
            VkdFreeDib(dib);
            if (st)
                return st;
        }
    }
    return VKD_OK;
}

// Opens the bytes as an overview and reads every entry; the first failing status.
VKDSTATUS ReadWholeOverview(const std::vector<uint8_t>& bytes) {
    TempDir dir;
    OpenFile f(dir.file("overview.vkd"), bytes);
    HVKDOVERVIEW ov = 0;
    VKDSTATUS st = VkdOpenOverview(f.fd(), &ov);
    if (st)
        return st;
    int16_t count = 0;
    st = VkdOverviewCount(ov, &count);
    for (int n = 1; !st && n <= count; ++n) {
        int32_t orientation = 0;
        HVKDDIB dib = nullptr;
        st = VkdOverviewSelect(ov, n);
        if (!st)
            st = VkdOverviewGetOrientation(ov, &orientation);
        if (!st)
            st = VkdOverviewRead(ov, &dib);
        VkdFreeDib(dib);
    }
    VkdCloseOverview(ov);
    return st;
}

vkd::ImageLayout PictureLayout(const std::vector<uint8_t>& bytes) {
    vkd::ImageLayout layout;
    size_t needed = 0;
    EXPECT_EQ(vkd::ParseImageLayout(bytes.data(), bytes.size(), bytes.size(), &layout, &needed),
              vkd::ParseResult::Ok);
    return layout;
}

vkd::OverviewLayout OverviewLayoutOf(const std::vector<uint8_t>& bytes) {
    vkd::OverviewLayout layout;
    size_t needed = 0;
    EXPECT_EQ(vkd::ParseOverviewLayout(bytes.data(), bytes.size(), bytes.size(), &layout, &needed),
              vkd::ParseResult::Ok);
    return layout;
}

// The file with its tables rewritten from `layout` (the table CRC made right,
// so that the checks behind it are what is tested).
std::vector<uint8_t> WithTables(std::vector<uint8_t> bytes, const vkd::ImageLayout& layout) {
    const std::vector<uint8_t> tables = vkd::SerializeImageLayout(layout);
    std::copy(tables.begin(), tables.end(), bytes.begin());
    return bytes;
}

std::vector<uint8_t> WithTables(std::vector<uint8_t> bytes, const vkd::OverviewLayout& layout) {
    const std::vector<uint8_t> tables = vkd::SerializeOverviewLayout(layout);
    std::copy(tables.begin(), tables.end(), bytes.begin());
    return bytes;
}

} // namespace

TEST(VkdCorrupt, IntactFilesRead) {
    EXPECT_EQ(ReadWholePicture(Files().picture.file), VKD_OK);
    EXPECT_EQ(ReadWholeOverview(Files().overview), VKD_OK);
}

TEST(VkdCorrupt, CutShort) {
    for (const auto* bytes :
         {&Files().picture.file, &Files().overview, &Files().overviewWithAreas}) {
        const bool isPicture = bytes == &Files().picture.file;
        for (size_t keep : {size_t(0), size_t(7), size_t(31), size_t(63), size_t(100),
                            bytes->size() / 2, bytes->size() - 1}) {
            SCOPED_TRACE(testing::Message() << (isPicture ? "picture" : "overview") << " " << keep);
            const std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + keep);
            EXPECT_NE(isPicture ? ReadWholePicture(cut) : ReadWholeOverview(cut), VKD_OK);
        }
    }
}

TEST(VkdCorrupt, FlippedBytesAnywhere) {
    for (const auto* bytes :
         {&Files().picture.file, &Files().overview, &Files().overviewWithAreas}) {
        const bool isPicture = bytes == &Files().picture.file;
        // Every byte of the tables, then a spread over the compressed data.
        const size_t tables = isPicture
                                  ? vkd::ImageTablesSize(4, PictureLayout(*bytes).tiles.size())
                                  : vkd::OverviewTablesSize(2, bytes == &Files().overviewWithAreas);
        std::vector<size_t> positions;
        for (size_t i = 0; i < tables; i += isPicture ? 3 : 1)
            positions.push_back(i);
        for (size_t i = tables; i < bytes->size(); i += bytes->size() / 97 + 1)
            positions.push_back(i);
        for (size_t pos : positions) {
            SCOPED_TRACE(testing::Message() << (isPicture ? "picture" : "overview") << " @" << pos);
            std::vector<uint8_t> damaged = *bytes;
            damaged[pos] ^= 0x21;
            EXPECT_NE(isPicture ? ReadWholePicture(damaged) : ReadWholeOverview(damaged), VKD_OK);
        }
    }
}

TEST(VkdCorrupt, PictureTablesOutOfRange) {
    const std::vector<uint8_t>& good = Files().picture.file;
    const vkd::ImageLayout base = PictureLayout(good);
    const std::vector<std::pair<const char*, std::function<void(vkd::ImageLayout&)>>> cases = {
        {"tile past the end", [](vkd::ImageLayout& l) { l.tiles[3].offset = l.fileLength - 10; }},
        {"tile offset in the tables", [](vkd::ImageLayout& l) { l.tiles[0].offset = 8; }},
        {"tile length huge", [](vkd::ImageLayout& l) { l.tiles[2].length = 0xFFFFFFF0u; }},
        {"tile length zero", [](vkd::ImageLayout& l) { l.tiles[1].length = 0; }},
        {"offset wraps", [](vkd::ImageLayout& l) { l.tiles[5].offset = 0xFFFFFF00u; }},
        {"file length differs", [](vkd::ImageLayout& l) { l.fileLength += 1; }},
        {"level of a foreign size", [](vkd::ImageLayout& l) { l.levels[2].width = 800; }},
        {"tile grid of the wrong count", [](vkd::ImageLayout& l) { l.levels[3].columns += 1; }},
        {"tile width zero", [](vkd::ImageLayout& l) { l.levels[0].tileWidth = 0; }},
        {"tile bigger than its level", [](vkd::ImageLayout& l) { l.levels[1].tileHeight = 4000; }},
        {"levels out of order", [](vkd::ImageLayout& l) { std::swap(l.levels[0], l.levels[1]); }},
        {"bad orientation", [](vkd::ImageLayout& l) { l.orientation = 5; }},
        {"tiles swapped (wrong sizes)",
         [](vkd::ImageLayout& l) { std::swap(l.tiles[0], l.tiles[l.tiles.size() - 1]); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        vkd::ImageLayout layout = base;
        change(layout);
        EXPECT_NE(ReadWholePicture(WithTables(good, layout)), VKD_OK);
    }
    // A level count or tile count that asks for more table than the file holds.
    std::vector<uint8_t> bytes = good;
    bytes[20] = 0xFF;
    bytes[21] = 0xFF;
    bytes[22] = 0xFF;
    bytes[23] = 0x0F;
    EXPECT_EQ(ReadWholePicture(bytes), VKD_E_DAMAGED);
}

TEST(VkdCorrupt, TileThatIsNoJpeg) {
    const std::vector<uint8_t>& good = Files().picture.file;
    vkd::ImageLayout layout = PictureLayout(good);
    std::vector<uint8_t> bytes = good;
    // Garbage with a matching checksum, a JPEG of the wrong size, and a
    // progressive-looking frame: each is refused when decoded.
    vkd::TileRecord& t = layout.tiles[layout.Level(3)->firstTile];
    for (uint32_t i = 0; i < t.length; ++i)
        bytes[t.offset + i] = uint8_t(i * 7);
    t.crc = vkd::Crc32(0, bytes.data() + t.offset, t.length);
    EXPECT_EQ(ReadWholePicture(WithTables(bytes, layout)), VKD_E_DAMAGED);

    layout = PictureLayout(good);
    bytes = good;
    const vkd::TileRecord level1 = layout.tiles[0]; // a tile of level 1 where one of level 4 is due
    layout.tiles[layout.Level(4)->firstTile] = level1;
    EXPECT_EQ(ReadWholePicture(WithTables(bytes, layout)), VKD_E_DAMAGED);

    layout = PictureLayout(good);
    bytes = good;
    vkd::TileRecord& first = layout.tiles[0];
    // SOI then a SOF2 (progressive) frame header.
    const uint8_t progressive[] = {0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x11,
                                   0x08, 0x00, 0x80, 0x00, 0xC0};
    std::copy(std::begin(progressive), std::end(progressive), bytes.begin() + first.offset);
    first.crc = vkd::Crc32(0, bytes.data() + first.offset, first.length);
    EXPECT_EQ(ReadWholePicture(WithTables(bytes, layout)), VKD_E_DAMAGED);
}

TEST(VkdCorrupt, OverviewTablesOutOfRange) {
    const std::vector<uint8_t>& good = Files().overview;
    const vkd::OverviewLayout base = OverviewLayoutOf(good);
    const std::vector<std::pair<const char*, std::function<void(vkd::OverviewLayout&)>>> cases = {
        {"entry past the end", [](vkd::OverviewLayout& l) { l.entries[1].offset = l.fileLength; }},
        {"entry length huge", [](vkd::OverviewLayout& l) { l.entries[0].length = 0x7FFFFFFF; }},
        {"entry in the tables", [](vkd::OverviewLayout& l) { l.entries[0].offset = 10; }},
        {"bad orientation", [](vkd::OverviewLayout& l) { l.entries[1].orientation = 2; }},
        {"wrong checksum", [](vkd::OverviewLayout& l) { l.entries[0].crc ^= 1; }},
        {"identity not printable", [](vkd::OverviewLayout& l) { l.identity = "A\x01Z"; }},
        {"file length differs", [](vkd::OverviewLayout& l) { l.fileLength -= 1; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        vkd::OverviewLayout layout = base;
        change(layout);
        EXPECT_NE(ReadWholeOverview(WithTables(good, layout)), VKD_OK);
    }
    // A count beyond what the file can hold, and beyond the 16-bit limit.
    for (uint32_t count : {3u, 40000u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[12 + i] = uint8_t(count >> (8 * i));
        EXPECT_EQ(ReadWholeOverview(bytes), VKD_E_DAMAGED) << count;
    }
    // A thumbnail that is no JPEG, with a matching checksum.
    vkd::OverviewLayout layout = base;
    std::vector<uint8_t> bytes = good;
    const vkd::OverviewEntry& e = layout.entries[1];
    std::fill(bytes.begin() + e.offset, bytes.begin() + e.offset + e.length, 0xAB);
    layout.entries[1].crc = vkd::Crc32(0, bytes.data() + e.offset, e.length);
    EXPECT_EQ(ReadWholeOverview(WithTables(bytes, layout)), VKD_E_DAMAGED);
    // The disc identity of a damaged overview is not reported.
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "velkon");
    std::vector<uint8_t> flipped = good;
    flipped[30] ^= 1; // inside the identity
    WriteAllBytes((dir.path() / "velkon" / "overview.vkd").string(), flipped);
    char id[35] = {};
    EXPECT_EQ(VkdGetDiscId(dir.path().string().c_str(), id), VKD_E_DAMAGED);
    EXPECT_EQ(id[0], '\0');
}

TEST(VkdCorrupt, WrongKindOfFile) {
    // An overview opened as a picture and the other way round.
    EXPECT_EQ(ReadWholePicture(Files().overview), VKD_E_DAMAGED);
    EXPECT_EQ(ReadWholeOverview(Files().picture.file), VKD_E_DAMAGED);
    EXPECT_EQ(ReadWholePicture(std::vector<uint8_t>(5000, 0)), VKD_E_DAMAGED);
}

TEST(VkdCorrupt, DamagedTileDoesNotSpoilLaterReadsOnTheThread) {
    // A Huffman table whose first count is one too high, with every checksum
    // right: the decoder fails on the tile's header, and the pictures read
    // after it on this thread must still decode.
    const std::vector<uint8_t>& good = Files().picture.file;
    vkd::ImageLayout layout = PictureLayout(good);
    std::vector<uint8_t> bytes = good;
    vkd::TileRecord& tile = layout.tiles[0];
    const auto begin = bytes.begin() + tile.offset;
    const uint8_t dht[] = {0xFF, 0xC4};
    const auto at = std::search(begin, begin + tile.length, std::begin(dht), std::end(dht));
    ASSERT_NE(at, begin + tile.length);
    at[5] += 1; // after the marker, the length and the table's class and number
    tile.crc = vkd::Crc32(0, bytes.data() + tile.offset, tile.length);
    const std::vector<uint8_t> damaged = WithTables(bytes, layout);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ReadWholePicture(damaged), VKD_E_DAMAGED);
        EXPECT_EQ(ReadWholePicture(good), VKD_OK);
    }
}

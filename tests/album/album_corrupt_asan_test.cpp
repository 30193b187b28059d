// Damaged files: every one gives -2 (or -4), never a crash, a hang or an
// allocation beyond the file, and the album in memory stays as it was.
#include <gtest/gtest.h>

#include "album/album_dump.h"
#include "album/album_file.h"
#include "album/support/album_bytes.h"
#include "album/support/album_fixture.h"
#include "support/temp_dir.h"

using album_bytes::Builder;
using album_bytes::Layout;

namespace {

// An album already in memory, which a failed read must leave alone.
CAlbumFile Resident() {
    // The page and the header value give a failed read something to overwrite, so a partial load
    // would show in the dump.
    CAlbumFile album;
    album.Header().waitNextPage = 4242;
    album.ReplacePage(album_fixture::MountOnlyPage(1));
    return album;
}

// Builds a valid two-page file in the asked layout, the base that the cut and flip tests damage.
// It takes every second record of the full page, indexes 0 to 6, so that page must hold at least
// seven.
std::vector<uint8_t> SmallFile(Layout layout) {
    auto page = std::make_unique<CAlbumPage>(1);
    auto full = album_fixture::FullPage(1);
    // A few records keep the file small enough to flip every byte.
    page->records.push_back(full->records[0]);
    page->records.push_back(full->records[2]);
    page->records.push_back(full->records[4]);
    page->records.push_back(full->records[6]);
    AlbumHeader h = album_fixture::Header(2);
    h.bitmapFolder = AnsiString::Ascii("B");
    // The builder gets raw page pointers. The temporary that owns page 2 lives until the end of
    // this whole expression, so the bytes have to be taken from .data in the same statement.
    return Builder(layout)
        .File(layout == Layout::Legacy ? "MOBRA-V1.95" : "MOBRA-V2.00", h,
              {page.get(), album_fixture::MountOnlyPage(2).get()})
        .data;
}

// Overwrites four bytes at an offset, low byte first: 0x00010001 becomes 01 00 01 00. There is no
// bounds check, so at + 4 must not exceed the size of b.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

class CorruptTest : public ::testing::TestWithParam<Layout> {};

TEST_P(CorruptTest, EveryCutGivesMinusTwoOrMinusFour) {
    const std::vector<uint8_t> file = SmallFile(GetParam());
    CAlbumFile album = Resident();
    const std::string before = DumpAlbum(album);
    for (size_t n = 0; n < file.size(); ++n) {
        const LoadResult r = album.ReadFromBytes(std::span(file.data(), n));
        // The 11-character version text comes first, so a cut below 5 leaves even "MOBRA"
        // incomplete and the data is not taken for an album. From 5 bytes on it counts as an album
        // that cannot be read.
        ASSERT_EQ(r, n < 5 ? kLoadNotAlbum : kLoadCannotRead) << "cut at " << n;
        ASSERT_EQ(DumpAlbum(album), before) << "cut at " << n;
    }
    // The uncut file must load into the same album, which shows that the earlier failures came
    // from the cuts and left the object usable.
    EXPECT_EQ(album.ReadFromBytes(file), kLoadOk);
}

TEST_P(CorruptTest, FlippedBytesNeverCrashAndFailuresChangeNothing) {
    const std::vector<uint8_t> file = SmallFile(GetParam());
    CAlbumFile album = Resident();
    const std::string before = DumpAlbum(album);
    for (size_t i = 0; i < file.size(); ++i) {
        // Tries both extremes of the byte, then a change of its top bit and of its lowest bit. For
        // a byte of 0x01 the first and last values are both 0x00, which merely repeats a case.
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, static_cast<uint8_t>(file[i] ^ 0x80),
                              static_cast<uint8_t>(file[i] ^ 0x01)}) {
            // An equal value would leave the file undamaged. Only 0x00 and 0xFF can match, since
            // the two XORs always change the byte.
            if (value == file[i])
                continue;
            std::vector<uint8_t> bad = file;
            bad[i] = value;
            const LoadResult r = album.ReadFromBytes(bad);
            if (r == kLoadOk) {
                // Still a valid file; it must write back in its own terms.
                std::vector<uint8_t> out;
                ASSERT_TRUE(album.WriteToBytes(out));
                CAlbumFile again;
                ASSERT_EQ(again.ReadFromBytes(out), kLoadOk);
                // The successful read replaced the resident album, so it is rebuilt here;
                // otherwise the next failure would be compared with the wrong contents.
                album = Resident();
                continue;
            }
            ASSERT_EQ(r, i < 5 ? kLoadNotAlbum : kLoadCannotRead) << "byte " << i;
            // The cast makes the message print a number, as a uint8_t would be streamed as a
            // character.
            ASSERT_EQ(DumpAlbum(album), before) << "byte " << i << " = " << int(value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CorruptTest, ::testing::Values(Layout::Current, Layout::Legacy),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return info.param == Layout::Legacy ? "Legacy" : "Current";
                         });

// Offsets in the current layout of a file with an empty header (B = 116) and
// one page: page count at 127, page block at 131, its object count at 139,
// first kind at 143, first sub-record at 147.
std::vector<uint8_t> OnePage(const CAlbumPage& page) {
    return Builder(Layout::Current).File("MOBRA-V2.00", AlbumHeader(), {&page}).data;
}

TEST(CorruptAlbum, HugeCountsAndLengthsAreRefused) {
    CAlbumPage page(1);
    // Copies the records, because the page that MountOnlyPage returns is gone after this
    // statement.
    page.records = album_fixture::MountOnlyPage(1)->records;
    AnimationRecord a;
    // Exactly one frame, so that a stored frame count of 2 is one too many.
    a.frames = {{1, 0}};
    page.records.emplace_back(a);
    const std::vector<uint8_t> good = OnePage(page);
    const size_t animationAt = 147 + 42 + 4; // after the mount and the next kind
    // The animation record starts at 147 + 42 + 4 = 193, which puts its frame count at 193 + 66 =
    // 259. Both offsets depend on the mount record staying 42 bytes long.
    const size_t frameCountAt = animationAt + 62 + 4;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Huge values probe size arithmetic: 131 + 0xFFFFFFFF wraps to 130 in 32 bits. Near misses
    // probe the limits, such as 3 objects where 2 exist. Kind 0x00010001 would pass for kind 1 if
    // a reader dropped the upper 16 bits.
    const Case cases[] = {
        {"header block length past the end", 11, 0xFFFFFFF0u},
        {"header block length below its own field", 11, 3},
        {"header block too short for its fields", 11, 100},
        {"page count", 127, 0xFFFFFFFFu},
        {"page count one too many", 127, 2},
        {"page block length past the end", 131, 0xFFFFFFFFu},
        {"page block length zero", 131, 0},
        {"page block cut inside a record", 131, 100},
        {"object count", 139, 0xFFFFFFFFu},
        {"object count one too many", 139, 3},
        {"sound name longer than its block", 147 + 28, 0x7FFFFFFFu},
        {"sound name one past the block", 147 + 28, 99},
        {"frame count", frameCountAt, 0xFFFFFFFFu},
        {"frame count huge", frameCountAt, 0x7FFFFFFFu},
        {"frame count one too many", frameCountAt, 2},
        {"kind 0", 143, 0},
        {"kind 5", 143, 5},
        {"kind 9", 143, 9},
        {"kind in the high half", 143, 0x00010001u},
    };
    CAlbumFile album = Resident();
    const std::string before = DumpAlbum(album);
    // The unpatched file has to load first, so that each refusal below is due to its one patch.
    // That load replaces the album, hence the reset after it.
    ASSERT_EQ(album.ReadFromBytes(good), kLoadOk);
    album = Resident();
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        PutU32(bad, c.at, c.value);
        EXPECT_EQ(album.ReadFromBytes(bad), kLoadCannotRead) << c.what;
        EXPECT_EQ(DumpAlbum(album), before) << c.what;
    }
}

TEST(CorruptAlbum, LegacyHugeCountsAreRefused) {
    // Legacy: empty header (B = 104) then a u16 page count at 115.
    CAlbumPage page(1);
    page.records = album_fixture::MountOnlyPage(1)->records;
    const std::vector<uint8_t> good =
        Builder(Layout::Legacy).File("MOBRA-V1.96", AlbumHeader(), {&page}).data;
    CAlbumFile album;
    ASSERT_EQ(album.ReadFromBytes(good), kLoadOk);
    // The u16 page count fills bytes 115 and 116, and the object count lies 6 bytes further on
    // from 117, at 123. Both bytes set to 0xFF make either count 65535.
    for (size_t at : {size_t{115}, size_t{117 + 6}}) { // page count, object count
        std::vector<uint8_t> bad = good;
        bad[at] = 0xFF;
        bad[at + 1] = 0xFF;
        EXPECT_EQ(album.ReadFromBytes(bad), kLoadCannotRead) << at;
    }
}

TEST(CorruptAlbum, FailedFileReadLeavesTheAlbum) {
    TempDir dir;
    std::vector<uint8_t> file = SmallFile(Layout::Current);
    file.resize(file.size() - 1);
    WriteAllBytes(dir.file("cut.alb"), file);
    CAlbumFile album = Resident();
    const std::string before = DumpAlbum(album);
    // The dump was taken before the path was set, so the final comparison relies on DumpAlbum
    // leaving the path out.
    album.SetFilePath(AnsiString::Ascii(dir.file("cut.alb")));
    EXPECT_EQ(album.Read(), kLoadCannotRead);
    EXPECT_EQ(DumpAlbum(album), before);
}

} // namespace

TEST(ObjectRecordBytes, EveryKindIsTheLayoutsEntryAndReadsBack) {
    const Builder layout(Layout::Current);
    const auto page = album_fixture::FullPage(1);
    for (const CObjectRecord& record : page->records) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectRecordBytes(record, bytes));
        // Checks the writer against the test builder's own encoding; a round trip alone would miss
        // an error that writer and reader share.
        EXPECT_EQ(bytes, layout.Object(record).data) << ObjectKindName(record.Kind());
        const std::optional<CObjectRecord> back = ReadObjectRecordBytes(bytes);
        // Has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(back) << ObjectKindName(record.Kind());
        EXPECT_EQ(*back, record);
    }
}

TEST(ObjectRecordBytes, AnythingButExactlyOneKnownRecordIsRefused) {
    const auto page = album_fixture::FullPage(1);
    for (const CObjectRecord& record : page->records) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectRecordBytes(record, bytes));
        for (size_t n = 0; n < bytes.size(); ++n)
            ASSERT_FALSE(ReadObjectRecordBytes(std::span(bytes.data(), n))) << "cut at " << n;
        std::vector<uint8_t> longer = bytes;
        // One spare zero byte must be refused, so the reader has to account for the whole input
        // and not stop after a good record.
        longer.push_back(0);
        EXPECT_FALSE(ReadObjectRecordBytes(longer));
        // Kind 5 has no record; any byte flipped is read or refused, never past the end.
        std::vector<uint8_t> unknown = bytes;
        // The kind is the first four bytes of a record, so this changes the kind and leaves the
        // body as it was.
        PutU32(unknown, 0, 5);
        EXPECT_FALSE(ReadObjectRecordBytes(unknown));
        // The result is ignored because a flipped byte may still form a valid record; this loop
        // can fail only through a crash or a memory checker's report.
        for (size_t i = 0; i < bytes.size(); ++i) {
            std::vector<uint8_t> flipped = bytes;
            flipped[i] ^= 0xFF;
            (void)ReadObjectRecordBytes(flipped);
        }
    }
}

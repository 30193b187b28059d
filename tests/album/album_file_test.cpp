/*
 * Builds album files as raw bytes, runs them through CAlbumFile, and compares the model, the
 * result code and the bytes on disk. Album content comes from album_fixture and the expected bytes
 * from Builder, so the reader and the writer are each checked against something other than each
 * other. The earlier tests cover layouts and contents, the later ones failures of the file system,
 * memory and permissions. Those later tests change process-wide state such as resource limits,
 * signal handling or folder modes, and put it back before they check results, because the tests
 * share one process.
 */
#include <QString>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "album/album_file.h"
#include "album/support/album_bytes.h"
#include "album/support/album_fixture.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

using album_bytes::Builder;
using album_bytes::Layout;

namespace {

// The sanitizer's allocator reserves its own address space and refuses huge
// requests by ending the program, so the out-of-memory tests do not run there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer with its own macro and Clang through __has_feature. The question is
// nested inside the defined() test because a preprocessor without __has_feature could not parse it
// on one line with that test.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

AnsiString PathOf(const std::string& native) {
    return AnsiString::Ascii(native);
}

// Compares pages by value and in list order, not by page number. The size is asserted first so
// that the loop cannot index past a shorter list; a failed assertion leaves only this helper, and
// the calling test goes on.
void ExpectAlbumIs(const CAlbumFile& album, const AlbumHeader& header,
                   const std::vector<std::unique_ptr<CAlbumPage>>& pages) {
    EXPECT_EQ(album.Header(), header);
    ASSERT_EQ(album.Pages().size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(*album.Pages()[i], *pages[i]) << "page list entry " << i;
}

// The expected output of a save: always the current layout under the V2.00 tag, whatever the album
// was read from. It is put together by Builder and not by CAlbumFile, so a mistake in the writer
// cannot hide in the expectation.
std::vector<uint8_t> CurrentBytes(const AlbumHeader& h,
                                  const std::vector<std::unique_ptr<CAlbumPage>>& pages) {
    return Builder(Layout::Current).File("MOBRA-V2.00", h, album_fixture::View(pages)).data;
}

// album.Write() as a process that file permissions bind, for the tests of
// read-only places: `readOnly` must not be writable to it. Root gives up its
// rights in a forked child: in a user namespace of its own it keeps its
// files but holds no capability over them, so only their owner bits count;
// where that is not allowed, a mount namespace binds `readOnly` read-only.
// nullopt when neither works here.
std::optional<int> WriteUnprivileged(const CAlbumFile& album,
                                     const std::filesystem::path& readOnly) {
    // An exit status reserved for "could not give up the rights". It must differ from what the
    // child reports for a save: 0 for success, and 254 for -2.
    constexpr int kUnavailable = 125;
    // An ordinary user is bound by the file modes already, so the save runs in this process
    // without a fork.
    if (::geteuid() != 0)
        return album.Write();
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        const char* path = readOnly.c_str();
        // The second way needs its steps in this order. The mount tree is made private first so
        // that nothing spreads to the parent's namespace, then the path is bound onto itself to
        // become a mount of its own, and only a remount can make that mount read-only, since a
        // plain bind ignores MS_RDONLY.
        const bool dropped =
            ::unshare(CLONE_NEWUSER) == 0 ||
            (::unshare(CLONE_NEWNS) == 0 &&
             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
             ::mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
             ::mount(nullptr, path, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0);
        // Asks the kernel whether the place really is closed to writing, since a step that
        // succeeded is no proof. The child leaves through _exit so that it runs none of the
        // parent's exit handlers or test reporting.
        if (!dropped || ::access(path, W_OK) == 0)
            ::_exit(kUnavailable);
        ::_exit(static_cast<uint8_t>(album.Write()));
    }
    int status = 0;
    // A child that could not be waited for or did not exit normally counts as unavailable too,
    // which makes the calling test skip.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == kUnavailable)
        return std::nullopt;
    // An exit status holds only eight bits, so the sign has to be restored: -2 leaves the child as
    // 254 and becomes -2 again through int8_t.
    return static_cast<int8_t>(WEXITSTATUS(status));
}

struct LayoutCase {
    const char* tag;
    Layout layout;
};

class AlbumLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Each tag selects its layout; the album read is exactly the one built, and
// written back it is the current layout byte for byte (legacy fields widened,
// negative coordinates kept, list order kept).
TEST_P(AlbumLayoutTest, ReadsIntoTheModelAndWritesTheCurrentLayout) {
    const LayoutCase c = GetParam();
    const AlbumHeader header = album_fixture::Header(2);
    const auto pages = album_fixture::Pages();
    // The file is built in the layout of the case, but the header and pages it is built from are
    // kept, as they are the expectation for both halves of the test.
    const std::vector<uint8_t> file =
        Builder(c.layout).File(c.tag, header, album_fixture::View(pages)).data;

    TempDir dir;
    WriteAllBytes(dir.file("in.alb"), file);
    CAlbumFile album;
    album.SetFilePath(PathOf(dir.file("in.alb")));
    ASSERT_EQ(album.Read(), kLoadOk);
    // Must be asked before the save below, while the album still reflects the file just read. The
    // tag does not follow the file: even one read as V1.95 or V3.00 reports V2.00, the tag it will
    // be saved with.
    EXPECT_EQ(album.IsLegacyLayout(), c.layout == Layout::Legacy);
    EXPECT_EQ(album.FormatTag(), AnsiString::Ascii("MOBRA-V2.00"));
    ExpectAlbumIs(album, header, pages);

    // A second name keeps the input apart from the output, so the comparison cannot be met by a
    // save that left the old file in place.
    album.SetFilePath(PathOf(dir.file("out.alb")));
    ASSERT_EQ(album.Write(), 0);
    EXPECT_EQ(ReadAllBytes(dir.file("out.alb")), CurrentBytes(header, pages));
}

INSTANTIATE_TEST_SUITE_P(Tags, AlbumLayoutTest,
                         ::testing::Values(LayoutCase{"MOBRA-V2.00", Layout::Current},
                                           LayoutCase{"MOBRA-V3.00", Layout::Current},
                                           LayoutCase{"MOBRA-V1.95", Layout::Legacy},
                                           LayoutCase{"MOBRA-V1.96", Layout::Legacy},
                                           LayoutCase{"MOBRA-V1.97", Layout::Current}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "MOBRA-V1.95" becomes "MOBRA_V1_95". The cast is
                             // needed because isalnum is undefined for negative char values.
                             std::string name = info.param.tag;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(AlbumFile, CurrentFileRoundTripsByteForByte) {
    const auto pages = album_fixture::Pages();
    const std::vector<uint8_t> file = CurrentBytes(album_fixture::Header(2), pages);
    CAlbumFile album;
    ASSERT_EQ(album.ReadFromBytes(file), kLoadOk);
    std::vector<uint8_t> written;
    ASSERT_TRUE(album.WriteToBytes(written));
    EXPECT_EQ(written, file);
}

TEST(AlbumFile, LegacyFieldsAreWidenedBySignOrZeroExtension) {
    // Signed fields sign-extend; numbers, counts and booleans zero-extend.
    AlbumHeader h = album_fixture::Header(0xFFFF);
    // The values sit at the edges of 16 bits, where the two ways of widening differ. For example,
    // -1 is stored as 0xFFFF and must come back as -1, while a count stored as 0xFFFF must come
    // back as 65535.
    h.editRect = MakeRect(-1, -32768, 32767, -2);
    h.discResolutionLimit = -1;
    CAlbumPage page(0x8001);
    MountRecord m;
    m.rect = MakeRect(-640, 0, 0, 480);
    m.pattern = -2;
    // These two have the top bit set on purpose: 0x8000 has to return as 32768. Sign extension
    // would turn it into -32768 and the page comparison at the end would fail.
    m.soundOn = 0xFFFF;
    m.soundLoop = 0x8000;
    m.effect = static_cast<PageEffect>(-7);
    page.records.emplace_back(m);
    CaptionRecord c;
    c.backgroundOn = 0x8001;
    c.font.lfHeight = -12;
    c.font.lfWeight = -1;
    page.records.emplace_back(c);
    PictureRecord p;
    p.orientation = -4;
    p.imageNumber = -2;
    page.records.emplace_back(p);

    // The page is passed by address and still owned here, so the same object serves as input and
    // as the expected value.
    const std::vector<uint8_t> file = Builder(Layout::Legacy).File("MOBRA-V1.96", h, {&page}).data;
    CAlbumFile album;
    ASSERT_EQ(album.ReadFromBytes(file), kLoadOk);
    EXPECT_EQ(album.Header(), h);
    ASSERT_EQ(album.Pages().size(), 1u);
    EXPECT_EQ(*album.Pages()[0], page);
}

TEST(AlbumFile, TagHeaderAndZeroPagesIsAnEmptyAlbum) {
    Builder b(Layout::Current);
    const std::vector<uint8_t> file = b.File("MOBRA-V2.00", album_fixture::Header(0), {}).data;
    // The total is 160 bytes. An album with a default header and no pages takes 11 + 116 + 4; the
    // 8 + 15 + 6 in the middle is what the fixture's header adds to that.
    ASSERT_EQ(file.size(), 11u + 116u + 8u + 15u + 6u + 4u);
    CAlbumFile album;
    // A page is put in first so that the empty list afterwards shows that reading replaces the old
    // pages and does not add to them.
    album.ReplacePage(album_fixture::MountOnlyPage(1));
    ASSERT_EQ(album.ReadFromBytes(file), kLoadOk);
    EXPECT_TRUE(album.Pages().empty());
    EXPECT_EQ(album.Header(), album_fixture::Header(0));
}

TEST(AlbumFile, RecordLengthsAreThoseOfTheLayout) {
    // A mount with no sound name: length field 38, 42 bytes; an animation
    // without frames: 74 bytes.
    CAlbumFile album;
    auto page = album_fixture::MountOnlyPage(1);
    AnimationRecord a;
    page->records.emplace_back(a);
    album.ReplacePage(std::move(page));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(album.WriteToBytes(bytes));
    // Where the first page begins, which is byte 131. This holds only because the album keeps its
    // default header, whose strings are empty; a folder name in it would shift every offset below.
    const size_t pageAt = 11 + 116 + 4;
    ASSERT_EQ(bytes.size(), pageAt + 12 + (4 + 42) + (4 + 74));
    // Puts the four bytes together by hand, lowest first, so that the check does not depend on the
    // byte order of the machine.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
               (static_cast<uint32_t>(bytes[at + 2]) << 16) |
               (static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    // The page's length counts its own 12 leading bytes and the kind field before each record: 12
    // + 46 + 78 = 136.
    EXPECT_EQ(u32(pageAt), 12u + 46u + 78u);
    EXPECT_EQ(u32(pageAt + 12), 1u);       // kind
    // The two length fields count differently. The mount's 38 leaves out its own four bytes, so
    // the record takes 42 and the next kind stands at 131 + 12 + 46 = 189; the animation's 74
    // includes them.
    EXPECT_EQ(u32(pageAt + 16), 38u);      // the mount's length field
    EXPECT_EQ(u32(pageAt + 12 + 46), 6u);  // next kind right after 42 bytes
    EXPECT_EQ(u32(pageAt + 12 + 50), 74u); // the animation's length field

    CAlbumFile back;
    ASSERT_EQ(back.ReadFromBytes(bytes), kLoadOk);
    EXPECT_EQ(*back.Pages()[0], *album.Pages()[0]);
}

TEST(AlbumFile, NotAnAlbumGivesMinusFourAndChangesNothing) {
    auto pages = album_fixture::Pages();
    std::vector<uint8_t> file = CurrentBytes(album_fixture::Header(2), pages);
    // One wrong letter in the tag is enough, although everything after it is a valid album. Page 7
    // is stored beforehand to show that the refusal comes before the model is touched.
    file[0] = 'X';
    CAlbumFile album;
    album.ReplacePage(album_fixture::MountOnlyPage(7));
    EXPECT_EQ(album.ReadFromBytes(file), kLoadNotAlbum);
    ASSERT_EQ(album.Pages().size(), 1u);
    EXPECT_EQ(album.Pages()[0]->number, 7u);

    // The five letters decide between the two errors. Four of them are not yet an album
    // (kLoadNotAlbum); all five with nothing behind them are an album that breaks off
    // (kLoadCannotRead).
    const std::vector<uint8_t> shortFile = {'M', 'O', 'B', 'R'};
    EXPECT_EQ(album.ReadFromBytes(shortFile), kLoadNotAlbum);
    const std::vector<uint8_t> tagOnly = {'M', 'O', 'B', 'R', 'A'};
    EXPECT_EQ(album.ReadFromBytes(tagOnly), kLoadCannotRead);
}

TEST(AlbumFile, MissingFileGivesMinusTwo) {
    TempDir dir;
    CAlbumFile album;
    album.SetFilePath(PathOf(dir.file("none.alb")));
    EXPECT_EQ(album.Read(), kLoadCannotRead);
    // On Linux a folder can be opened for reading and fails only when it is read, so it takes
    // another path than the missing file but must give the same code.
    album.SetFilePath(PathOf(dir.path().string()));
    EXPECT_EQ(album.Read(), kLoadCannotRead); // a folder
}

TEST(AlbumFile, JapaneseCaptionIsStoredAsShiftJis) {
    AnsiString text;
    ASSERT_TRUE(AnsiString::FromQString(QString::fromUtf8("キャプション"), text));
    // Six characters of two bytes each, so 12 bytes. The second bytes lie in the ASCII range here
    // (0x4C, 0x76), which is why text in this encoding must not be cut or searched byte by byte as
    // if it were ASCII.
    const std::string expected = "\x83\x4C\x83\x83\x83\x76\x83\x56\x83\x87\x83\x93";
    EXPECT_EQ(text.bytes(), expected);

    CAlbumFile album;
    auto page = album_fixture::MountOnlyPage(1);
    CaptionRecord c;
    c.text = text;
    page->records.emplace_back(c);
    album.ReplacePage(std::move(page));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(album.WriteToBytes(bytes));
    const std::string all(bytes.begin(), bytes.end());
    // Looks for the length 12 as a four-byte number directly followed by the text. The explicit
    // size 4 is needed because the string constructor would otherwise stop at the first zero byte.
    EXPECT_NE(all.find(std::string("\x0C\0\0\0", 4) + expected), std::string::npos);

    CAlbumFile back;
    ASSERT_EQ(back.ReadFromBytes(bytes), kLoadOk);
    // Index 1, because the fixture's mount is record 0 and the caption was appended behind it.
    const CaptionRecord* read = back.Pages()[0]->records[1].Get<CaptionRecord>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text.bytes(), expected);
    EXPECT_EQ(read->text.ToQString(), QString::fromUtf8("キャプション"));
}

TEST(AlbumFile, WriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string target = dir.file("a.alb");
    WriteAllBytes(target, {1, 2, 3});
    ::chmod(target.c_str(), 0640);
    CAlbumFile album;
    album.ReplacePage(album_fixture::MountOnlyPage(1));
    album.SetFilePath(PathOf(target));
    ASSERT_EQ(album.Write(), 0);
    std::vector<uint8_t> expected;
    // Serialises the same album in memory to learn what the file must hold; the three old bytes
    // must be gone entirely.
    ASSERT_TRUE(album.WriteToBytes(expected));
    EXPECT_EQ(ReadAllBytes(target), expected);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mode of the old file has to survive the replacement. The mask drops the file type bits
    // that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Counts the entries of the folder: one means that only the album is there and no temporary
    // file stayed behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// kill -9 in the middle of a save leaves the new album as a temporary file
// beside the old one; the next open or save in that folder takes it away.
TEST(AlbumFile, OpeningOrSavingSweepsWhatAKilledSaveLeft) {
    // Two passes with a fresh folder each, since either action alone has to do the sweeping: first
    // opening the album, then saving it.
    for (const bool save : {false, true}) {
        TempDir dir;
        const std::string target = dir.file("a.alb");
        CAlbumFile album;
        album.ReplacePage(album_fixture::MountOnlyPage(1));
        album.SetFilePath(PathOf(target));
        ASSERT_EQ(album.Write(), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // The child writes five bytes and kills itself with a signal that cannot be caught, so
            // no destructor gets to remove the temporary file or to finish the save.
            AtomicFile file(target);
            if (file.Open())
                WriteAll(file.Fd(), "MOBRA", 5);
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Makes sure that the leftover exists, the album plus one temporary file. Without this the
        // final count of 1 would prove nothing.
        ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  2);
        FileIdentity identity;
        if (save) {
            ASSERT_EQ(album.Write(nullptr, &identity), 0);
        } else {
            CAlbumFile read;
            read.SetFilePath(PathOf(target));
            ASSERT_EQ(read.Read(nullptr, &identity), kLoadOk);
        }
        // The identity handed out by the save or the read has to match one taken from the disk
        // afterwards, so that a later comparison does not see a change where there was none.
        EXPECT_EQ(identity, FileIdentity::Read(target)) << save;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << save;
    }
}

TEST(AlbumFile, WriteIntoAMissingFolderFails) {
    TempDir dir;
    CAlbumFile album;
    album.SetFilePath(PathOf(dir.file("no/such/folder/a.alb")));
    EXPECT_EQ(album.Write(), -2);
    // Checks the topmost missing folder, so a save that created even part of the path would be
    // noticed.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
}

TEST(AlbumFile, WriteIntoAReadOnlyFolderLeavesTheOldFile) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "ro";
    std::filesystem::create_directory(folder);
    const std::string target = (folder / "a.alb").string();
    WriteAllBytes(target, {9, 9, 9});
    ::chmod(folder.c_str(), 0555);
    CAlbumFile album;
    album.ReplacePage(album_fixture::MountOnlyPage(1));
    album.SetFilePath(PathOf(target));
    // The mode is restored right after this call and before any skip or check, as a folder without
    // write permission would keep an ordinary user from clearing the temporary directory.
    const std::optional<int> result = WriteUnprivileged(album, folder);
    ::chmod(folder.c_str(), 0755);
    if (!result)
        GTEST_SKIP() << "no way to give up root's rights here";
    EXPECT_EQ(*result, -2);
    EXPECT_EQ(ReadAllBytes(target), (std::vector<uint8_t>{9, 9, 9}));
}

TEST(AlbumFile, WriteDoesNotReplaceAReadOnlyFile) {
    TempDir dir;
    const std::string target = dir.file("a.alb");
    WriteAllBytes(target, {9, 9, 9});
    ::chmod(target.c_str(), 0444);
    CAlbumFile album;
    album.SetFilePath(PathOf(target));
    // The folder itself stays writable here. Renaming over a file needs permission only for the
    // folder, so the refusal has to come from looking at the file's own mode.
    const std::optional<int> result = WriteUnprivileged(album, target);
    if (!result)
        GTEST_SKIP() << "no way to give up root's rights here";
    EXPECT_EQ(*result, -2);
    EXPECT_EQ(ReadAllBytes(target), (std::vector<uint8_t>{9, 9, 9}));
}

TEST(AlbumFile, WriteThatRunsOutOfSpaceLeavesTheOldFile) {
    // A file-size limit makes the write fail part way, like a full disk.
    TempDir dir;
    const std::string target = dir.file("a.alb");
    WriteAllBytes(target, {9, 9, 9});
    CAlbumFile album;
    album.ReplacePage(album_fixture::FullPage(1));
    album.SetFilePath(PathOf(target));

    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // The tag and the fixed part of the header alone take 11 + 116 = 127 bytes, so 64 is passed by
    // any album. Only the soft limit is lowered, because a lowered hard limit could not be raised
    // again without privileges.
    small.rlim_cur = 64;
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // write() fail with an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = album.Write();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, -2);
    EXPECT_EQ(ReadAllBytes(target), (std::vector<uint8_t>{9, 9, 9}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A save that cannot have the memory for the file's bytes fails with -2 and
// leaves the old file; it must not end the program with the album unsaved.
TEST(AlbumFile, WriteWithoutMemoryForTheBytesFailsAndLeavesTheOldFile) {
    if (kSanitized)
        GTEST_SKIP() << "address-space limits do not work under the sanitizer";
    TempDir dir;
    const std::string target = dir.file("a.alb");
    WriteAllBytes(target, {9, 9, 9});
    CAlbumFile album;
    auto page = album_fixture::MountOnlyPage(1);
    CaptionRecord caption;
    // 64 MiB of text, four times the 16 MiB of headroom given below. It is allocated before the
    // address space is measured, so the album fits and only a second copy of it does not.
    caption.text = AnsiString(std::string(size_t{64} << 20, 'x'));
    page->records.emplace_back(std::move(caption));
    album.ReplacePage(std::move(page));
    album.SetFilePath(PathOf(target));

    // The address space as it is now, and a little more: the bytes of the
    // file cannot be had.
    long pages = 0;
    // The first number in statm is the total size of the process in memory pages. It stays 0 where
    // the file is missing or unreadable, and the test is then skipped.
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    if (pages <= 0)
        GTEST_SKIP() << "no address-space figure";
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                     (rlim_t{16} << 20);
    // A limit that is already lower must not be raised by this test.
    if (old.rlim_cur != RLIM_INFINITY && small.rlim_cur > old.rlim_cur)
        GTEST_SKIP() << "an address-space limit is set already";
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &small), 0);
    int result = 0;
    // An exception that escaped would leave the limit in force for the tests that follow. It is
    // turned into 1, which differs from the expected -2 and so still fails the test.
    try {
        result = album.Write();
    } catch (...) {
        result = 1;
    }
    ::setrlimit(RLIMIT_AS, &old);

    EXPECT_EQ(result, -2);
    EXPECT_EQ(ReadAllBytes(target), (std::vector<uint8_t>{9, 9, 9}));
}

// A name that is a pipe, not a file: refused at once rather than waiting for
// a writer that never comes.
TEST(AlbumFile, PipeIsNoAlbumAndDoesNotHang) {
    TempDir dir;
    const std::string path = dir.file("pipe.alb");
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here, so a plain open would never return.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CAlbumFile album;
    album.SetFilePath(PathOf(path));
    EXPECT_EQ(album.Read(), kLoadCannotRead);
}

// A file far larger than memory (sparse here) that begins like an album: the
// memory for it cannot be had, which is a file that cannot be read, not a crash.
TEST(AlbumFile, FileTooLargeForMemoryGivesMinusTwo) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizer ends the program on a huge allocation";
    if (std::FILE* f = std::fopen("/proc/sys/vm/overcommit_memory", "r")) {
        // The file holds a single digit. With 1 the kernel grants every request without checking,
        // so the read would not fail at the allocation.
        const int mode = std::fgetc(f);
        std::fclose(f);
        if (mode == '1')
            GTEST_SKIP() << "every allocation succeeds with this overcommit mode";
    }
    TempDir dir;
    const std::string path = dir.file("huge.alb");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("MOBRA-V2.00", f);
        std::fclose(f);
    }
    // Extends the 11-byte file to 8 TiB without using disk blocks. The shift is done in off_t
    // because 1 << 43 does not fit an int. A file system that refuses this size skips the test.
    if (::truncate(path.c_str(), off_t{1} << 43) != 0)
        GTEST_SKIP() << "no sparse file of that size here";
    CAlbumFile album;
    album.ReplacePage(album_fixture::MountOnlyPage(1));
    album.SetFilePath(PathOf(path));
    EXPECT_EQ(album.Read(), kLoadCannotRead);
    // The album held before the failed read must still be there.
    EXPECT_EQ(album.Pages().size(), 1u);
}

TEST(AlbumFile, WindowsFormPathIsMadeNative) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "Album");
    // Backslashes separate, and a folder in another case is found.
    std::string windows = dir.path().string() + "\\ALBUM\\x.alb";
    CAlbumFile album;
    album.ReplacePage(album_fixture::MountOnlyPage(1));
    album.SetFilePath(AnsiString::Ascii(windows));
    ASSERT_EQ(album.Write(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Album" / "x.alb"));
    // A second object given the same Windows path shows that reading resolves it as writing does.
    CAlbumFile back;
    back.SetFilePath(AnsiString::Ascii(windows));
    EXPECT_EQ(back.Read(), kLoadOk);
}

} // namespace

// The lock beside an open album and the file identity that Save checks.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "album/album_lock.h"
#include "album/file_identity.h"
#include "support/ended_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Lock files are compared as text, so this turns the raw bytes into a string without changing any
// of them.
std::string TextOf(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    WriteAllBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The time is a fixed number, so two calls with the same host and process give equal records and
// equal text.
AlbumLockInfo Holder(const std::string& host, long pid) {
    return AlbumLockInfo{"someone", host, pid, 1700000000};
}

} // namespace

TEST(AlbumLock, SaysWhoHasTheAlbumAndGoesWithIt) {
    TempDir dir;
    const std::string album = dir.file("trip.alb");
    // The lock's name is the album's name with a dot in front and a suffix behind, in the same
    // folder.
    EXPECT_EQ(CAlbumLock::LockFileOf(album), dir.file(".trip.alb.mobra-lock"));
    {
        // The inner block ends the life of the lock while the folder still exists, so that the
        // check after it sees what the destructor removes.
        CAlbumLock lock;
        ASSERT_TRUE(lock.Acquire(album));
        const std::optional<AlbumLockInfo> info =
            AlbumLockInfo::Parse(TextOf(CAlbumLock::LockFileOf(album)));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->pid, ::getpid());
        EXPECT_FALSE(info->user.empty());
        EXPECT_FALSE(info->host.empty());
        // Allows a few seconds between taking the lock and this comparison.
        EXPECT_LE(std::abs(info->sinceSeconds - std::time(nullptr)), 5);
        // This program's own lock stands in nobody's way.
        EXPECT_EQ(CAlbumLock::Inspect(album), AlbumLockState::Free);
        // Another album's lock replaces it.
        ASSERT_TRUE(lock.Acquire(dir.file("other.alb")));
        EXPECT_FALSE(fs::exists(CAlbumLock::LockFileOf(album)));
    }
    // Nothing is left, neither lock nor album: taking a lock does not create the album file it is
    // named after.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(AlbumLock, AnotherProgramsLockStaysAndAStaleOneIsTakenOver) {
    TempDir dir;
    const std::string album = dir.file("trip.alb");
    // The cases need this machine's own host name, because a process number says something only on
    // the host it belongs to. With a foreign host even an ended process counts as Held.
    const std::string here = AlbumLockInfo::Mine().host;
    struct Case {
        const char* name;
        std::string text;
        AlbumLockState state;
    };
    const std::vector<Case> cases = {
        // Process 1 always runs.
        {"running here", Holder(here, 1).ToText(), AlbumLockState::Held},
        {"on another host", Holder("elsewhere", EndedProcess()).ToText(), AlbumLockState::Held},
        {"gone from here", Holder(here, EndedProcess()).ToText(), AlbumLockState::Stale},
        {"not a lock", "garbage\n", AlbumLockState::Stale},
        {"cut short", Holder(here, 1).ToText().substr(0, 30), AlbumLockState::Stale},
    };
    for (const Case& c : cases) {
        WriteText(CAlbumLock::LockFileOf(album), c.text);
        AlbumLockInfo holder;
        EXPECT_EQ(CAlbumLock::Inspect(album, &holder), c.state) << c.name;
        CAlbumLock lock;
        // Acquire must agree with the state that Inspect reported: Held is refused, while a stale
        // or unreadable lock is overwritten.
        const bool taken = lock.Acquire(album);
        EXPECT_EQ(taken, c.state != AlbumLockState::Held) << c.name;
        const std::string now = TextOf(CAlbumLock::LockFileOf(album));
        if (taken)
            EXPECT_EQ(AlbumLockInfo::Parse(now)->pid, ::getpid()) << c.name;
        else
            EXPECT_EQ(now, c.text) << c.name;
        // Also called where nothing was taken, to show that releasing such an object leaves the
        // other program's file alone.
        lock.Release();
        EXPECT_EQ(fs::exists(CAlbumLock::LockFileOf(album)), !taken) << c.name;
        std::error_code ec;
        // Clears the foreign lock of a Held case before the next one is written. The error code
        // form does not throw.
        fs::remove(CAlbumLock::LockFileOf(album), ec);
    }
    const std::optional<AlbumLockInfo> parsed = AlbumLockInfo::Parse(Holder(here, 1).ToText());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, Holder(here, 1));
}

TEST(AlbumLock, ReleaseLeavesALockThatIsNoLongerItsOwn) {
    TempDir dir;
    const std::string album = dir.file("trip.alb");
    CAlbumLock lock;
    ASSERT_TRUE(lock.Acquire(album));
    // Someone took it over meanwhile (it was opened anyway, then saved).
    const std::string theirs = Holder("elsewhere", 42).ToText();
    // Overwrites the file behind the object's back, so Release has to look at the contents and
    // cannot rely on having acquired the lock once.
    WriteText(CAlbumLock::LockFileOf(album), theirs);
    lock.Release();
    EXPECT_EQ(TextOf(CAlbumLock::LockFileOf(album)), theirs);
}

TEST(AlbumLock, AFolderThatTakesNoFileOpensWithoutALock) {
    TempDir dir;
    CAlbumLock lock;
    // The failed attempt is reported by the return value, and the object must not claim to hold
    // anything afterwards.
    EXPECT_FALSE(lock.Acquire(dir.file("no-such-folder/trip.alb")));
    EXPECT_TRUE(lock.HeldFor().empty());
}

TEST(FileIdentity, AChangeIsTheContentsNotTheClock) {
    TempDir dir;
    const std::string path = dir.file("trip.alb");
    const std::vector<uint8_t> bytes(300, 5);
    WriteAllBytes(path, bytes);
    // Of works from bytes already in memory and Read goes to the disk; both have to give the same
    // identity, and it must survive being stored as text.
    const FileIdentity known = FileIdentity::Of(path, bytes);
    ASSERT_TRUE(known.known);
    EXPECT_EQ(FileIdentity::Read(path), known);
    EXPECT_EQ(FileIdentity::Parse(known.ToText()), known);
    EXPECT_FALSE(FileIdentity::Parse("12 x 3").known);

    struct Case {
        const char* name;
        std::function<void()> change;
        bool changed;
    };
    std::vector<uint8_t> other = bytes;
    // One byte differs and the length stays 300, so the size alone cannot reveal the change.
    other[100] = 6;
    const std::vector<Case> cases = {
        {"untouched", [] {}, false},
        {"touched, same bytes",
         [&] {
             // Moves the file's times 100 seconds ahead, which must not count as a change while
             // the bytes are the same.
             const utimbuf later{std::time(nullptr) + 100, std::time(nullptr) + 100};
             ::utime(path.c_str(), &later);
         },
         false},
        {"same size, other bytes", [&] { WriteAllBytes(path, other); }, true},
        {"longer", [&] { WriteAllBytes(path, std::vector<uint8_t>(301, 5)); }, true},
        {"removed", [&] { fs::remove(path); }, false},
    };
    for (const Case& c : cases) {
        // Each case starts from the original bytes, and the identity is taken before the change is
        // made. A removed file is expected to count as unchanged.
        WriteAllBytes(path, bytes);
        const FileIdentity now = FileIdentity::Read(path);
        c.change();
        EXPECT_EQ(FileChangedSince(path, now), c.changed) << c.name;
    }
    // The last case removed the file, so it is written again; otherwise the answer could come from
    // its absence and not from the empty identity.
    WriteAllBytes(path, other);
    EXPECT_FALSE(FileChangedSince(path, FileIdentity{})); // nothing known: nothing to lose
}

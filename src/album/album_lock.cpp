/*
 * Marks an album as in use through a small text file beside it. AlbumLockInfo describes the holder
 * and converts to and from that text; CAlbumLock creates, examines and removes the file. Acquire
 * relies on exclusive creation to decide who gets the lock, and moves a stale one aside before
 * trying again. Release deletes the file only while it still holds what this object wrote.
 */
#include "album/album_lock.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "platform/file_io.h"

namespace {

constexpr std::string_view kTag = "MOBRA-LOCK 1\n";
// Bounds both what is read from disk and what Parse accepts.
constexpr size_t kMaxLockBytes = 4096;
constexpr size_t kMaxField = 200;

// A name as a lock may carry it: one line, bounded.
std::string OneLine(std::string s) {
    // A line break inside a name would start a new line in the lock and could pass for another
    // field.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return s.substr(0, kMaxField);
}

std::string HostName() {
    // One byte is held back and stays zero, because gethostname need not terminate a name it cuts
    // short.
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == '\0')
        return "localhost";
    return OneLine(buffer);
}

// Tries the account database, then the environment, then the bare user number, so the field is
// never empty.
std::string UserName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return OneLine(pw->pw_name);
    if (const char* user = std::getenv("USER"); user && *user)
        return OneLine(user);
    return std::to_string(::getuid());
}

// The whole of a small file; false when it cannot be read.
bool ReadSmall(const std::string& path, std::string& out) {
    // A symbolic link in the lock's place is refused, and a pipe cannot hold up the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    out.resize(kMaxLockBytes);
    size_t got = 0;
    const bool ok = ReadAt(fd, 0, out.data(), out.size(), &got);
    ::close(fd);
    out.resize(got);
    return ok;
}

bool ParseNumber(const std::string& text, int64_t& value) {
    // Eighteen digits fit int64_t, whose largest value has nineteen, so stoll cannot throw; signs
    // and blanks are refused.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != text.npos)
        return false;
    value = std::stoll(text);
    return true;
}

} // namespace

AlbumLockInfo AlbumLockInfo::Mine() {
    return AlbumLockInfo{UserName(), HostName(), static_cast<long>(::getpid()),
                         static_cast<int64_t>(std::time(nullptr))};
}

std::string AlbumLockInfo::ToText() const {
    std::string text(kTag);
    text += "user " + OneLine(user) + "\n";
    text += "host " + OneLine(host) + "\n";
    text += "pid " + std::to_string(pid) + "\n";
    text += "since " + std::to_string(sinceSeconds) + "\n";
    return text;
}

// Accepts the fields in any order and ignores unknown keys, but all four must have been read. When
// a key is repeated, the last valid value counts.
std::optional<AlbumLockInfo> AlbumLockInfo::Parse(const std::string& text) {
    if (!text.starts_with(kTag) || text.size() > kMaxLockBytes)
        return std::nullopt;
    AlbumLockInfo info;
    bool seen[4] = {};
    size_t at = kTag.size();
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == text.npos ? text.npos : end - at);
        // A last line without a line break is still read, and the loop then ends.
        at = end == text.npos ? text.size() : end + 1;
        const size_t space = line.find(' ');
        if (space == line.npos)
            continue;
        const std::string key = line.substr(0, space), value = line.substr(space + 1);
        int64_t number = 0;
        if (key == "user") {
            info.user = OneLine(value);
            seen[0] = true;
        } else if (key == "host") {
            info.host = OneLine(value);
            seen[1] = true;
        } else if (key == "pid" && ParseNumber(value, number) && number > 0 && number < (1 << 30)) {
            // The condition above keeps the number between 1 and 2^30 - 1, so it fits a long of
            // any width; another value leaves the field unseen.
            info.pid = static_cast<long>(number);
            seen[2] = true;
        } else if (key == "since" && ParseNumber(value, number)) {
            info.sinceSeconds = number;
            seen[3] = true;
        }
    }
    if (!(seen[0] && seen[1] && seen[2] && seen[3]))
        return std::nullopt;
    return info;
}

// User and start time are not compared, so a lock left by an earlier process with the same number
// on this host counts as this program's own.
bool AlbumLockInfo::IsMine() const {
    return host == HostName() && pid == static_cast<long>(::getpid());
}

// A process number means something only on its own host, so a lock from another machine is never
// judged stale.
bool AlbumLockInfo::IsStale() const {
    return host == HostName() && !ProcessIsRunning(pid);
}

CAlbumLock::~CAlbumLock() {
    Release();
}

// For /home/a/x.alb this gives /home/a/.x.alb.mobra-lock, in the same folder, so every program
// opening the album looks in the same place.
std::string CAlbumLock::LockFileOf(const std::string& albumPath) {
    const std::filesystem::path album(albumPath);
    // Built in steps: a concatenation starting with a literal draws a false
    // -Wstringop-overflow from optimised builds.
    std::string name = ".";
    name += album.filename().string();
    name += ".mobra-lock";
    return (album.parent_path() / name).string();
}

// Changes nothing on disk. The holder is filled in whenever the text can be parsed, even if the
// result is Free because the lock is this program's own.
AlbumLockState CAlbumLock::Inspect(const std::string& albumPath, AlbumLockInfo* holder) {
    std::string text;
    if (!ReadSmall(LockFileOf(albumPath), text))
        return errno == ENOENT ? AlbumLockState::Free : AlbumLockState::Stale;
    const std::optional<AlbumLockInfo> info = AlbumLockInfo::Parse(text);
    if (!info)
        return AlbumLockState::Stale;
    if (holder)
        *holder = *info;
    if (info->IsMine())
        return AlbumLockState::Free;
    return info->IsStale() ? AlbumLockState::Stale : AlbumLockState::Held;
}

bool CAlbumLock::Acquire(const std::string& albumPath) {
    if (!album_.empty() && album_ == albumPath)
        return true;
    // One object holds one lock at a time; the former album is given up even if the new lock
    // cannot be had.
    Release();
    const std::string lockFile = LockFileOf(albumPath);
    AlbumLockInfo mine = AlbumLockInfo::Mine();
    const std::string text = mine.ToText();
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    // A few rounds: a stale lock is moved aside, then the lock is made anew.
    for (int round = 0; round < 3; ++round) {
        if (CreateFileExclusively(lockFile, bytes)) {
            album_ = albumPath;
            lockFile_ = lockFile;
            mine_ = mine;
            return true;
        }
        // Only an existing file is worth examining; other errors, such as a folder without write
        // access, would recur each round.
        if (errno != EEXIST)
            return false;
        std::string seen;
        const bool read = ReadSmall(lockFile, seen);
        const std::optional<AlbumLockInfo> info = read ? AlbumLockInfo::Parse(seen) : std::nullopt;
        // Text that cannot be read or parsed gives no holder and is treated like a stale lock.
        if (info && !info->IsMine() && !info->IsStale())
            return false;
        // Stale or this program's own: moved aside first, so that of two
        // programs taking it over at once only one removes it, and a lock
        // made meanwhile by a third is put back.
        const std::string aside = lockFile + ".stale-" + std::to_string(::getpid());
        // A failed rename often means the lock has just gone, so the next round tries to create
        // it.
        if (std::rename(lockFile.c_str(), aside.c_str()) != 0)
            continue;
        std::string moved;
        if (ReadSmall(aside, moved) && read && moved != seen) {
            // Not the stale lock after all: back in place, unless taken meanwhile.
            [[maybe_unused]] const int back = ::link(aside.c_str(), lockFile.c_str());
        }
        ::unlink(aside.c_str());
    }
    // After three rounds nothing is held, since the members are set only on success.
    return false;
}

void CAlbumLock::Release() {
    if (lockFile_.empty())
        return;
    std::string text;
    const std::optional<AlbumLockInfo> info =
        ReadSmall(lockFile_, text) ? AlbumLockInfo::Parse(text) : std::nullopt;
    // The whole record is compared, start time included, so a lock that someone else has put in
    // its place stays.
    if (info && *info == mine_)
        ::unlink(lockFile_.c_str());
    // Both names are cleared whether or not the file was deleted, which makes a second Release,
    // such as the destructor's, do nothing.
    album_.clear();
    lockFile_.clear();
}

#include "platform/file_io.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, const std::string& what, const fs::path& path, int code) {
    if (error)
        *error = what + " " + path.string() + ": " + std::strerror(code);
    errno = code;
    return false;
}

// Permissions for the new file: those of the file it replaces, else the
// usual ones for a new file.
mode_t ModeFor(const fs::path& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kRandomChars = 6; // mkstemp's XXXXXX
// The longest file name most file systems take.
constexpr size_t kMaxNameBytes = 255;
// How long a temporary file of another host may stand untouched before its
// writer counts as gone (its lock may not reach across the network).
constexpr time_t kForeignTempSeconds = 24 * 60 * 60;

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

bool IsRandomChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The first `limit` bytes of `name` at most, not cut inside a UTF-8 character.
std::string Shortened(const std::string& name, size_t limit) {
    if (name.size() <= limit)
        return name;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

} // namespace

bool ProcessIsRunning(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::string TemporaryFileHost() {
    static const std::string host = [] {
        char buffer[256] = {};
        if (::gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == '\0')
            return std::string("localhost");
        std::string h(buffer);
        for (char& c : h)
            if (!IsHostChar(c))
                c = '_';
        return h.substr(0, 64);
    }();
    return host;
}

bool ParseTemporaryFileName(const std::string& name, TemporaryFileName& parts) {
    // ".NAME.tmp-HOST-PID-XXXXXX": the host holds no '.', so the last mark is the one.
    const size_t mark = name.rfind(kTempMark);
    if (name.empty() || name[0] != '.' || mark == std::string::npos || mark == 0)
        return false;
    const std::string rest = name.substr(mark + kTempMark.size());
    if (rest.size() < kRandomChars + 4 || rest[rest.size() - kRandomChars - 1] != '-')
        return false;
    for (size_t i = rest.size() - kRandomChars; i < rest.size(); ++i)
        if (!IsRandomChar(rest[i]))
            return false;
    const size_t pidEnd = rest.size() - kRandomChars - 1;
    size_t pidStart = pidEnd;
    while (pidStart > 0 && rest[pidStart - 1] >= '0' && rest[pidStart - 1] <= '9')
        --pidStart;
    if (pidStart == pidEnd || pidEnd - pidStart > 10 || pidStart < 2 || rest[pidStart - 1] != '-')
        return false;
    const std::string host = rest.substr(0, pidStart - 1);
    for (char c : host)
        if (!IsHostChar(c))
            return false;
    parts.host = host;
    parts.pid = std::stol(rest.substr(pidStart, pidEnd - pidStart));
    return parts.pid > 0;
}

int SweepStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    const std::string host = TemporaryFileHost();
    const time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        TemporaryFileName parts;
        if (!ParseTemporaryFileName(name, parts))
            continue;
        const bool ours = parts.host == host;
        if (ours && ProcessIsRunning(parts.pid))
            continue;
        const int fd =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st;
        // A writer alive holds its lock; one that is gone has let it go.
        const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                           (ours || now - st.st_mtime > kForeignTempSeconds) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && ::unlinkat(dirFd, name.c_str(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

int SweepStaleTemporaryFilesBeside(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return SweepStaleTemporaryFiles(folder.empty() ? std::string(".") : folder);
}

// A new temporary file beside `target`, named after it, this host and this
// process, and locked while its writer lives (a sweep leaves it alone). The
// descriptor, or -1 (with `error`).
int CreateTemporaryBeside(const fs::path& target, std::string& temp, std::string* error) {
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    // Built in steps: one expression of concatenations draws a false
    // -Wrestrict from optimised builds.
    std::string suffix(kTempMark);
    suffix += TemporaryFileHost();
    suffix += '-';
    suffix += std::to_string(::getpid());
    suffix += "-XXXXXX";
    std::string name = ".";
    name += Shortened(target.filename().string(), kMaxNameBytes - 1 - suffix.size());
    name += suffix;
    temp = (folder / name).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(error, "cannot create a file in", folder, errno);
        return -1;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

bool ReadAt(int fd, uint64_t offset, void* dst, size_t size, size_t* got) {
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *got = done;
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    *got = done;
    return true;
}

bool ReadExactlyAt(int fd, uint64_t offset, void* dst, size_t size) {
    size_t got = 0;
    return ReadAt(fd, offset, dst, size, &got) && got == size;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* in = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, in, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        in += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Open(std::string* error) {
    Discard();
    fs::path target(path_);
    std::error_code ec;
    // Replace what a link points to, not the link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::canonical(target, ec);
        if (ec)
            return Fail(error, "cannot follow", target, ec.value());
        target = resolved;
    }
    if (target.filename().empty())
        return Fail(error, "no file name in", target, EISDIR);
    // The rename of Commit would replace even a file that may not be written to.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0)
        return Fail(error, "cannot write", target, errno);
    std::string temp;
    const int fd = CreateTemporaryBeside(target, temp, error);
    if (fd < 0)
        return false;
    target_ = target.string();
    temp_ = std::move(temp);
    fd_ = fd;
    return true;
}

bool AtomicFile::Commit(std::string* error) {
    if (fd_ < 0)
        return Fail(error, "cannot write", path_, EBADF);
    const char* step = "cannot write";
    bool ok = ::fchmod(fd_, ModeFor(target_)) == 0;
    ok = ok && ::fsync(fd_) == 0;
    int code = ok ? 0 : errno;
    if (::close(fd_) != 0 && ok) {
        ok = false;
        code = errno;
    }
    fd_ = -1;
    if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
        ok = false;
        code = errno;
        step = "cannot replace";
    }
    if (!ok) {
        Discard();
        return Fail(error, step, target_, code);
    }
    temp_.clear();
    return true;
}

void AtomicFile::Discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string* error) {
    AtomicFile file(path);
    if (!file.Open(error))
        return false;
    if (!WriteAll(file.Fd(), bytes.data(), bytes.size())) {
        const int code = errno;
        file.Discard();
        return Fail(error, "cannot write", path, code);
    }
    return file.Commit(error);
}

bool CreateFileExclusively(const std::string& path, std::span<const uint8_t> bytes,
                           std::string* error) {
    std::string temp;
    const int fd = CreateTemporaryBeside(fs::path(path), temp, error);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, ModeFor(path)) == 0 &&
              ::fsync(fd) == 0;
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    // A link fails when the name is taken: the file appears whole or not at all.
    if (ok && ::link(temp.c_str(), path.c_str()) != 0) {
        code = errno;
        ok = false;
        if (code == EPERM || code == EOPNOTSUPP || code == ENOSYS) {
            // A file system without hard links: created exclusively, then filled.
            const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            ok = out >= 0 && WriteAll(out, bytes.data(), bytes.size());
            code = ok ? 0 : errno;
            if (out >= 0)
                ::close(out);
            if (!ok && out >= 0)
                ::unlink(path.c_str());
        }
    }
    ::unlink(temp.c_str());
    return ok || Fail(error, code == EEXIST ? "already exists:" : "cannot write", path, code);
}

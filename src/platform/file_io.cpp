#include "platform/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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

} // namespace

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
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    // Built in steps: one expression of concatenations draws a false
    // -Wrestrict from optimised builds.
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp-XXXXXX";
    std::string temp = (folder / name).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return Fail(error, "cannot create a file in", folder, errno);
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

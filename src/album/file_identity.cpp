/*
 * Describes a file by size, modification time and content hash, and later tells from these whether
 * it was changed. The Of functions take the content from the caller and ask the system for size
 * and time, while Read gets both through one descriptor. FileChangedSince compares size and time
 * first and reads the file again when either differs. Failures give an identity with known false,
 * and FileChangedSince reports no change for such a starting point.
 */
#include "album/file_identity.h"

#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/file_io.h"

namespace {

bool StatOf(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t ModifiedNs(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

uint64_t ContentChecksum(std::span<const uint8_t> bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        // The xor comes before the multiplication; the other order is FNV-1 and would not match
        // checksums stored earlier as text.
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

FileIdentity FileIdentity::Of(const std::string& path, std::span<const uint8_t> bytes) {
    struct stat st;
    if (!StatOf(path, st))
        return {};
    return FileIdentity{true, static_cast<uint64_t>(st.st_size), ModifiedNs(st),
                        ContentChecksum(bytes)};
}

FileIdentity FileIdentity::Of(int fd, std::span<const uint8_t> bytes) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return FileIdentity{true, static_cast<uint64_t>(st.st_size), ModifiedNs(st),
                        ContentChecksum(bytes)};
}

FileIdentity FileIdentity::Read(const std::string& path, uint64_t limit) {
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the test for a regular
    // file below then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st;
    FileIdentity identity;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_size) <= limit) {
        std::vector<uint8_t> bytes;
        size_t got = 0;
        try {
            bytes.resize(static_cast<size_t>(st.st_size));
        } catch (const std::bad_alloc&) {
            ::close(fd);
            return {};
        }
        // A short read, as when the file shrinks after fstat, leaves the identity unknown.
        if (ReadAt(fd, 0, bytes.data(), bytes.size(), &got) && got == bytes.size())
            identity = FileIdentity{true, bytes.size(), ModifiedNs(st), ContentChecksum(bytes)};
    }
    ::close(fd);
    return identity;
}

std::string FileIdentity::ToText() const {
    if (!known)
        return "unknown";
    char text[80];
    std::snprintf(text, sizeof text, "%" PRIu64 " %" PRId64 " %016" PRIx64, size, modifiedNs,
                  checksum);
    return text;
}

FileIdentity FileIdentity::Parse(const std::string& text) {
    FileIdentity id;
    uint64_t size = 0, checksum = 0;
    int64_t ns = 0;
    int used = 0;
    // %n stores the characters consumed and does not count towards the 3; comparing it with the
    // length turns away trailing text.
    if (std::sscanf(text.c_str(), "%" SCNu64 " %" SCNd64 " %16" SCNx64 "%n", &size, &ns, &checksum,
                    &used) == 3 &&
        static_cast<size_t>(used) == text.size())
        id = FileIdentity{true, size, ns, checksum};
    return id;
}

bool FileChangedSince(const std::string& path, const FileIdentity& known) {
    if (!known.known)
        return false;
    struct stat st;
    if (!StatOf(path, st))
        return false;
    if (static_cast<uint64_t>(st.st_size) == known.size && ModifiedNs(st) == known.modifiedNs)
        return false;
    // Size or time differ: the content decides (a copy of the same bytes, a touch).
    const FileIdentity now = FileIdentity::Read(path);
    // A file that cannot be read now, or is past the limit of Read, counts as changed.
    return !now.known || now.checksum != known.checksum || now.size != known.size;
}

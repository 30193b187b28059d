/*
 * Finds the photos below a folder and takes fingerprints of single files. ListPhotos probes the
 * top folder, then Walk reads it again and descends, all levels appending to one shared
 * PhotoListing. StatPhoto fills only size and time without opening the file, while
 * FingerprintPhoto also feeds the content in 1 MiB pieces through ContentHash: Add for each piece,
 * then Finish for the value.
 */
#include "discmaker/photo_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "photo/photo_reader.h"
#include "platform/file_io.h"

namespace discmaker {

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kPrime2 = 0xBF58476D1CE4E5B9ull;

// `s` must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t v, int s) {
    return (v << s) | (v >> (64 - s));
}

// memcpy because `p` may be unaligned; the word is in the machine's byte order, so hashes match
// only between machines of the same order.
uint64_t Word(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

struct Entry {
    std::string name;
    bool folder = false;
};

// The entries of one folder, not hidden, in byte order of their names.
bool ReadFolder(const std::string& path, std::vector<Entry>* out, int* code) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        *code = errno;
        return false;
    }
    while (const dirent* e = ::readdir(dir)) {
        // Also drops "." and "..", which would send Walk round in circles.
        if (e->d_name[0] == '.')
            continue;
        Entry entry{e->d_name, false};
        struct stat st;
        // lstat: a link to a folder is not followed (it may lead back up).
        if (::lstat((path + "/" + entry.name).c_str(), &st) != 0)
            continue; // gone meanwhile
        if (S_ISDIR(st.st_mode))
            entry.folder = true;
        else if (S_ISLNK(st.st_mode)) {
            // lstat described the link itself; stat looks at its target, so dangling links and
            // links to folders drop out here.
            if (::stat((path + "/" + entry.name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
        } else if (!S_ISREG(st.st_mode))
            continue;
        out->push_back(std::move(entry));
    }
    ::closedir(dir);
    // readdir promises no order. By bytes, "10.jpg" comes before "9.jpg" and "B.jpg" before
    // "a.jpg".
    std::sort(out->begin(), out->end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

// Compares device and inode, so differently spelled paths to one folder still match.
bool SameFile(const std::string& a, const struct stat& b) {
    struct stat st;
    return ::stat(a.c_str(), &st) == 0 && st.st_dev == b.st_dev && st.st_ino == b.st_ino;
}

void Walk(const std::string& root, const std::string& relative, bool recursive,
          const std::optional<struct stat>& skip, PhotoListing* out) {
    std::vector<Entry> entries;
    int code = 0;
    const std::string path = relative.empty() ? root : root + "/" + relative;
    if (!ReadFolder(path, &entries, &code)) {
        // A failed subfolder is only recorded; the walk goes on with its siblings.
        out->unreadable.emplace_back(relative, std::strerror(code));
        return;
    }
    const std::string prefix = relative.empty() ? "" : relative + "/";
    for (const Entry& e : entries) {
        if (e.folder)
            continue;
        if (IsPhotoFileName(e.name))
            out->photos.push_back(prefix + e.name);
        else
            ++out->notPhotos;
    }
    if (!recursive)
        return;
    // A second pass, so that "z.jpg" is numbered before "a/b.jpg".
    for (const Entry& e : entries)
        if (e.folder && !(skip && SameFile(root + "/" + prefix + e.name, *skip)))
            Walk(root, prefix + e.name, recursive, skip, out);
}

} // namespace

bool ListPhotos(const std::string& folder, bool recursive, const std::string& skip,
                PhotoListing* out, std::string* error) {
    *out = PhotoListing{};
    // Read only to learn whether the folder opens, since Walk returns no failure; the entries are
    // discarded.
    std::vector<Entry> probe;
    int code = 0;
    if (!ReadFolder(folder, &probe, &code)) {
        *error = "cannot read the folder " + folder + ": " + std::strerror(code);
        return false;
    }
    std::optional<struct stat> skipped;
    struct stat st;
    // If `skip` cannot be examined, nothing is skipped.
    if (!skip.empty() && ::stat(skip.c_str(), &st) == 0)
        skipped = st;
    Walk(folder, "", recursive, skipped, out);
    return true;
}

std::optional<Fingerprint> StatPhoto(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // `hash` stays 0, so compare size and time with a full fingerprint, not the whole struct.
    Fingerprint f;
    f.size = uint64_t(st.st_size);
    f.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return f;
}

bool FingerprintPhoto(const std::string& path, Fingerprint* out, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    // Taken from the open descriptor and before reading: a write during the read then leaves the
    // older time here, and a later StatPhoto can show the difference.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = "not a file";
        return false;
    }
    ContentHash hash;
    std::vector<uint8_t> buffer(1 << 20);
    uint64_t offset = 0;
    for (;;) {
        size_t got = 0;
        if (!ReadAt(fd, offset, buffer.data(), buffer.size(), &got)) {
            *error = std::string("cannot read the file: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        hash.Add(buffer.data(), got);
        offset += got;
        // A short read counts as the end; a file of exactly 1 MiB takes a second read that gets 0
        // bytes.
        if (got < buffer.size())
            break;
    }
    ::close(fd);
    // The bytes actually hashed, so size and hash agree even if the file grew after fstat.
    out->size = offset;
    out->mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out->hash = hash.Finish();
    return true;
}

void ContentHash::Block(const uint8_t* p) {
    for (int i = 0; i < 4; ++i)
        lanes_[i] = Rotl(lanes_[i] ^ (Word(p + 8 * i) * kPrime1), 31) * kPrime2;
}

// Between calls `pending_` holds 0 to 31 bytes. Adding 20 and then 50 bytes takes 12 to fill a
// block, hashes 32 directly and keeps 6.
void ContentHash::Add(const uint8_t* data, size_t size) {
    total_ += size;
    if (pendingSize_ > 0) {
        const size_t take = std::min(size, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, data, take);
        pendingSize_ += take;
        data += take;
        size -= take;
        // Still no full block: going on would reset `pendingSize_` to 0 and lose these bytes.
        if (pendingSize_ < sizeof pending_)
            return;
        Block(pending_);
        pendingSize_ = 0;
    }
    for (; size >= 32; data += 32, size -= 32)
        Block(data);
    std::memcpy(pending_, data, size);
    pendingSize_ = size;
}

// Changes no member, so more bytes may be added afterwards. The tail is mixed in byte by byte, not
// padded to a block.
uint64_t ContentHash::Finish() const {
    uint64_t h = total_ * kPrime1;
    for (uint64_t lane : lanes_)
        h = Rotl(h ^ (lane * kPrime2), 27) * kPrime1;
    for (size_t i = 0; i < pendingSize_; ++i)
        h = (h ^ pending_[i]) * 0x100000001B3ull;
    h ^= h >> 29;
    h *= kPrime2;
    return h ^ (h >> 32);
}

} // namespace discmaker

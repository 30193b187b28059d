// The photos of a folder as the disc maker takes them, and what tells a
// photo from its earlier self: size, modification time and a hash of the
// whole content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace discmaker {

struct PhotoListing {
    // Paths relative to the folder ('/' between folders), in the order the
    // pictures are numbered: a folder's photos in byte order of their names,
    // then (recursive) its subfolders in name order, each the same way.
    std::vector<std::string> photos;
    // Files that are not photos (hidden ones not counted).
    size_t notPhotos = 0;
    // Subfolders that could not be read, each with the system's reason.
    std::vector<std::pair<std::string, std::string>> unreadable;
};

// Lists `folder`; false (with `error`) when the folder itself cannot be read.
// Hidden files and folders are left out, symbolic links to folders are not
// followed, and the folder `skip` (a disc being made inside the photos) is
// not entered.
bool ListPhotos(const std::string& folder, bool recursive, const std::string& skip,
                PhotoListing* out, std::string* error);

struct Fingerprint {
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    uint64_t hash = 0;
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

// Size and time of the file; none when it cannot be examined.
std::optional<Fingerprint> StatPhoto(const std::string& path);
// Size, time and content hash; false (with `error`) when it cannot be read.
bool FingerprintPhoto(const std::string& path, Fingerprint* out, std::string* error);

// A 64-bit hash of bytes (not cryptographic), continued over pieces: the
// result depends on the bytes and how many there are, not on the pieces.
class ContentHash {
public:
    void Add(const uint8_t* data, size_t size);
    uint64_t Finish() const;

private:
    void Block(const uint8_t* p);
    uint64_t lanes_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                          0x082EFA98EC4E6C89ull};
    uint8_t pending_[32] = {};
    size_t pendingSize_ = 0;
    uint64_t total_ = 0;
};

} // namespace discmaker

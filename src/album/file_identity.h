// What an album file was when this program last read or wrote it, to tell
// at the next save whether another program changed it in between: its size,
// its modification time and a checksum of its content. A file touched but
// holding the same bytes counts as unchanged.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct FileIdentity {
    bool known = false; // false: nothing known (a new album, a file not read)
    uint64_t size = 0;
    int64_t modifiedNs = 0; // nanoseconds since the epoch
    uint64_t checksum = 0;  // of the content

    bool operator==(const FileIdentity&) const = default;

    // The file `path` (native) as it stands, its content being `bytes` (what
    // was just read from it or written to it); unknown when it cannot be seen.
    static FileIdentity Of(const std::string& path, std::span<const uint8_t> bytes);
    // The same for the open file `fd`.
    static FileIdentity Of(int fd, std::span<const uint8_t> bytes);
    // The file as it stands now, read whole (at most `limit` bytes); unknown
    // when it is missing, unreadable or larger.
    static FileIdentity Read(const std::string& path, uint64_t limit = uint64_t{1} << 30);

    // One line of text ("SIZE NS CHECKSUM") and back; Parse gives an unknown
    // identity for anything else.
    std::string ToText() const;
    static FileIdentity Parse(const std::string& text);
};

// The checksum FileIdentity keeps (64-bit FNV-1a).
uint64_t ContentChecksum(std::span<const uint8_t> bytes);

// The file at `path` is no longer what `known` describes: it was replaced or
// written by another program. False when nothing is known, when the file is
// gone (nothing of it would be lost) or when it holds the same bytes.
bool FileChangedSince(const std::string& path, const FileIdentity& known);

// Files are read and written one way: bounded reads that go on after an
// interrupted call, and an atomic writer that replaces a file only once its
// new contents are safely on disk. The album, the image-disc library and its
// maker, and every export use these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads up to `size` bytes at `offset` into `dst`, again after EINTR; fewer
// only at the end of the file. False on a read error (errno tells why).
bool ReadAt(int fd, uint64_t offset, void* dst, size_t size, size_t* got);
// Exactly `size` bytes at `offset`; false on an error or when the file ends first.
bool ReadExactlyAt(int fd, uint64_t offset, void* dst, size_t size);
// Writes all `size` bytes at the file position, again after EINTR.
bool WriteAll(int fd, const void* data, size_t size);

// Writes `bytes` as the file `path` (a native path): into a temporary file
// beside it, flushed to disk with the old file's mode (a new file gets 0666
// less the umask), then renamed over it. A symbolic link's target is
// replaced, not the link; a file that may not be written is not replaced.
// On failure the old file stays as it was, no temporary file is left, and
// `error` (when given) says what failed, with the system's reason.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string* error = nullptr);

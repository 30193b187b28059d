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

// The same for a file written in a stream (a video, a PDF, a disc image): the
// bytes go to a temporary file beside `path` (write to Fd(), or open
// TempPath() by name), and Commit() puts it in place whole. Destroyed without
// a commit, or after a failed one, it leaves the old file as it was and no
// temporary file.
//
// The temporary file is named ".NAME.tmp-HOST-PID-XXXXXX" after the target,
// the writer's host and process, and is locked (flock) by its writer while
// it lives, so that what a killed writer leaves behind can be told from work
// in progress and swept (SweepStaleTemporaryFiles).
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false (with `error`) when it cannot be made
    // or the target may not be written.
    bool Open(std::string* error = nullptr);
    int Fd() const { return fd_; }
    const std::string& TempPath() const { return temp_; }
    // Flushes to disk with the old file's mode and renames over the target.
    bool Commit(std::string* error = nullptr);
    // Drops the temporary file now.
    void Discard();

private:
    std::string path_;   // as given
    std::string target_; // a link's target, where the bytes go
    std::string temp_;
    int fd_ = -1;
};

// Creates the file `path` with `bytes` only when no file of that name exists
// (errno EEXIST then): it appears whole, or not at all. False (with `error`)
// on failure.
bool CreateFileExclusively(const std::string& path, std::span<const uint8_t> bytes,
                           std::string* error = nullptr);

// The parts of a temporary file's name (the file name, no folder) as
// AtomicFile makes it; false for any other name.
struct TemporaryFileName {
    std::string host; // as it stands in the name (letters, digits, '-', '_')
    long pid = 0;
};
bool ParseTemporaryFileName(const std::string& name, TemporaryFileName& parts);
// This machine's host name as temporary file names carry it.
std::string TemporaryFileHost();

// The process `pid` runs on this machine (or may: one we may not signal).
bool ProcessIsRunning(long pid);

// Removes the temporary files in `folder` whose writer is gone: one of this
// host whose process has ended and whose lock nobody holds, or one of another
// host whose lock nobody holds and that has not been written for a day.
// Work in progress and every other file stay. The number removed.
int SweepStaleTemporaryFiles(const std::string& folder);
// The same in the folder the file `path` lies in (the current one for a bare
// name): what killed writers of files beside it left.
int SweepStaleTemporaryFilesBeside(const std::string& path);

// The lock file beside an open album: ".NAME.mobra-lock" in the album's
// folder says who has the album open (user, host, process, since when), so
// that a second program opening it can be told and choose. A lock whose
// process is gone on this host is stale: the next opener takes it over.
//
// The lock file's text:
//   MOBRA-LOCK 1
//   user NAME
//   host HOST
//   pid PID
//   since SECONDS        (since the epoch)
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AlbumLockInfo {
    std::string user;
    std::string host;
    long pid = 0;
    int64_t sinceSeconds = 0;

    bool operator==(const AlbumLockInfo&) const = default;
    // This program, now.
    static AlbumLockInfo Mine();
    std::string ToText() const;
    // Nothing for a text that is no lock of ours.
    static std::optional<AlbumLockInfo> Parse(const std::string& text);
    // Held by this very program.
    bool IsMine() const;
    // Its process is gone: it ran on this host and runs no more.
    bool IsStale() const;
};

// Who else holds the album's lock.
enum class AlbumLockState {
    Free,  // no lock, or this program's own
    Stale, // left by a program that is gone (taken over by Acquire)
    Held,  // another program has the album open
};

class CAlbumLock {
public:
    CAlbumLock() = default;
    // Releases the lock it holds.
    ~CAlbumLock();
    CAlbumLock(const CAlbumLock&) = delete;
    CAlbumLock& operator=(const CAlbumLock&) = delete;

    // The lock file of the album `albumPath` (native).
    static std::string LockFileOf(const std::string& albumPath);
    // What stands in the album's lock file; `holder` gets the lock's text
    // (an unreadable lock is stale and tells nothing).
    static AlbumLockState Inspect(const std::string& albumPath, AlbumLockInfo* holder = nullptr);

    // Takes the lock of `albumPath` for this program, over a stale one, and
    // lets go of any other it held. False when another program holds it or
    // the folder takes no file (a read-only medium): the album then opens
    // without a lock.
    bool Acquire(const std::string& albumPath);
    // Removes the lock file when it is still this program's.
    void Release();
    // The album whose lock is held; empty when none.
    const std::string& HeldFor() const { return album_; }

private:
    std::string album_;
    std::string lockFile_;
    AlbumLockInfo mine_;
};

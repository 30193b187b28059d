// Keeps a modified album safe from a crash or a power loss: after 60 seconds
// of editing it writes the album, as Save would write it, into the user's
// state folder ($XDG_STATE_HOME/mobra, never over the album itself), with a
// small file naming the album it belongs to. A save, or undoing back to the
// saved state, removes the copy; so does a clean exit (Discard). The next
// start finds a copy whose program is gone and offers it back.
//
// Each running program keeps its files under an id of its own and holds a
// lock on <id>.lock while it lives, so that a second program never offers
// (or removes) the work of one that is still running. A crash releases the
// lock; the files stay.
//
// The files of id X in the folder:
//   X.alb   the album file's bytes, exactly as Save writes them
//   X.info  "MOBRA-AUTOSAVE 1\n", "named 0\n" or "named 1\n" (whether the
//           album has a file name), "page N\n" (the page shown, decimal),
//           then "path " and the album path (Windows form, CP932 bytes) up
//           to the end of the file
//   X.lock  empty; locked (flock) by the program that keeps X
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ansi_string.h"

class CDovuView;

// A copy kept by a program that ended without removing it.
struct KeptAlbum {
    std::string id;
    std::string albumFile; // native path of the album bytes
    AnsiString albumPath;  // the album it belongs to, as the document named it
    bool hasFileName = false;
    uint32_t page = 1;          // the page that was shown
    int64_t writtenSeconds = 0; // when it was written (seconds since the epoch)
};

namespace autosave_msg {
constexpr int kOfferRestore = 3030;
constexpr int kFailed = 3031;
} // namespace autosave_msg

class CAutosave {
public:
    // How long an album is edited before it is kept, and at most between two copies.
    static constexpr int64_t kIntervalMs = 60000;
    // Milliseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;

    // Keeps the album of `view` in `folder` (native; made when first
    // needed). An empty folder is DefaultFolder().
    explicit CAutosave(CDovuView& view, std::string folder = std::string());
    // Closes the lock and leaves the files: only Discard removes them.
    ~CAutosave();
    CAutosave(const CAutosave&) = delete;
    CAutosave& operator=(const CAutosave&) = delete;

    // $XDG_STATE_HOME/mobra, or ~/.local/state/mobra when it is unset or
    // not absolute.
    static std::string DefaultFolder();
    const std::string& Folder() const { return folder_; }
    // Replaces the clock (tests); an empty one restores the steady clock.
    void SetClock(Clock clock);

    // One look at the album, often (about once a second while it is
    // modified): once it has been edited for kIntervalMs since it was last
    // kept, its shown page is stored and the album written, at the first
    // moment the view can store its page. A failed write leaves the album
    // and the earlier copy as they were; it is told once, and tried again
    // after the next interval.
    void Tick();
    // The album's modified state changed: an album no longer modified (saved,
    // undone to its saved state, replaced) needs no copy.
    void ModifiedChanged();
    // Removes this program's copy and lock (a clean exit).
    void Discard();

    // This program's copy exists.
    bool HasCopy() const { return written_; }
    std::string AlbumFile() const { return FileOf(id_, ".alb"); }

    // The copies of programs that are gone, newest first.
    std::vector<KeptAlbum> FindKeptAlbums() const;
    // At start: offers the newest copy left by a program that is gone
    // (restore, discard, later). Restoring makes it the album, modified,
    // under its own name, and keeps it at once as this program's copy.
    // True when an album was restored.
    bool OfferRecovery();
    // Removes the files of a copy left behind.
    void RemoveKept(const KeptAlbum& kept) const;

private:
    std::string FileOf(const std::string& id, const char* suffix) const;
    // Stores the page and writes the copy; false with `reason` on failure.
    bool Write(std::string& reason);
    bool HoldLock(std::string& reason);
    void RemoveStaleLocks() const;
    void RemoveOwnCopy();

    CDovuView& view_;
    std::string folder_;
    std::string id_;
    Clock clock_;
    int lockFd_ = -1;
    bool written_ = false;
    uint64_t keptRevision_ = 0;          // the document's revision the copy holds
    std::optional<int64_t> editedSince_; // first change not in the copy
    bool failureTold_ = false;
};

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
// A copy is one file, written whole or not at all (a killed write leaves
// the earlier copy and a temporary file that the next start sweeps), so a
// copy that is listed is always complete. The files of id X in the folder:
//   X.autosave  "MOBRA-AUTOSAVE 2\n", "named 0\n" or "named 1\n" (whether
//               the album has a file name), "page N\n" (the page shown,
//               decimal), "file " and what the album file was when last read
//               or written (FileIdentity's text) and "\n", "path N\n" and the
//               album path's N bytes (Windows form, CP932) and "\n", then
//               "album N\n" and the N bytes of the album file exactly as Save
//               writes them, to the end of the file
//   X.lock      empty; locked (flock) by the program that keeps X
// Copies of the earlier layout (X.info with X.alb) are still offered.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "album/file_identity.h"
#include "platform/ansi_string.h"

class CDovuView;

// A copy kept by a program that ended without removing it.
struct KeptAlbum {
    std::string id;
    std::string albumFile;    // native path of the file holding the album bytes
    uint64_t albumOffset = 0; // where they start in it
    AnsiString albumPath;     // the album it belongs to, as the document named it
    bool hasFileName = false;
    uint32_t page = 1;          // the page that was shown
    FileIdentity fileIdentity;  // the album file as the program last knew it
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
    // Writes the copy now, whatever the interval (the program is ending
    // without questions); `storePage`: the shown page's edits go in first
    // (not under a dialog, where a command may be half done). True when the
    // album is kept or needs no copy.
    bool KeepNow(bool storePage);

    // This program's copy exists.
    bool HasCopy() const { return written_; }
    std::string CopyFile() const { return FileOf(id_, ".autosave"); }
    // The album bytes of this program's copy.
    bool ReadCopy(std::vector<uint8_t>& album) const;

    // The complete copies of programs that are gone, newest first.
    std::vector<KeptAlbum> FindKeptAlbums() const;
    // The album bytes of a copy.
    static bool ReadKept(const KeptAlbum& kept, std::vector<uint8_t>& album, std::string& reason);
    // At start: sweeps what programs that are gone left incomplete, then
    // offers their copies one after another, newest first (restore, discard,
    // later), until one is restored. Restoring makes it the album, modified,
    // under its own name, and keeps it at once as this program's copy.
    // True when an album was restored.
    bool OfferRecovery();
    // Removes the files of a copy left behind.
    void RemoveKept(const KeptAlbum& kept) const;
    // Removes the temporary files, half pairs of the earlier layout, damaged
    // copies and locks that programs which are gone left behind.
    void RemoveIncomplete() const;

private:
    std::string FileOf(const std::string& id, const char* suffix) const;
    // Stores the page (when `storePage`) and writes the copy; false with
    // `reason` on failure.
    bool Write(std::string& reason, bool storePage = true);
    bool HoldLock(std::string& reason);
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

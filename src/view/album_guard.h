// Two programs on one album: while an album is open, its lock file says so
// (CAlbumLock); a second program opening it is told who has it since when
// and chooses to open it read-only, open it anyway or not at all; and Save
// asks before it overwrites a file that another program changed since this
// one opened or last saved it (FileIdentity). A read-only album is saved
// only under another name. The document commands own one CAlbumGuard and
// tell it what they open, save and close.
#pragma once

#include <functional>
#include <string>

#include "album/album_lock.h"
#include "album/file_identity.h"

namespace guard_msg {
constexpr int kInUse = 3060;   // "... is open in another program ..."
constexpr int kChanged = 3061; // "... was changed by another program ..."
} // namespace guard_msg

enum class OpenMode { ReadWrite, ReadOnly, Cancelled };
enum class SaveCheck { Write, SaveAs, Cancel };

class CAlbumGuard {
public:
    // Before the album `path` (native) is read: when another program has it
    // open, the person chooses how to open it (unattended: read-only without
    // a question); ReadWrite when nobody has.
    OpenMode AskBeforeOpen(const std::string& path);
    // Nobody attends the program (a script's --play): nothing may wait for
    // a person.
    void SetUnattended(bool unattended) { unattended_ = unattended; }
    bool IsUnattended() const { return unattended_; }
    // The album `path` is the document's now, as `mode` says, read as
    // `identity`: its lock is taken unless it opens read-only or another
    // program holds it.
    void Opened(const std::string& path, OpenMode mode, const FileIdentity& identity);
    // Before the album is written to `path`: when that is the file opened
    // and another program changed it since, the person chooses.
    SaveCheck AskBeforeSave(const std::string& path);
    // The album was written to `path` as `identity`: it is that file's now,
    // read-write, with that file's lock.
    void Saved(const std::string& path, const FileIdentity& identity);
    // The album goes (a new album, the program's end): the lock goes too.
    void Closed();

    bool IsReadOnly() const { return readOnly_; }
    // Told when IsReadOnly changes.
    void SetReadOnlyChanged(std::function<void()> told) { readOnlyChanged_ = std::move(told); }
    // What the file was when last read or written; unknown for a new album.
    const FileIdentity& Identity() const { return identity_; }
    CAlbumLock& Lock() { return lock_; }

private:
    void SetReadOnly(bool readOnly);

    std::function<void()> readOnlyChanged_;
    std::string path_;
    FileIdentity identity_;
    bool readOnly_ = false;
    bool unattended_ = false;
    CAlbumLock lock_;
};

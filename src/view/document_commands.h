// The album document commands (New, Open, Save, Save As), the opening of an
// album by name, the checks made once an album has been read, and the folders
// that belong to an album. They work on the document and ask its view only
// through IDocumentView; the album view owns one CDocumentCommands and keeps
// the commands' names as its own operations (NewAlbum, OpenAlbum, ...),
// which forward here.
//
// A modified album is never discarded without asking: New, Open and closing
// the program ask whether to save it first (save / discard / cancel). Open
// asks once the new file has been read; a file that cannot be read leaves
// the album, its name and its modified state as they were.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "album/file_identity.h"
#include "platform/ansi_string.h"
#include "view/album_guard.h"
#include "view/page_operations.h"

class CAlbumFile;
class CDovuDoc;
class IDocumentView;

// Message and string ids of the document commands.
namespace doc_msg {
constexpr int kInsertDisc = 2006;
constexpr int kOtherDisc = 2014;
constexpr int kNotAlbumName = 2017;
constexpr int kCannotRead = 2018;
constexpr int kNotAlbumFile = 2034;
constexpr int kSaveTitle = 3000;
constexpr int kOpenTitle = 3001;
constexpr int kAlbumFilter = 3002;
constexpr int kSaveAsFailed = 3003;
constexpr int kSaveFailed = 3004;
constexpr int kAskSaveChanges = 3010;
constexpr int kBadFileName = 3011;
} // namespace doc_msg

class CDocumentCommands {
public:
    // Takes the StartFolder from the current folder and makes it current and
    // the AlbumFolder; the album is a new one, never saved (the view's creation).
    CDocumentCommands(CDovuDoc& doc, IDocumentView& view);

    // ---- commands ----
    // Asks about unsaved changes, then resets album and settings to a new
    // album of one empty page. False when the user cancelled.
    bool NewAlbum();
    // Asks for an album file and opens it.
    void OpenAlbum();
    // Reads and applies the album at `path` (Windows form); used by OpenAlbum
    // and at start-up.
    void OpenAlbumFile(const AnsiString& path);
    // Takes the album file content `bytes` (work kept by an earlier run) as
    // the album `path` with its has-file-name flag, modified and showing
    // `page`, so that Save writes it where it belongs as that run would have
    // (asking first when the file is no longer what `identity` says).
    // False when the bytes are no album (message 2018), the current album
    // may not go, or the disc check replaced it.
    bool RestoreAlbum(std::span<const uint8_t> bytes, const AnsiString& path, bool hasFileName,
                      uint32_t page, const FileIdentity& identity = {});
    // Writes the album under its path; asks for a name when it has none or
    // when writing fails. True when the album was written.
    bool SaveAlbum();
    // Asks for a name (offering the current one when `offerName` and the album
    // has one, else "*.alb") and writes the album under it.
    bool SaveAlbumAs(bool offerName);
    // The bytes Save would write now (the page as last stored, the header
    // from the settings of now); false when the album does not fit the file
    // layout.
    bool SavedBytes(std::vector<uint8_t>& out);
    // Applies the header of a read album to the settings and the view, with
    // the disc check. 1 when the album stays open, 0 when it was replaced by
    // a new album (the user gave up inserting the disc).
    int ApplyAlbumHeader();

    // True when the album may be discarded: it is unmodified, or the user
    // saved it or chose to discard it. False when the user cancelled or the
    // save did not happen. The frame's close handler calls it.
    bool CanCloseAlbum();

    // The album's lock, whether it opened read-only, and what its file was.
    CAlbumGuard& Guard() { return guard_; }
    const CAlbumGuard& Guard() const { return guard_; }

private:
    // New album without asking.
    void ResetToNewAlbum();
    // Reads `path` into a fresh album; once it is read and the current album
    // may go, it takes the current one's place with its name and settings.
    // False when the current album stays.
    bool ReadAndApply(const AnsiString& path);
    // `read` becomes the album `path` with its settings, unmodified, showing
    // `page` (held to the album). False when the disc check replaced it by a
    // new album.
    bool TakeAlbum(CAlbumFile&& read, const AnsiString& path, uint32_t page = 1);
    // The header's album replaced by one empty page (a cancelled disc check).
    void ReplaceByEmptyAlbum();
    // Writes the album under the document's album path: true on success;
    // else `reason` says why.
    bool WriteAlbum(std::string& reason);
    void SetTitleFromPath();

    CDovuDoc& doc_;
    IDocumentView& view_;
    CPageOperations pages_;
    CAlbumGuard guard_;
};

// The album in memory: one header and the page records, and the album file
// that holds them.
//
// Errors: Read and Write report every failure through their result codes
// (no exceptions). A failed Read leaves the album exactly as it was; a failed
// Write leaves the file on disk as it was.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "album/album_records.h"
#include "album/album_types.h"
#include "album/file_identity.h"
#include "platform/ansi_string.h"
#include "platform/win_types.h"

struct AlbumHeader {
    AnsiString soundFolder;
    AnsiString bitmapFolder;
    AnsiString discIdentity; // empty when no disc was known
    std::array<COLORREF, 16> customColors{};
    uint32_t pageCount = 0;
    uint32_t waitNextPage = 0;  // ms
    uint32_t waitZoom = 0;      // ms
    uint32_t waitAnimation = 0; // ms
    RECT editRect;
    DiscResolution discResolutionLimit = kResolutionBase;
    friend bool operator==(const AlbumHeader&, const AlbumHeader&) = default;
};

// The header's fields in file order (VisitFields in album_records.h).
void VisitFields(MaybeConst<AlbumHeader> auto& h, auto&& f) {
    f.Text("sound_folder", h.soundFolder);
    f.Text("bitmap_folder", h.bitmapFolder);
    f.Text("disc_identity", h.discIdentity);
    f.Colors("custom_colors", h.customColors);
    f.UInt("page_count", h.pageCount);
    f.U32("wait_next_page", h.waitNextPage);
    f.U32("wait_zoom", h.waitZoom);
    f.U32("wait_animation", h.waitAnimation);
    f.Rect("edit_rect", h.editRect);
    f.Int("disc_resolution_limit", h.discResolutionLimit);
}

// What BuildHeader takes from the program's settings and the view.
struct AlbumSettingsSnapshot {
    AnsiString soundFolder;
    AnsiString bitmapFolder;
    AnsiString discIdentity;
    std::array<COLORREF, 16> customColors{};
    uint32_t waitNextPage = 20000;
    uint32_t waitZoom = 10000;
    uint32_t waitAnimation = 0;
    RECT editRect;
    DiscResolution discResolutionLimit = kResolutionBase;
};

class CAlbumFile {
public:
    static constexpr const char* kFormatTag = "MOBRA-V2.00";
    static constexpr size_t kTagLength = 11;

    CAlbumFile();
    CAlbumFile(CAlbumFile&&) noexcept = default;
    CAlbumFile& operator=(CAlbumFile&&) noexcept = default;
    CAlbumFile(const CAlbumFile&) = delete;
    CAlbumFile& operator=(const CAlbumFile&) = delete;

    // Always "MOBRA-V2.00": files are written in the current layout only.
    const AnsiString& FormatTag() const { return formatTag_; }

    // A Windows-form path ("C:\ALBUM\A.ALB", "/home/a/a.alb"); made native
    // only at the file boundary.
    const AnsiString& FilePath() const { return filePath_; }
    void SetFilePath(const AnsiString& path) { filePath_ = path; }

    AlbumHeader& Header() { return header_; }
    const AlbumHeader& Header() const { return header_; }
    void ResetHeader() { header_ = AlbumHeader(); }

    // The page records in list order (the order of storing, not of numbers).
    const std::vector<std::unique_ptr<CAlbumPage>>& Pages() const { return pages_; }
    size_t PageRecordCount() const { return pages_.size(); }

    // Set by the last successful read when the file had a legacy tag.
    bool IsLegacyLayout() const { return legacy_; }

    // Reads the file at FilePath(): kLoadOk, kLoadCannotRead (cannot be opened,
    // damaged or truncated), kLoadNotAlbum. The album changes only on success.
    // The file is taken into memory whole once its tag has been checked.
    // `reason` (when given) gets the system's reason of a failed open or read;
    // `identity` (when given) what the file read was. Stale temporary files
    // of writers that are gone are swept from the album's folder.
    LoadResult Read(std::string* reason = nullptr, FileIdentity* identity = nullptr);
    // The same over a file's whole content held in memory.
    LoadResult ReadFromBytes(std::span<const uint8_t> bytes);

    // Writes the album in the current layout to FilePath(), through a temporary
    // file in the same folder that replaces the target. 0 or -2; `reason`
    // (when given) says why a write failed; `identity` (when given) gets what
    // the file written is. Stale temporary files are swept from the folder.
    int Write(std::string* reason = nullptr, FileIdentity* identity = nullptr) const;
    // The bytes Write would put in the file; false when the album cannot be
    // expressed in the file layout (a text or a list too long) or memory runs out.
    bool WriteToBytes(std::vector<uint8_t>& out) const;

    CAlbumPage* FindPage(uint32_t number);
    const CAlbumPage* FindPage(uint32_t number) const;
    // Takes the page; one with the same number is destroyed first; the new one
    // goes to the end of the list.
    void ReplacePage(std::unique_ptr<CAlbumPage> page);
    // Every page numbered >= n moves up by one.
    void OpenGap(uint32_t n);
    // Page f becomes page t; the others close up and make room.
    void MovePage(uint32_t from, uint32_t to);
    // Destroys page n (if any); every page above n moves down by one.
    void DeletePage(uint32_t n);
    void ClearPages() { pages_.clear(); }

    // The page list as values in list order, and back: a copy of the album's
    // pages that gives the same file when written.
    std::vector<CAlbumPage> CopyPages() const;
    void SetPages(const std::vector<CAlbumPage>& pages);
    // The list position of page n, or -1 when the album has no such page.
    int PageIndex(uint32_t n) const;
    // Page n taken out of the list; nullptr when there is none.
    std::unique_ptr<CAlbumPage> TakePage(uint32_t n);
    // The page at list position `index` (at the end when beyond it); a page
    // of the same number is destroyed first.
    void InsertPageAt(size_t index, std::unique_ptr<CAlbumPage> page);

    // Rebuilds the header as a whole from the settings and the page count.
    void BuildHeader(uint32_t pageCount, const AlbumSettingsSnapshot& settings);

private:
    AnsiString formatTag_;
    AnsiString filePath_;
    AlbumHeader header_;
    std::vector<std::unique_ptr<CAlbumPage>> pages_;
    bool legacy_ = false;
};

// One object record in the bytes a page of the album file gives it (its kind,
// then the sub-record), so that a record can travel outside an album (the
// clipboard) and come back with every check of a file read. Writing is false
// when the record does not fit the layout; reading gives nothing unless the
// bytes are exactly one record of a known kind.
bool WriteObjectRecordBytes(const CObjectRecord& record, std::vector<uint8_t>& out);
std::optional<CObjectRecord> ReadObjectRecordBytes(std::span<const uint8_t> bytes);

/*
 * Moves an album between memory and disk and keeps its page list in order. Reading parses into a
 * separate ParsedAlbum and takes it over only when everything succeeded; writing builds all the
 * bytes before the disk is touched. The byte layout itself is left to album_format. The page
 * methods work on two independent orders, the position in pages_ and the number each page carries,
 * and most callers' requests concern the number.
 */
#include "album/album_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "album/album_format.h"
#include "platform/file_io.h"
#include "platform/native_path.h"

namespace {

// Closes the descriptor on every return path of Read; a failed open leaves a negative value, which
// is skipped.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Gives Read its result and the reason in one expression. Write uses it only to set the reason and
// returns its own -2.
LoadResult Failed(std::string* reason, const char* why) {
    if (reason)
        *reason = why;
    return kLoadCannotRead;
}

} // namespace

CAlbumFile::CAlbumFile() : formatTag_(AnsiString::Ascii(kFormatTag)) {}

LoadResult CAlbumFile::ReadFromBytes(std::span<const uint8_t> bytes) {
    // The parser fills this local, so a damaged file or an exception halfway leaves the members
    // untouched.
    album_format::ParsedAlbum parsed;
    LoadResult result;
    try {
        result = album_format::ReadAlbum(bytes, parsed);
    } catch (const std::bad_alloc&) {
        return kLoadCannotRead; // memory for a block cannot be had
    }
    if (result != kLoadOk)
        return result;
    // From here on there are only moves, so header, pages and the legacy flag change together.
    header_ = std::move(parsed.header);
    pages_ = std::move(parsed.pages);
    legacy_ = parsed.legacy;
    return kLoadOk;
}

LoadResult CAlbumFile::Read(std::string* reason, FileIdentity* identity) {
    const std::string native = ToNativePath(filePath_);
    if (native.empty())
        return kLoadCannotRead;
    // Non-blocking, so that a pipe of that name cannot hold the open; it has
    // no effect on the reads of a regular file.
    FdCloser file{::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        return Failed(reason, std::strerror(errno));
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        return Failed(reason, std::strerror(errno));
    // The size reported by fstat and the reads at an offset below rely on a regular file.
    if (!S_ISREG(st.st_mode))
        return Failed(reason, "not a regular file");
    // The tag first, so that a file that is no album is not taken in whole.
    uint8_t tag[kTagLength];
    size_t got = 0;
    if (!ReadAt(file.fd, 0, tag, kTagLength, &got))
        return Failed(reason, std::strerror(errno));
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // Only the five letters common to the tags are compared here, the version being the parser's
    // concern. Files that fail, or that hold nothing after the tag, still go to the parser with
    // the bytes at hand, so that it alone chooses the result code.
    if (got < kTagLength || std::memcmp(tag, "MOBRA", 5) != 0 || size <= kTagLength)
        return ReadFromBytes(std::span<const uint8_t>(tag, got));
    if (size > std::numeric_limits<size_t>::max())
        return kLoadCannotRead;
    const size_t total = static_cast<size_t>(size);
    std::unique_ptr<uint8_t[]> bytes;
    try {
        // Left uninitialised, since the tag and the read below fill it; only the bytes really read
        // are passed on.
        bytes = std::make_unique_for_overwrite<uint8_t[]>(total);
    } catch (const std::bad_alloc&) {
        return Failed(reason, "too large for the memory"); // cannot be taken in whole
    }
    std::memcpy(bytes.get(), tag, kTagLength);
    if (!ReadAt(file.fd, kTagLength, bytes.get() + kTagLength, total - kTagLength, &got))
        return Failed(reason, std::strerror(errno));
    // If the file shrank after fstat, the span ends at the last byte read and not at the expected
    // size.
    const std::span<const uint8_t> content(bytes.get(), kTagLength + got);
    const LoadResult result = ReadFromBytes(content);
    if (result == kLoadOk) {
        if (identity)
            *identity = FileIdentity::Of(file.fd, content);
        SweepStaleTemporaryFilesBeside(native);
    }
    return result;
}

bool CAlbumFile::WriteToBytes(std::vector<uint8_t>& out) const {
    out.clear();
    try {
        return album_format::WriteAlbum(header_, pages_, out);
    } catch (const std::bad_alloc&) {
        // Assigning a new vector gives its storage back, which clear() would not do.
        out = std::vector<uint8_t>(); // the memory for the bytes cannot be had
        return false;
    }
}

// The steps that can fail come first. Identity and sweep follow only once the new file is in
// place, so a failed write reports no identity.
int CAlbumFile::Write(std::string* reason, FileIdentity* identity) const {
    std::vector<uint8_t> bytes;
    if (!WriteToBytes(bytes)) {
        Failed(reason, "the album does not fit the file layout, or memory ran out");
        return -2;
    }
    const std::string native = ToNativePath(filePath_);
    if (native.empty()) {
        Failed(reason, "no file name");
        return -2;
    }
    if (!WriteFileAtomically(native, bytes, reason))
        return -2;
    if (identity)
        *identity = FileIdentity::Of(native, bytes);
    SweepStaleTemporaryFilesBeside(native);
    return 0;
}

CAlbumPage* CAlbumFile::FindPage(uint32_t number) {
    for (const std::unique_ptr<CAlbumPage>& p : pages_)
        if (p->number == number)
            return p.get();
    return nullptr;
}

const CAlbumPage* CAlbumFile::FindPage(uint32_t number) const {
    // The cast is sound because the other overload only searches, and the result is const again.
    return const_cast<CAlbumFile*>(this)->FindPage(number);
}

void CAlbumFile::ReplacePage(std::unique_ptr<CAlbumPage> page) {
    if (!page)
        return;
    // Kept in a local because the lambda needs it while the page itself is still to be moved into
    // the list.
    const uint32_t number = page->number;
    // Room first: running out of memory must not lose the old record.
    pages_.reserve(pages_.size() + 1);
    std::erase_if(pages_,
                  [number](const std::unique_ptr<CAlbumPage>& p) { return p->number == number; });
    pages_.push_back(std::move(page));
}

std::vector<CAlbumPage> CAlbumFile::CopyPages() const {
    std::vector<CAlbumPage> copy;
    copy.reserve(pages_.size());
    for (const std::unique_ptr<CAlbumPage>& p : pages_)
        copy.push_back(*p);
    return copy;
}

void CAlbumFile::SetPages(const std::vector<CAlbumPage>& pages) {
    // Built aside, so that an allocation failing midway leaves the present pages as they were.
    std::vector<std::unique_ptr<CAlbumPage>> list;
    list.reserve(pages.size());
    for (const CAlbumPage& p : pages)
        list.push_back(std::make_unique<CAlbumPage>(p));
    pages_ = std::move(list);
}

int CAlbumFile::PageIndex(uint32_t n) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->number == n)
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<CAlbumPage> CAlbumFile::TakePage(uint32_t n) {
    const int i = PageIndex(n);
    if (i < 0)
        return nullptr;
    // The move leaves a null entry in the list, and the other methods dereference every entry, so
    // it is erased at once.
    std::unique_ptr<CAlbumPage> page = std::move(pages_[static_cast<size_t>(i)]);
    pages_.erase(pages_.begin() + i);
    return page;
}

void CAlbumFile::InsertPageAt(size_t index, std::unique_ptr<CAlbumPage> page) {
    if (!page)
        return;
    pages_.reserve(pages_.size() + 1); // room first, as in ReplacePage
    // The removal comes before the position is used, so index counts in the list without the old
    // page: with pages 1, 2, 3, a new page 1 at index 2 lands at the end, after 3.
    TakePage(page->number).reset();
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(std::min(index, pages_.size())),
                  std::move(page));
}

// Changes numbers only: with n = 3, pages 1, 2, 3, 4 become 1, 2, 4, 5, and the caller supplies
// the new page 3.
void CAlbumFile::OpenGap(uint32_t n) {
    for (const std::unique_ptr<CAlbumPage>& p : pages_)
        if (p->number >= n)
            ++p->number;
}

// Numbers change, list positions do not. Moving 2 to 4 among pages 1 to 5 first closes the gap, so
// 3, 4, 5 become 2, 3, 4; then the page now numbered 4 goes back to 5, and the moved page takes 4.
void CAlbumFile::MovePage(uint32_t from, uint32_t to) {
    // The moved page is held by pointer rather than by a number of 0, so that
    // a page that already carries 0 is not taken along.
    CAlbumPage* moved = FindPage(from);
    if (moved)
        moved->number = 0;
    for (const std::unique_ptr<CAlbumPage>& p : pages_)
        if (p.get() != moved && p->number > from)
            --p->number;
    // Compares the numbers already closed up, so this must stay a second loop after the first.
    for (const std::unique_ptr<CAlbumPage>& p : pages_)
        if (p.get() != moved && p->number >= to)
            ++p->number;
    if (moved)
        moved->number = to;
}

// Deleting 3 of 1 to 5 renumbers 4 and 5 to 3 and 4. The higher pages move down even when no page
// n existed.
void CAlbumFile::DeletePage(uint32_t n) {
    std::erase_if(pages_, [n](const std::unique_ptr<CAlbumPage>& p) { return p->number == n; });
    for (const std::unique_ptr<CAlbumPage>& p : pages_)
        if (p->number > n)
            --p->number;
}

void CAlbumFile::BuildHeader(uint32_t pageCount, const AlbumSettingsSnapshot& s) {
    // Starts from a fresh header, so no old value survives, and replaces the member only after all
    // the copies have succeeded.
    AlbumHeader h;
    h.soundFolder = s.soundFolder;
    h.bitmapFolder = s.bitmapFolder;
    h.discIdentity = s.discIdentity;
    h.customColors = s.customColors;
    h.pageCount = pageCount;
    h.waitNextPage = s.waitNextPage;
    h.waitZoom = s.waitZoom;
    h.waitAnimation = s.waitAnimation;
    h.editRect = s.editRect;
    h.discResolutionLimit = s.discResolutionLimit;
    header_ = std::move(h);
}

bool WriteObjectRecordBytes(const CObjectRecord& record, std::vector<uint8_t>& out) {
    out.clear();
    try {
        return album_format::WriteObjectRecord(record, out);
    } catch (const std::bad_alloc&) {
        out = std::vector<uint8_t>();
        return false;
    }
}

std::optional<CObjectRecord> ReadObjectRecordBytes(std::span<const uint8_t> bytes) {
    try {
        // The mount record is only a starting value, as the reader needs an existing object to
        // fill.
        CObjectRecord record{MountRecord{}};
        if (album_format::ReadObjectRecord(bytes, record))
            return record;
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

/*
 * Keeps a recovery copy of the unsaved album in a state folder, and offers what an ended program
 * left there at a later start. Tick and KeepNow lead to Write, which takes this program's lock,
 * gets the album's bytes from the document commands and puts a text header before them. Copy and
 * .lock file share an id, and the flock tells other programs that the copy has an owner.
 * OfferRecovery clears incomplete files, lists the copies nobody holds and hands a chosen one to
 * the document. written_, keptRevision_ and editedSince_ decide whether a new copy is due.
 */
#include "view/autosave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "objects/ui_services.h"
#include "platform/file_io.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "platform/win_path.h"
#include "view/document_commands.h"
#include "view/dovu_view.h"

namespace {

constexpr std::string_view kInfoTag = "MOBRA-AUTOSAVE 1\n"; // the earlier layout's .info
constexpr std::string_view kCopyTag = "MOBRA-AUTOSAVE 2\n";
// Both texts must keep the same length, since TakeNamedAndPage removes the length of the first for
// either one.
constexpr std::string_view kNamed[2] = {"named 0\n", "named 1\n"};
constexpr std::string_view kPathKey = "path ";
// An album of every page full of objects stays far below this.
constexpr size_t kMaxAlbumBytes = 64u << 20;
// Limits the earlier .info file, and is also the room allowed for the header on top of
// kMaxAlbumBytes.
constexpr size_t kMaxInfoBytes = 64u << 10;
constexpr const char* kCopySuffix = ".autosave";

int64_t SteadyMs() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so the interval between copies
    // stays true.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string NewId() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    char text[48];
    // The process number and the start time in milliseconds keep programs apart, also when the
    // system gives a process number out again later.
    std::snprintf(text, sizeof text, "autosave-%ld-%llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(ms));
    return text;
}

// The whole of a regular file of at most `limit` bytes.
bool ReadSmallFile(const std::string& path, size_t limit, std::vector<uint8_t>& out,
                   std::string& reason) {
    // O_NONBLOCK keeps the open from waiting for a writer when the name turns out to be a FIFO;
    // the check for a regular file then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        reason = std::strerror(errno);
    else if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > limit) {
        reason = "not a regular file of a sane size";
        ok = false;
    }
    size_t got = 0;
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        ok = ReadAt(fd, 0, out.data(), out.size(), &got);
        if (!ok)
            reason = std::strerror(errno);
        // Cuts off what the read did not fill, in case the file shrank after fstat gave its size.
        out.resize(got);
    }
    ::close(fd);
    return ok;
}

// The album's path as the next start finds it from any folder: a relative
// one (an album named on the command line) is taken from the current folder,
// as every read and write of it is.
AnsiString WherePathLeads(const AnsiString& path) {
    const std::string& b = path.bytes();
    if (b.empty() || StartsWithDrive(path) || IsPathSeparator(b[0]))
        return path;
    return AnsiString(GetCurrentFolder().bytes() + b);
}

std::vector<uint8_t> CopyBytes(const AnsiString& albumPath, bool hasFileName, uint32_t page,
                               const FileIdentity& identity, std::span<const uint8_t> album) {
    // The header gives the path's length in bytes before the path, so that even a path with a line
    // break reads back whole. For C:\a.alb it holds "path 8", a line break, the eight bytes and
    // another line break.
    const std::string path = WherePathLeads(albumPath).bytes();
    std::string text(kCopyTag);
    text += kNamed[hasFileName ? 1 : 0];
    text += "page " + std::to_string(page) + "\n";
    text += "file " + identity.ToText() + "\n";
    text += std::string(kPathKey) + std::to_string(path.size()) + "\n" + path + "\n";
    text += "album " + std::to_string(album.size()) + "\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), album.begin(), album.end());
    return bytes;
}

// Takes "KEY" then a decimal number of at most `maxDigits` and "\n" off the
// front of `text`.
bool TakeNumber(std::string_view& text, std::string_view key, uint64_t& value,
                size_t maxDigits = 9) {
    if (!text.starts_with(key))
        return false;
    text.remove_prefix(key.size());
    size_t digits = 0;
    value = 0;
    // From "12" the value becomes 1, then 12. At most nine digits are taken, which cannot
    // overflow; with a tenth, the character after the digits is no line break and the number is
    // refused.
    while (digits < text.size() && digits < maxDigits && text[digits] >= '0' && text[digits] <= '9')
        value = value * 10 + static_cast<uint64_t>(text[digits++] - '0');
    // The size is compared before text[digits] is read, since the digits may run to the end of the
    // text. After a refusal the key is already gone from text, so callers must give up and not try
    // another key.
    if (digits == 0 || digits >= text.size() || text[digits] != '\n')
        return false;
    text.remove_prefix(digits + 1);
    return true;
}

// "named N\n" and "page N\n", the start of both layouts.
bool TakeNamedAndPage(std::string_view& text, KeptAlbum& kept) {
    if (!text.starts_with(kNamed[0]) && !text.starts_with(kNamed[1]))
        return false;
    kept.hasFileName = text.starts_with(kNamed[1]);
    text.remove_prefix(kNamed[0].size());
    uint64_t page = 0;
    // Pages count from 1, so 0 marks a damaged header; six digits allow up to 999999.
    if (!TakeNumber(text, "page ", page, 6) || page == 0)
        return false;
    kept.page = static_cast<uint32_t>(page);
    return true;
}

// The earlier layout's .info file.
bool ParseInfo(std::span<const uint8_t> bytes, KeptAlbum& kept) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!text.starts_with(kInfoTag))
        return false;
    text.remove_prefix(kInfoTag.size());
    // The path is the rest of the file here, with no length to check it by, so only an empty one
    // can be refused.
    if (!TakeNamedAndPage(text, kept) || !text.starts_with(kPathKey) ||
        text.size() == kPathKey.size())
        return false;
    text.remove_prefix(kPathKey.size());
    kept.albumPath = AnsiString(std::string(text));
    return true;
}

// A copy file: complete only when the album's bytes reach exactly to its end.
bool ParseCopy(std::span<const uint8_t> bytes, KeptAlbum& kept) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!text.starts_with(kCopyTag))
        return false;
    text.remove_prefix(kCopyTag.size());
    if (!TakeNamedAndPage(text, kept) || !text.starts_with("file "))
        return false;
    const size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return false;
    // The identity starts after the five characters of "file " and ends before the line break.
    kept.fileIdentity = FileIdentity::Parse(std::string(text.substr(5, end - 5)));
    text.remove_prefix(end + 1);
    uint64_t length = 0;
    // The path and its line break must both fit before text[length] is read: "path 8" needs at
    // least nine more bytes.
    if (!TakeNumber(text, kPathKey, length) || length == 0 || length + 1 > text.size() ||
        text[length] != '\n')
        return false;
    kept.albumPath = AnsiString(std::string(text.substr(0, length)));
    text.remove_prefix(length + 1);
    // What is left must be exactly the album. A copy cut short or with bytes added fails here.
    if (!TakeNumber(text, "album ", length) || length != text.size())
        return false;
    // text now holds just the album, so the difference is the header's length: 1000 bytes with 900
    // left give an offset of 100.
    kept.albumOffset = bytes.size() - text.size();
    return true;
}

// The program that keeps `lockFile` still runs: it holds the lock.
bool IsLockHeld(const std::string& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    // Without a lock file that can be opened, the copy counts as left behind.
    if (fd < 0)
        return false;
    // Only EWOULDBLOCK means that somebody holds the lock. If the call gets the lock instead,
    // closing the descriptor gives it back.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Takes the lock of `lockFile` (made when missing): the descriptor, or -1.
int TakeLock(const std::string& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno, and HoldLock makes its message from the value flock left.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

} // namespace

// Nothing is written to disk yet: the folder and the lock file are made by the first Write.
CAutosave::CAutosave(CDovuView& view, std::string folder)
    : view_(view), folder_(folder.empty() ? DefaultFolder() : std::move(folder)), id_(NewId()),
      clock_(SteadyMs) {}

CAutosave::~CAutosave() {
    // Only the lock is let go. A copy still in the folder stays there for the next start to offer;
    // Discard is the call that removes it.
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

std::string CAutosave::DefaultFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as it would lead to a different folder depending on
    // where the program was started.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QFile::encodeName(base + QStringLiteral("/mobra")).toStdString();
}

void CAutosave::SetClock(Clock clock) {
    clock_ = clock ? std::move(clock) : Clock(SteadyMs);
}

std::string CAutosave::FileOf(const std::string& id, const char* suffix) const {
    return folder_ + "/" + id + suffix;
}

// Called again and again, it writes a copy once a change has waited kIntervalMs and the page can
// be stored.
void CAutosave::Tick() {
    if (!view_.IsModified()) {
        ModifiedChanged();
        return;
    }
    const uint64_t revision = view_.Document().Revision();
    if (written_ && revision == keptRevision_)
        return; // the copy holds every change
    const int64_t now = clock_();
    // Set only when empty, so further edits do not push the copy back: the interval runs from the
    // first look that saw a change, even while editing goes on.
    if (!editedSince_)
        editedSince_ = now;
    // A drag, a page being built, an effect or playback: the page cannot be
    // stored now; the next look tries again.
    if (now - *editedSince_ < kIntervalMs || !view_.CanStorePage())
        return;
    std::string reason;
    if (Write(reason)) {
        editedSince_.reset();
        failureTold_ = false;
        return;
    }
    // The failed write counts as a new start of the wait. failureTold_ holds back further messages
    // until a write succeeds.
    editedSince_ = now; // again after another interval, without a word
    if (!failureTold_) {
        failureTold_ = true;
        ShowFileMessage(autosave_msg::kFailed, reason, MsgButtons::Ok, MsgIcon::Exclamation);
    }
}

// Once the album has no unsaved changes the copy is out of date, and offering it later would bring
// back an older state. The lock is kept for the next copy.
void CAutosave::ModifiedChanged() {
    if (view_.IsModified())
        return;
    editedSince_.reset();
    if (written_)
        RemoveOwnCopy();
}

bool CAutosave::HoldLock(std::string& reason) {
    if (lockFd_ >= 0)
        return true;
    std::error_code ec;
    const std::filesystem::path folder(folder_);
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        // Permissions are set only on a folder made here; one that was already there keeps its
        // own.
        if (ec) {
            reason = ec.message();
            return false;
        }
        // The work of one person, for that person's eyes.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    // The id is this program's own, so the lock is normally free. The descriptor stays open as
    // long as the lock is needed, because closing it frees the flock.
    lockFd_ = TakeLock(FileOf(id_, ".lock"));
    if (lockFd_ < 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool CAutosave::Write(std::string& reason, bool storePage) {
    if (storePage)
        view_.StorePage();
    std::vector<uint8_t> bytes;
    if (!view_.DocumentCommands().SavedBytes(bytes)) {
        reason = "the album does not fit the file layout, or memory ran out";
        return false;
    }
    // The lock comes before the copy. Without it, another program starting now would take the new
    // file for one left behind and offer it.
    if (!HoldLock(reason))
        return false;
    const CDovuDoc& doc = view_.Document();
    if (!WriteFileAtomically(FileOf(id_, kCopySuffix),
                             CopyBytes(doc.AlbumPath(), doc.HasFileName(), doc.CurrentPage(),
                                       view_.DocumentCommands().Guard().Identity(), bytes),
                             &reason))
        return false;
    written_ = true;
    // Read after the page was stored, so that a revision added by storing counts as kept and Tick
    // does not write the same album again.
    keptRevision_ = doc.Revision();
    return true;
}

// Returns true also when there was nothing to keep. With storePage it writes even at an unchanged
// revision, since the page on the screen may hold more than the record; while the page cannot be
// stored, the album is kept without it.
bool CAutosave::KeepNow(bool storePage) {
    if (!view_.IsModified())
        return true;
    if (written_ && view_.Document().Revision() == keptRevision_ && !storePage)
        return true;
    std::string reason;
    return Write(reason, storePage && view_.CanStorePage());
}

bool CAutosave::ReadCopy(std::vector<uint8_t>& album) const {
    std::vector<uint8_t> bytes;
    std::string reason;
    KeptAlbum kept;
    if (!ReadSmallFile(CopyFile(), kMaxAlbumBytes + kMaxInfoBytes, bytes, reason) ||
        !ParseCopy(bytes, kept))
        return false;
    // Gives the album alone, without the header.
    album.assign(bytes.begin() + static_cast<std::ptrdiff_t>(kept.albumOffset), bytes.end());
    return true;
}

void CAutosave::RemoveOwnCopy() {
    ::unlink(FileOf(id_, kCopySuffix).c_str());
    // Makes the next Tick with unsaved changes start a new wait, even if the revision equals the
    // one last kept.
    written_ = false;
}

void CAutosave::Discard() {
    RemoveOwnCopy();
    editedSince_.reset();
    // The lock file's name is removed while the lock is still held, so no other program can take
    // it in between. With lockFd_ at -1 a later Write can take a new lock.
    if (lockFd_ >= 0) {
        ::unlink(FileOf(id_, ".lock").c_str());
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

std::vector<KeptAlbum> CAutosave::FindKeptAlbums() const {
    std::vector<KeptAlbum> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder_, ec);
    // A folder that cannot be listed, such as one not made yet, simply has nothing to offer.
    if (ec)
        return found;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::filesystem::path& name = entry.path();
        const bool copy = name.extension() == kCopySuffix;
        KeptAlbum kept;
        // The name without its extension is the id that ties a copy to its lock:
        // autosave-12-1a.autosave belongs to autosave-12-1a.lock.
        kept.id = name.stem().string();
        // The earlier layout wrote the album before its .info: an album
        // without one is whole, only its name is unknown.
        const bool nameless =
            name.extension() == ".alb" && !std::filesystem::exists(FileOf(kept.id, ".info"), ec);
        // An .alb that has an .info is passed over here, because the .info entry stands for the
        // pair; otherwise the album would be listed twice.
        if (!copy && !nameless && name.extension() != ".info")
            continue;
        // Passes over this program's own copy and those of programs still running.
        if (kept.id == id_ || IsLockHeld(FileOf(kept.id, ".lock")))
            continue;
        std::vector<uint8_t> bytes;
        std::string reason;
        struct stat st;
        if (nameless) {
            kept.albumFile = name.string();
            kept.albumPath = CDovuDoc::NewAlbumPath();
        } else if (copy) {
            kept.albumFile = name.string();
            if (!ReadSmallFile(kept.albumFile, kMaxAlbumBytes + kMaxInfoBytes, bytes, reason) ||
                !ParseCopy(bytes, kept))
                continue;
        } else {
            kept.albumFile = FileOf(kept.id, ".alb");
            if (!ReadSmallFile(name.string(), kMaxInfoBytes, bytes, reason) ||
                !ParseInfo(bytes, kept))
                continue;
        }
        // An .info may name an album that is gone, and only a regular file can be offered.
        if (::stat(kept.albumFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        kept.writtenSeconds = st.st_mtime;
        found.push_back(std::move(kept));
    }
    // Newest first, which is the order in which OfferRecovery asks.
    std::sort(found.begin(), found.end(), [](const KeptAlbum& a, const KeptAlbum& b) {
        return a.writtenSeconds > b.writtenSeconds;
    });
    return found;
}

bool CAutosave::ReadKept(const KeptAlbum& kept, std::vector<uint8_t>& album, std::string& reason) {
    if (!ReadSmallFile(kept.albumFile, kMaxAlbumBytes + kMaxInfoBytes, album, reason))
        return false;
    // The offset dates from the search and the file is read anew here, so it may have become
    // shorter since; erasing past its end would be undefined.
    if (kept.albumOffset > album.size()) {
        reason = "the copy changed while it was read";
        return false;
    }
    album.erase(album.begin(), album.begin() + static_cast<std::ptrdiff_t>(kept.albumOffset));
    return true;
}

void CAutosave::RemoveKept(const KeptAlbum& kept) const {
    // Names from both layouts are tried, and unlink does no harm where one does not exist. The
    // lock goes last, after the files it stands for.
    for (const char* suffix : {kCopySuffix, ".info", ".alb", ".lock"})
        ::unlink(FileOf(kept.id, suffix).c_str());
}

void CAutosave::RemoveIncomplete() const {
    // What a write killed half way left: its temporary file.
    SweepStaleTemporaryFiles(folder_);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::filesystem::path& name = entry.path();
        const std::string id = name.stem().string();
        const std::string ext = name.extension().string();
        // Files with other extensions are left alone, as are those of running programs, whose copy
        // may be about to be written.
        if (id == id_ ||
            (ext != ".lock" && ext != kCopySuffix && ext != ".info" && ext != ".alb") ||
            IsLockHeld(FileOf(id, ".lock")))
            continue;
        auto exists = [&](const char* suffix) {
            return std::filesystem::exists(FileOf(id, suffix), ec);
        };
        bool incomplete = false;
        if (ext == ".lock") {
            // A program that ended with nothing kept (a crash after a save).
            incomplete = !exists(kCopySuffix) && !exists(".info") && !exists(".alb");
        } else if (ext == kCopySuffix) {
            std::vector<uint8_t> bytes;
            std::string reason;
            KeptAlbum kept;
            // Removed only when it could be read and does not parse. A copy that cannot be read,
            // perhaps only for now, stays.
            incomplete =
                ReadSmallFile(name.string(), kMaxAlbumBytes + kMaxInfoBytes, bytes, reason) &&
                !ParseCopy(bytes, kept);
        } else if (ext == ".info") {
            incomplete = !exists(".alb"); // its album was never written
        }
        if (incomplete)
            ::unlink(name.c_str());
    }
}

// Restores at most one album and returns true if it did; the others stay for a later start. The
// cleaning comes first so that incomplete files are gone before the search.
bool CAutosave::OfferRecovery() {
    RemoveIncomplete();
    for (const KeptAlbum& kept : FindKeptAlbums()) {
        // Its lock while it is offered: a program starting meanwhile does
        // not offer it too.
        const int fd = TakeLock(FileOf(kept.id, ".lock"));
        // Another program took the lock after the search, so the copy is now its to offer.
        if (fd < 0)
            continue;
        struct LockCloser {
            int fd;
            // Frees the lock however this round ends: by continue, by break or by return.
            ~LockCloser() { ::close(fd); }
        } closer{fd};
        std::vector<uint8_t> bytes;
        std::string reason;
        // Read only now, under the lock, since the search keeps no album bytes.
        if (!ReadKept(kept, bytes, reason)) {
            ShowFileMessage(doc_msg::kCannotRead, reason);
            continue;
        }
        const QString name = kept.hasFileName ? kept.albumPath.ToQString() : CDovuDoc::NewTitle();
        const QString when = QDateTime::fromSecsSinceEpoch(kept.writtenSeconds)
                                 .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        switch (Ui().AskRestoreAutosave(LoadString(autosave_msg::kOfferRestore).arg(name, when))) {
        case RecoveryChoice::Restore:
            if (!view_.DocumentCommands().RestoreAlbum(bytes, kept.albumPath, kept.hasFileName,
                                                       kept.page, kept.fileIdentity))
                return false; // the copy stays for the next start
            // This program keeps it from now on; the old copy goes only once
            // the new one is written.
            if (Write(reason)) {
                // Until this point the old copy is the only one on disk. Its files are removed
                // while closer still holds the lock.
                RemoveKept(kept);
            } else {
                // The old copy stays for the next start, and Tick, which will try again, does not
                // repeat the message.
                failureTold_ = true;
                ShowFileMessage(autosave_msg::kFailed, reason, MsgButtons::Ok,
                                MsgIcon::Exclamation);
            }
            return true;
        case RecoveryChoice::Discard:
            RemoveKept(kept);
            break;
        case RecoveryChoice::Later:
            break; // offered again at the next start
        }
    }
    return false;
}

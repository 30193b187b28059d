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

constexpr std::string_view kInfoTag = "MOBRA-AUTOSAVE 1\n";
constexpr std::string_view kNamed[2] = {"named 0\n", "named 1\n"};
constexpr std::string_view kPathKey = "path ";
// An album of every page full of objects stays far below this.
constexpr size_t kMaxAlbumBytes = 64u << 20;
constexpr size_t kMaxInfoBytes = 64u << 10;

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string NewId() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    char text[48];
    std::snprintf(text, sizeof text, "autosave-%ld-%llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(ms));
    return text;
}

// The whole of a regular file of at most `limit` bytes.
bool ReadSmallFile(const std::string& path, size_t limit, std::vector<uint8_t>& out,
                   std::string& reason) {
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

std::vector<uint8_t> InfoBytes(const AnsiString& albumPath, bool hasFileName, uint32_t page) {
    std::string text(kInfoTag);
    text += kNamed[hasFileName ? 1 : 0];
    text += "page " + std::to_string(page) + "\n";
    text += kPathKey;
    text += WherePathLeads(albumPath).bytes();
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool ParseInfo(std::span<const uint8_t> bytes, KeptAlbum& kept) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!text.starts_with(kInfoTag))
        return false;
    text.remove_prefix(kInfoTag.size());
    if (text.starts_with(kNamed[0]) || text.starts_with(kNamed[1]))
        kept.hasFileName = text.starts_with(kNamed[1]);
    else
        return false;
    text.remove_prefix(kNamed[0].size());
    if (!text.starts_with("page "))
        return false;
    text.remove_prefix(5);
    uint32_t page = 0;
    size_t digits = 0;
    while (digits < text.size() && digits < 6 && text[digits] >= '0' && text[digits] <= '9')
        page = page * 10 + static_cast<uint32_t>(text[digits++] - '0');
    if (digits == 0 || page == 0 || digits >= text.size() || text[digits] != '\n')
        return false;
    kept.page = page;
    text.remove_prefix(digits + 1);
    if (!text.starts_with(kPathKey) || text.size() == kPathKey.size())
        return false;
    text.remove_prefix(kPathKey.size());
    kept.albumPath = AnsiString(std::string(text));
    return true;
}

// The program that keeps `lockFile` still runs: it holds the lock.
bool IsLockHeld(const std::string& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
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
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

} // namespace

CAutosave::CAutosave(CDovuView& view, std::string folder)
    : view_(view), folder_(folder.empty() ? DefaultFolder() : std::move(folder)), id_(NewId()),
      clock_(SteadyMs) {}

CAutosave::~CAutosave() {
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

std::string CAutosave::DefaultFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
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

void CAutosave::Tick() {
    if (!view_.IsModified()) {
        ModifiedChanged();
        return;
    }
    const uint64_t revision = view_.Document().Revision();
    if (written_ && revision == keptRevision_)
        return; // the copy holds every change
    const int64_t now = clock_();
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
    editedSince_ = now; // again after another interval, without a word
    if (!failureTold_) {
        failureTold_ = true;
        ShowFileMessage(autosave_msg::kFailed, reason, MsgButtons::Ok, MsgIcon::Exclamation);
    }
}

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
        if (ec) {
            reason = ec.message();
            return false;
        }
        // The work of one person, for that person's eyes.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    lockFd_ = TakeLock(FileOf(id_, ".lock"));
    if (lockFd_ < 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool CAutosave::Write(std::string& reason) {
    view_.StorePage();
    std::vector<uint8_t> bytes;
    if (!view_.DocumentCommands().SavedBytes(bytes)) {
        reason = "the album does not fit the file layout, or memory ran out";
        return false;
    }
    if (!HoldLock(reason))
        return false;
    const CDovuDoc& doc = view_.Document();
    // The album first: a copy is only offered once its name file exists.
    if (!WriteFileAtomically(FileOf(id_, ".alb"), bytes, &reason) ||
        !WriteFileAtomically(
            FileOf(id_, ".info"),
            InfoBytes(doc.AlbumPath(), doc.HasFileName(), view_.Document().CurrentPage()), &reason))
        return false;
    written_ = true;
    keptRevision_ = doc.Revision();
    return true;
}

void CAutosave::RemoveOwnCopy() {
    ::unlink(FileOf(id_, ".info").c_str());
    ::unlink(FileOf(id_, ".alb").c_str());
    written_ = false;
}

void CAutosave::Discard() {
    RemoveOwnCopy();
    editedSince_.reset();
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
    if (ec)
        return found;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::filesystem::path& name = entry.path();
        if (name.extension() != ".info")
            continue;
        KeptAlbum kept;
        kept.id = name.stem().string();
        kept.albumFile = FileOf(kept.id, ".alb");
        if (kept.id == id_ || IsLockHeld(FileOf(kept.id, ".lock")))
            continue;
        std::vector<uint8_t> info;
        std::string reason;
        struct stat st;
        if (!ReadSmallFile(name.string(), kMaxInfoBytes, info, reason) || !ParseInfo(info, kept) ||
            ::stat(kept.albumFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        kept.writtenSeconds = st.st_mtime;
        found.push_back(std::move(kept));
    }
    std::sort(found.begin(), found.end(), [](const KeptAlbum& a, const KeptAlbum& b) {
        return a.writtenSeconds > b.writtenSeconds;
    });
    return found;
}

void CAutosave::RemoveKept(const KeptAlbum& kept) const {
    ::unlink(FileOf(kept.id, ".info").c_str());
    ::unlink(kept.albumFile.c_str());
    ::unlink(FileOf(kept.id, ".lock").c_str());
}

void CAutosave::RemoveStaleLocks() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::filesystem::path& name = entry.path();
        const std::string id = name.stem().string();
        // The lock of a program that ended with nothing kept (a crash after
        // a save): no copy to offer, and nobody holds it.
        if (name.extension() == ".lock" && id != id_ &&
            !std::filesystem::exists(FileOf(id, ".info"), ec) &&
            !std::filesystem::exists(FileOf(id, ".alb"), ec) && !IsLockHeld(name.string()))
            ::unlink(name.c_str());
    }
}

bool CAutosave::OfferRecovery() {
    RemoveStaleLocks();
    for (const KeptAlbum& kept : FindKeptAlbums()) {
        // Its lock while it is offered: a program starting meanwhile does
        // not offer it too.
        const int fd = TakeLock(FileOf(kept.id, ".lock"));
        if (fd < 0)
            continue;
        struct LockCloser {
            int fd;
            ~LockCloser() { ::close(fd); }
        } closer{fd};
        std::vector<uint8_t> bytes;
        std::string reason;
        if (!ReadSmallFile(kept.albumFile, kMaxAlbumBytes, bytes, reason)) {
            ShowFileMessage(doc_msg::kCannotRead, reason);
            return false;
        }
        const QString name = kept.hasFileName ? kept.albumPath.ToQString() : CDovuDoc::NewTitle();
        const QString when = QDateTime::fromSecsSinceEpoch(kept.writtenSeconds)
                                 .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        switch (Ui().AskRestoreAutosave(LoadString(autosave_msg::kOfferRestore).arg(name, when))) {
        case RecoveryChoice::Restore:
            if (!view_.DocumentCommands().RestoreAlbum(bytes, kept.albumPath, kept.hasFileName,
                                                       kept.page))
                return false; // the copy stays for the next start
            // This program keeps it from now on; the old copy goes only once
            // the new one is written.
            if (Write(reason)) {
                RemoveKept(kept);
            } else {
                failureTold_ = true;
                ShowFileMessage(autosave_msg::kFailed, reason, MsgButtons::Ok,
                                MsgIcon::Exclamation);
            }
            return true;
        case RecoveryChoice::Discard:
            RemoveKept(kept);
            return false;
        case RecoveryChoice::Later:
            return false;
        }
        return false;
    }
    return false;
}

/*
 * Reads what a disc folder holds and builds its replacement in a hidden folder inside it, so that
 * a rename and not a copy puts the new disc in place. A StagedDisc is used in a fixed order:
 * Create, then the pictures and other files, then Commit. Discard, which the destructor runs too,
 * drops what was not committed. The process id in the hidden folder's name lets SweepStaleStaging
 * tell leftovers of ended runs from the folder of a run still at work.
 */
#include "discmaker/disc_folder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/native_path.h"
#include "vkd/crc32.h"
#include "vkd/vkd_format.h"

namespace fs = std::filesystem;

namespace discmaker {

namespace {

constexpr char kNewPrefix[] = ".velkon-new-";
constexpr char kOldPrefix[] = ".velkon-old-";
// No overview or sources file of a real disc comes near this.
constexpr uint64_t kMaxReadBytes = 256ull << 20;

std::string SystemError(const std::string& what, const std::string& path, int code) {
    return what + " " + path + ": " + std::strerror(code);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= kMaxReadBytes;
    if (ok) {
        out->resize(size_t(st.st_size));
        ok = ReadExactlyAt(fd, 0, out->data(), out->size());
    }
    ::close(fd);
    return ok;
}

bool SyncFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot
    ::close(fd);
    return ok;
}

// The process id in ".velkon-new-PID-XXXXXX", or 0.
pid_t StagingOwner(const std::string& name, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (name.compare(0, n, prefix) != 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + n, &end, 10);
    // The dash must follow the digits: ".velkon-new-123-ab" gives 123, while ".velkon-new-123"
    // gives 0 and is left alone by the sweep.
    return pid > 0 && end && *end == '-' ? pid_t(pid) : 0;
}

bool ProcessGone(pid_t pid) {
    // Signal 0 sends nothing and just tests for the process. EPERM means that it exists under
    // another user, so ESRCH alone counts as gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool CopyFile(const std::string& from, const std::string& to, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(from, &bytes)) {
        *error = SystemError("cannot read", from, errno ? errno : EIO);
        return false;
    }
    return WriteFileAtomically(to, bytes, error);
}

} // namespace

std::string PictureFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "img%04d.vkd", number);
    return name;
}

ExistingDisc ReadExistingDisc(const std::string& disc) {
    // The early returns below leave present false, even when some entries were already taken over,
    // so a caller must test present before using entries.
    ExistingDisc d;
    d.velkon = ChildNoCase(disc, "velkon");
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(ChildNoCase(d.velkon, "overview.vkd"), &bytes))
        return d;
    vkd::OverviewLayout layout;
    size_t needed = 0;
    if (vkd::ParseOverviewLayout(bytes.data(), bytes.size(), bytes.size(), &layout, &needed) !=
        vkd::ParseResult::Ok)
        return d;
    for (const vkd::OverviewEntry& e : layout.entries) {
        const uint8_t* thumb = bytes.data() + e.offset;
        if (!vkd::ChecksumMatches(e.crc, vkd::Crc32(0, thumb, e.length)))
            return d;
        vkd::OverviewPicture p(e.orientation, std::vector<uint8_t>(thumb, thumb + e.length));
        if (e.hasArea)
            p.area = e.area;
        d.entries.push_back(std::move(p));
    }
    d.identity = layout.identity;
    d.present = true;
    std::vector<uint8_t> text;
    // The sources count when they carry the overview's identity and list as many pictures; source
    // n then describes entry n.
    if (ReadWholeFile(ChildNoCase(d.velkon, kSourcesFileName), &text) &&
        ParseSources(std::string(text.begin(), text.end()), &d.sources))
        d.hasSources =
            d.sources.identity == d.identity && d.sources.pictures.size() == d.entries.size();
    return d;
}

void SweepStaleStaging(const std::string& disc) {
    std::error_code ec;
    // The folders are collected first and changed after the walk, because it is unspecified
    // whether a directory_iterator still reports entries that are renamed or removed meanwhile.
    std::vector<fs::path> news, olds;
    for (const fs::directory_entry& e : fs::directory_iterator(disc, ec)) {
        const std::string name = e.path().filename().string();
        if (const pid_t pid = StagingOwner(name, kNewPrefix); pid && ProcessGone(pid))
            news.push_back(e.path());
        if (const pid_t pid = StagingOwner(name, kOldPrefix); pid && ProcessGone(pid))
            olds.push_back(e.path());
    }
    for (const fs::path& p : news)
        fs::remove_all(p, ec);
    for (const fs::path& p : olds) {
        const std::string velkon = ChildNoCase(disc, "velkon");
        if (!fs::exists(velkon, ec) && std::rename(p.c_str(), velkon.c_str()) == 0)
            continue;
        fs::remove_all(p, ec);
    }
}

bool StagedDisc::Create(const std::string& disc, std::string* error) {
    Discard();
    std::error_code ec;
    if (!fs::exists(disc, ec)) {
        fs::create_directories(disc, ec);
        if (ec) {
            *error = SystemError("cannot create", disc, ec.value());
            return false;
        }
        // Tells Discard that the disc folder did not exist before and may go again.
        madeDisc_ = true;
    }
    disc_ = disc;
    // mkdtemp replaces the six X in place, so name holds the real path afterwards.
    std::string name = disc + "/" + kNewPrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(name.data())) {
        *error = SystemError("cannot create a folder in", disc, errno);
        Discard();
        return false;
    }
    folder_ = name;
    // mkdtemp keeps the folder to its owner; the disc is for everyone the
    // old one was for.
    struct stat st;
    mode_t mode = 0;
    if (::stat(ChildNoCase(disc, "velkon").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        // umask reports the old mask only while setting a new one, so it is set to 0 and put back
        // at once. A mask of 022 gives the mode 0755.
        mode = ::umask(0);
        ::umask(mode);
        mode = 0777 & ~mode;
    }
    ::chmod(folder_.c_str(), mode);
    if (::mkdir(Images().c_str(), 0777) != 0) {
        *error = SystemError("cannot create", Images(), errno);
        Discard();
        return false;
    }
    return true;
}

bool StagedDisc::AdoptPicture(const std::string& from, int number, std::string* error) {
    const std::string to = Images() + "/" + PictureFileName(number);
    // A link shares its data with the old disc's file, so the picture outlives the removal of the
    // old folder. It must not be changed in place before Commit, as that would change the old disc
    // too.
    if (::link(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == ENOENT) {
        *error = SystemError("cannot read", from, errno);
        return false;
    }
    return CopyFile(from, to, error); // no hard links here (or across devices)
}

bool StagedDisc::Commit(const std::string& velkon, std::string* error) {
    // The folder entries must reach the disk before the rename; otherwise a power cut could leave
    // the new disc in place with files missing.
    if (!SyncFolder(Images()) || !SyncFolder(folder_)) {
        *error = SystemError("cannot write", folder_, errno);
        return false;
    }
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link of this name counts as existing
    // and is exchanged.
    if (!fs::exists(fs::symlink_status(velkon, ec))) {
        if (std::rename(folder_.c_str(), velkon.c_str()) != 0) {
            *error = SystemError("cannot put the new disc in place at", velkon, errno);
            return false;
        }
    } else if (::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, velkon.c_str(), RENAME_EXCHANGE) !=
               0) {
        // EINVAL and ENOSYS say that the exchange is not supported, and the two renames below
        // stand in for it. Other errors end the commit with both folders where they were.
        if (errno != EINVAL && errno != ENOSYS) {
            *error = SystemError("cannot put the new disc in place at", velkon, errno);
            return false;
        }
        // No exchange on this file system: the old disc steps aside first,
        // under a name that the next run puts back if this one dies between.
        std::string old = folder_;
        // rfind takes the last match, since the path of the disc could contain the prefix as well.
        // The process id stays in the name, where SweepStaleStaging looks for it.
        old.replace(old.rfind(kNewPrefix), std::strlen(kNewPrefix), kOldPrefix);
        if (std::rename(velkon.c_str(), old.c_str()) != 0) {
            *error = SystemError("cannot move the old disc", velkon, errno);
            return false;
        }
        if (std::rename(folder_.c_str(), velkon.c_str()) != 0) {
            // Saved first, because the rename back may overwrite errno.
            const int code = errno;
            std::rename(old.c_str(), velkon.c_str());
            *error = SystemError("cannot put the new disc in place at", velkon, code);
            return false;
        }
        // As after an exchange, folder_ now names the old disc, so the removal below takes that
        // one and not the new disc.
        folder_ = old;
    }
    SyncFolder(disc_);
    // The old disc, where the new one was built; nothing is left of it.
    fs::remove_all(folder_, ec);
    // With both members reset, the Discard in the destructor finds nothing to remove.
    folder_.clear();
    madeDisc_ = false;
    return true;
}

void StagedDisc::Discard() {
    std::error_code ec;
    if (!folder_.empty())
        fs::remove_all(folder_, ec);
    folder_.clear();
    if (madeDisc_)
        fs::remove(disc_, ec); // only when empty
    madeDisc_ = false;
}

} // namespace discmaker

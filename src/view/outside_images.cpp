#include "view/outside_images.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "album/album_folders.h"
#include "album/program_values.h"
#include "editing/page_editor.h"
#include "imaging/image_object.h"
#include "imaging/image_types.h"
#include "imaging/thumbnail_list.h"
#include "objects/ui_services.h"
#include "platform/file_io.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "platform/win_path.h"
#include "view/dovu_view.h"

namespace fs = std::filesystem;

namespace {

// A name of the folder's list, with room for "-NNN" before the extension.
constexpr size_t kMaxNameBytes = 200;

std::string Reason(const std::string& what, int code) {
    return what + ": " + std::strerror(code);
}

// `wanted` in the album's form, every character it cannot hold (and the
// path separators) as '_', cut to a length the folder's list takes.
AnsiString AlbumName(const QString& wanted) {
    QString kept;
    for (const char32_t c : wanted.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        AnsiString probe;
        kept +=
            c == U'/' || c == U'\\' || c == U':' || c < 0x20 || !AnsiString::FromQString(one, probe)
                ? QStringLiteral("_")
                : one;
    }
    if (kept.isEmpty() || kept.startsWith(QLatin1Char('.')))
        kept.prepend(QStringLiteral("image"));
    AnsiString name;
    AnsiString::FromQString(kept, name);
    if (name.size() > kMaxNameBytes) {
        // Keep the extension; cut the stem on a character's boundary.
        const AnsiString ext = SplitPath(name).ext;
        QString stem = QFileInfo(kept).completeBaseName();
        AnsiString cut;
        do {
            stem.chop(1);
            AnsiString::FromQString(stem, cut);
        } while (!stem.isEmpty() && cut.size() + ext.size() > kMaxNameBytes);
        name = cut + ext;
    }
    return name;
}

// "NAME.EXT", "NAME-2.EXT", ...
AnsiString Candidate(const AnsiString& name, int n) {
    if (n == 1)
        return name;
    const PathParts parts = SplitPath(name);
    return parts.fname + AnsiString::Ascii("-" + std::to_string(n)) + parts.ext;
}

bool SameBytes(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec)
        return false;
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    std::vector<uint8_t> ba(1 << 16), bb(1 << 16);
    for (uint64_t at = 0; same;) {
        size_t ga = 0, gb = 0;
        if (!ReadAt(fa, at, ba.data(), ba.size(), &ga) ||
            !ReadAt(fb, at, bb.data(), bb.size(), &gb) || ga != gb ||
            std::memcmp(ba.data(), bb.data(), ga) != 0) {
            same = false;
            break;
        }
        if (ga < ba.size())
            break;
        at += ga;
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return same;
}

// Moves the whole temporary file `temp` of `folder` to a free name after
// `wanted`, or drops it for a file that already holds the same bytes.
bool Settle(const std::string& folder, const std::string& temp, const AnsiString& wanted,
            AnsiString& name, std::string& error, bool* made = nullptr) {
    if (made)
        *made = false;
    for (int n = 1; n < 10000; ++n) {
        const AnsiString candidate = Candidate(wanted, n);
        const std::string target = folder + "/" + ToNativePath(candidate);
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0) {
            if (S_ISREG(st.st_mode) && SameBytes(temp, target)) {
                ::unlink(temp.c_str());
                name = candidate;
                return true;
            }
            continue;
        }
        // No file is ever replaced: a name taken meanwhile is passed by.
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            name = candidate;
            if (made)
                *made = true;
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL || errno == ENOSYS) { // a file system without it
            if (::link(temp.c_str(), target.c_str()) == 0) {
                ::unlink(temp.c_str());
                name = candidate;
                if (made)
                    *made = true;
                return true;
            }
            if (errno == EEXIST)
                continue;
        }
        error = Reason("cannot write " + target, errno);
        ::unlink(temp.c_str());
        return false;
    }
    ::unlink(temp.c_str());
    error = "no free name in " + folder;
    return false;
}

// A temporary file in the folder (made when missing) filled by `fill`.
bool WriteTemporary(const std::string& folder, const std::function<bool(int fd)>& fill,
                    std::string& temp, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder + ": " + ec.message();
        return false;
    }
    // Opened with the mode a new file gets (0666 less the umask), under a
    // name no other file has.
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = folder + "/.mobra-image-" + std::to_string(::getpid()) + "-" +
               std::to_string(std::random_device{}());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        error = Reason("cannot write in " + folder, errno);
        return false;
    }
    errno = 0;
    bool ok = fill(fd);
    if (!ok && errno != 0)
        error = Reason("cannot write " + temp, errno);
    if (ok && ::fsync(fd) != 0) {
        error = Reason("cannot write " + temp, errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = Reason("cannot write " + temp, errno);
        ok = false;
    }
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

// The size a bitmap picture of the folder's file `name` starts from; false
// when the folder's list cannot show the file.
bool ExtentOf(const AnsiString& name, RECT& extent) {
    switch (CThumbnailList::FileKind(name)) {
    case 0:
        return false;
    case 1:
        extent = RECT{0, 0, kThumbnailWidth, kThumbnailHeight};
        return true;
    default: {
        int32_t w = 0, h = 0;
        if (CImageObject::GetBitmapFileSize(w, h, CThumbnailList::ListFolder() + name) != Img::Ok ||
            w <= 0 || h <= 0)
            return false;
        extent = RECT{0, 0, w, h};
        return true;
    }
    }
}

// The file in the bitmap folder; `made` tells whether a new file was made.
bool PutFile(const std::string& path, AnsiString& name, std::string& error, bool* made);

} // namespace

std::string BitmapFolderPath() {
    std::string folder = ToNativePath(ResolveFolder(Program().bitmapFolder));
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool PutImageIntoBitmapFolder(std::span<const uint8_t> bytes, const QString& wanted,
                              AnsiString& name, std::string& error) {
    const std::string folder = BitmapFolderPath();
    std::string temp;
    if (!WriteTemporary(
            folder, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); }, temp, error))
        return false;
    return Settle(folder, temp, AlbumName(wanted), name, error);
}

bool PutImageFileIntoBitmapFolder(const std::string& path, AnsiString& name, std::string& error) {
    bool made = false;
    return PutFile(path, name, error, &made);
}

namespace {

bool PutFile(const std::string& path, AnsiString& name, std::string& error, bool* made) {
    *made = false;
    const std::string folder = BitmapFolderPath();
    const QString file = QFileInfo(QString::fromStdString(path)).fileName();
    // Already in the folder under a name the album can hold: taken as it is.
    AnsiString own;
    if (Canonical(fs::path(path).parent_path().string()) == Canonical(folder) &&
        AnsiString::FromQString(file, own) && own.size() <= kMaxNameBytes) {
        name = own;
        return true;
    }
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = Reason("cannot read " + path, errno);
        return false;
    }
    std::string temp;
    const bool written = WriteTemporary(
        folder,
        [&](int out) {
            std::vector<uint8_t> buffer(1 << 20);
            for (uint64_t at = 0;;) {
                size_t got = 0;
                if (!ReadAt(in, at, buffer.data(), buffer.size(), &got) ||
                    !WriteAll(out, buffer.data(), got))
                    return false;
                if (got < buffer.size())
                    return true;
                at += got;
            }
        },
        temp, error);
    ::close(in);
    return written && Settle(folder, temp, AlbumName(file), name, error, made);
}

} // namespace

int DropImageFiles(CDovuView& view, const std::vector<std::string>& files, POINT at) {
    if (view.IsPlayback() || files.empty())
        return 0;
    std::vector<std::pair<AnsiString, RECT>> placed;
    QStringList refused, failed;
    std::string reason;
    for (const std::string& path : files) {
        const QString shown = QString::fromStdString(path);
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            CThumbnailList::FileKind(AlbumName(QFileInfo(shown).fileName())) == 0) {
            refused << shown;
            continue;
        }
        // Copied first and its size read from the copy; a new copy that
        // shows no picture goes again.
        AnsiString name;
        std::string why;
        bool copied = false;
        if (!PutFile(path, name, why, &copied)) {
            failed << shown;
            reason = why;
            continue;
        }
        RECT extent;
        if (!ExtentOf(name, extent)) {
            if (copied)
                ::unlink((BitmapFolderPath() + "/" + ToNativePath(name)).c_str());
            refused << shown;
            continue;
        }
        placed.emplace_back(name, extent);
    }
    int made = 0;
    if (!placed.empty()) {
        view.RebuildBitmapList();
        made = view.Editor().PlaceBitmapPictures(placed, at.x, at.y);
    }
    if (!refused.isEmpty())
        Ui().MessageBox(LoadString(outside_msg::kNotImage).arg(refused.join(QStringLiteral("\n"))),
                        MsgButtons::Ok, MsgIcon::Exclamation);
    if (!failed.isEmpty())
        ShowFileMessage(outside_msg::kCannotCopy, reason, MsgButtons::Ok, MsgIcon::Exclamation);
    return made;
}

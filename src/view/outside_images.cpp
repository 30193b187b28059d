/*
 * Takes dropped paths through two stages: each is checked, brought into the bitmap folder and
 * measured, then those that passed are placed together by one editor call. A path that fails drops
 * out without stopping the rest, and the messages wait until after the placing. From
 * InBitmapFolder on, a file is known by its bare name in that folder.
 */
#include "view/outside_images.h"

#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "editing/page_editor.h"
#include "imaging/image_object.h"
#include "objects/image_types.h"
#include "imaging/thumbnail_list.h"
#include "objects/ui_services.h"
#include "photo/photo_reader.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "view/album_clipboard.h"
#include "view/dovu_view.h"

namespace fs = std::filesystem;

namespace {

// Resolves links and dot parts so that two spellings of one folder compare equal. The end of the
// path need not exist; on an error the path comes back as it was given.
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
        // This kind gets the fixed thumbnail size without the file being opened; the default case
        // below reads the size from the file itself.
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

// The name of `path` in the bitmap folder: its own when it lies there under
// a name the album can hold, else that of a copy (`copied` then).
AnsiString InBitmapFolder(const std::string& path, bool& copied, std::string& reason) {
    copied = false;
    const std::string folder = Canonical(fs::path(BitmapFileNativePath(AnsiString())).string());
    AnsiString own;
    // A file is used in place only if its folder is the bitmap folder, its name converts to
    // AnsiString and the result fits kMaxNameBytes. A file already in the folder under too long a
    // name is therefore copied too.
    if (Canonical(fs::path(path).parent_path().string()) == Canonical(folder) &&
        AnsiString::FromQString(QFileInfo(QString::fromStdString(path)).fileName(), own) &&
        own.size() <= CThumbnailList::kMaxNameBytes)
        return own;
    const AnsiString name = CopyFileToBitmapFolder(path, &reason);
    copied = !name.empty();
    return name;
}

} // namespace

int DropImageFiles(CDovuView& view, const std::vector<std::string>& files, POINT at) {
    // During playback or while the view is busy the drop is ignored before any file is copied, and
    // without a message.
    if (view.IsPlayback() || view.IsBusy() || files.empty())
        return 0;
    std::vector<std::pair<AnsiString, RECT>> placed;
    QStringList refused;
    std::string failure;
    for (const std::string& path : files) {
        const QString shown = QString::fromStdString(path);
        const QString fileName = QFileInfo(shown).fileName();
        const bool image = fileName.endsWith(QLatin1String(".vkd"), Qt::CaseInsensitive) ||
                           PhotoFormatOfName(fileName.toStdString()) != PhotoFormat::None;
        struct stat st;
        // The ending alone is not enough: a folder named like an image is refused here. stat
        // follows links, so a link to a regular file passes.
        if (!image || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            refused << shown;
            continue;
        }
        // Copied first and its size read from the copy; a copy that shows
        // no picture goes again.
        bool copied = false;
        std::string reason;
        const AnsiString name = InBitmapFolder(path, copied, reason);
        if (name.empty()) {
            failure = reason;
            continue;
        }
        RECT extent;
        if (!ExtentOf(name, extent)) {
            // Only a copy made for this drop is deleted. A file that already lay in the folder
            // stays, even though it is refused.
            if (copied)
                ::unlink(BitmapFileNativePath(name).c_str());
            refused << shown;
            continue;
        }
        placed.emplace_back(name, extent);
    }
    int made = 0;
    if (!placed.empty()) {
        // Comes before the placing, so that the list is built anew with the fresh copies in the
        // folder when the editor gets their names.
        view.RebuildBitmapList();
        made = view.Editor().PlaceBitmapPictures(placed, at.x, at.y);
    }
    if (!refused.isEmpty())
        Ui().MessageBox(LoadString(outside_msg::kNotImage).arg(refused.join(QStringLiteral("\n"))),
                        MsgButtons::Ok, MsgIcon::Exclamation);
    if (!failure.empty())
        ShowFileMessage(clip_msg::kImageNotSaved, failure, MsgButtons::Ok, MsgIcon::Exclamation);
    return made;
}

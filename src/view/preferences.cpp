/*
 * Carries the album's settings into the preferences sheet and back. ValuesOf fills the sheet from
 * a snapshot, and EditPreferences shows it until TestFolder accepts both folders, then brings the
 * numbers into range, applies them and pushes one undo step. Waits are whole seconds in the sheet
 * and thousandths in the album. Relative folders are looked up from the album's folder but stored
 * relative. FolderTextOf goes the other way, from a native path to the text of a folder setting.
 */
#include "view/preferences.h"

#include <algorithm>
#include <filesystem>

#include "album/album_folders.h"
#include "album/program_values.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "platform/win_path.h"
#include "view/album_undo.h"
#include "view/document_view.h"
#include "view/dovu_view.h"

namespace prefs {

namespace {

// The standard edit sizes, in the order of the size page's buttons.
constexpr int kSizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};

// The drive is not looked at, so both "C:\" and "\" count as bare roots.
bool IsBareRoot(const AnsiString& folder) {
    const PathParts parts = SplitPath(folder);
    return parts.fname.empty() && parts.ext.empty() && parts.dir.size() == 1 &&
           IsPathSeparator(static_cast<char>(parts.dir.at(0)));
}

// The error code keeps is_directory from throwing; a path that cannot be read counts as no folder.
bool IsFolderOnDisk(const AnsiString& folder) {
    const std::string native = ToNativePath(folder);
    std::error_code ec;
    return !native.empty() && std::filesystem::is_directory(native, ec);
}

} // namespace

// Text that is no number gives `lo`. Parsing in 64 bits lets large numbers clamp instead of wrap:
// for 0 to 60, " 75 " gives 60, "-5" gives 0 and "abc" gives 0.
int NumberFromText(const QString& text, int lo, int hi) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return lo;
    return static_cast<int>(std::clamp<qlonglong>(n, lo, hi));
}

// The page wait is held first because it is the upper limit of the other two: with a page wait of
// 5, a zoom wait of 8 becomes 5.
void HoldWaits(PreferenceValues& v) {
    v.waitNextPage = std::clamp(v.waitNextPage, 0, kMaxWait);
    v.waitAnimation = std::clamp(v.waitAnimation, 0, v.waitNextPage);
    v.waitZoom = std::clamp(v.waitZoom, 0, v.waitNextPage);
}

int HoldWidth(int width) {
    return std::clamp(width, kMinWidth, kMaxWidth);
}

int HoldHeight(int height) {
    return std::clamp(height, kMinHeight, kMaxHeight);
}

// Only an exact match of both sides counts, wherever the rectangle lies: 800 x 600 gives 1, 800 x
// 601 gives kAnySize.
int SizeChoiceOf(const RECT& editRect) {
    for (int i = 0; i < 3; ++i)
        if (editRect.Width() == kSizes[i][0] && editRect.Height() == kSizes[i][1])
            return i;
    return kAnySize;
}

// A standard choice wins over `width` and `height`, which are read only for a free size.
RECT EditRectOf(const PreferenceValues& v) {
    if (v.sizeChoice >= 0 && v.sizeChoice < 3)
        return RECT{0, 0, kSizes[v.sizeChoice][0], kSizes[v.sizeChoice][1]};
    return RECT{0, 0, HoldWidth(v.width), HoldHeight(v.height)};
}

FolderTest TestFolder(const QString& text, bool sound, const AnsiString& albumFolder) {
    FolderTest test;
    const int notFound = sound ? kSoundFolderMessage : kBitmapFolderMessage;
    AnsiString folder;
    if (!AnsiString::FromQString(text, folder, &test.badChar)) {
        test.message = kFolderCharMessage;
        return test;
    }
    // The edits take no more; a longer text names no folder there is.
    if (text.size() > kFolderChars) {
        test.message = notFound;
        return test;
    }
    if (folder.empty())
        folder = albumFolder;
    else if (folder == AnsiString::Ascii("."))
        folder = AnsiString::Ascii(".\\");
    // Decided before the separator is taken off, since "C:" without it means the drive's current
    // folder. The disk is not asked here.
    if (IsBareRoot(folder)) {
        test.ok = true;
        test.folder = folder;
        return test;
    }
    // Two forms are kept apart: "Sounds" is resolved against the album's folder for the disk test,
    // while "Sounds\" is what the album stores, so the setting does not tie the album to one
    // place.
    const AnsiString rebuilt = WithoutTrailingSeparator(folder);
    const AnsiString resolved = ResolveFolder(rebuilt, albumFolder);
    test.native = ToNativePath(resolved);
    if (!IsFolderOnDisk(resolved)) {
        test.message = notFound;
        // A folder on a drive that is not there cannot be made.
        test.missing = !test.native.empty();
        return test;
    }
    test.ok = true;
    test.folder = WithTrailingSeparator(rebuilt);
    return test;
}

// True only when the folder is there at the end; not missing, declined and failed all give false.
bool OfferToMakeFolder(const FolderTest& test) {
    if (!test.missing)
        return false;
    std::error_code ec;
    const QString shown =
        QString::fromStdString(std::filesystem::absolute(test.native, ec).lexically_normal());
    if (Ui().MessageBox(LoadString(kMakeFolderQuestion).arg(shown), MsgButtons::YesNo,
                        MsgIcon::Question) != MsgResult::Yes)
        return false;
    std::filesystem::create_directories(test.native, ec);
    // The disk is asked again because create_directories also returns false, without an error,
    // when the folder already existed.
    if (ec || !std::filesystem::is_directory(test.native, ec)) {
        ShowFileMessage(kMakeFolderFailedMessage, ec ? ec.message() : std::string(), MsgButtons::Ok,
                        MsgIcon::Exclamation);
        return false;
    }
    return true;
}

QString FolderTextOf(const QString& chosen, const AnsiString& albumFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are made canonical so that links and ".." do not hide that one lies inside the
    // other; parts that do not exist are allowed.
    const fs::path folder = fs::weakly_canonical(fs::path(chosen.toStdString()), ec);
    if (ec)
        return chosen;
    fs::path album(ToNativePath(albumFolder));
    if (!album.has_filename()) // a trailing separator
        album = album.parent_path();
    album = fs::weakly_canonical(album, ec);
    if (!ec && !album.empty()) {
        const fs::path inside = folder.lexically_relative(album);
        // With the album in /a/album, /a/album/snd gives ".\snd\" and the album's folder itself
        // ".\", while /a/other becomes "../other" and goes on to the full Windows form. The whole
        // first part is compared, so a subfolder named "..x" still counts as inside.
        if (!inside.empty() && *inside.begin() != "..") {
            QString text = QStringLiteral(".\\");
            for (const fs::path& part : inside)
                if (part != "." && !part.empty())
                    text += QString::fromStdString(part.string()) + u'\\';
            return text;
        }
    }
    AnsiString windows;
    if (!NativeToWindowsPath(folder.string(), windows))
        return chosen;
    // A POSIX path ends as it is written, with '/'.
    if (!StartsWithDrive(windows) && !EndsWithSeparator(windows))
        windows = windows + AnsiString::Ascii("/");
    return WithTrailingSeparator(windows).ToQString();
}

void ShowFolderMessage(const FolderTest& test) {
    if (test.message == kFolderCharMessage)
        Ui().MessageBox(LoadString(kFolderCharMessage).arg(test.badChar), MsgButtons::Ok,
                        MsgIcon::Exclamation);
    else
        ShowStringMessage(test.message, MsgButtons::Ok, MsgIcon::Exclamation);
}

PreferenceValues ValuesOf(const AlbumSettingsSnapshot& s) {
    PreferenceValues v;
    // The sheet's index is one below the stored limit, and EditPreferences adds the one back.
    v.resolutionIndex =
        std::clamp<DiscResolution>(s.discResolutionLimit, kResolutionBase16, kResolution16Base) - 1;
    v.soundFolder = s.soundFolder.ToQString();
    v.bitmapFolder = s.bitmapFolder.ToQString();
    // The division drops part seconds: 2500 shows as 2, and OK then stores 2000 even if the field
    // was not touched.
    v.waitNextPage = static_cast<int>(s.waitNextPage / 1000);
    v.waitAnimation = static_cast<int>(s.waitAnimation / 1000);
    v.waitZoom = static_cast<int>(s.waitZoom / 1000);
    v.sizeChoice = SizeChoiceOf(s.editRect);
    v.width = s.editRect.Width();
    v.height = s.editRect.Height();
    return v;
}

} // namespace prefs

void CPreferences::EditPreferences() {
    view_.StopPlayback();
    // Edits of the page are a step of their own, before this one.
    view_.StorePage();
    // Relative folders typed in the sheet are found from the album's folder:
    // they are resolved against it, not against a current folder made the
    // album's (the album's folder may itself be relative to the current one).
    const AnsiString albumFolder = Program().albumFolder;

    const AlbumSettingsSnapshot before = doc_.SettingsSnapshot();
    PreferenceValues values = prefs::ValuesOf(before);
    // Starting from a copy keeps the settings that the sheet does not show.
    AlbumSettingsSnapshot after = before;
    // A refused folder goes back to the album's own text and the sheet opens again with the other
    // entries kept. Cancel returns before anything is applied.
    for (;;) {
        if (!Ui().PreferencesDialog(values))
            return;
        const prefs::FolderTest sound = prefs::TestFolder(values.soundFolder, true, albumFolder);
        if (!sound.ok) {
            prefs::ShowFolderMessage(sound);
            values.soundFolder = before.soundFolder.ToQString();
            continue;
        }
        const prefs::FolderTest bitmap = prefs::TestFolder(values.bitmapFolder, false, albumFolder);
        if (!bitmap.ok) {
            prefs::ShowFolderMessage(bitmap);
            values.bitmapFolder = before.bitmapFolder.ToQString();
            continue;
        }
        after.soundFolder = sound.folder;
        after.bitmapFolder = bitmap.folder;
        break;
    }
    // Must come before the casts below, where a negative wait would turn into a huge unsigned one.
    prefs::HoldWaits(values);
    after.waitNextPage = static_cast<uint32_t>(values.waitNextPage) * 1000;
    after.waitAnimation = static_cast<uint32_t>(values.waitAnimation) * 1000;
    after.waitZoom = static_cast<uint32_t>(values.waitZoom) * 1000;
    after.discResolutionLimit =
        std::clamp(values.resolutionIndex, 0, prefs::kNoResolutionChecked) + 1;
    after.editRect = prefs::EditRectOf(values);
    doc_.ApplySettings(after);
    // Every OK is an edit of the album, a change or not.
    doc_.Undo().push(new CAlbumSettingsCommand(doc_, prefs::SheetTitle(), before, after));
}

// ---- the view's names ----

void CDovuView::EditPreferences() {
    prefs_->EditPreferences();
}

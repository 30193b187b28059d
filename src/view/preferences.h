// The preferences of an album: its image-disc resolution limit, its sound and
// bitmap folders, its playback waits and its edit size, as the preferences
// sheet shows them. The sheet's widgets only show the values; the rules that
// tie them together (the ranges, the waits held to the next-page wait, the
// folder test) and the applying of an OK are here. Every OK is one undo step
// of the album's settings, even when nothing was changed: the album is then
// modified, as after any other edit.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

#include "album/album_file.h"
#include "objects/ui_services.h"
#include "platform/ansi_string.h"
#include "platform/win_types.h"

class CDovuDoc;
class IDocumentView;

namespace prefs {

// The sheet's title, and the name of its undo step.
inline QString SheetTitle() {
    return QCoreApplication::translate("Mobra", "環境設定");
}

// Message ids of the preferences.
constexpr int kSoundFolderMessage = 2009;
constexpr int kBitmapFolderMessage = 2010;
constexpr int kFolderCharMessage = 3013;
// "フォルダ「%1」はありません。作成しますか？" and "フォルダを作成できませんでした。"
constexpr int kMakeFolderQuestion = 3040;
constexpr int kMakeFolderFailedMessage = 3041;

// The ranges of the pages.
constexpr int kMaxWait = 180;
constexpr int kMinWidth = 640;
constexpr int kMaxWidth = 1024;
constexpr int kMinHeight = 400;
constexpr int kMaxHeight = 768;
// Characters a folder edit takes, digits a wait, a width and a height edit.
constexpr int kFolderChars = 294;
constexpr int kWaitDigits = 3;
constexpr int kWidthDigits = 4;
constexpr int kHeightDigits = 3;
// The any-size choice of the size page.
constexpr int kAnySize = 3;
// The index that checks no resolution button (a limit of 5, kept).
constexpr int kNoResolutionChecked = 4;

// The text of a number edit as it stands when the edit loses the focus: a
// number from lo to hi as it is; a number beyond them, or a text that is no
// number, the nearest limit (lo for no number).
int NumberFromText(const QString& text, int lo, int hi);

// The playback page's rule: the next-page wait held to 0..180, the animation
// and zoom waits held to 0..the next-page wait.
void HoldWaits(PreferenceValues& values);

// The size page's rule for a custom width and height.
int HoldWidth(int width);
int HoldHeight(int height);
// The size choice that an edit rectangle shows (kAnySize for any other size).
int SizeChoiceOf(const RECT& editRect);
// The edit rectangle of a choice; any size is held to the ranges.
RECT EditRectOf(const PreferenceValues& values);

// The folder test of the sheet. An empty text stands for the album's folder
// and "." for ".\"; a bare root is taken as it stands; any other folder loses
// a trailing separator, is resolved against the album's folder and must name
// a folder on disk, and is kept with one separator at its end.
struct FolderTest {
    bool ok = false;
    int message = 0;   // on failure: 2009, 2010, or 3013 for a character
    QString badChar;   // 3013: the character that code page 932 cannot hold
    AnsiString folder; // on success: the folder to keep
    // A well-formed folder that is not on disk and could be made there.
    bool missing = false;
    std::string native; // on success or when missing: the folder on disk
};
FolderTest TestFolder(const QString& text, bool sound, const AnsiString& albumFolder);
// The message of a failed test in a message box.
void ShowFolderMessage(const FolderTest& test);
// For a missing folder: asks whether to make it and makes it, with the
// folders above it, on yes. True when the folder is there now; a folder that
// cannot be made is reported with the system's reason.
bool OfferToMakeFolder(const FolderTest& test);
// The text of a folder chosen in a folder dialog (a native path): relative
// to the album's folder when it lies within it (".\Sound\"), else in the
// album's path form, with one separator at its end. A name that code page
// 932 cannot hold comes back as it was chosen, for the test to refuse.
QString FolderTextOf(const QString& chosen, const AnsiString& albumFolder);

// The sheet's values from the album's settings.
PreferenceValues ValuesOf(const AlbumSettingsSnapshot& settings);

} // namespace prefs

class CPreferences {
public:
    CPreferences(CDovuDoc& doc, IDocumentView& view) : doc_(doc), view_(view) {}

    // The preferences command: the sheet, again after a folder that is not
    // found, then the values applied as one undo step.
    void EditPreferences();

private:
    CDovuDoc& doc_;
    IDocumentView& view_;
};

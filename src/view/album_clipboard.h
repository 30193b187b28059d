// The album's side of the clipboard. A page object travels as its record in
// the bytes the album file gives it, under a clipboard type of our own, with
// a PNG of the object for other programs; what comes back is read with every
// check of a file read, since another program may have put anything there.
// An image from another program (image data, or image files named in a
// uri-list) becomes a PNG file in the album's bitmap folder, from which a
// bitmap picture shows it. None of this needs a view: the editing asks it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "album/album_records.h"
#include "platform/ansi_string.h"

class QMimeData;

namespace clip_msg {
constexpr int kUnreadable = 3050;    // our type, but not a record we can read
constexpr int kOtherDisc = 3051;     // a disc picture of another image disc
constexpr int kImageNotSaved = 3052; // the bitmap folder took no file
constexpr int kUnfitBitmap = 2033;   // an image too large or too small
} // namespace clip_msg

// The clipboard type that carries a page object.
inline constexpr char kClipObjectType[] = "application/x-mobra-object";

// A page object on its way through the clipboard.
struct ClipObject {
    CObjectRecord record{MountRecord{}};
    // The image disc its disc pictures are of; empty when none was known.
    AnsiString discIdentity;
    // A bitmap picture's file, as a native path, so that another album can
    // take a copy of it.
    std::string bitmapFile;
};

// The bytes of our type; empty when the record does not fit the file layout
// (a disc identity or a file name too long to travel is left out).
QByteArray EncodeClipObject(const ClipObject& object);
// What EncodeClipObject made, read back; nothing for anything else (another
// layout, a field past the end, bytes left over, a mount, too many bytes).
std::optional<ClipObject> DecodeClipObject(QByteArrayView bytes);

// The object for the clipboard: our type and, when `picture` is not null, a
// PNG of it for other programs.
std::unique_ptr<QMimeData> MakeClipData(const ClipObject& object, const QImage& picture);

// What a paste finds on the clipboard.
struct ClipContent {
    std::optional<ClipObject> object; // one of ours
    bool unreadable = false;          // our type, but it could not be read
    // Images of other programs, from image data or image files, with the
    // names their files had ("image" for data).
    std::vector<QImage> images;
    std::vector<QString> imageNames;
    bool Empty() const { return !object && !unreadable && images.empty(); }
};
// Whether the clipboard holds something to paste (cheap: the types only).
bool HasClipContent(const QMimeData* data);
ClipContent ReadClipContent(const QMimeData* data);

// Whether a record of this kind shows pictures of the image disc.
bool UsesDisc(const CObjectRecord& record);

// ---- the album's bitmap folder ----
// The native path of `fileName` in the album's bitmap folder (the file a
// bitmap picture of that name shows).
std::string BitmapFileNativePath(const AnsiString& fileName);
// Where an outside image goes into the album: saved as a PNG file in the
// bitmap folder (made when missing) under `name` with ".png", or the first
// of "name-2.png", "name-3.png"... that no file has, never over a file that
// exists. The file's name in the folder, as a bitmap picture's record holds
// it; empty, with `reason`, when it could not be saved.
AnsiString SaveImageToBitmapFolder(const QImage& image, const QString& name, std::string* reason);
// The same for a file of another folder, copied as it is under its own name
// or a free one.
AnsiString CopyFileToBitmapFolder(const std::string& nativePath, std::string* reason);
// A bitmap picture record of a file in the bitmap folder showing `size`
// pixels, centred on `page`, at most half the page large and at least 66
// pixels on its shorter side (nothing when the proportions allow neither).
std::optional<CObjectRecord> BitmapPictureFor(const AnsiString& fileName, QSize size,
                                              const RECT& page);
// `image` as a bitmap of the folder can hold it: turned to 32 bits, and made
// smaller when it is beyond the pixels the folder's readers take.
QImage ForBitmapFolder(QImage image);

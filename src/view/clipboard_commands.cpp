/*
 * Turns the selected object into a record with a rendered picture for the clipboard, and turns
 * clipboard records or plain images back into objects on the shown page. A paste runs in two
 * stages: RecordsToPaste checks the disc and the page limits and brings bitmap files into the
 * album's folder, then PlaceOnPage finds a place for each record and builds its object. Paste
 * stores the page after the last object is placed. The enable rules are tested again at the start
 * of each command, which is why the code behind them uses the selection and the clipboard without
 * further checks.
 */
#include "view/clipboard_commands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <filesystem>
#include <type_traits>

#include "album/album_limits.h"
#include "editing/item_tracker.h"
#include "editing/page_editor.h"
#include "imaging/disc_access.h"
#include "objects/record_geometry.h"
#include "objects/ui_services.h"
#include "render/record_mapping.h"
#include "view/album_clipboard.h"
#include "view/dovu_view.h"

namespace {

// The program's clipboard; none without a graphical application (tools).
QClipboard* Clipboard() {
    // The cast gives null for a plain QCoreApplication, and CanCopy and CanPaste turn that null
    // into a refusal.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

// The bitmap file a record shows, for the kinds that have one.
AnsiString* BitmapPathOf(CObjectRecord& record) {
    if (auto* b = record.Get<BitmapPictureRecord>())
        return &b->path;
    if (auto* z = record.Get<ZoomBitmapPictureRecord>())
        return &z->path;
    return nullptr;
}

// The record's place moved by (dx, dy): its rectangle and a zoom's target.
void MoveRecord(CObjectRecord& record, int32_t dx, int32_t dy) {
    // Shifts one rectangle; with (16, 16) a left top of (100, 40) becomes (116, 56). The size
    // stays, since both corners move alike.
    auto move = [dx, dy](RECT& r) {
        r = HeldRect(r);
        r = HeldRect(RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
    };
    move(record.Rect());
    std::visit(
        [&move](auto& sub) {
            // Chosen at compile time for the record kinds that have a zoomRect. Without it the
            // zoom's target would stay behind when the object moves.
            if constexpr (requires { sub.zoomRect; })
                move(sub.zoomRect);
        },
        record.Sub());
}

// A bitmap picture's file as this album finds it: the same file in its own
// bitmap folder, or a copy taken into it from the album it was copied from.
bool TakeBitmapFile(ClipObject& object) {
    AnsiString* path = BitmapPathOf(object.record);
    // True here means that the paste may go on, not that a file was copied. A record without a
    // bitmap, or a clip that names no file, keeps its path as it is.
    if (!path || object.bitmapFile.empty())
        return true;
    std::error_code ec;
    // Compares the files themselves, not their paths, so a link or another spelling of the same
    // file makes no second copy. A failure, such as a missing file, gives false and leads to the
    // next test instead of an exception.
    if (std::filesystem::equivalent(BitmapFileNativePath(*path), object.bitmapFile, ec))
        return true;
    // A file that is gone shows as missing here as it did there.
    if (!std::filesystem::is_regular_file(object.bitmapFile, ec))
        return true;
    std::string reason;
    // The record's path changes only once the copy exists; an empty name means failure and ends
    // the paste.
    const AnsiString copied = CopyFileToBitmapFolder(object.bitmapFile, &reason);
    if (copied.empty()) {
        ShowFileMessage(clip_msg::kImageNotSaved, reason, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    *path = copied;
    return true;
}

} // namespace

// Asked for Cut and Paste, which change the page. Copy does without it, so it stays possible while
// the page is being built.
bool CClipboardCommands::CanEdit() const {
    return !view_.IsPlayback() && !view_.IsBusy() && !view_.Editor().IsTracking();
}

bool CClipboardCommands::CanCopy() const {
    return view_.Editor().Selected() && !view_.IsPlayback() && Clipboard();
}

bool CClipboardCommands::CanCut() const {
    return CanCopy() && CanEdit();
}

bool CClipboardCommands::CanPaste() const {
    QClipboard* clipboard = Clipboard();
    return CanEdit() && clipboard && HasClipContent(clipboard->mimeData());
}

bool CClipboardCommands::Copy() {
    if (!CanCopy())
        return false;
    CPageObject* object = view_.Editor().Selected();
    bool complete = true;
    // A record can come back and still be marked incomplete. Both cases are refused, so that no
    // partial object is put on the clipboard.
    std::optional<CObjectRecord> record = MakeObjectRecord(*object, &complete);
    if (!record || !complete) {
        ShowStringMessage(CPageEditor::kNoMemoryMessage);
        return false;
    }
    ClipObject clip;
    clip.record = std::move(*record);
    // RecordsToPaste compares this with the disc in use when pasting. A record that does not use
    // the disc leaves it empty.
    if (UsesDisc(clip.record))
        clip.discIdentity = DiscIdentity();
    if (AnsiString* path = BitmapPathOf(clip.record))
        clip.bitmapFile = BitmapFileNativePath(*path);
    const QImage picture = view_.Compositor().RenderObject(object);
    std::unique_ptr<QMimeData> data = MakeClipData(clip, picture);
    // Only a record too large for the file's layout has no bytes.
    if (data->data(QString::fromLatin1(kClipObjectType)).isEmpty()) {
        ShowStringMessage(CPageEditor::kNoMemoryMessage);
        return false;
    }
    // The clipboard takes ownership of the data, hence release().
    Clipboard()->setMimeData(data.release());
    return true;
}

void CClipboardCommands::Cut() {
    if (!CanCut())
        return;
    Copy();
    QClipboard* clipboard = Clipboard();
    // Only what reached the clipboard leaves the page.
    if (clipboard->mimeData() &&
        clipboard->mimeData()->hasFormat(QString::fromLatin1(kClipObjectType)))
        view_.Editor().DeleteSelection(QCoreApplication::translate("Mobra", "切り取り"));
}

std::vector<CObjectRecord> CClipboardCommands::RecordsToPaste() {
    ClipContent content = ReadClipContent(Clipboard()->mimeData());
    if (content.unreadable) {
        ShowStringMessage(clip_msg::kUnreadable, MsgButtons::Ok, MsgIcon::Exclamation);
        return {};
    }
    const int16_t pictures = view_.CountPictures();
    if (content.object) {
        ClipObject& object = *content.object;
        // Asks only when both identities are known: an empty one on either side lets the paste go
        // on. A picture taken from one disc would show a different photo on another.
        if (UsesDisc(object.record) && !object.discIdentity.empty() && !DiscIdentity().empty() &&
            !(object.discIdentity == DiscIdentity())) {
            ShowStringMessage(clip_msg::kOtherDisc, MsgButtons::Ok, MsgIcon::Exclamation);
            return {};
        }
        if (object.record.Kind() == kObjectCaption) {
            // With 40 captions on the page the next one is refused, with 39 it still fits. Any
            // kind other than a caption is measured against the picture limit below.
            if (view_.CountCaptions() >= AlbumLimitValue(AlbumLimit::Captions)) {
                CPageEditor::ShowLimitMessage(AlbumLimit::Captions);
                return {};
            }
        } else if (pictures >= AlbumLimitValue(AlbumLimit::Pictures)) {
            CPageEditor::ShowLimitMessage(AlbumLimit::Pictures);
            return {};
        }
        // Last of the checks, because it can write a file: a paste refused for its disc or a limit
        // leaves nothing in the bitmap folder.
        if (!TakeBitmapFile(object))
            return {};
        return {std::move(object.record)};
    }
    if (content.images.empty())
        return {};
    // All images or none: with 18 pictures on the page, two images reach the limit of 20 and pass,
    // while three are refused together.
    if (pictures + static_cast<int>(content.images.size()) >
        AlbumLimitValue(AlbumLimit::Pictures)) {
        CPageEditor::ShowLimitMessage(AlbumLimit::Pictures);
        return {};
    }
    WaitCursor wait;
    std::vector<CObjectRecord> records;
    for (size_t i = 0; i < content.images.size(); ++i) {
        // Converted first, so that the size measured below is that of the image that gets saved.
        const QImage image = ForBitmapFolder(content.images[i]);
        // Sized before it is saved: a picture that cannot be shown leaves no file.
        std::optional<CObjectRecord> record =
            BitmapPictureFor(AnsiString(), image.size(), view_.EditRect());
        // Leaves the loop but not the paste: the records finished before this image are still
        // returned and placed.
        if (!record) {
            ShowStringMessage(clip_msg::kUnfitBitmap);
            break;
        }
        std::string reason;
        const AnsiString name = SaveImageToBitmapFolder(image, content.imageNames[i], &reason);
        if (name.empty()) {
            ShowFileMessage(clip_msg::kImageNotSaved, reason, MsgButtons::Ok, MsgIcon::Exclamation);
            break;
        }
        *BitmapPathOf(*record) = name;
        records.push_back(std::move(*record));
    }
    return records;
}

// Compares only the left top corner, so objects may overlap freely as long as they do not start at
// the same point. Mounts do not count.
bool CClipboardCommands::PlaceTaken(const RECT& r) const {
    for (const CPageObject* o : view_.PageObjects()) {
        const RECT at = o->GetRect();
        if (o->GetKind() != kObjectMount && at.left == r.left && at.top == r.top)
            return true;
    }
    return false;
}

CPageObject* CClipboardCommands::PlaceOnPage(CObjectRecord record) {
    IPageObjectFactory& factory = view_.Presenter().Factory();
    // This first object serves to learn the start rectangle and the bounds; it is the one added
    // when the place need not change.
    std::unique_ptr<CPageObject> object = MakeObjectFromRecord(factory, record, view_.EditRect());
    if (!object) {
        ShowStringMessage(CPageEditor::kNoMemoryMessage);
        return nullptr;
    }
    // On the page as far as a drag could take it, then on from any object
    // that starts there (back the other way when the page ends first).
    const RECT bounds = CItemTracker::MoveBounds(*object, view_.EditRect());
    const RECT start = object->GetRect();
    RECT place = start;
    // With an object already at (100, 100), a paste goes to (116, 116), then (132, 132), until a
    // corner is free. A step that the bounds hold back completely leaves r unchanged and ends the
    // search, and the second round starts again from the original place with -16. If that finds
    // nothing either, the last place reached is used although it is taken.
    for (const int32_t step : {kPasteOffset, -kPasteOffset}) {
        RECT r = CItemTracker::HeldInside(start, bounds);
        while (PlaceTaken(r)) {
            const RECT next = CItemTracker::HeldInside(
                RECT{r.left + step, r.top + step, r.right + step, r.bottom + step}, bounds);
            if (next == r)
                break;
            r = next;
        }
        place = r;
        if (!PlaceTaken(r))
            break;
    }
    // The record is moved and the object built anew from it, so that a zoom's target moves along
    // with the rectangle.
    if (place.left != start.left || place.top != start.top) {
        MoveRecord(record, place.left - start.left, place.top - start.top);
        object = MakeObjectFromRecord(factory, record, view_.EditRect());
        if (!object) {
            ShowStringMessage(CPageEditor::kNoMemoryMessage);
            return nullptr;
        }
    }
    // The page owns the object from here on; the returned pointer is only borrowed.
    CPageObject* added = view_.AddObject(std::move(object));
    added->Redraw();
    // As a page's build ends for its objects.
    const int kind = added->GetKind();
    if (kind == kObjectAnimation)
        added->StartAnimation();
    if (kind == kObjectPicture || kind == kObjectBitmapPicture || kind == kObjectZoomPicture ||
        kind == kObjectZoomBitmapPicture)
        added->BuildDisplayImage();
    // Both display images must be built before the zoom starts.
    if (kind == kObjectZoomPicture || kind == kObjectZoomBitmapPicture) {
        added->BuildZoomDisplayImage();
        added->StartZoom();
    }
    return added;
}

void CClipboardCommands::Paste() {
    if (!CanPaste())
        return;
    CPageObject* last = nullptr;
    // Each object is on the page before the next is placed, so images that would start at the same
    // point fan out 16 apart. A record that cannot be placed is skipped and the others stay.
    for (CObjectRecord& record : RecordsToPaste())
        if (CPageObject* placed = PlaceOnPage(std::move(record)))
            last = placed;
    if (!last)
        return;
    view_.Editor().SetSelection(last);
    // Called once after the loop, which makes several images a single undo step. When nothing was
    // placed the function has already returned, and no step arises.
    view_.StorePage(QCoreApplication::translate("Mobra", "貼り付け"));
}

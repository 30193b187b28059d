// Cut, copy and paste of the selected object, within a page, between pages
// and between programs, over the album's clipboard (view/album_clipboard.h).
// A paste puts the object where it was, or a little further on when an
// object already starts there, within the limits of a page (20 pictures, 40
// captions, each with its message); an image of another program becomes a
// bitmap picture. Each command is one undo step. The album view owns one.
#pragma once

#include <vector>

#include "album/album_records.h"

class CDovuView;
class CPageObject;
class QClipboard;

class CClipboardCommands {
public:
    // A paste lands this far on from an object that starts at its place.
    static constexpr int32_t kPasteOffset = 16;

    explicit CClipboardCommands(CDovuView& view) : view_(view) {}

    // The selection onto the clipboard (false when it could not be put
    // there); Cut deletes it too.
    bool Copy();
    void Cut();
    // The clipboard's object, or its images, onto the shown page; the last
    // one pasted becomes the selection.
    void Paste();

    // ---- enable rules ----
    bool CanCopy() const; // a selection, not playing
    bool CanCut() const;  // and not building the page or dragging
    bool CanPaste() const;

private:
    bool CanEdit() const;
    // The records of the clipboard to put on the page, their files in the
    // bitmap folder; empty (with the message shown) when nothing can come.
    std::vector<CObjectRecord> RecordsToPaste();
    // The object of `record` on the page where it is free; nullptr (message
    // 2001 shown) when it cannot be made.
    CPageObject* PlaceOnPage(CObjectRecord record);
    bool PlaceTaken(const RECT& r) const;

    CDovuView& view_;
};

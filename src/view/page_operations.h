// The commands that change the set of pages (new, insert, duplicate, delete,
// move), which work on the document and ask its view only through
// IDocumentView; and the page commands that work on the shown page (the
// mount settings, the page's effect, the editing-time switches for page
// sounds and page-turn effects). The album view owns one of each and keeps
// the page operations' names as its own.
//
// Every page operation keeps the document's page count equal to the number
// of page records, at most 80; one that would exceed 80 pages shows the
// page-limit message and changes nothing.
#pragma once

#include <cstdint>

#include "view/album_undo.h"

class CDovuDoc;
class CDovuView;
class IDocumentView;

namespace page_msg {
constexpr int kNoMemory = 2001;
constexpr int kAskDeletePage = 2029;
} // namespace page_msg

class CPageOperations {
public:
    static constexpr uint32_t kPagesMax = 80;

    CPageOperations(CDovuDoc& doc, IDocumentView& view);

    // Makes an empty page numbered `n` the current page (its record comes at
    // the next StorePage). False when the page's mount could not be made
    // (message 2001; the page count and current page have changed already).
    bool NewPageAt(uint32_t n) { return NewPageAt(n, true); }
    // The same without storing the live objects first: they belong to no page
    // of the album any more (a new or replaced album, a deleted page).
    bool NewPageAt(uint32_t n, bool storeFirst);
    // New page after the last one.
    void AppendPage();
    // An empty page at the current number; the current page follows it.
    void InsertPage();
    // The current page a second time right after it; the view stays on the first.
    void DuplicatePage();
    // Asks (message 2029, OK and Cancel) and deletes the current page.
    void DeletePageCommand();
    // Page `from` moves to position `to`; the current number stays and is shown
    // again when another page now has it.
    void MovePageTo(uint32_t from, uint32_t to);
    // Removes page `n` (no question, no new page when it was the only one).
    void DeletePageAt(uint32_t n);

    // ---- enable rules of the commands ----
    bool CanAppendPage() const;    // not playing, fewer than 80 pages
    bool CanInsertPage() const;    // the same
    bool CanDuplicatePage() const; // also not busy
    bool CanDeletePage() const;    // not playing

private:
    // A change of the set of pages: the shown page stored and the state
    // before it; then the new state as one undo step named `text`.
    AlbumPagesState Begin();
    void Commit(const char* text, AlbumPagesState before);
    // The page-limit message when the album is full; true then.
    bool RefuseAtLimit() const;

    CDovuDoc& doc_;
    IDocumentView& view_;
};

class CPageCommands {
public:
    explicit CPageCommands(CDovuView& view) : view_(view) {}

    // The mount settings: the mount dialog of the page's mount, then a redraw.
    void MountSettings();
    // The page's effect: the page-effect dialog of its mount; the code chosen
    // is stored at once (one undo step) and shown in the status bar.
    void PageEffectSettings();
    // Editing-time switches: page sounds and page-turn effects on or off.
    void ToggleSound();
    void TogglePageEffects();

    // ---- enable rules of the commands ----
    bool CanMountSettings() const; // not playing, not busy
    bool CanPageEffectSettings() const { return CanMountSettings(); }
    bool CanToggleSound() const { return true; }
    bool IsSoundChecked() const;       // checked while page sounds are on
    bool CanTogglePageEffects() const; // not busy
    bool IsPageEffectsChecked() const; // checked while page effects are on

private:
    CDovuView& view_;
};

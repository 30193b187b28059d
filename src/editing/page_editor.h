// Editing a page with the mouse: the view's mouse handlers in page pixels,
// the current tool, the object pressed under a tool with its highlight, the
// item tracker for the select tool, what each tool does on release, and the
// operations that put new pictures and captions on the page. The album view
// owns one CPageEditor and keeps these operations' names as its own. Every
// change made here is one undo step, stored when the click or drag ends.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "album/album_limits.h"
#include "editing/cursor_context.h"
#include "editing/edit_host.h"
#include "editing/edit_tool.h"
#include "editing/item_tracker.h"
#include "editing/page_window.h"
#include "platform/ansi_string.h"
#include "platform/win_types.h"

class CPageObject;

class CPageEditor : public ICursorContext {
public:
    static constexpr int kNoMemoryMessage = 2001;

    explicit CPageEditor(IEditHost& view);
    ~CPageEditor() override;
    CPageEditor(const CPageEditor&) = delete;
    CPageEditor& operator=(const CPageEditor&) = delete;

    // The window that shows the page (not owned); nullptr: none.
    void SetWindow(IPageWindow* window);
    IPageWindow& Window() const { return *window_; }

    // ---- tools and switches ----
    EditTool Tool() const { return tool_; }
    // The tool commands: nothing while automatic playback runs.
    void SetTool(EditTool tool);
    bool CanSetTool() const;
    bool IsToolChecked(EditTool tool) const { return tool_ == tool; }
    // The menu text of a tool: the name of the undo step it makes.
    static QString ToolText(EditTool tool);
    // AnimationHold and ZoomSwitch flipped (not during playback).
    void ToggleAnimationHold();
    void ToggleZoomSwitch();
    bool CanToggleSwitches() const; // not playing, not busy
    bool IsAnimationChecked() const;
    bool IsZoomChecked() const;

    // ---- the mouse, in page pixels; flags are mouse_flags ----
    void OnLButtonDown(uint32_t flags, int32_t x, int32_t y);
    void OnLButtonUp(uint32_t flags, int32_t x, int32_t y);
    void OnMouseMove(uint32_t flags, int32_t x, int32_t y);
    void OnLButtonDblClk(uint32_t flags, int32_t x, int32_t y);
    void OnRButtonDown(uint32_t flags, int32_t x, int32_t y);
    void OnRButtonUp(uint32_t flags, int32_t x, int32_t y);
    void OnRButtonDblClk(uint32_t flags, int32_t x, int32_t y);

    // ---- the selection: the object last pressed, shown with a frame ----
    CPageObject* Selected() const { return selected_; }
    // `object` becomes the selection; nullptr or the mount clear it.
    void SetSelection(CPageObject* object);
    void ClearSelection() { SetSelection(nullptr); }
    // The selection's handles show and act under the select tool only.
    bool SelectionHandlesShown() const { return selected_ && tool_ == tool::Select; }
    // The handle of the selection under page point (x, y), on its rectangle
    // whatever its shape; Hit::None when none is there or none is shown.
    HitCode SelectionHandleAt(int32_t x, int32_t y) const override;

    // ---- the keyboard on the selection (nothing while playing, building
    // the page or dragging) ----
    // Moves it by (dx, dy), held so that its minimum visible part stays on
    // the page; moves that follow each other are one undo step.
    void NudgeSelection(int32_t dx, int32_t dy);
    // Deletes it (never the mount); one undo step named `text` (the delete
    // tool's name when empty).
    void DeleteSelection(const QString& text = QString());
    // The object after (or before) the selection in drawing order, the
    // mount left out, round the ends; the first (or last) when none is.
    void SelectNext(bool forward);
    // Its settings: a caption's dialog, a picture's effects.
    void EditSelection();
    bool CanEditSelection() const;

    // ---- the tracker ----
    CItemTracker& Tracker() { return tracker_; }
    const CItemTracker& Tracker() const { return tracker_; }
    // The idle step while tracking: the move repeats while the pointer stays
    // outside the visible page. False when nothing is tracked.
    bool TrackerStep();
    // The object leaves the page: nothing here points at it any more.
    void Forget(const CPageObject* object);
    void ForgetAll();

    // ---- objects made by the editing ----
    // A disc picture at `r`, fitted to its image's proportions, on the page;
    // nullptr (message 2001 shown) when it cannot be had.
    CPageObject* CreateDiscPicture(int16_t imageNumber, const RECT& r, int32_t orientation);
    // The same, pressed and tracked from (x, y) so that it follows the mouse.
    CPageObject* CreateDiscPictureAndTrack(int16_t imageNumber, const RECT& r, int32_t x, int32_t y,
                                           int32_t orientation);
    // A thumbnail of the image-disc window dropped at page point (x, y) with
    // the drag window's rectangle `r`: a disc picture there, or a frame of
    // the animation picture under the point when it has room and Control is
    // not held (`flags` are mouse_flags). One undo step.
    CPageObject* DropDiscPicture(int16_t imageNumber, const RECT& r, int32_t x, int32_t y,
                                 int32_t orientation, uint32_t flags);
    // A bitmap picture of the bitmap folder's file `fileName`, with the
    // extent the bitmap window reports.
    CPageObject* CreateBitmapPicture(const AnsiString& fileName, const RECT& r, const RECT& extent,
                                     int32_t orientation);
    CPageObject* CreateBitmapPictureAndTrack(const AnsiString& fileName, const RECT& r,
                                             const RECT& extent, int32_t x, int32_t y,
                                             int32_t orientation);
    // Files of the bitmap folder (each name with its file's extent) put on
    // the page as bitmap pictures centred on (x, y), each further one a
    // little lower and to the right, all held inside the page: one undo
    // step. Those beyond the page's picture limit stay out (the limit's
    // message shown). The number placed.
    int PlaceBitmapPictures(const std::vector<std::pair<AnsiString, RECT>>& files, int32_t x,
                            int32_t y);
    // The caption dialog, then a caption centred on (x, y); nullptr when the
    // dialog is cancelled or left with blanks only.
    CPageObject* CreateCaption(int32_t x, int32_t y);
    // The picture as an animation or zoom picture in its place, one undo
    // step (the same picture when their dialog is cancelled).
    CPageObject* ConvertToAnimation(CPageObject* picture);
    CPageObject* ConvertToZoom(CPageObject* picture);
    // "１ページ内に配置できるキャプションは" 40 "個です。" and the like.
    static void ShowLimitMessage(AlbumLimit limit);

    // ---- ICursorContext ----
    int16_t CurrentTool() const override { return tool_; }
    CPageObject* ObjectAtPoint(int32_t x, int32_t y) const override;
    CPageObject* PressedObject() const override { return pressed_; }
    bool IsTracking() const override { return tracker_.IsTracking(); }
    HitCode TrackedHit() const override { return tracker_.Hit(); }
    bool IsLiveDrag() const override { return tracker_.IsLiveDrag(); }
    bool IsViewBusy() const override;
    bool IsPlayback() const override;
    bool IsLogoShown() const override { return window_->IsLogoShown(); }

    // ---- the tracker's moments of the pointer ----
    void TrackingBegan(HitCode hit);
    void TrackingEnded(CPageObject* object);

private:
    // Whether the current tool presses `object`, and whether it shows the
    // pressed highlight then.
    bool Presses(const CPageObject& object) const;
    bool Highlights(const CPageObject& object) const;
    void Press(CPageObject* object);
    // The pressed object's highlight goes; it is no longer pressed.
    void ReleasePressed();
    // The button went up while tracking.
    void EndTracking(int32_t x, int32_t y);
    // The current tool's action on `object` at release.
    void ApplyTool(CPageObject* object, uint32_t flags, int32_t x, int32_t y);
    // Puts a new picture on the page; nullptr when it could not be made.
    CPageObject* AddPicture(std::unique_ptr<CPageObject> picture);
    void TrackNew(CPageObject* picture, int32_t x, int32_t y);
    void UpdateCursor(uint32_t flags, int32_t x, int32_t y);
    // The keyboard's commands act now.
    bool KeysAct() const;
    // The window and the view learn that the selection's frame changed.
    void NotifySelection();

    IEditHost& view_;
    IPageWindow silentWindow_;
    IPageWindow* window_ = &silentWindow_;
    CPageObject* pressed_ = nullptr;
    CPageObject* selected_ = nullptr;
    // The row of arrow-key moves the last one belongs to, and the document's
    // revision after it: another selection or anything done since starts a
    // new row.
    uint64_t nudgeRow_ = 0;
    uint64_t nudgeRevision_ = 0;
    bool nudgeRowOpen_ = false;
    CItemTracker tracker_;
    EditTool tool_ = tool::Select;
    // The left button went down while the logo was shown.
    bool clickNoted_ = false;
    // The font the caption dialog starts with: the last one chosen.
    LOGFONT captionFont_;
};

// The item tracker: moves a picture or caption with the select tool, resizes
// it proportionally by a corner and trims or stretches it by an edge, within
// the object's size limits and so that part of it always stays on the page.
// It redraws the changed rectangles live, shows a disc picture as an outline
// while it would be dropped into an animation picture, and scrolls the view
// when the pointer leaves the visible part of the page.
#pragma once

#include <cstdint>

#include "editing/edit_host.h"
#include "objects/page_object.h"
#include "platform/win_types.h"

class CPageEditor;
class QImage;
class QRegion;

class CItemTracker {
public:
    // An animation picture holds at most this many frames.
    static constexpr int32_t kMaxAnimationFrames = 20;
    // Auto-scroll goes this far beyond the pointer.
    static constexpr int32_t kScrollMargin = 8;

    CItemTracker(IEditHost& view, CPageEditor& editor);

    // ---- limits (recomputed at every begin) ----
    void SetBounds(int32_t minLeft, int32_t minTop, int32_t maxRight, int32_t maxBottom);
    void SetMinSize(SIZE size) { minSize_ = size; }
    void SetMaxSize(SIZE size) { maxSize_ = size; }
    const RECT& Bounds() const { return bounds_; }
    SIZE MinSize() const { return minSize_; }
    SIZE MaxSize() const { return maxSize_; }

    const RECT& StartRect() const { return start_; }
    const RECT& PreviousRect() const { return previous_; }
    const RECT& CurrentRect() const { return current_; }
    const RECT& NewRect() const { return new_; }
    CPageObject* Object() const { return tracking_ ? object_ : nullptr; }
    bool IsTracking() const { return tracking_; }
    HitCode Hit() const { return hit_; }
    // False while the tracked picture shows as an outline to drop.
    bool IsLiveDrag() const { return liveDrag_; }

    // Starts tracking `object` from the page point (x, y), by the handle its
    // hit test gives there.
    void Begin(CPageObject* object, int32_t x, int32_t y);
    // The same by the handle `hit` (a handle of the selection, which may lie
    // outside the object's shape).
    void Begin(CPageObject* object, int32_t x, int32_t y, HitCode hit);
    // Applies the move or resize and stops tracking.
    void End();
    // Stops without touching the object (it left the page under the drag).
    void Cancel();
    // One mouse move (or a repeat while auto-scrolling): flags are mouse_flags.
    void Move(uint32_t flags, int32_t x, int32_t y);
    // The pointer lies outside the visible part of the page.
    bool NeedsAutoScroll(int32_t x, int32_t y) const;
    // Scrolls toward the pointer while it lies outside.
    void AutoScroll(int32_t x, int32_t y);

    // Where `object`'s rectangle may go on the page `page`: as far as keeps
    // its minimum visible part on it (min left, min top, max right, max bottom).
    static RECT MoveBounds(CPageObject& object, const RECT& page);
    // `r` moved back inside `bounds`, left and top first.
    static RECT HeldInside(RECT r, const RECT& bounds);

    // The rubber band: a dashed one-pixel white outline, XOR-ed into the page
    // (drawing it twice removes it), within `clip` when one is given.
    static void DrawRubberBand(QImage& page, const RECT& r, const QRegion* clip = nullptr);

private:
    void MoveBody(uint32_t flags, int32_t x, int32_t y);
    void ResizeCorner(int32_t x, int32_t y);
    void ChangeEdge(int32_t x, int32_t y);
    // The object takes `proposal`, fits it to the handle and is read back.
    void ApplyProposal(const RECT& proposal);
    // Live redraw of the step from `old` to the new rectangle.
    void RedrawLive(const RECT& old);
    // The page without the object over `area`, then the band at current.
    void ShowOutline(const RECT& old);
    // The band shown on the view, removed by recomposing where it was.
    void ShowBand(const RECT& r);
    RECT WithLastBand(const RECT& r);

    IEditHost& view_;
    CPageEditor& editor_;
    CPageObject* object_ = nullptr;
    int32_t downX_ = 0;
    int32_t downY_ = 0;
    HitCode hit_ = Hit::None;
    bool tracking_ = false;
    RECT start_{};
    RECT current_{};
    RECT previous_{};
    RECT new_{};
    RECT bounds_{0, 0, 1024, 768};
    SIZE minSize_{66, 66};
    SIZE maxSize_{3000, 3000};
    bool liveDrag_ = true;
    // Where the band was last drawn on the page, when it shows.
    bool bandShown_ = false;
    RECT band_{};
};

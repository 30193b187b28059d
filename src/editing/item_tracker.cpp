/*
 * Carries one drag of a page object from press to release. Begin records the press point, the
 * start rectangle and the size and position limits; each Move works out a new rectangle from the
 * start rectangle and the whole travel since the press, so rounding never adds up from step to
 * step. The object is changed during the drag itself, and new_ holds what it has taken while
 * current_ holds what the pointer asked for. End closes the drag and Cancel drops it; both, like
 * Move, do nothing unless a Begin came before.
 */
#include "editing/item_tracker.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editing/page_editor.h"
#include "editing/page_window.h"
#include "render/page_compositor.h"

namespace {

// The comparisons are strict, so rectangles that merely touch do not meet: a right edge of 10
// against a left edge of 10 gives 10 < 10, which is false.
bool Meets(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The result also covers any gap between the two, which is why the redraws test Meets first.
RECT UnionOf(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, int32_t dx, int32_t dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The side that follows the ratio: the leading length divided by its start
// length, times the other start length, truncated toward zero.
int32_t Follow(int32_t lead, int32_t startLead, int32_t startOther) {
    // A start length of 0 counts as 1, which keeps the division defined. A lead of 150 from a
    // start of 100, with the other side at 75, gives 112.5, cut to 112.
    const double base = startLead != 0 ? startLead : 1;
    return static_cast<int32_t>(std::trunc(static_cast<double>(lead) / base * startOther));
}

// Dashes of the rubber band along its outline, in pixels.
constexpr int kDashOn = 6;
constexpr int kDashPeriod = 9;

} // namespace

CItemTracker::CItemTracker(IEditHost& view, CPageEditor& editor) : view_(view), editor_(editor) {}

void CItemTracker::SetBounds(int32_t minLeft, int32_t minTop, int32_t maxRight, int32_t maxBottom) {
    bounds_ = RECT{minLeft, minTop, maxRight, maxBottom};
}

void CItemTracker::Begin(CPageObject* object, int32_t x, int32_t y) {
    if (object)
        Begin(object, x, y, object->HitTest(x, y));
}

// The object is kept as a plain pointer for the whole drag, so if it goes away meanwhile, Cancel
// has to be called first; CPageEditor::Forget does this. TrackingBegan takes the mouse capture
// that TrackingEnded gives back.
void CItemTracker::Begin(CPageObject* object, int32_t x, int32_t y, HitCode hit) {
    if (!object)
        return;
    object_ = object;
    downX_ = x;
    downY_ = y;
    tracking_ = true;
    liveDrag_ = true;
    bandShown_ = false;
    hit_ = hit;
    editor_.TrackingBegan(hit_);
    // All four start equal, so an End without any Move sees no resize.
    start_ = current_ = previous_ = new_ = object->GetRect();
    bounds_ = MoveBounds(*object, view_.EditRect());
    object->GetMaxSize(&maxSize_, hit_);
    object->GetMinSize(&minSize_, hit_);
}

// An object 200 wide that must show 50 may have its left edge at 50 - 200 = -150. On a page ending
// at 1024 its right edge may reach 1024 - 50 + 200 = 1174. The left and top limits count from 0.
RECT CItemTracker::MoveBounds(CPageObject& object, const RECT& page) {
    // At least the minimum visible part of the object stays on the page.
    SIZE visible;
    object.GetMinVisible(&visible);
    const RECT r = object.GetRect();
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    return RECT{visible.cx - w, visible.cy - h, page.right - visible.cx + w,
                page.bottom - visible.cy + h};
}

// Shifts without changing the size, each test seeing the result of the one before. For a rectangle
// larger than the bounds the right and bottom edges win: -10 to 120 in bounds 0 to 100 becomes 0
// to 130, then -30 to 100.
RECT CItemTracker::HeldInside(RECT r, const RECT& bounds) {
    if (r.left < bounds.left)
        r = Offset(r, bounds.left - r.left, 0);
    if (r.right > bounds.right)
        r = Offset(r, bounds.right - r.right, 0);
    if (r.top < bounds.top)
        r = Offset(r, 0, bounds.top - r.top);
    if (r.bottom > bounds.bottom)
        r = Offset(r, 0, bounds.bottom - r.bottom);
    return r;
}

// The object already has its final rectangle from the last Move. Clearing tracking_ first makes
// Object() return null from here on, while the local pointer serves the rest.
void CItemTracker::End() {
    if (!tracking_)
        return;
    tracking_ = false;
    CPageObject* object = object_;
    // Only a change of width or height counts, so a plain move skips EndResize.
    const bool resized = new_.right - new_.left != start_.right - start_.left ||
                         new_.bottom - new_.top != start_.bottom - start_.top;
    if (resized)
        object->EndResize(start_, hit_);
    if (Meets(start_, new_)) {
        view_.UpdateRect(WithLastBand(UnionOf(start_, new_)));
    } else {
        view_.UpdateRect(WithLastBand(start_));
        object->Redraw();
    }
    editor_.TrackingEnded(object);
}

// Makes no call on the object, which may be about to go; the null passed to TrackingEnded releases
// the capture and leaves the cursor alone.
void CItemTracker::Cancel() {
    if (!tracking_)
        return;
    tracking_ = false;
    object_ = nullptr;
    if (bandShown_) {
        bandShown_ = false;
        view_.UpdateRect(band_);
    }
    editor_.TrackingEnded(nullptr);
}

void CItemTracker::Move(uint32_t flags, int32_t x, int32_t y) {
    if (!tracking_)
        return;
    view_.ServiceSound(1);
    if (hit_ == Hit::Body)
        MoveBody(flags, x, y);
    else if (Hit::IsCorner(hit_))
        ResizeCorner(x, y);
    else if (Hit::IsEdge(hit_))
        ChangeEdge(x, y);
    // Comes last, so the page scrolls with the object already in its new place.
    AutoScroll(x, y);
}

void CItemTracker::MoveBody(uint32_t flags, int32_t x, int32_t y) {
    const RECT old = new_;
    previous_ = current_;
    int32_t dx = x - downX_;
    int32_t dy = y - downY_;
    // Shift holds a picture to the axis of the larger travel.
    if (object_->IsPicture() && (flags & mouse_flags::kShift)) {
        // Equal travel on both axes counts as horizontal.
        if (std::abs(dx) >= std::abs(dy))
            dy = 0;
        else
            dx = 0;
    }
    current_ = Offset(start_, dx, dy);
    // The object gets the held rectangle, while current_ stays where the pointer took it, for the
    // outline.
    const RECT r = HeldInside(current_, bounds_);
    object_->SetRect(r);
    new_ = r;

    // A disc picture over an animation that has room for it shows as the
    // outline that will be dropped there; Control moves it over instead.
    if (object_->GetKind() == kObjectPicture && !(flags & mouse_flags::kControl)) {
        const CPageObject* under = view_.ObjectAtExcept(x, y, object_);
        if (under && under->GetKind() == kObjectAnimation &&
            under->GetFrameCount() < kMaxAnimationFrames) {
            // EndTracking in the editor reads this flag after the release to tell a drop into the
            // animation from a plain move.
            liveDrag_ = false;
            ShowOutline(old);
            return;
        }
    }
    liveDrag_ = true;
    RedrawLive(old);
}

// One side leads and Follow gives the other; then the minimum, the maximum and the bounds are
// applied in that order, each recomputing the second side, so the bounds have the last word. A 200
// by 100 object pulled at its bottom right corner by (50, 10) becomes 250 by 125.
void CItemTracker::ResizeCorner(int32_t x, int32_t y) {
    const RECT old = new_;
    previous_ = current_;
    const RECT O = start_;
    const int32_t ow = O.right - O.left;
    const int32_t oh = O.bottom - O.top;
    const bool movesRight = hit_ == Hit::BottomRight || hit_ == Hit::TopRight;
    const bool movesBottom = hit_ == Hit::BottomRight || hit_ == Hit::BottomLeft;
    // The axis the pointer moved further along since the press leads,
    // outward or inward: a shrink follows the pointer as a growth does.
    const int32_t dx = x - downX_;
    const int32_t dy = y - downY_;

    int32_t w = 0;
    int32_t h = 0;
    if (std::abs(dy) < std::abs(dx)) { // the width leads
        const int32_t edge = (movesRight ? O.right : O.left) + dx;
        w = movesRight ? edge - O.left : O.right - edge;
        h = Follow(w, ow, oh);
    } else {
        const int32_t edge = (movesBottom ? O.bottom : O.top) + dy;
        h = movesBottom ? edge - O.top : O.bottom - edge;
        w = Follow(h, oh, ow);
    }
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    // The shorter start side takes its minimum, so the longer one stays above it in proportion:
    // with 66 by 66, a 200 by 100 object stops at 132 by 66. A negative length, from a pointer
    // beyond the fixed corner, also ends here when the minimum is positive.
    if (w < minSize_.cx || h < minSize_.cy) {
        if (ow < oh) {
            w = minSize_.cx;
            h = Follow(w, ow, oh);
        } else {
            h = minSize_.cy;
            w = Follow(h, oh, ow);
        }
    }
    // Here the longer start side takes its maximum: with 3000 by 3000, a 200 by 100 object stops
    // at 3000 by 1500.
    if (w > maxSize_.cx || h > maxSize_.cy) {
        if (oh < ow) {
            w = maxSize_.cx;
            h = Follow(w, ow, oh);
        } else {
            h = maxSize_.cy;
            w = Follow(h, oh, ow);
        }
    }
    // The moving vertical edge within the bounds, then the horizontal one.
    if (movesRight && O.left + w > bounds_.right) {
        w = bounds_.right - O.left;
        h = Follow(w, ow, oh);
    } else if (!movesRight && O.right - w < bounds_.left) {
        w = O.right - bounds_.left;
        h = Follow(w, ow, oh);
    }
    // This step can only shrink the rectangle further, so the vertical edge set above stays within
    // its bound.
    if (movesBottom && O.top + h > bounds_.bottom) {
        h = bounds_.bottom - O.top;
        w = Follow(h, oh, ow);
    } else if (!movesBottom && O.bottom - h < bounds_.top) {
        h = O.bottom - bounds_.top;
        w = Follow(h, oh, ow);
    }
    // The corner opposite the dragged one stays.
    const int32_t left = movesRight ? O.left : O.right - w;
    const int32_t top = movesBottom ? O.top : O.bottom - h;
    current_ = RECT{left, top, left + w, top + h};
    ApplyProposal(current_);
    RedrawLive(old);
}

void CItemTracker::ChangeEdge(int32_t x, int32_t y) {
    const RECT old = new_;
    previous_ = current_;
    const RECT O = start_;
    RECT r = O;
    // The dragged edge follows the pointer; `out` is +1 for the right and
    // bottom edges. The opposite edge stays, and so do the other two.
    auto follow = [](int32_t pointer, int32_t down, int32_t edge, int32_t fixed, int32_t out,
                     int32_t minSpan, int32_t maxSpan, int32_t bound) {
        // Keeps the distance between pointer and edge from the press: an edge at 200 pressed at
        // 203 goes to 250 when the pointer is at 253.
        int32_t moved = pointer + (edge - down);
        int32_t span = out * (moved - fixed);
        if (span == 0)
            span = 1;
        // The span is negative once the pointer passes the opposite edge, so this also stops the
        // rectangle from turning over.
        if (span < minSpan)
            moved = fixed + out * minSpan;
        if (span > maxSpan)
            moved = fixed + out * maxSpan;
        // The page bound comes after both size limits and overrides them.
        return out > 0 ? std::min(moved, bound) : std::max(moved, bound);
    };
    switch (hit_) {
    case Hit::Left:
        r.left = follow(x, downX_, O.left, O.right, -1, minSize_.cx, maxSize_.cx, bounds_.left);
        break;
    case Hit::Right:
        r.right = follow(x, downX_, O.right, O.left, 1, minSize_.cx, maxSize_.cx, bounds_.right);
        break;
    case Hit::Top:
        r.top = follow(y, downY_, O.top, O.bottom, -1, minSize_.cy, maxSize_.cy, bounds_.top);
        break;
    case Hit::Bottom:
        r.bottom = follow(y, downY_, O.bottom, O.top, 1, minSize_.cy, maxSize_.cy, bounds_.bottom);
        break;
    default:
        return;
    }
    current_ = r;
    ApplyProposal(r);
    RedrawLive(old);
}

// Redraws must use new_ and not the proposal, since the two can differ after the fit.
void CItemTracker::ApplyProposal(const RECT& proposal) {
    object_->SetRect(proposal);
    object_->FitToHandle(hit_);
    // The object may have adjusted it (a picture keeps its image whole).
    new_ = object_->GetRect();
}

// Clears the flag as it adds the band, so the caller has to recompose the returned area, or the
// band stays on the page.
RECT CItemTracker::WithLastBand(const RECT& r) {
    if (!bandShown_)
        return r;
    bandShown_ = false;
    return UnionOf(r, band_);
}

// Expects new_ to hold the result of the step. When the places lie apart, the old one is
// recomposed and the object draws itself at the new one.
void CItemTracker::RedrawLive(const RECT& old) {
    if (Meets(old, new_)) {
        view_.UpdateRect(WithLastBand(UnionOf(old, new_)));
    } else {
        view_.UpdateRect(WithLastBand(old));
        object_->Redraw();
    }
}

// The area is recomposed before the band is drawn, as the reverse order would wipe the new band.
// The new place is left out when it lies apart, because the object is not drawn there.
void CItemTracker::ShowOutline(const RECT& old) {
    const RECT area = Meets(old, new_) ? UnionOf(old, new_) : old;
    view_.ComposeRectExcept(object_, WithLastBand(area));
    // Where the pointer took it, before it was held inside the bounds.
    ShowBand(current_);
}

void CItemTracker::ShowBand(const RECT& r) {
    DrawRubberBand(view_.Compositor().Page(), r);
    view_.BlitToScreen(r);
    band_ = r;
    bandShown_ = true;
}

bool CItemTracker::NeedsAutoScroll(int32_t x, int32_t y) const {
    const IPageWindow& window = editor_.Window();
    const SIZE client = window.ClientSize();
    if (client.cx <= 0 || client.cy <= 0)
        return false;
    const POINT s = window.ScrollPosition();
    // The far edges are exclusive: scrolled to 100 with 800 visible, 899 is inside and 900 is
    // outside.
    return x < s.x || x >= s.x + client.cx || y < s.y || y >= s.y + client.cy;
}

void CItemTracker::AutoScroll(int32_t x, int32_t y) {
    if (!NeedsAutoScroll(x, y))
        return;
    IPageWindow& window = editor_.Window();
    const SIZE client = window.ClientSize();
    const POINT s = window.ScrollPosition();
    const RECT& page = view_.EditRect();
    // Toward the pointer by its distance beyond the visible edge and a bit
    // more, along an axis the page does not fit, and never past its ends.
    auto along = [](int32_t p, int32_t scroll, int32_t visible, int32_t extent) {
        // Returning early also keeps the upper limit of the clamp below from going negative.
        if (extent <= visible)
            return scroll;
        // Scrolled to 100 with 800 visible, a pointer at 920 is 21 beyond the last visible pixel,
        // 899, and gives 100 + 21 + 8 = 129. A pointer at 90 gives 82.
        int32_t to = scroll;
        if (p < scroll)
            to = scroll - (scroll - p) - kScrollMargin;
        else if (p > scroll + visible - 1)
            to = scroll + (p - (scroll + visible - 1)) + kScrollMargin;
        return std::clamp(to, 0, extent - visible);
    };
    const POINT to{along(x, s.x, client.cx, page.right - page.left),
                   along(y, s.y, client.cy, page.bottom - page.top)};
    if (to.x != s.x || to.y != s.y)
        window.ScrollTo(to);
}

void CItemTracker::DrawRubberBand(QImage& page, const RECT& r, const QRegion* clip) {
    if (page.isNull() || r.right <= r.left || r.bottom <= r.top ||
        page.format() != QImage::Format_RGB32)
        return;
    const int w = page.width();
    const int h = page.height();
    int step = 0;
    // Each outline pixel once, so that a second drawing undoes the first.
    auto flip = [&](int32_t x, int32_t y) {
        // The step counts before the tests, so pixels off the page or outside the clip still use
        // up their part of the dash pattern and the dashes fall alike under any clip.
        const bool on = step++ % kDashPeriod < kDashOn;
        if (!on || x < 0 || y < 0 || x >= w || y >= h)
            return;
        if (clip && !clip->contains(QPoint(x, y)))
            return;
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        line[x] ^= 0x00FFFFFFu;
    };
    const int32_t L = r.left, T = r.top, R = r.right - 1, B = r.bottom - 1;
    // Runs clockwise from the top left, leaving out corners already done: a 4 by 3 rectangle takes
    // 4 + 2 + 3 + 1 = 10 pixels.
    for (int32_t x = L; x <= R; ++x)
        flip(x, T);
    for (int32_t y = T + 1; y <= B; ++y)
        flip(R, y);
    // In a rectangle one pixel high the bottom row is the top row, and a second pass would undo
    // it; the left column below has the same guard.
    if (B > T)
        for (int32_t x = R - 1; x >= L; --x)
            flip(x, B);
    if (R > L)
        for (int32_t y = B - 1; y > T; --y)
            flip(L, y);
}

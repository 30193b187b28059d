/*
 * Shows a picture from a disc in two stages: Draw loads a coarse image when none is held, and a
 * finer decode then replaces it in small steps while the program is idle. StartDiscRefinement
 * begins that decode, joins the view's idle list and sets refining_; OnIdle advances it until
 * EndRefinement. When nothing can be loaded, a checkerboard and the view's thumbnail stand in.
 * Turning, resizing and new effects either reuse the bitmap in memory or release it and load
 * again. The geometry rests on rect_ with the frame, displayRect_ without it, and the trimming
 * shares.
 */
#include "imaging/picture_item.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "album/program_values.h"
#include "imaging/disc_access.h"
#include "objects/frame_shapes.h"
#include "objects/page_host.h"
#include "objects/ui_services.h"
#include "platform/qt_convert.h"

namespace {

// One test serves all pictures. While none is set, DiscUnavailable answers false and loading is
// attempted.
CPictureItem::DiscUnavailableTest& DiscUnavailableSlot() {
    static CPictureItem::DiscUnavailableTest test;
    return test;
}

// A negative `by` grows the rectangle, which PlaceInner uses to get from the inner to the outer
// one.
RECT Shrunk(const RECT& r, int32_t by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Light grey and white of the stock brushes.
constexpr COLORREF kCheckerGrey = RGB(192, 192, 192);
constexpr COLORREF kCheckerWhite = RGB(255, 255, 255);
constexpr int kCheckerCell = 16;

} // namespace

void CPictureItem::SetDiscUnavailableTest(DiscUnavailableTest test) {
    DiscUnavailableSlot() = std::move(test);
}

CPictureItem::CPictureItem() {
    kind_ = kObjectPicture;
    frameWidth_ = kFrameNone; // a new picture has no frame
}

CPictureItem::~CPictureItem() {
    // The view's idle list refers to this object, so it must be taken out before the object goes.
    if (owner_)
        owner_->RemoveIdleWorker(this);
}

// ---- small helpers ----------------------------------------------------

double CPictureItem::WidthShare(const Trimming& t) {
    // t0, t1, t2 and t3 belong to the left, top, right and bottom edges; 1.0 means nothing is cut
    // there. With t0 = 0.75 and t2 = 1.0 a quarter is cut at the left and 0.75 of the width is
    // left. A share of 0 is given as 1.0 because callers divide by it.
    const double share = t.t0 + t.t2 - 1.0;
    return share == 0.0 ? 1.0 : share;
}

double CPictureItem::HeightShare(const Trimming& t) {
    const double share = t.t1 + t.t3 - 1.0;
    return share == 0.0 ? 1.0 : share;
}

int16_t CPictureItem::TwoThirds(int32_t x) {
    return TruncToInt16(x * 0.3333333333333333 * 2.0);
}

bool CPictureItem::PlaybackRunning() {
    return Program().playback != 0;
}

bool CPictureItem::EffectAdjustment(int16_t effect, ColorAdjustment& values) {
    // Any other code returns false and leaves `values` alone, so ApplyEffectAdjustment then keeps
    // what SetAdjustmentValues stored. For the three codes here, each load sets the values again.
    switch (effect) {
    case kEffectColor:
        values = {0, 0, 0, 0, 0, 0, 0};
        return true;
    case kEffectMonochrome:
        values = {0, 0, 0, 0, -200, 0, 0};
        return true;
    case kEffectSepia:
        values = {0, 100, 30, 0, -200, 0, 0};
        return true;
    default:
        return false;
    }
}

AnsiString CPictureItem::DiscPictureFolder() {
    AnsiString drive;
    FindDiscDrive(drive);
    return PictureFolderOf(drive);
}

bool CPictureItem::DiscUnavailable() const {
    const DiscUnavailableTest& test = DiscUnavailableSlot();
    return test && test();
}

bool CPictureItem::ViewBusy() const {
    return owner_ && owner_->IsBusy();
}

void CPictureItem::RedrawUnlessBusy() {
    if (!ViewBusy())
        Redraw();
}

// The part of the bitmap that trimming leaves in view, which is the target of the fine decode;
// empty when there is no bitmap.
RECT CPictureItem::VisibleTarget() const {
    RECT b{};
    if (GetBitmapRect(b) != Img::Ok)
        return RECT{};
    TrimRect(trimming_, b);
    return b;
}

// ---- rectangle, frame and size ----------------------------------------

void CPictureItem::SetOwner(IPageHost* host) {
    // A detached picture must not stay in the idle list of its old view.
    if (!host && owner_)
        EndRefinementQuietly();
    // One that began to refine before it joined a view goes on there.
    const bool resume = host && !owner_ && refining_;
    // The steps above need the old owner_, to leave the old view's idle list and to see whether
    // there was a view at all, so the base class is told only now.
    CImageObject::SetOwner(host);
    if (resume)
        host->AddIdleWorker(this);
}

uint32_t CPictureItem::TickNow() const {
    return owner_ ? owner_->TickCount() : GetTickCount();
}

void CPictureItem::SetRect(const RECT& r) {
    // Takes the outer rectangle; the image gets what is left inside the frame. With a frame of 10,
    // an outer rectangle of 100, 100, 300, 250 gives an image rectangle of 110, 110, 290, 240.
    CImageObject::SetRect(r);
    const RECT inner = Shrunk(r, frameWidth_);
    SetImageRect(inner.left, inner.top, inner.right, inner.bottom);
}

void CPictureItem::SetFrameWidth(int16_t width) {
    const int16_t old = frameWidth_;
    if (width == old)
        return;
    const RECT before = rect_;
    // Negative when the frame gets thicker: from 4 to 10 it is -6, and the outer rectangle grows
    // by 6 on each side.
    const int32_t d = old - width;
    const RECT outer{rect_.left + d, rect_.top + d, rect_.right - d, rect_.bottom - d};
    // Must be set before SetRect, which takes the new width off the outer rectangle to find the
    // inner one.
    frameWidth_ = width;
    SetRect(outer); // the inner rectangle stays where it was
    // A thinner frame leaves a strip of the old one uncovered, so the former outer rectangle is
    // painted again.
    if (owner_ && d > 0)
        owner_->UpdateRect(before);
}

void CPictureItem::SetFrameColor(COLORREF c) {
    if (c == frameColor_)
        return;
    frameColor_ = c;
    if (owner_)
        Redraw();
}

void CPictureItem::DrawFrame(QPainter* dc) {
    if (owner_ && owner_->TrackedObject() == this && owner_->TrackedAsOutline())
        return;
    // Painting sets the object's colour; the frame takes it when drawn.
    frameColor_ = color_;
    // Unless the picture shows through, the whole outer rectangle is filled, so the frame has to
    // be drawn before the picture that covers its middle.
    if (!dc || frameWidth_ == 0)
        return;
    // Where the picture is transparent the page behind it shows, not the frame.
    if (ShowsThrough())
        FillFrameRing(*dc, rect_, displayRect_, shape_, ToQColor(frameColor_));
    else
        dc->fillRect(ToQRect(rect_), ToQColor(frameColor_));
}

SIZE* CPictureItem::GetFullSize(SIZE* size) {
    // The size of the whole image at the present scale, trimmed parts included: 300 visible pixels
    // at a share of 0.75 belong to a full width of 400.
    const RECT& inner = displayRect_;
    size->cx = TruncToInt16((inner.right - inner.left) / WidthShare(trimming_));
    size->cy = TruncToInt16((inner.bottom - inner.top) / HeightShare(trimming_));
    return size;
}

RECT* CPictureItem::GetFullImageRect(RECT* rect) {
    SIZE full;
    GetFullSize(&full);
    // Goes out from the visible part by what is trimmed at the left and top: with t0 = 0.75 and a
    // full width of 400 the image begins 100 pixels further left.
    rect->left = displayRect_.left - TruncToInt16((1.0 - trimming_.t0) * full.cx);
    rect->top = displayRect_.top - TruncToInt16((1.0 - trimming_.t1) * full.cy);
    rect->right = rect->left + full.cx;
    rect->bottom = rect->top + full.cy;
    return rect;
}

void CPictureItem::PlaceInner(int32_t width, int32_t height, HitCode hit) {
    const RECT I = displayRect_;
    RECT n{};
    // The corner opposite the dragged one is the fixed point.
    switch (hit) {
    case Hit::BottomRight: // left and top stay
        n = RECT{I.left, I.top, I.left + width, I.top + height};
        break;
    case Hit::BottomLeft: // right and top stay
        n = RECT{I.right - width, I.top, I.right, I.top + height};
        break;
    case Hit::TopRight: // left and bottom stay
        n = RECT{I.left, I.bottom - height, I.left + width, I.bottom};
        break;
    default: // right and bottom stay
        n = RECT{I.right - width, I.bottom - height, I.right, I.bottom};
        break;
    }
    SetRect(Shrunk(n, -frameWidth_));
}

void CPictureItem::FitToHandle(HitCode hit) {
    // An edge drag changes the trimming and keeps the scale; a corner drag changes the scale and
    // keeps the trimming.
    if (Hit::IsEdge(hit)) {
        TrimToEdge(hit);
        return;
    }
    const double fw = WidthShare(trimming_);
    const double fh = HeightShare(trimming_);
    const RECT& I = displayRect_;
    const int16_t W = TruncToInt16((I.right - I.left) / fw);
    const int16_t H = TruncToInt16((I.bottom - I.top) / fh);
    int32_t width = 0;
    int32_t height = 0;
    // The longer side of the whole image is kept and the shorter becomes two thirds of it, then
    // the shares cut both to the visible part. Untrimmed, 600 x 500 becomes 600 x 400. A square
    // counts as portrait, so 600 x 600 becomes 400 x 600.
    if (H < W) { // landscape
        width = TruncToInt16(W * fw);
        height = TruncToInt16(TwoThirds(W) * fh);
    } else {
        width = TruncToInt16(TwoThirds(H) * fw);
        height = TruncToInt16(H * fh);
    }
    PlaceInner(width, height, hit);
}

void CPictureItem::TrimToEdge(HitCode hit) {
    if (!HasImage())
        return;
    // Of the tracker's start rectangle only the edge opposite the dragged one
    // enters the rule, and an edge drag leaves that edge where it was: the
    // current rectangle stands for the start rectangle.
    const RECT S = Shrunk(rect_, frameWidth_);
    const double BW = displayBitmap_.width();
    const double BH = displayBitmap_.height();
    if (BW <= 0 || BH <= 0)
        return;
    // The edges of the whole image, found from the start rectangle and the old shares. With BW =
    // 400, t0 = 0.75 and a left edge at 100, x0 is 0; dragging the right edge to 300 then gives t2
    // = 1 - (400 - 300) / 400 = 0.75.
    const int32_t x0 = static_cast<int32_t>(std::trunc(S.left - (1.0 - trimming_.t0) * BW));
    const int32_t y0 = static_cast<int32_t>(std::trunc(S.top - (1.0 - trimming_.t1) * BH));
    const int32_t x1 = static_cast<int32_t>(std::trunc(S.right + (1.0 - trimming_.t2) * BW));
    const int32_t y1 = static_cast<int32_t>(std::trunc(S.bottom + (1.0 - trimming_.t3) * BH));
    const RECT& I = displayRect_;
    // A copy, so that the three edges not dragged keep their shares.
    Trimming t = trimming_;
    switch (hit) {
    case Hit::Bottom:
        t.t3 = 1.0 - ((y0 + BH) - I.bottom) / BH;
        break;
    case Hit::Left:
        t.t0 = 1.0 - (I.left - (x1 - BW)) / BW;
        break;
    case Hit::Right:
        t.t2 = 1.0 - ((x0 + BW) - I.right) / BW;
        break;
    case Hit::Top:
        t.t1 = 1.0 - (I.top - (y1 - BH)) / BH;
        break;
    default:
        return;
    }
    // An edge can be pulled out only as far as the image goes.
    t.t0 = std::min(t.t0, 1.0);
    t.t1 = std::min(t.t1, 1.0);
    t.t2 = std::min(t.t2, 1.0);
    t.t3 = std::min(t.t3, 1.0);
    SetTrimming(t);
}

SIZE* CPictureItem::GetMaxSize(SIZE* size, HitCode hit) {
    size->cx = 3000;
    size->cy = 3000;
    const int32_t w = frameWidth_;
    const bool edge = Hit::IsEdge(hit);
    if (!edge && !Hit::IsCorner(hit))
        return size;
    if (!HasImage()) { // the edges cannot move out
        size->cx = rect_.right - rect_.left;
        size->cy = rect_.bottom - rect_.top;
        return size;
    }
    const double BW = displayBitmap_.width();
    const double BH = displayBitmap_.height();
    const Trimming& t = trimming_;
    if (edge) {
        // The opposite edge keeps its trimming, so the dragged one can go out until its own share
        // is 1. Pulling the left edge with t2 = 0.75, a bitmap 400 wide and a frame of 10 allows
        // 300 + 20 = 320.
        switch (hit) {
        case Hit::Left:
            size->cx = std::min<int32_t>(static_cast<int32_t>(t.t2 * BW) + 2 * w, 3000);
            break;
        case Hit::Right:
            size->cx = std::min<int32_t>(static_cast<int32_t>(t.t0 * BW) + 2 * w, 3000);
            break;
        case Hit::Bottom:
            size->cy = std::min<int32_t>(static_cast<int32_t>(t.t1 * BH) + 2 * w, 3000);
            break;
        case Hit::Top:
            size->cy = std::min<int32_t>(static_cast<int32_t>(t.t3 * BH) + 2 * w, 3000);
            break;
        default:
            break;
        }
        return size;
    }
    if (BW <= 0 || BH <= 0)
        return size;
    const double fw = WidthShare(t);
    const double fh = HeightShare(t);
    // The limit of 1500 is for the whole image, and the shares cut it to the visible part. An
    // untrimmed 600 x 800 bitmap, turned by 90 or 270, gives 1125 x 1500; an unturned one of 800 x
    // 600 gives 1500 x 1125. When the test fails, 3000 x 3000 stays.
    if (orientation_ == kOrientation270 || orientation_ == kOrientation90) {
        if (std::trunc(std::trunc(3000 / fw) * BH / BW) > 1500) {
            size->cx = TruncToInt16(BW / BH * 1500 * fw);
            size->cy = TruncToInt16(fh * 1500);
        }
    } else if (std::trunc(std::trunc(3000 / fh) * BH / BW) > 1500) {
        size->cx = TruncToInt16(fw * 1500);
        size->cy = TruncToInt16(BH / BW * 1500 * fh);
    }
    size->cx = std::min<int32_t>(size->cx, 3000);
    size->cy = std::min<int32_t>(size->cy, 3000);
    return size;
}

SIZE* CPictureItem::GetMinSize(SIZE* size, HitCode hit) {
    int32_t minW = 66;
    int32_t minH = 66;
    const int32_t L = rect_.left, T = rect_.top, R = rect_.right, B = rect_.bottom;
    const int32_t W = R - L, H = B - T;
    if (Hit::IsEdge(hit)) {
        if (!HasImage()) { // the edges cannot move in
            size->cx = W;
            size->cy = H;
            return size;
        }
        // An edge cannot trim away more than nine tenths of the image.
        minW = std::max(minW, (displayBitmap_.width() + 2 * frameWidth_) / 10);
        // A bitmap 1000 high with a frame of 10 gives (1000 + 20) / 10 = 102, which then replaces
        // 66.
        minH = std::max(minH, (displayBitmap_.height() + 2 * frameWidth_) / 10);
    }
    SIZE v;
    GetMinVisible(&v);
    const RECT P = owner_ ? owner_->EditRect() : RECT{0, 0, 1024, 768};
    // The moving edges may not leave less than (vx, vy) of the object on the
    // page; the 46 pixels at the foot of the page do not count.
    auto leftRule = [&] {
        // At the smallest width the left edge lies at R - minW. With R = 1200, a page ending at
        // 1024 and v.cx = 50, minW becomes 226, which puts that edge at 974, just 50 inside the
        // page.
        if (R - minW > P.right - v.cx)
            minW = R - P.right + v.cx;
    };
    auto rightRule = [&] {
        if (L + minW < v.cx)
            minW = v.cx - L;
    };
    auto topRule = [&] {
        if (P.bottom - v.cy - 46 < B - minH)
            minH = B - P.bottom + v.cy + 46;
    };
    auto bottomRule = [&] {
        if (T + minH < v.cy)
            minH = v.cy - T;
    };
    auto heightFromWidth = [&] {
        // Keeps the present proportions; a side of 0 has none, and the minimum stays as it is.
        if (W != 0)
            minH = static_cast<int32_t>(std::trunc(static_cast<double>(minW) / W * H));
    };
    auto widthFromHeight = [&] {
        if (H != 0)
            minW = static_cast<int32_t>(std::trunc(static_cast<double>(minH) / H * W));
    };
    // At a corner both sides are tied together: the sideways rule sets the width, the height
    // follows, the upright rule may raise the height, and the width follows again. An object of
    // 264 x 176 starts at 66 and so 44; if the rule raises the height to 88, the width becomes
    // 132.
    switch (hit) {
    case Hit::Left:
        leftRule();
        break;
    case Hit::Right:
        rightRule();
        break;
    case Hit::Top:
        topRule();
        break;
    case Hit::Bottom:
        bottomRule();
        break;
    case Hit::BottomLeft:
        leftRule();
        heightFromWidth();
        bottomRule();
        widthFromHeight();
        break;
    case Hit::BottomRight:
        rightRule();
        heightFromWidth();
        bottomRule();
        widthFromHeight();
        break;
    case Hit::TopLeft:
        leftRule();
        heightFromWidth();
        topRule();
        widthFromHeight();
        break;
    case Hit::TopRight:
        rightRule();
        heightFromWidth();
        topRule();
        widthFromHeight();
        break;
    default:
        break;
    }
    // A side derived from the proportions can fall below 66, as the 44 above, so the floor is
    // applied once more.
    size->cx = std::max(minW, 66);
    size->cy = std::max(minH, 66);
    return size;
}

// ---- rotation ----------------------------------------------------------

bool CPictureItem::TurnImageInMemory() {
    // True only when the bitmap itself was turned. A half-refined one is given up instead of
    // turned, and so is one whose full size exceeds 768 on a side; after false no image is held.
    if (refining_ || IsRefining()) {
        ReleaseImage();
        return false;
    }
    if (!HasImage())
        return false;
    SIZE full;
    GetFullSize(&full);
    if (full.cx <= 768 && full.cy <= 768 && RotateImage(nullptr, displayBitmap_) == Img::Ok)
        return true;
    ReleaseImage();
    return false;
}

void CPictureItem::Rotate() {
    // Set before anything is redrawn, because a load during the redraw decodes with this
    // orientation.
    orientation_ = NextOrientation(orientation_);
    const bool turned = TurnImageInMemory();
    const Trimming o = trimming_;
    // The shares move on by one edge, clockwise like the picture: what was cut at the left is now
    // cut at the top, and what was cut at the bottom is now cut at the left.
    SetTrimming(Trimming{o.t3, o.t0, o.t1, o.t2});
    CImageObject::Rotate(); // the frame turns about its centre, held on the page
    if (!HasImage())
        Redraw();
    // Comes after the redraw because a refinement does nothing while there is no image. A bitmap
    // turned in memory needs no new decode.
    if (!turned)
        BuildDisplayImage();
}

// ---- colour effects ------------------------------------------------------

void CPictureItem::ApplyEffectAdjustment() {
    ColorAdjustment values;
    if (EffectAdjustment(effect_, values))
        adjustment_ = values;
}

void CPictureItem::SetAdjustmentValues(int16_t a1, int16_t a2, int16_t a3, int16_t a4, int16_t a5,
                                       int16_t a6, int16_t a7) {
    const ColorAdjustment values{a1, a2, a3, a4, a5, a6, a7};
    // Equal values return early and so save a reload.
    if (values == adjustment_)
        return;
    adjustment_ = values;
    if (owner_) {
        ReleaseImage();
        Redraw();
    }
}

void CPictureItem::Edit(uint32_t, int32_t, int32_t) {
    int16_t effect = effect_;
    if (!Ui().PictureEffectDialog(effect))
        return;
    // The same code chosen again still reloads the picture.
    SetEffect(effect);
    // The order matters: only without an image does Draw load one with the new effect, and only
    // with an image can BuildDisplayImage refine it.
    ReleaseImage();
    Redraw();
    BuildDisplayImage();
}

void CPictureItem::EditAnimationSpeed(uint32_t, int32_t, int32_t) {
    // A plain picture becomes an animation picture through its command, not
    // here: what the dialog gives has nothing to set.
    int16_t speed = kSpeedNormal;
    Ui().AnimationSpeedDialog(speed);
}

// ---- resolution ---------------------------------------------------------

DiscResolution CPictureItem::ResolutionForRect(const RECT& r) const {
    // Here the shares go without the rule for 0.
    const double fw = trimming_.t0 + trimming_.t2 - 1.0;
    const double fh = trimming_.t1 + trimming_.t3 - 1.0;
    const int16_t w = TruncToInt16((r.right - r.left) / fw);
    const int16_t h = TruncToInt16((r.bottom - r.top) / fh);
    // The longer side of the whole image decides, not the visible part: 300 visible pixels at a
    // share of 0.75 count as 400, so a trimmed picture may need a finer resolution.
    return ResolutionForLongSide(std::max(w, h), true, kResolution16Base);
}

DiscResolution CPictureItem::ChooseResolution(const RECT& r) {
    DiscResolution code = ResolutionForRect(r);
    const DiscResolution limit = Program().discResolutionLimit;
    // The program's limit holds outside playback; during playback the size alone decides.
    if (!PlaybackRunning() && code > limit)
        code = limit;
    targetResolution_ = code;
    return code;
}

int32_t CPictureItem::GetDecodeFormat(QPainter* dc) const {
    return ContextBitsPerPixel(dc) <= 8 ? kFormatPalette : kFormatTrueColour;
}

int16_t CPictureItem::DecodeStepCount(int32_t left, int32_t top, int32_t right,
                                      int32_t bottom) const {
    // Larger pieces in playback mean fewer steps. For 1024 x 768 the count is 6 + 8 = 14, and in
    // playback 2 + 2 = 4. Small images still get one step.
    const int32_t per = PlaybackRunning() ? 384 : 128;
    const int32_t n = (bottom - top) / per + (right - left) / per;
    return static_cast<int16_t>(std::max(n, 1));
}

void CPictureItem::KeepSoundFed() {
    if (owner_)
        owner_->ServiceSound(10);
}

// ---- loading -------------------------------------------------------------

void CPictureItem::LoadImage(QPainter* dc, int32_t resolution) {
    // Playback goes straight to the placeholder decode. ChooseResolution is called here for the
    // targetResolution_ it stores; its result is not used.
    if (PlaybackRunning()) {
        ChooseResolution(displayRect_);
        LoadImageFallback(dc, resolution);
        return;
    }
    previewShown_ = false;
    format_ = GetDecodeFormat(dc);
    ApplyEffectAdjustment();
    const AnsiString folder = DiscPictureFolder();
    if (DiscUnavailable()) {
        ReleaseImage();
        DrawPlaceholderWithPreview(dc);
        previewShown_ = true;
        return;
    }
    ImageStatus result = Img::Ok;
    {
        WaitCursor wait;
        result = Load(dc, displayRect_, imageNumber_, resolution, format_, orientation_, trimming_,
                      folder);
        loadedByFallback_ = 0;
        // A placeholder that loads does not clear the first error. That matters below, where
        // Img::OpenFailed leads to the preview even if a placeholder was loaded.
        if (result < 0) {
            KeepSoundFed();
            const ImageStatus placeholder =
                LoadPlaceholder(dc, displayRect_, imageNumber_, resolution, format_, orientation_,
                                trimming_, folder);
            loadedByFallback_ = 1;
            if (placeholder < 0)
                result = placeholder;
        }
    }
    // A file that cannot be opened (no disc, no such picture) or not even a
    // placeholder: the preview stands in, and the next draw tries again.
    if (result == Img::OpenFailed || (result < 0 && !HasImage())) {
        // Without an image the next Draw calls LoadImage again; previewShown_ tells the present
        // one not to put the bare checkerboard over the preview.
        ReleaseImage();
        DrawPlaceholderWithPreview(dc);
        previewShown_ = true;
        if (PlaybackRunning())
            ShowMessage(2001);
    }
}

void CPictureItem::LoadImageFast(QPainter* dc, int32_t resolution) {
    // The decoder has one route here: it decodes straight to the display size.
    LoadImage(dc, resolution);
}

void CPictureItem::LoadImageFallback(QPainter* dc, int32_t resolution) {
    format_ = GetDecodeFormat(dc);
    ApplyEffectAdjustment();
    // The status is not looked at: Draw asks HasImage afterwards.
    LoadPlaceholder(dc, displayRect_, imageNumber_, resolution, format_, orientation_, trimming_,
                    DiscPictureFolder());
    loadedByFallback_ = 1;
}

void CPictureItem::ReleaseImage() {
    // The refinement ends first, so that no idle step is left to work on an image that is gone.
    EndRefinementQuietly();
    CImageObject::ReleaseImage();
}

// ---- drawing ---------------------------------------------------------------

void CPictureItem::Draw(QPainter* dc) {
    previewShown_ = false;
    if (!HasImage()) {
        if (DiscUnavailable()) {
            DrawPlaceholderWithPreview(dc);
            return;
        }
        DiscResolution resolution = ChooseResolution(displayRect_);
        // Outside playback the first load is coarse whatever the size, and the refinement brings
        // the resolution stored by ChooseResolution. In playback the first load may use that
        // resolution itself, up to kResolutionBase4.
        resolution = PlaybackRunning() ? std::min(resolution, kResolutionBase4) : kResolutionBase16;
        if (owner_)
            owner_->BeginWaitCursor();
        LoadImage(dc, resolution);
        if (owner_)
            owner_->RestoreCursor();
        if (!HasImage()) {
            // The preview of an unreadable picture stays; it is not covered.
            if (!previewShown_)
                DrawPlaceholder(dc);
            return;
        }
    }
    DrawImage(dc);
    // Until the refinement ends, its result is drawn as a second layer over the coarse image.
    if (refining_)
        DrawImageOverlay(dc);
    CPageObject::Draw(dc); // the selection mark
}

void CPictureItem::DrawWhileTracked(QPainter* dc) {
    if (owner_ && owner_->TrackedObject() == this && owner_->TrackedAsOutline())
        return;
    if (!HasImage())
        DrawPlaceholderWithPreview(dc);
    else
        DrawImageFast(dc);
}

void CPictureItem::DrawImageFast(QPainter* dc) {
    DrawImageDirect(dc);
}

void CPictureItem::DrawPlaceholder(QPainter* dc) {
    DrawCheckerboard(dc, rect_, 3);
}

void CPictureItem::DrawCheckerboard(QPainter* dc, const RECT& r, int32_t inset) {
    if (!dc)
        return;
    // Held in 64 bits so that the inset cannot overflow at the ends of the 32-bit range.
    int64_t x0 = int64_t{r.left} + inset, xEnd = int64_t{r.right} - inset;
    int64_t y0 = int64_t{r.top} + inset, yEnd = int64_t{r.bottom} - inset;
    // Only the cells over the device are drawn (whole cells, so the pattern
    // keeps its phase): a damaged record may hold any rectangle.
    bool firstGrey = true;
    if (const QPaintDevice* device = dc->device()) {
        const QRect area =
            dc->transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
        // Whole cells are skipped: with x0 = 3 and the area starting at 100, skipX is 97 / 16 = 6
        // and x0 becomes 99. An even total of skipped cells keeps grey as the first colour, an odd
        // one makes it white.
        const int64_t skipX = area.left() > x0 ? (area.left() - x0) / kCheckerCell : 0;
        const int64_t skipY = area.top() > y0 ? (area.top() - y0) / kCheckerCell : 0;
        x0 += skipX * kCheckerCell;
        y0 += skipY * kCheckerCell;
        firstGrey = (skipX + skipY) % 2 == 0;
        // right() is the last column inside the area and a cell is painted from x - 1, so x may go
        // up to right() + 1.
        xEnd = std::min<int64_t>(xEnd, int64_t{area.right()} + 2);
        yEnd = std::min<int64_t>(yEnd, int64_t{area.bottom()} + 2);
    }
    bool rowGrey = firstGrey;
    for (int64_t y = y0; y < yEnd; y += kCheckerCell) {
        bool grey = rowGrey;
        for (int64_t x = x0; x < xEnd; x += kCheckerCell) {
            // The cell (x - 1, y - 1, x + 16, y + 16) drawn without outline.
            dc->fillRect(
                QRect(static_cast<int>(x - 1), static_cast<int>(y - 1), kCheckerCell, kCheckerCell),
                ToQColor(grey ? kCheckerGrey : kCheckerWhite));
            grey = !grey;
        }
        rowGrey = !rowGrey;
    }
}

void CPictureItem::DrawPlaceholderWithPreview(QPainter* dc) {
    // The checkerboard goes first and remains visible wherever the thumbnail does not cover it.
    DrawPlaceholder(dc);
    if (owner_ && dc)
        owner_->DrawDiscThumbnail(dc, imageNumber_, displayRect_, trimming_, orientation_);
}

// ---- the fine decode ------------------------------------------------------

void CPictureItem::BuildDisplayImage() {
    StartDiscRefinement(false);
}

void CPictureItem::StartDiscRefinement(bool skipLowTargetsInPlayback) {
    // A decode still running was set up for the earlier size or resolution, so it is ended before
    // a new one begins.
    EndRefinementQuietly();
    if (!HasImage())
        return;
    GetFullImageRect(&fullImageRect_);
    const DiscResolution target = ChooseResolution(displayRect_);
    if (skipLowTargetsInPlayback && PlaybackRunning() && target <= kResolutionBase4)
        return;
    refinementResolution_ = target;
    // The steps are counted from the whole image, although the decode's target is only the visible
    // part.
    const int16_t steps = DecodeStepCount(fullImageRect_.left, fullImageRect_.top,
                                          fullImageRect_.right, fullImageRect_.bottom);
    // A refinement that cannot start leaves the coarse image as it is.
    if (BeginRefineDecode(nullptr, target, VisibleTarget(), steps) < 0)
        return;
    // Reached only when the decode has begun. Without a view refining_ is still set, and SetOwner
    // joins the idle list once there is one.
    if (owner_)
        owner_->AddIdleWorker(this);
    refining_ = 1;
}

void CPictureItem::OnIdle() {
    DiscIdleStep(false);
}

void CPictureItem::DiscIdleStep(bool messageOnlyAtEnd) {
    // A call that arrives with no refinement running takes the picture off the idle list.
    if (!refining_) {
        if (owner_)
            owner_->RemoveIdleWorker(this);
        return;
    }
    if (owner_)
        owner_->ServiceSound(20);
    const ImageStatus result = RefineDecodeStep(nullptr);
    // A result of 1 ends the refinement. A negative one or 12 starts it again one resolution code
    // lower, and anything else leaves the next step to the next idle call.
    if (result == 1) {
        EndRefinement();
        return;
    }
    if (result < 0 || result == 12) {
        const bool playback = PlaybackRunning();
        if (playback && !messageOnlyAtEnd)
            ShowMessage(2001);
        // A target of 3 that keeps failing is tried at 2 and 1 and given up at 0. In playback,
        // messageOnlyAtEnd holds the message back until then; otherwise each failure shows it.
        refinementResolution_ = std::max(refinementResolution_ - 1, 0);
        if (refinementResolution_ == 0) {
            if (playback && messageOnlyAtEnd)
                ShowMessage(2001);
            EndRefinement();
            return;
        }
        RECT b{};
        GetBitmapRect(b);
        // One step for every 32 pixels of the longer side of the bitmap: 640 x 480 gives 20 steps.
        const int32_t steps = std::max(std::max(b.right - b.left, b.bottom - b.top) / 32, 1);
        if (BeginRefineDecode(nullptr, refinementResolution_, VisibleTarget(), steps) < 0) {
            EndRefinement();
            return;
        }
        RedrawUnlessBusy();
        return;
    }
    RedrawUnlessBusy(); // the finer image spreads over the coarse one
}

void CPictureItem::EndRefinementQuietly() {
    // A bitmap picture whose file is a BMP refines by the bitmap decoder.
    if (IsDiscFormatFile())
        FinishRefineDecode(nullptr);
    else
        FinishBitmapRefineDecode(nullptr);
    // Also runs when no refinement is active, for instance from ReleaseImage. Nothing is redrawn
    // here; EndRefinement adds that.
    if (owner_)
        owner_->RemoveIdleWorker(this);
    refining_ = 0;
}

void CPictureItem::EndRefinement() {
    EndRefinementQuietly();
    RedrawUnlessBusy();
}

// ---- after a drag, refresh ----------------------------------------------

void CPictureItem::EndResize(const RECT& start, HitCode hit) {
    // A bitmap still being refined belongs to the size before the drag, so it is loaded again
    // rather than rescaled.
    if (refining_) {
        ReleaseImage();
        Redraw();
        BuildDisplayImage();
        return;
    }
    if (Hit::IsCorner(hit)) {
        SIZE full;
        GetFullSize(&full);
        if (HasImage()) {
            bool rescaled = false;
            // Up to 768 on a side the bitmap is rescaled in memory, which gives a picture at once;
            // a larger one, or a failed rescale, is loaded again. Either way a fine decode for the
            // new size follows.
            if (full.cx <= 768 && full.cy <= 768) {
                WaitCursor wait;
                rescaled = RescaleImage(nullptr) == Img::Ok;
            }
            if (!rescaled) {
                ReleaseImage();
                Redraw();
            }
        }
        BuildDisplayImage();
        return;
    }
    // After an edge drag the scale is the same. The last fine decode covered only the part then
    // visible, so a new one is needed when more shows: with a start width of 320 and a frame of
    // 10, any inner width above 300.
    const int32_t w2 = 2 * frameWidth_;
    const int32_t startW = start.right - start.left - w2;
    const int32_t startH = start.bottom - start.top - w2;
    if (startW < displayRect_.right - displayRect_.left ||
        startH < displayRect_.bottom - displayRect_.top)
        BuildDisplayImage(); // the picture grew
}

void CPictureItem::Refresh() {
    ForgetDrawnRect();
    // Gives up even a finished image, so the picture is loaded again from its file.
    ReleaseImage();
    Redraw();
    BuildDisplayImage();
}

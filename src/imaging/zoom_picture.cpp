/*
 * Moves a picture between a normal and a zoom rectangle and shows a separately decoded copy at the
 * large end. Most calls depend on percent_: at 0 they go to the base picture, at 100 to copy_, and
 * in between ZoomTick moves rect_ while Draw shows an outline. PrepareZoom fits out the copy for a
 * new zoom rectangle, SetupZoomCopy from given values. StartZoom or ResumeZoom then enrols the
 * object with its host, and ZoomTick goes step by step towards the end the program's switch asks
 * for.
 */
#include "imaging/zoom_picture.h"

#include <QPainter>
#include <algorithm>

#include "album/program_values.h"
#include "imaging/disc_overview.h"
#include "objects/frame_shapes.h"
#include "objects/page_host.h"
#include "objects/ui_services.h"

namespace {

RECT UnionOf(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The switch asks every zoom picture to go to 100 % when it is 1, else to 0 %.
bool ZoomIn() {
    // Read afresh at each call, so a switch changed in mid-course turns the movement round from
    // the percent reached.
    return Program().zoomSwitch == 1;
}

} // namespace

// ---- the zoom picture as a picture --------------------------------------------

template <typename P> CZoomingPicture<P>::CZoomingPicture() = default;

template <typename P> CZoomingPicture<P>::~CZoomingPicture() {
    // ResumeZoom gave the host this object's address, so it is withdrawn before the address goes
    // stale.
    if (owner_)
        owner_->WithdrawZoom(this);
}

template <typename P> void CZoomingPicture<P>::SetOwner(IPageHost* host) {
    if (!host && owner_)
        owner_->WithdrawZoom(this);
    P::SetOwner(host);
    copy_.SetOwner(host);
}

// ZoomTick comes through here too, so an end point changes only when the percent and the switch
// agree. A step at 40 % sets the base rectangle alone and leaves normal_ and zoom_ as they were.
template <typename P> void CZoomingPicture<P>::SetRect(const RECT& r) {
    P::SetRect(r);
    if (percent_ == 0 && !ZoomIn())
        normal_ = r;
    if (AtFull() && ZoomIn())
        SetZoomRect(r);
}

template <typename P> RECT CZoomingPicture<P>::GetRect() const {
    return AtFull() ? copy_.GetRect() : rect_;
}

template <typename P> RECT CZoomingPicture<P>::GetInnerRect() const {
    return AtFull() ? copy_.GetInnerRect() : P::GetInnerRect();
}

// Calls the base's SetRect, not this class's own, which with the switch on would send the
// rectangle back to the copy.
template <typename P> void CZoomingPicture<P>::FollowCopy() {
    zoom_ = copy_.GetRect();
    P::SetRect(zoom_);
}

template <typename P> void CZoomingPicture<P>::FitToHandle(HitCode hit) {
    if (percent_ == 0) {
        P::FitToHandle(hit);
    } else if (AtFull()) {
        copy_.FitToHandle(hit);
        FollowCopy();
    }
}

template <typename P> void CZoomingPicture<P>::EndResize(const RECT& start, HitCode hit) {
    if (percent_ == 0) {
        P::EndResize(start, hit);
    } else if (AtFull()) {
        copy_.EndResize(start, hit);
        FollowCopy();
    }
}

template <typename P> SIZE* CZoomingPicture<P>::GetMaxSize(SIZE* size, HitCode hit) {
    return AtFull() ? copy_.GetMaxSize(size, hit) : P::GetMaxSize(size, hit);
}

template <typename P> SIZE* CZoomingPicture<P>::GetMinSize(SIZE* size, HitCode hit) {
    return AtFull() ? copy_.GetMinSize(size, hit) : P::GetMinSize(size, hit);
}

template <typename P> void CZoomingPicture<P>::Edit(uint32_t flags, int32_t x, int32_t y) {
    if (AtFull())
        copy_.Edit(flags, x, y);
    else
        P::Edit(flags, x, y);
}

template <typename P> void CZoomingPicture<P>::Draw(QPainter* dc) {
    if (percent_ == 0) {
        P::Draw(dc);
    } else if (AtFull()) {
        DrawZoomedCopy(dc);
        CPageObject::Draw(dc); // the selection mark
    } else {
        DrawShapeOutline(dc);
    }
}

template <typename P> void CZoomingPicture<P>::DrawWhileTracked(QPainter* dc) {
    if (percent_ == 0)
        P::DrawWhileTracked(dc);
    else if (AtFull())
        copy_.DrawWhileTracked(dc);
}

template <typename P> void CZoomingPicture<P>::DrawFrame(QPainter* dc) {
    if (Moving())
        DrawShapeOutline(dc);
    else if (AtFull())
        CPictureItem::DrawFrame(dc); // around the copy, which has read its picture
    else
        P::DrawFrame(dc);
}

template <typename P> bool CZoomingPicture<P>::ShowsThrough() const {
    return AtFull() ? copy_.ShowsThrough() : P::ShowsThrough();
}

template <typename P> void CZoomingPicture<P>::DrawShapeOutline(QPainter* dc) {
    if (!dc)
        return;
    dc->save();
    dc->setPen(QPen(Qt::black, 1));
    ::DrawShapeOutline(*dc, rect_, shape_);
    dc->restore();
}

// At 0 % the base leads and the copy takes over its orientation; otherwise the copy leads and the
// base takes the copy's. Setting it once more after both turns keeps the two equal.
template <typename P> void CZoomingPicture<P>::Rotate() {
    WaitCursor wait;
    if (percent_ == 0) {
        OnBase([this] { P::Rotate(); });
        copy_.Rotate();
        zoom_ = copy_.GetRect();
        copy_.SetOrientation(orientation_);
        normal_ = rect_;
        return;
    }
    copy_.Rotate();
    // Without OnBase, a trimming the base sets while turning would go to the copy at 100 % and be
    // lost in between.
    OnBase([this] { P::Rotate(); });
    orientation_ = copy_.GetOrientation();
    CPageObject::RotateRectInPlace(normal_);
    // The zoom rectangle is where the copy now stands.
    zoom_ = copy_.GetRect();
}

template <typename P> void CZoomingPicture<P>::SetFrameWidth(int16_t width) {
    if (width == frameWidth_ && width == copy_.GetFrameWidth())
        return;
    const RECT before = GetRect();
    copy_.SetFrameWidth(width);
    zoom_ = copy_.GetRect();
    if (AtFull()) {
        // The normal rectangle changes with the frame so that the area inside it stays the same:
        // from width 2 to 5, d is -3 and each edge moves out by 3. This has to be worked out
        // before frameWidth_ takes the new value.
        const int32_t d = frameWidth_ - width;
        this->SetFrameWidthValue(width);
        P::SetRect(zoom_);
        normal_ = RECT{normal_.left + d, normal_.top + d, normal_.right - d, normal_.bottom - d};
    } else {
        P::SetFrameWidth(width);
    }
    if (owner_)
        owner_->UpdateRect(UnionOf(before, GetRect()));
}

template <typename P> void CZoomingPicture<P>::SetFrameColor(COLORREF c) {
    P::SetFrameColor(c);
    copy_.SetFrameColor(c);
}

template <typename P> void CZoomingPicture<P>::SetEffect(int16_t effect) {
    P::SetEffect(effect);
    copy_.SetEffect(effect);
}

template <typename P> void CZoomingPicture<P>::SetImageNumber(int16_t n) {
    P::SetImageNumber(n);
    copy_.SetImageNumber(n);
}

template <typename P> void CZoomingPicture<P>::SetOrientation(int32_t o) {
    P::SetOrientation(o);
    copy_.SetOrientation(o);
}

// At 100 % only the copy is trimmed, and in motion a trimming from outside is dropped. baseCall_
// lets the base's own operations through in every state.
template <typename P> void CZoomingPicture<P>::SetTrimming(const Trimming& t) {
    if (baseCall_ || percent_ == 0)
        P::SetTrimming(t);
    else if (AtFull())
        copy_.SetTrimming(t);
}

// ---- the zoom ---------------------------------------------------------------------

template <typename P> void CZoomingPicture<P>::SetZoomRect(const RECT& r) {
    zoom_ = r;
    copy_.SetRect(r);
    zoom_ = copy_.GetRect();
}

template <typename P> void CZoomingPicture<P>::EditZoomSpeed(uint32_t, int32_t, int32_t) {
    int16_t speed = zoomSpeed_;
    if (Ui().ZoomSpeedDialog(speed))
        zoomSpeed_ = speed;
}

// At rest means at the end the switch now asks for: 100 % with the switch just turned off is not
// at rest.
template <typename P> int32_t CZoomingPicture<P>::IsZoomAtRest() const {
    return (ZoomIn() ? percent_ == 100 : percent_ == 0) ? 1 : 0;
}

template <typename P> void CZoomingPicture<P>::PrepareZoom(const RECT& rect, QPainter* dc) {
    zoom_ = rect;
    copy_.SetFrameColorValue(frameColor_);
    copy_.SetColor(frameColor_);
    copy_.SetFrameWidthValue(frameWidth_);
    copy_.SetRect(rect);
    zoom_ = copy_.GetRect();
    // A picture already large is not enlarged as far, or not at all.
    SIZE full;
    P::GetFullSize(&full);
    // Above 1125 in either direction the copy gets the base picture's place and is not enlarged.
    // Above 750 a quarter goes from each side: 800 x 600 becomes 400 x 300 around the same centre.
    if (full.cx > 1125 || full.cy > 1125) {
        copy_.SetRect(rect_);
    } else if (full.cx > 750 || full.cy > 750) {
        const int32_t qw = (rect.right - rect.left) / 4;
        const int32_t qh = (rect.bottom - rect.top) / 4;
        copy_.SetRect(RECT{rect.left + qw, rect.top + qh, rect.right - qw, rect.bottom - qh});
    }
    GiveCopyItsPicture();
    copy_.SetOrientation(orientation_);
    copy_.SetEffect(effect_);
    copy_.SetTrimming(trimming_);
    // The fit comes before TrimCopy, since the trimming a kind shows can depend on the copy's
    // inner rectangle.
    FitCopyBeforeDecode();
    // A new copy: what it shows is what its record will hold.
    TrimCopy(trimming_);
    givenCopyTrimming_ = shownCopyTrimming_;
    copy_.ApplyEffectAdjustment();
    copy_.ReleaseImage();
    LoadCopyQuickly(dc);
    copy_.FitToHandle(Hit::Body); // the proportions of the copy's image
    zoom_ = copy_.GetRect();
}

template <typename P>
void CZoomingPicture<P>::SetupZoomCopy(const RECT& rect, int16_t effect, const Trimming& trimming) {
    zoom_ = rect;
    copy_.ReleaseImage();
    copy_.SetFrameColorValue(frameColor_);
    copy_.SetColor(frameColor_);
    copy_.SetFrameWidthValue(frameWidth_);
    copy_.SetRect(rect);
    GiveCopyItsPicture();
    copy_.SetOrientation(orientation_);
    copy_.SetEffect(effect);
    TrimCopy(trimming);
    copy_.ApplyEffectAdjustment();
    // Base4 is loaded only during playback, and then only when the copy's place asks for something
    // other than Base16.
    DiscResolution resolution = kResolutionBase16;
    if (P::PlaybackRunning() && copy_.ChooseResolution(copy_.GetInnerRect()) != kResolutionBase16)
        resolution = kResolutionBase4;
    copy_.LoadImageFallback(nullptr, resolution);
    zoom_ = copy_.GetRect();
}

// Keeps both values, because the shown one may be cut to fit. GetZoomTrimming returns the given
// one until something else trims the copy, so a trimming read out and set up again is not narrowed
// further.
template <typename P> void CZoomingPicture<P>::TrimCopy(const Trimming& given) {
    givenCopyTrimming_ = given;
    shownCopyTrimming_ = ShownCopyTrimming(given);
    copy_.SetTrimming(shownCopyTrimming_);
}

template <typename P> Trimming CZoomingPicture<P>::GetZoomTrimming() const {
    const Trimming t = copy_.GetTrimming();
    return t == shownCopyTrimming_ ? givenCopyTrimming_ : t;
}

template <typename P> void CZoomingPicture<P>::StartZoom() {
    percent_ = 0;
    ResumeZoom();
}

// Goes on from the present percent, while StartZoom begins at 0. Taking the tick here makes the
// first step wait for a later one.
template <typename P> void CZoomingPicture<P>::ResumeZoom() {
    if (owner_)
        owner_->EnrolZoom(this);
    lastStep_ = this->TickNow();
}

// Steps lengthen with z, so growing speeds up and shrinking slows down towards 0. With s = 1,
// growing from 40 gives 40 + 2 * (2 + 3) = 50 and shrinking gives 40 - 2 * (2 + 1) = 34. The
// limits make the ends exact, which matters because AtFull tests for 100 itself.
template <typename P> int32_t CZoomingPicture<P>::NextPercent(int32_t z, int16_t speed, bool in) {
    const int32_t s = std::clamp<int32_t>(speed, kSpeedFast, kSpeedSlow);
    if (in)
        return std::min(100, z + (3 - s) * (z / 20 + 3));
    return std::max(0, z + (s - 3) * (z / 20 + 1));
}

template <typename P> void CZoomingPicture<P>::ZoomTick() {
    const uint32_t now = this->TickNow();
    // The signed difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 5 is 21. A
    // second call within the same tick does nothing.
    if (static_cast<int32_t>(now - lastStep_) <= 0)
        return;
    lastStep_ = now;
    const bool in = ZoomIn();
    if (in ? percent_ >= 100 : percent_ <= 0)
        return;
    previous_ = GetRect();
    // Set after previous_ is taken and before SetRect, since GetRect and SetRect both go by it. On
    // reaching 100, SetRect therefore also places the copy.
    percent_ = NextPercent(percent_, zoomSpeed_, in);
    const int16_t p = static_cast<int16_t>(percent_);
    const POINT tl = PointAlongLine(normal_.left, normal_.top, zoom_.left, zoom_.top, p);
    const POINT br = PointAlongLine(normal_.right, normal_.bottom, zoom_.right, zoom_.bottom, p);
    SetRect(RECT{tl.x, tl.y, br.x, br.y});
    // The old and the new place in one copy to the screen.
    if (owner_)
        owner_->UpdateRect(UnionOf(previous_, GetRect()));
}

// The member bodies are in this source file, so each kind of picture needs its instantiation here,
// matching the extern lines of the header.
template class CZoomingPicture<CPictureItem>;
template class CZoomingPicture<CBitmapPicture>;

// ---- kind 7 ---------------------------------------------------------------------------

CZoomPicture::CZoomPicture() {
    kind_ = kObjectZoomPicture;
}

void CZoomPicture::Refresh() {
    copy_.Refresh();
    OnBase([this] {
        ReleaseImage();
        Redraw();
    });
}

void CZoomPicture::GiveCopyItsPicture() {
    copy_.SetImageNumber(imageNumber_);
}

void CZoomPicture::FitCopyBeforeDecode() {
    copy_.FitToHandle(Hit::Left);
    copy_.FitToHandle(Hit::Top);
    copy_.FitToHandle(Hit::Body);
}

Trimming CZoomPicture::ShownCopyTrimming(const Trimming& given) const {
    const RECT inner = copy_.GetInnerRect();
    const std::optional<Trimming> photo =
        owner_ ? owner_->PhotoTrimming(imageNumber_, orientation_) : std::nullopt;
    if (!photo || inner.Width() <= 0 || inner.Height() <= 0)
        return given;
    // What the given trimming shows of the photo; all of the photo when it
    // shows none of it.
    Trimming area{std::min(given.t0, photo->t0), std::min(given.t1, photo->t1),
                  std::min(given.t2, photo->t2), std::min(given.t3, photo->t3)};
    // The values count from opposite sides, so t0 + t2 - 1 is the part left in one direction: 0.9
    // and 0.8 leave 0.7, while 0.4 and 0.5 give -0.1, nothing in common, and the whole photo is
    // taken.
    if (area.t0 + area.t2 - 1.0 <= 0 || area.t1 + area.t3 - 1.0 <= 0)
        area = *photo;
    return FillingTrimming(area, orientation_, static_cast<double>(inner.Width()) / inner.Height());
}

void CZoomPicture::LoadCopyQuickly(QPainter* dc) {
    copy_.LoadImageFast(dc, kResolutionBase16);
}

// ---- kind 8 ---------------------------------------------------------------------------

CZoomBitmapPicture::CZoomBitmapPicture() {
    kind_ = kObjectZoomBitmapPicture;
}

void CZoomBitmapPicture::Refresh() {
    copy_.Refresh();
    OnBase([this] { CBitmapPicture::Refresh(); });
}

void CZoomBitmapPicture::SetBitmapExtent(const RECT& extent) {
    CBitmapPicture::SetBitmapExtent(extent);
    copy_.SetBitmapExtent(extent);
}

void CZoomBitmapPicture::GiveCopyItsPicture() {
    copy_.SetFileName(GetFileName());
    copy_.SetBitmapExtent(GetBitmapExtent());
}

// A file in the disc's format is loaded at Base16; any other goes through LoadBitmapScaled, which
// is given no resolution.
void CZoomBitmapPicture::LoadCopyQuickly(QPainter* dc) {
    if (copy_.IsDiscFormatFile())
        copy_.LoadImageFast(dc, kResolutionBase16);
    else
        copy_.LoadBitmapScaled(dc);
}

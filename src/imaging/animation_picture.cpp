/*
 * Plays a row of disc photos in the place of one page object. CAnimationPicture owns the frames
 * and has an image of its own; current_ points at the frame on show, null meaning the own image,
 * and next_ says what the next step brings. StartAnimation enrols it with the page host, and
 * AnimationTick moves it on once the show time is over. CAnimationFrame is a picture that takes
 * its effect and decoding choices from the animation through a back pointer. Changes to the
 * animation's rectangle, orientation or effect have to be carried to the frames, which
 * ResizeFrames and ReloadFrames do.
 */
#include "imaging/animation_picture.h"

#include <QPainter>
#include <algorithm>
#include <new>

#include "album/program_values.h"
#include "imaging/disc_overview.h"
#include "objects/page_host.h"
#include "objects/ui_services.h"

// ---- CAnimationFrame --------------------------------------------------------

CAnimationFrame::CAnimationFrame() = default;

CAnimationFrame::~CAnimationFrame() = default;

void CAnimationFrame::SetFrameOwner(CPageObject* animation) {
    // The cast gives null for an object of another kind. The pointer does not own the animation,
    // and the methods that use it test it first.
    animation_ = dynamic_cast<CAnimationPicture*>(animation);
}

void CAnimationFrame::Rotate() {
    orientation_ = NextOrientation(orientation_);
    const Trimming o = trimming_;
    // The four trims move on one place with the turn: 1, 2, 3, 4 become 4, 1, 2, 3.
    SetTrimming(Trimming{o.t3, o.t0, o.t1, o.t2});
    // A bitmap that cannot be turned is dropped, so it does not stay in the old orientation; the
    // next Redraw loads it again.
    if (HasImage() && RotateImage(nullptr, displayBitmap_) != Img::Ok)
        ReleaseImage();
    RotateRectInPlace(rect_);
    SetRect(rect_);
}

void CAnimationFrame::Redraw() {
    if (!HasImage())
        LoadImageFast(nullptr, kResolutionBase16);
}

// The effect is fetched from the animation at each load, so a frame need not be told of a change,
// just loaded again.
void CAnimationFrame::LoadImage(QPainter* dc, int32_t resolution) {
    if (animation_)
        SetEffect(animation_->GetEffect());
    CPictureItem::LoadImage(dc, resolution);
}

void CAnimationFrame::LoadImageFast(QPainter* dc, int32_t resolution) {
    if (animation_)
        SetEffect(animation_->GetEffect());
    CPictureItem::LoadImageFast(dc, resolution);
}

int16_t CAnimationFrame::DrawImageDirect(QPainter* dc) {
    if (!HasImage()) {
        DrawPlaceholderWithPreview(dc);
        return 0;
    }
    return CPictureItem::DrawImageDirect(dc);
}

int16_t CAnimationFrame::DrawImagePalette(QPainter* dc) {
    if (!HasImage()) {
        DrawPlaceholderWithPreview(dc);
        return 0;
    }
    return CPictureItem::DrawImagePalette(dc);
}

void CAnimationFrame::DrawPlaceholder(QPainter* dc) {
    DrawCheckerboard(dc, animation_ ? animation_->GetRect() : rect_, 0);
}

ImageStatus CAnimationFrame::DecodeFrame(QPainter* dc, const RECT& inner, int16_t imageNumber,
                                         DiscResolution resolution, int32_t format,
                                         OrientationCode orientation, const Trimming& trimming,
                                         const AnsiString& folder) {
    return Load(dc, inner, imageNumber, resolution, format, orientation, trimming, folder);
}

// Decodes at the resolution the animation chooses and steps down by one after each failure.
// Starting at 3 it tries 3, 2 and 1 and then shows the message. A file that cannot be opened ends
// the loop at once without one, since a lower resolution would not help.
void CAnimationFrame::LoadFrameImage(QPainter* dc) {
    ReleaseImage();
    if (!animation_)
        return;
    format_ = animation_->GetDecodeFormat(dc);
    DiscResolution resolution = animation_->ChooseResolution(displayRect_);
    adjustment_ = animation_->GetColorAdjustment();
    if (DiscUnavailable()) {
        ReleaseImage();
        DrawPlaceholder(dc);
        return;
    }
    const AnsiString folder = DiscPictureFolder();
    for (;;) {
        const ImageStatus result = DecodeFrame(dc, displayRect_, imageNumber_, resolution, format_,
                                               orientation_, trimming_, folder);
        if (result == Img::OpenFailed) {
            ReleaseImage();
            return;
        }
        // 12 is the one result from 0 up that is tried again at a lower resolution.
        if (result >= 0 && result != 12)
            return;
        if (--resolution <= 0) {
            ShowMessage(2001);
            return;
        }
    }
}

// ---- CAnimationPicture: frames ------------------------------------------------

CAnimationPicture::CAnimationPicture() {
    kind_ = kObjectAnimation;
}

CAnimationPicture::~CAnimationPicture() {
    // The host was given this object in StartAnimation, so it is withdrawn before the frames go.
    if (owner_)
        owner_->WithdrawAnimation(this);
    DeleteAllFrames();
}

std::unique_ptr<CAnimationFrame> CAnimationPicture::MakeFrame() const {
    try {
        return std::make_unique<CAnimationFrame>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Takes ownership and returns a plain pointer, which stays valid when the vector grows because the
// frames themselves do not move. A null from MakeFrame is passed through.
CAnimationFrame* CAnimationPicture::AppendFrame(std::unique_ptr<CAnimationFrame> frame) {
    if (!frame)
        return nullptr;
    CAnimationFrame* added = frame.get();
    frames_.push_back(std::move(frame));
    added->SetFrameOwner(this);
    added->SetOwner(owner_);
    return added;
}

std::unique_ptr<CAnimationFrame> CAnimationPicture::RemoveFrame(CAnimationFrame* frame) {
    auto it = std::find_if(frames_.begin(), frames_.end(),
                           [frame](const auto& f) { return f.get() == frame; });
    if (!frame || it == frames_.end())
        return nullptr;
    const size_t at = static_cast<size_t>(it - frames_.begin());
    std::unique_ptr<CAnimationFrame> removed = std::move(*it);
    frames_.erase(it);
    if (current_ == frame)
        current_ = nullptr;
    // The next step shows the frame that followed; after the last, the own image.
    if (next_ != kNoFrame && next_ > at)
        --next_;
    if (next_ != kNoFrame && next_ >= frames_.size())
        next_ = kNoFrame;
    removed->SetOwner(nullptr);
    return removed;
}

void CAnimationPicture::DeleteFrame(CAnimationFrame* frame) {
    if (!frame)
        return;
    // RemoveFrame takes the host away from the frame, so the erasing comes first.
    frame->EraseFromScreen();
    RemoveFrame(frame).reset();
}

void CAnimationPicture::DeleteAllFrames() {
    current_ = nullptr;
    next_ = kNoFrame;
    frames_.clear();
}

int32_t CAnimationPicture::GetFrameCount() const {
    return static_cast<int32_t>(frames_.size() + unshown_.size());
}

// `out` needs room for GetFrameCount() numbers: the loaded frames first, then the unshown ones,
// the same order as GetFrameOrientations. Returns 0 and writes nothing when there are no frames.
int32_t CAnimationPicture::GetFrameImageNumbers(int16_t* out) const {
    if (GetFrameCount() == 0 || !out)
        return 0;
    for (const auto& f : frames_)
        *out++ = f->GetImageNumber();
    for (const AnimationFrame& f : unshown_)
        *out++ = f.imageNumber;
    return 1;
}

int32_t CAnimationPicture::GetFrameOrientations(int32_t* out) const {
    if (GetFrameCount() == 0 || !out)
        return 0;
    for (const auto& f : frames_)
        *out++ = f->GetOrientation();
    for (const AnimationFrame& f : unshown_)
        *out++ = f.orientation;
    return 1;
}

OrientationCode CAnimationPicture::OrientationFor(OrientationCode animation,
                                                  OrientationCode picture) {
    const bool landscape = animation == kOrientation0 || animation == kOrientation180;
    const bool portrait = animation == kOrientation90 || animation == kOrientation270;
    // A picture lying across the animation is turned one step. One upside down to it, such as 180
    // in an animation at 0, keeps its orientation.
    if ((landscape && (picture == kOrientation90 || picture == kOrientation270)) ||
        (portrait && (picture == kOrientation0 || picture == kOrientation180)))
        return NextOrientation(picture);
    return picture;
}

int32_t CAnimationPicture::AddFrame(int16_t imageNumber, int32_t orientation) {
    // Beyond kMaxFrames an entry is kept as number and orientation, without an image. It still
    // counts in GetFrameCount and appears in the lists, but the animation does not step to it.
    if (frames_.size() >= static_cast<size_t>(kMaxFrames)) {
        try {
            unshown_.push_back(AnimationFrame{imageNumber, orientation});
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return 1;
    }
    CAnimationFrame* f = AppendFrame(MakeFrame());
    if (!f)
        return 0;
    f->SetShape(shape_);
    f->SetRect(rect_);
    f->SetImageNumber(imageNumber);
    f->SetOrientation(orientation);
    f->SetEffect(effect_);
    f->SetColorAdjustment(adjustment_);
    // FrameTrimming reads the frame's image number and orientation, so both are set before this.
    f->SetTrimming(FrameTrimming(*f));
    f->SetImageRect(displayRect_.left, displayRect_.top, displayRect_.right, displayRect_.bottom);
    const DiscResolution chosen = f->ChooseResolution(displayRect_);
    const DiscResolution resolution =
        PlaybackRunning() ? std::min(chosen, kResolutionBase4) : kResolutionBase16;
    f->LoadImageFallback(nullptr, resolution);
    f->BuildDisplayImage();
    return 1;
}

// Turns a picture of the page into a frame and deletes the picture. Its values are copied first
// and the deletion comes last; when no frame can be made, the picture stays on the page.
void CAnimationPicture::AddFrameFrom(CPageObject* picture) {
    if (!picture || picture == this || picture->GetKind() != kObjectPicture ||
        GetFrameCount() >= kMaxFrames)
        return;
    const int16_t shape = picture->GetShape();
    const RECT outer = picture->GetRect();
    const int16_t imageNumber = picture->GetImageNumber();
    const OrientationCode orientation = OrientationFor(orientation_, picture->GetOrientation());
    CAnimationFrame* f = AppendFrame(MakeFrame());
    if (!f)
        return;
    f->SetShape(shape);
    f->SetRect(outer);
    f->SetImageNumber(imageNumber);
    f->SetOrientation(orientation);
    f->SetEffect(effect_);
    {
        WaitCursor wait;
        f->SetColorAdjustment(adjustment_);
        f->SetTrimming(FrameTrimming(*f));
        f->SetImageRect(displayRect_.left, displayRect_.top, displayRect_.right,
                        displayRect_.bottom);
        f->LoadImageFast(nullptr, kResolutionBase16);
    }
    f->BuildDisplayImage();
    if (owner_)
        owner_->DeleteObject(picture);
}

void CAnimationPicture::ResizeFrames(const RECT& start, HitCode hit) {
    for (const auto& f : frames_) {
        f->SetRect(rect_);
        f->SetFrameWidth(frameWidth_);
        f->SetImageRect(displayRect_.left, displayRect_.top, displayRect_.right,
                        displayRect_.bottom);
        f->SetTrimming(FrameTrimming(*f));
        f->EndResize(start, hit);
    }
}

void CAnimationPicture::ReloadFrames() {
    WaitCursor wait;
    CAnimationFrame* shown = current_;
    // Each frame keeps its own orientation, which is the animation's aspect
    // (a dropped portrait turned to a landscape animation stays turned).
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        CAnimationFrame& f = **it;
        f.SetRect(rect_);
        f.SetImageRect(displayRect_.left, displayRect_.top, displayRect_.right,
                       displayRect_.bottom);
        f.SetTrimming(FrameTrimming(f));
        f.ReleaseImage();
        f.LoadImageFast(nullptr, kResolutionBase16);
        f.BuildDisplayImage();
        current_ = &f;
        Redraw();
    }
    current_ = shown;
}

// ---- CAnimationPicture: the page object ---------------------------------------

void CAnimationPicture::SetOwner(IPageHost* host) {
    // Withdrawn while owner_ still names the old host; the base call below replaces it.
    if (!host && owner_)
        owner_->WithdrawAnimation(this);
    CPictureItem::SetOwner(host);
    for (const auto& f : frames_)
        f->SetOwner(host);
}

void CAnimationPicture::Rotate() {
    CAnimationFrame* shown = current_;
    // With no current frame, Draw paints the own image during the turn instead of a frame not yet
    // turned.
    current_ = nullptr;
    {
        WaitCursor wait;
        CPictureItem::Rotate();
    }
    // The frames turn with the animation, so each keeps its turn against it;
    // those a damaged record lists beyond the limit too.
    for (const auto& f : frames_)
        f->Rotate();
    for (AnimationFrame& f : unshown_)
        f.orientation = NextOrientation(f.orientation);
    // Comes after the base class has turned the animation, because the frames take their place
    // from its new rectangles.
    ReloadFrames();
    current_ = shown;
}

Trimming CAnimationPicture::FrameTrimming(const CAnimationFrame& f) const {
    // A frame's photo fills the animation's place without its padding,
    // whatever its own proportions; a disc that does not say where its photos
    // lie gives the animation's own trimming.
    const std::optional<Trimming> area =
        owner_ ? owner_->PhotoTrimming(f.GetImageNumber(), f.GetOrientation()) : std::nullopt;
    // An empty rectangle would also make the ratio below divide by zero. A place of 400 by 300
    // gives 1.33.
    if (!area || displayRect_.Height() <= 0 || displayRect_.Width() <= 0)
        return trimming_;
    return FillingTrimming(*area, f.GetOrientation(),
                           static_cast<double>(displayRect_.Width()) / displayRect_.Height());
}

void CAnimationPicture::PlaceFrame(CAnimationFrame& f) const {
    f.SetTrimming(FrameTrimming(f));
    f.SetImageRect(displayRect_.left, displayRect_.top, displayRect_.right, displayRect_.bottom);
}

bool CAnimationPicture::ImageBeyondDisc() const {
    if (!owner_)
        return false;
    const int count = owner_->CountDiscPicturesNow();
    // A negative count gives no answer, so nothing is beyond it. With 24 pictures, number 24 is on
    // the disc and 25 is not.
    return count >= 0 && imageNumber_ > count;
}

void CAnimationPicture::Draw(QPainter* dc) {
    if (current_) {
        // Placed anew at each drawing, so a frame follows an animation that has moved since its
        // last load.
        PlaceFrame(*current_);
        current_->DrawImage(dc);
        if (current_->IsBusy())
            current_->DrawImageOverlay(dc);
        CPageObject::Draw(dc); // the selection mark
        return;
    }
    if (!HasImage() && ImageBeyondDisc()) {
        DrawPlaceholder(dc);
        return;
    }
    CPictureItem::Draw(dc);
}

void CAnimationPicture::DrawWhileTracked(QPainter* dc) {
    if (!current_) {
        CPictureItem::DrawWhileTracked(dc);
        return;
    }
    PlaceFrame(*current_);
    current_->DrawImageDirect(dc);
}

void CAnimationPicture::DrawStep(QPainter* dc, int32_t) {
    if (owner_ && owner_->TrackedObject() == this)
        DrawWhileTracked(dc);
    else
        Draw(dc);
}

void CAnimationPicture::EndResize(const RECT& start, HitCode hit) {
    CAnimationFrame* shown = current_;
    // Cleared for the same reason as in Rotate, and put back once the frames and the own image
    // have their new size.
    current_ = nullptr;
    {
        WaitCursor wait;
        ResizeFrames(start, hit);
    }
    CPictureItem::EndResize(start, hit);
    current_ = shown;
}

void CAnimationPicture::Edit(uint32_t, int32_t, int32_t) {
    int16_t effect = effect_;
    if (!Ui().PictureEffectDialog(effect) || effect == effect_)
        return;
    // The effect is set before anything loads, since the frames read it from here. Releasing the
    // own image makes Redraw work from a fresh one.
    SetEffect(effect);
    ReleaseImage();
    ApplyEffectAdjustment();
    Redraw();
    ReloadFrames(); // the frames take the effect as they load
}

void CAnimationPicture::Refresh() {
    CPictureItem::Refresh();
    ReloadFrames();
}

void CAnimationPicture::EditAnimationSpeed(uint32_t, int32_t, int32_t) {
    // The dialog works on a copy, so cancelling leaves speed_ alone.
    int16_t speed = speed_;
    if (Ui().AnimationSpeedDialog(speed))
        speed_ = speed;
}

// ---- CAnimationPicture: timing ---------------------------------------------------

uint32_t CAnimationPicture::ShowTime(int16_t speed) {
    // Milliseconds: within the limits, a speed of 3 gives 3200. Values outside them are brought to
    // the nearer limit first.
    return static_cast<uint32_t>(std::clamp<int32_t>(speed, kSpeedFast, kSpeedSlow)) * 1000 + 200;
}

void CAnimationPicture::StartAnimation() {
    next_ = frames_.empty() ? kNoFrame : 0;
    if (owner_)
        owner_->EnrolAnimation(this);
    // Counting from now gives the picture already on show a full ShowTime before the first frame.
    lastStep_ = TickNow();
}

void CAnimationPicture::AnimationTick() {
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 50 is 66
    // ms.
    if (now - lastStep_ < ShowTime(speed_))
        return;
    // Taken from the present time, not from when the step was due, so a late tick is not followed
    // by a burst of steps.
    lastStep_ = now;
    if (next_ == kNoFrame || next_ >= frames_.size()) {
        current_ = nullptr;
        Redraw(); // the own image again
        next_ = frames_.empty() ? kNoFrame : 0;
        return;
    }
    current_ = frames_[next_].get();
    // After the last frame kNoFrame brings the own image back for one step. With two frames the
    // round is frame 0, frame 1, own image, then frame 0 again.
    next_ = next_ + 1 < frames_.size() ? next_ + 1 : kNoFrame;
    if (owner_)
        owner_->ComposeRectWithStep(displayRect_, this, 0);
}

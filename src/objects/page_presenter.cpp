/*
 * Builds an album page from its records in small steps, one in each idle call. StartPage takes the
 * records and joins the view's idle list; OnIdle then settles what the last object left open
 * (showing it, feeding animation frames, handing over zoom settings) before it builds the next
 * record. The mount's record sets the page effect, which decides how and when later objects reach
 * the screen. FinishPage ends the run with the whole-page reveal, and AbortPage cuts it short.
 * Objects kept by pointer between calls are looked up on the page before use.
 */
#include "objects/page_presenter.h"

#include <algorithm>
#include <new>
#include <vector>

#include "view/dovu_view.h"

CPagePresenter::CPagePresenter() = default;

// The view's idle list holds a pointer to this object; left there, it would be called after its
// destruction.
CPagePresenter::~CPagePresenter() {
    if (owner_)
        owner_->RemoveIdleWorker(this);
}

// Drops the open steps together with the object pointers they would use, so nothing of one page is
// continued on the next. The page effect is left alone because FinishPage still reads it after
// this call.
void CPagePresenter::ResetFlags() {
    mountPending_ = 0;
    busy_ = 0;
    framesPending_ = 0;
    zoomPending_ = 0;
    waiting_ = 0;
    awaitedObject_ = nullptr;
    animationObject_ = nullptr;
    zoomObject_ = nullptr;
}

bool CPagePresenter::Playback() const {
    return owner_ && owner_->IsPlayback();
}

// Compares addresses without touching the object, so it can be asked about a pointer from an
// earlier idle call whose object is gone. A true result also means owner_ is set, which
// ShowAwaitedObject relies on.
bool CPagePresenter::OnPage(const CPageObject* object) const {
    if (!owner_ || !object)
        return false;
    const std::vector<CPageObject*>& objects = owner_->PageObjects();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// Nothing is built here; the first record is taken in the first OnIdle. The wait cursor begun here
// is taken back by FinishPage or AbortPage.
int32_t CPagePresenter::StartPage(const CAlbumPage& page) {
    if (owner_)
        owner_->RemoveIdleWorker(this);
    ResetFlags();
    if (owner_)
        owner_->BeginWaitCursor();
    records_ = page.records;
    nextRecord_ = 0;
    // Both pointers refer to records of the former run, so they are cleared with it.
    currentRecord_ = nullptr;
    animationRecord_ = nullptr;
    if (owner_)
        owner_->AddIdleWorker(this);
    lastPass_ = 0;
    mountPending_ = 1;
    busy_ = 1;
    return 1;
}

// The order of the tests is the order of the steps for one object. An animation with two frames
// takes five calls: one builds it, one shows it, two add the frames, and one finds nextFrame_ at 2
// and closes the feed.
void CPagePresenter::OnIdle() {
    if (waiting_) {
        ShowAwaitedObject();
        return;
    }
    if (framesPending_) {
        FeedAnimationFrame();
        return;
    }
    if (zoomPending_) {
        FeedZoomCopy();
        return;
    }
    if (nextRecord_ >= records_.size()) {
        // Without an effect ShowAwaitedObject has already updated each object on the screen, so
        // the page ends in this same call.
        if (pageEffect_ == kPageEffectNone)
            lastPass_ = 1;
        if (!lastPass_) {
            lastPass_ = 1; // one more idle call passes before the end
            return;
        }
        FinishPage();
        return;
    }
    // The position moves on before the build, so a record whose object cannot be made is passed
    // over, not tried again.
    currentRecord_ = &records_[nextRecord_++];
    const ObjectSubRecord& sub = currentRecord_->Sub();
    if (const auto* r = std::get_if<MountRecord>(&sub)) {
        BuildMount(*r);
        mountPending_ = 0;
    } else if (const auto* r = std::get_if<PictureRecord>(&sub)) {
        BuildPicture(*r);
    } else if (const auto* r = std::get_if<CaptionRecord>(&sub)) {
        BuildCaption(*r);
    } else if (const auto* r = std::get_if<BitmapPictureRecord>(&sub)) {
        BuildBitmapPicture(*r);
    } else if (const auto* r = std::get_if<AnimationRecord>(&sub)) {
        BuildAnimationPicture(*r);
    } else if (const auto* r = std::get_if<ZoomPictureRecord>(&sub)) {
        BuildZoomPicture(*r);
    } else if (const auto* r = std::get_if<ZoomBitmapPictureRecord>(&sub)) {
        BuildZoomBitmapPicture(*r);
    }
}

// Returns null when there is no factory, when it gives no object or when memory runs out; the user
// gets message 2001 and the builder gives up its record.
CPageObject* CPagePresenter::Make(int kind) {
    CPageObject* object = nullptr;
    if (factory_) {
        try {
            switch (kind) {
            case kObjectMount:
                object = factory_->CreateMount();
                break;
            case kObjectCaption:
                object = factory_->CreateCaption();
                break;
            default:
                object = factory_->CreatePicture(kind);
                break;
            }
        } catch (const std::bad_alloc&) {
            object = nullptr;
        }
    }
    if (!object)
        ShowMessage(2001);
    return object;
}

// There is room for one object, which is enough because OnIdle shows it before it builds another.
void CPagePresenter::WaitForObject(CPageObject* object) {
    waiting_ = 1;
    awaitedObject_ = object;
}

void CPagePresenter::ShowAwaitedObject() {
    waiting_ = 0;
    CPageObject* object = awaitedObject_;
    awaitedObject_ = nullptr;
    if (!OnPage(object))
        return;
    const RECT r = object->GetRect();
    switch (pageEffect_) {
    case kPageEffectNone:
        owner_->UpdateRect(r);
        break;
    case kPageEffectRedrawLeft:
    case kPageEffectRedrawRight:
    case kPageEffectFadeIn:
        owner_->ComposeRect(r);
        break;
    case kPageEffectFloatLeft:
    case kPageEffectFloatRight:
        // BuildMount has already revealed the mount by columns; the objects on it dissolve in one
        // after another.
        if (object->GetKind() != kObjectMount)
            owner_->ShowRectWithEffect(r, Reveal::Dissolve);
        break;
    default:
        break;
    }
}

int32_t CPagePresenter::BuildMount(const MountRecord& record) {
    CPageObject* mount = Make(kObjectMount);
    if (!mount)
        return 0;
    const RECT page = owner_ ? owner_->EditRect() : record.rect;
    mount->SetRect(page);
    // The mount is set up before it joins the page: attached, its new colour
    // would repaint the whole page at once and spoil every page-turn effect.
    mount->SetColor(record.backgroundColor);
    mount->SetMountPattern(record.pattern);
    mount->SetSoundFile(record.soundFile);
    mount->SetSoundOn(record.soundOn);
    mount->SetSoundLoop(record.soundLoop);
    mount->SetPageEffect(record.effect);
    if (owner_)
        owner_->AddObject(mount);

    pageEffect_ = record.effect;
    if (owner_ && owner_->effectsOffInEditing && !Playback())
        pageEffect_ = kPageEffectNone;
    // A code the program does not know is shown like "none" rather than never
    // reaching the screen; the mount keeps the stored code.
    if (pageEffect_ < kPageEffectNone || pageEffect_ > kPageEffectFadeIn)
        pageEffect_ = kPageEffectNone;

    if (owner_) {
        // Each effect has one place for the page sound: here for none and the two float effects;
        // for the others here if startSoundEarly is 1, otherwise in FinishPage just before the
        // reveal.
        switch (pageEffect_) {
        case kPageEffectNone:
            owner_->StartPageSound();
            mount->Redraw();
            break;
        case kPageEffectFloatLeft:
            owner_->StartPageSound();
            owner_->ShowRectWithEffect(page, Reveal::ColumnsFromLeft);
            break;
        case kPageEffectFloatRight:
            owner_->StartPageSound();
            owner_->ShowRectWithEffect(page, Reveal::ColumnsFromRight);
            break;
        default: // 1, 2, 5
            if (owner_->startSoundEarly == 1)
                owner_->StartPageSound();
            break;
        }
    }
    WaitForObject(mount);
    return 1;
}

void CPagePresenter::ApplyFrame(CPageObject* o, const FrameAttributes& f, bool zoom) {
    // The width is set before the rectangle and confirmed after it: a picture
    // moves its edges when its frame width changes.
    o->SetFrameWidth(f.frameWidth);
    o->SetFrameColor(f.frameColor);
    // CPlaceholderPicture copies the object's colour over its frame colour when it draws the
    // frame, so without this line the stored colour could be replaced by the default white.
    o->SetColor(f.frameColor);
    o->SetRect(f.rect);
    if (zoom)
        o->SetNormalRect(f.rect);
    o->SetFrameWidth(f.frameWidth);
    o->SetShape(f.frameShape);
    o->SetEffect(f.colorEffect);
    o->SetTrimming(f.trimming);
}

void CPagePresenter::ComposeAndWait(CPageObject* o) {
    if (owner_)
        owner_->ComposeRect(o->GetRect());
    // In playback FinishPage leaves out DisplayImagePass, so a picture loaded by the fallback gets
    // its display image here.
    if (o->WasLoadedByFallback() && Playback())
        o->BuildDisplayImage();
    WaitForObject(o);
}

int32_t CPagePresenter::BuildPicture(const PictureRecord& r) {
    CPageObject* o = Make(kObjectPicture);
    if (!o)
        return 0;
    ApplyFrame(o, r.frame, false);
    o->SetImageNumber(r.imageNumber);
    o->SetOrientation(r.orientation);
    if (owner_)
        owner_->AddObject(o);
    ComposeAndWait(o);
    return 1;
}

int32_t CPagePresenter::BuildCaption(const CaptionRecord& r) {
    CPageObject* o = Make(kObjectCaption);
    if (!o)
        return 0;
    o->SetRect(r.rect);
    o->SetText(r.text);
    o->SetBackgroundOn(r.backgroundOn);
    o->SetColor(r.textColor);
    o->SetBackColor(r.backgroundColor);
    o->SetLogFont(r.font);
    // Comes after the text and font, on which the layout depends.
    o->FitToHandle(0); // the caption lays itself out
    if (owner_)
        owner_->AddObject(o);
    WaitForObject(o);
    return 1;
}

int32_t CPagePresenter::BuildBitmapPicture(const BitmapPictureRecord& r) {
    CPageObject* o = Make(kObjectBitmapPicture);
    if (!o)
        return 0;
    ApplyFrame(o, r.frame, false);
    o->SetFileName(r.path);
    o->SetOrientation(r.orientation);
    o->SetBitmapExtent(r.extent);
    if (owner_)
        owner_->AddObject(o);
    ComposeAndWait(o);
    return 1;
}

int32_t CPagePresenter::BuildAnimationPicture(const AnimationRecord& r) {
    CPageObject* o = Make(kObjectAnimation);
    if (!o)
        return 0;
    ApplyFrame(o, r.frame, false);
    o->SetImageNumber(r.imageNumber);
    o->SetOrientation(r.orientation);
    o->SetAnimationSpeed(r.speed);
    if (owner_)
        owner_->AddObject(o);
    animationObject_ = o;
    // Points into records_, which stays unchanged until the next StartPage, so later idle calls
    // can read the frames from it.
    animationRecord_ = &r;
    BeginAnimationFrames();
    ComposeAndWait(o);
    return 1;
}

// The common end of both zoom kinds: on the page, then the zoomed copy's
// settings wait for their idle step.
int32_t CPagePresenter::AddZoomPicture(CPageObject* o, const RECT& zoomRect, ColorEffect zoomEffect,
                                       const Trimming& zoomTrimming) {
    if (owner_)
        owner_->AddObject(o);
    // The two zoom kinds have different record types; kept in members, the settings reach
    // FeedZoomCopy without it knowing which. One set is enough, since it is handed over before the
    // next record is built.
    zoomRect_ = zoomRect;
    zoomEffect_ = zoomEffect;
    zoomTrimming_ = zoomTrimming;
    zoomObject_ = o;
    BeginZoomCopy();
    ComposeAndWait(o);
    return 1;
}

int32_t CPagePresenter::BuildZoomPicture(const ZoomPictureRecord& r) {
    CPageObject* o = Make(kObjectZoomPicture);
    if (!o)
        return 0;
    ApplyFrame(o, r.frame, true);
    o->SetImageNumber(r.imageNumber);
    o->SetOrientation(r.orientation);
    o->SetZoomSpeed(r.zoomSpeed);
    return AddZoomPicture(o, r.zoomRect, r.zoomColorEffect, r.zoomTrimming);
}

int32_t CPagePresenter::BuildZoomBitmapPicture(const ZoomBitmapPictureRecord& r) {
    CPageObject* o = Make(kObjectZoomBitmapPicture);
    if (!o)
        return 0;
    ApplyFrame(o, r.frame, true);
    o->SetFileName(r.path);
    o->SetOrientation(r.orientation);
    o->SetZoomSpeed(r.zoomSpeed);
    o->SetBitmapExtent(r.extent);
    return AddZoomPicture(o, r.zoomRect, r.zoomColorEffect, r.zoomTrimming);
}

void CPagePresenter::BeginAnimationFrames() {
    nextFrame_ = 0;
    framesPending_ = 1;
}

// Adds one frame per call, in record order. If the animation has left the page, the remaining
// frames are counted off without being added, so the run still reaches its end.
void CPagePresenter::FeedAnimationFrame() {
    if (!animationRecord_ || nextFrame_ >= animationRecord_->frames.size()) {
        EndAnimationFrames();
        return;
    }
    const AnimationFrame& f = animationRecord_->frames[nextFrame_++];
    if (OnPage(animationObject_))
        animationObject_->AddFrame(f.imageNumber, f.orientation);
}

void CPagePresenter::EndAnimationFrames() {
    animationObject_ = nullptr;
    framesPending_ = 0;
}

void CPagePresenter::BeginZoomCopy() {
    zoomPending_ = 1;
}

// The zoomed image is built here in playback because FinishPage then skips DisplayImagePass, which
// builds it in editing. The step is closed even when the picture is gone.
void CPagePresenter::FeedZoomCopy() {
    if (OnPage(zoomObject_)) {
        zoomObject_->SetupZoomCopy(zoomRect_, zoomEffect_, zoomTrimming_);
        if (Playback())
            zoomObject_->BuildZoomDisplayImage();
    }
    EndZoomCopy();
}

void CPagePresenter::EndZoomCopy() {
    zoomObject_ = nullptr;
    zoomPending_ = 0;
}

// Animations are left out. FinishPage calls this in editing alone, so the playback test matters
// for AbortPage: pictures loaded by the fallback got their display image in ComposeAndWait and are
// not built again.
void CPagePresenter::DisplayImagePass() {
    if (!owner_)
        return;
    // A copy: building an image may reach back into the view.
    const std::vector<CPageObject*> objects = owner_->PageObjects();
    const bool playback = Playback();
    for (CPageObject* o : objects) {
        const int kind = o->GetKind();
        if (kind != kObjectPicture && kind != kObjectBitmapPicture && kind != kObjectZoomPicture &&
            kind != kObjectZoomBitmapPicture)
            continue;
        if (!(playback && o->WasLoadedByFallback()))
            o->BuildDisplayImage();
        if (kind == kObjectZoomPicture || kind == kObjectZoomBitmapPicture)
            o->BuildZoomDisplayImage();
    }
}

// The idle entry and the flags go first, so no build step is left to run during the reveal.
void CPagePresenter::FinishPage() {
    if (owner_)
        owner_->RemoveIdleWorker(this);
    ResetFlags();
    if (!owner_)
        return;
    const RECT page = owner_->EditRect();
    switch (pageEffect_) {
    case kPageEffectRedrawLeft:
        if (owner_->startSoundEarly != 1)
            owner_->StartPageSound();
        owner_->ShowRectWithEffect(page, Reveal::ColumnsFromLeft);
        break;
    case kPageEffectRedrawRight:
        if (owner_->startSoundEarly != 1)
            owner_->StartPageSound();
        owner_->ShowRectWithEffect(page, Reveal::ColumnsFromRight);
        break;
    case kPageEffectFloatLeft:
    case kPageEffectFloatRight:
        owner_->UpdateRect(page);
        break;
    case kPageEffectFadeIn:
        if (owner_->startSoundEarly != 1)
            owner_->StartPageSound();
        owner_->ShowRectWithEffect(page, Reveal::Dissolve);
        break;
    default:
        break;
    }
    const bool playback = Playback();
    if (!playback) {
        const std::vector<CPageObject*> objects = owner_->PageObjects();
        for (CPageObject* o : objects) {
            const int kind = o->GetKind();
            if (kind == kObjectAnimation)
                o->StartAnimation();
            else if (kind == kObjectZoomPicture || kind == kObjectZoomBitmapPicture)
                o->StartZoom();
        }
    }
    owner_->RefreshCursor();
    busy_ = 0;
    if (!playback)
        DisplayImagePass();
    owner_->PageBuilt();
    owner_->RestoreCursor();
}

// Objects built so far stay on the page and get their display images, but there is no reveal, no
// sound, no start of animations and no PageBuilt call.
void CPagePresenter::AbortPage() {
    if (owner_)
        owner_->RemoveIdleWorker(this);
    ResetFlags();
    // The records not yet built are not built.
    nextRecord_ = records_.size();
    DisplayImagePass();
    if (owner_)
        owner_->RestoreCursor();
}

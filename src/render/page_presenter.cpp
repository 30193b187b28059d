/*
 * Builds one album page in small slices: each idle call does a single piece of work, so the page
 * appears object by object. StartPage queues the records and registers for idle calls, OnIdle
 * turns the next record into an object or finishes work the last one left pending, and FinishPage
 * or AbortPage unregisters and restores the cursor. The pending flags and the pointers beside them
 * carry the state from one idle call to the next. The mount's record chooses the effect plan,
 * which RunMoment applies at page start, after each object and at page end.
 */
#include "render/page_presenter.h"

#include <algorithm>
#include <new>
#include <variant>
#include <vector>

#include "objects/page_host.h"

namespace {
// Merges the lambdas given to std::visit into one callable by inheriting every call operator; the
// deduction guide below lets the braces name no types.
template <typename... F> struct Overloaded : F... { using F::operator()...; };
template <typename... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

CPagePresenter::CPagePresenter() = default;

CPagePresenter::~CPagePresenter() {
    // The owner would otherwise keep calling a destroyed worker.
    if (owner_)
        owner_->RemoveIdleWorker(this);
}

// Drops the pending work together with the pointers it uses. pageEffect_ is left alone, because
// FinishPage still reads its plan after this call.
void CPagePresenter::ResetFlags() {
    mountPending_ = 0;
    busy_ = 0;
    framesPending_ = 0;
    zoomPending_ = 0;
    waiting_ = 0;
    awaitedObject_ = nullptr;
    animationObject_ = nullptr;
    zoomObject_ = nullptr;
    zoomRecord_ = nullptr;
}

bool CPagePresenter::Playback() const {
    return owner_ && owner_->IsPlayback();
}

// Compares addresses without dereferencing the object, so it can be asked about one that may have
// left the page between two idle calls. A null object or a missing owner gives false.
bool CPagePresenter::OnPage(const CPageObject* object) const {
    if (!owner_ || !object)
        return false;
    const std::vector<CPageObject*>& objects = owner_->PageObjects();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// Only prepares the build; the first record is handled by the first OnIdle. Removing the worker
// before adding it again keeps a restart from registering it twice.
int32_t CPagePresenter::StartPage(const CAlbumPage& page) {
    if (owner_)
        owner_->RemoveIdleWorker(this);
    ResetFlags();
    if (owner_)
        owner_->BeginWaitCursor();
    records_ = page.records;
    nextRecord_ = 0;
    currentRecord_ = nullptr;
    animationRecord_ = nullptr;
    if (owner_)
        owner_->AddIdleWorker(this);
    lastPass_ = 0;
    mountPending_ = 1;
    busy_ = 1;
    return 1;
}

// The order of the checks matters: an object is shown first, then its frames or zoom copy are fed,
// and only then is the next record built. An animation with 2 frames takes one call to build, one
// to show, two for the frames and one to notice the end, so the next record comes in the sixth
// call.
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
        // With "none" the page ends in this same call; the other effects set lastPass_ here and
        // end in the following one.
        if (!EffectPlan(pageEffect_).extraPassBeforeEnd)
            lastPass_ = 1;
        if (!lastPass_) {
            lastPass_ = 1; // one more idle call passes before the end
            return;
        }
        FinishPage();
        return;
    }
    currentRecord_ = &records_[nextRecord_++];
    // Every kind has its line: a kind without one does not compile.
    std::visit(Overloaded{
                   [this](const MountRecord& r) {
                       BuildMount(r);
                       mountPending_ = 0;
                   },
                   [this](const PictureRecord& r) { BuildPicture(r); },
                   [this](const CaptionRecord& r) { BuildCaption(r); },
                   [this](const BitmapPictureRecord& r) { BuildBitmapPicture(r); },
                   [this](const AnimationRecord& r) { BuildAnimationPicture(r); },
                   [this](const ZoomPictureRecord& r) { BuildZoomPicture(r); },
                   [this](const ZoomBitmapPictureRecord& r) { BuildZoomBitmapPicture(r); },
               },
               currentRecord_->Sub());
}

// The object stays owned here until AddObject takes it, so its record is applied before it joins
// the page. A failure shows message 2001 and returns null; OnIdle ignores the builders' results
// and goes on with the next record.
template <typename Record> CPageObject* CPagePresenter::Build(const Record& record) {
    std::unique_ptr<CPageObject> object;
    try {
        object = factory_->Create(Record::kKind);
    } catch (const std::bad_alloc&) {
        object = nullptr;
    }
    if (!object || !owner_) {
        ShowMessage(2001);
        return nullptr;
    }
    // Chosen at compile time, since only the mount's overload takes the edit rectangle.
    if constexpr (std::is_same_v<Record, MountRecord>)
        ApplyRecord(*object, record, owner_->EditRect());
    else
        ApplyRecord(*object, record);
    return owner_->AddObject(std::move(object));
}

// Needs an owner. A null object stands for the whole edit rectangle.
void CPagePresenter::RunMoment(const EffectMoment& m, const CPageObject* object) {
    const bool early = owner_->StartSoundEarly();
    // IfEarly at page start and UnlessEarly at page end complement each other: in the fade-in, an
    // early request starts the sound at the first moment and its absence at the last.
    if (m.sound == EffectSound::Always || (m.sound == EffectSound::IfEarly && early) ||
        (m.sound == EffectSound::UnlessEarly && !early))
        owner_->StartPageSound();
    const RECT r = object ? object->GetRect() : owner_->EditRect();
    switch (m.show) {
    case EffectShow::Nothing:
        break;
    case EffectShow::Update:
        owner_->UpdateRect(r);
        break;
    case EffectShow::Compose:
        owner_->ComposeRect(r);
        break;
    case EffectShow::RevealPage:
        owner_->ShowRectWithEffect(owner_->EditRect(), m.reveal);
        break;
    case EffectShow::RevealRect:
        // The mount is left out because the page start has already revealed the whole page.
        if (object && object->GetKind() != kObjectMount)
            owner_->ShowRectWithEffect(r, m.reveal);
        break;
    }
}

void CPagePresenter::WaitForObject(CPageObject* object) {
    waiting_ = 1;
    awaitedObject_ = object;
}

void CPagePresenter::ShowAwaitedObject() {
    waiting_ = 0;
    CPageObject* object = awaitedObject_;
    awaitedObject_ = nullptr;
    // The object may have been removed since the previous idle call, so it is looked up before
    // use.
    if (OnPage(object))
        RunMoment(EffectPlan(pageEffect_).eachObject, object);
}

int32_t CPagePresenter::BuildMount(const MountRecord& record) {
    // The mount is set up before it joins the page: attached, its new colour
    // would repaint the whole page at once and spoil every page-turn effect.
    CPageObject* mount = Build(record);
    if (!mount)
        return 0;
    // A code the program does not know is shown like "none" rather than never
    // reaching the screen; the mount keeps the stored code.
    pageEffect_ = KnownEffect(record.effect);
    if (owner_->EffectsOffInEditing() && !Playback())
        pageEffect_ = kPageEffectNone;
    const EffectMoment& start = EffectPlan(pageEffect_).pageStart;
    // Only "none" updates at page start, and it does so over the mount's own rectangle; the others
    // work on the edit rectangle.
    RunMoment(start, start.show == EffectShow::Update ? mount : nullptr);
    WaitForObject(mount);
    return 1;
}

void CPagePresenter::ComposeAndWait(CPageObject* o) {
    owner_->ComposeRect(o->GetRect());
    // During playback an object loaded by fallback gets its display image here, which is why
    // DisplayImagePass skips it then.
    if (o->WasLoadedByFallback() && Playback())
        o->BuildDisplayImage();
    WaitForObject(o);
}

int32_t CPagePresenter::BuildPicture(const PictureRecord& r) {
    CPageObject* o = Build(r);
    if (!o)
        return 0;
    ComposeAndWait(o);
    return 1;
}

int32_t CPagePresenter::BuildCaption(const CaptionRecord& r) {
    CPageObject* o = Build(r);
    if (!o)
        return 0;
    WaitForObject(o);
    return 1;
}

int32_t CPagePresenter::BuildBitmapPicture(const BitmapPictureRecord& r) {
    CPageObject* o = Build(r);
    if (!o)
        return 0;
    ComposeAndWait(o);
    return 1;
}

int32_t CPagePresenter::BuildAnimationPicture(const AnimationRecord& r) {
    CPageObject* o = Build(r);
    if (!o)
        return 0;
    animationObject_ = o;
    // Points into records_, so records_ must not change while frames are pending.
    animationRecord_ = &r;
    BeginAnimationFrames();
    ComposeAndWait(o);
    return 1;
}

// The common end of both zoom kinds: the zoomed copy's settings wait for
// their idle step.
int32_t CPagePresenter::AddZoomPicture(CPageObject* o) {
    zoomObject_ = o;
    zoomRecord_ = currentRecord_;
    BeginZoomCopy();
    ComposeAndWait(o);
    return 1;
}

int32_t CPagePresenter::BuildZoomPicture(const ZoomPictureRecord& r) {
    CPageObject* o = Build(r);
    return o ? AddZoomPicture(o) : 0;
}

int32_t CPagePresenter::BuildZoomBitmapPicture(const ZoomBitmapPictureRecord& r) {
    CPageObject* o = Build(r);
    return o ? AddZoomPicture(o) : 0;
}

void CPagePresenter::BeginAnimationFrames() {
    nextFrame_ = 0;
    framesPending_ = 1;
}

void CPagePresenter::FeedAnimationFrame() {
    // A record without frames ends here on the first call. If the object has left the page, its
    // frames are still counted off but not added.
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

void CPagePresenter::FeedZoomCopy() {
    if (OnPage(zoomObject_) && zoomRecord_) {
        ApplyZoomCopy(*zoomObject_, *zoomRecord_);
        if (Playback())
            zoomObject_->BuildZoomDisplayImage();
    }
    EndZoomCopy();
}

void CPagePresenter::EndZoomCopy() {
    zoomObject_ = nullptr;
    zoomRecord_ = nullptr;
    zoomPending_ = 0;
}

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

// Leaves the idle list before the page-end moment, so this build gets no further idle step.
// Animations and zooms start only outside playback, after that moment has run.
void CPagePresenter::FinishPage() {
    if (owner_)
        owner_->RemoveIdleWorker(this);
    ResetFlags();
    if (!owner_)
        return;
    RunMoment(EffectPlan(pageEffect_).pageEnd, nullptr);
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

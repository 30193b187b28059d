/*
 * Runs the album as a slide show by polling. StartPlayback saves the editing state, blacks the
 * screen and goes to page 1; PlaybackStep then compares the clock with the stored start times to
 * begin the zooms, begin the animations and turn the page. PlaybackNextPage resets the flags of
 * the page, and while the view is still building, the steps push the start times forward. Whether
 * playback runs is a program-wide flag, not a member. StopPlayback gives back what the start took
 * and builds the page again for editing.
 */
#include "view/playback_controller.h"

#include "album/program_values.h"
#include "platform/tick_count.h"
#include "view/dovu_view.h"
#include "view/page_motion.h"

namespace {

class TickClock final : public IPlaybackClock {
public:
    uint32_t NowMs() override { return GetTickCount(); }
};

} // namespace

IPlaybackClock& SystemPlaybackClock() {
    static TickClock clock;
    return clock;
}

CPlaybackController::CPlaybackController(CDovuView& view)
    : view_(view), doc_(view.Document()), clock_(&SystemPlaybackClock()) {}

CPlaybackController::~CPlaybackController() {
    // The windows and the screen saver are not left behind by a view that goes.
    if (IsPlaying()) {
        LeavePlaying();
        ReleaseWindows();
    }
}

// A null falls back to the default here and in SetSound, so clock_ and sound_ are used without a
// test, unlike screen_, screenSaver_ and lookAhead_.
void CPlaybackController::SetClock(IPlaybackClock* clock) {
    clock_ = clock ? clock : &SystemPlaybackClock();
}

void CPlaybackController::SetSound(IPlaybackSound* sound) {
    sound_ = sound ? sound : &silentSound_;
}

bool CPlaybackController::IsPlaying() const {
    return Program().playback != 0;
}

// The unsigned difference survives the wrap: from 0xFFFFFF00 to 0x00000100 is 0x200, or 512 ms, so
// a wait of 500 has passed and one of 512 has not yet.
bool CPlaybackController::Passed(uint32_t start, uint32_t wait, uint32_t now) const {
    // start + wait < now, counted so that the tick count may wrap between.
    return static_cast<uint64_t>(static_cast<uint32_t>(now - start)) > wait;
}

bool CPlaybackController::AlbumUsesDisc() const {
    for (uint32_t n = 1; n <= doc_.PageCount(); ++n) {
        const CAlbumPage* page = doc_.Album().FindPage(n);
        if (!page)
            return false;
        for (const CObjectRecord& r : page->records) {
            const int kind = r.Kind();
            if (kind == kObjectPicture || kind == kObjectAnimation || kind == kObjectZoomPicture)
                return true;
        }
    }
    return false;
}

void CPlaybackController::StartPlayback() {
    const bool wasPlaying = IsPlaying();
    view_.StopPageSound();
    if (!wasPlaying) {
        view_.StorePage();
        // Asked before the flag, the switches or the target change, so a failed disc leaves
        // playback unstarted with nothing to undo there.
        if (discRequired_ && AlbumUsesDisc() && view_.EnsureDisc() == Img::Failed)
            return;
        if (screenSaver_)
            screenSaver_->Hold();
    }
    zoomStarted_ = animationStarted_ = endReached_ = false;
    lookAheadAsked_ = false;
    // Saved once: a start while playing would save playback's own values.
    if (!wasPlaying) {
        savedZoomSwitch_ = Program().zoomSwitch;
        savedAnimationHold_ = Program().animationHold;
    }
    CPageMotion::SetZoomSwitch(0);
    CPageMotion::SetAnimationHold(1);
    view_.startSoundEarly = 0;
    view_.Compositor().FillEditRect(RGB(0, 0, 0));
    Program().playback = 1;
    if (!wasPlaying) {
        if (CPageObject* mount = view_.Mount())
            mount->SetRect(view_.EditRect());
        // Saved on a fresh start only; during playback this would save the playback target itself,
        // and ReleaseWindows could not bring back the earlier one.
        savedPlaybackTarget_ = view_.Compositor().PlaybackTarget();
        IScreenTarget* target = screen_ ? screen_->Create() : nullptr;
        // Without playback windows the page stays on the view's own screen.
        view_.Compositor().SetPlaybackTarget(target ? target : view_.Compositor().ScreenTarget());
    }
    // The screen shows the black page until the first page builds.
    view_.BlitToScreen(view_.EditRect());
    // Page 0 lies before the album, so the step of one in PlaybackNextPage lands on page 1.
    doc_.SetCurrentPage(0);
    PlaybackNextPage();
    if (!wasPlaying)
        view_.Observer().PlaybackChanged();
}

void CPlaybackController::PlaybackNextPage() {
    CPageMotion::SetZoomSwitch(0);
    zoomStarted_ = animationStarted_ = false;
    lookAheadAsked_ = false;
    pageTime_ = clock_->NowMs();
    endReached_ = false;
    if (doc_.CurrentPage() >= doc_.PageCount()) {
        // Playback is stopped before the callback is told, so the callback finds IsPlaying false
        // and may start another run.
        if (endedAfterLast_) {
            StopPlayback();
            endedAfterLast_();
            return;
        }
        doc_.SetCurrentPage(0);
        // Page 1's sound starts afresh.
        sound_->ForgetCurrentFile();
    }
    doc_.SetCurrentPage(doc_.CurrentPage() + 1);
    view_.ShowPage();
    view_.Observer().PageChanged();
}

void CPlaybackController::RestartClock() {
    zoomStarted_ = animationStarted_ = endReached_ = false;
    pageTime_ = clock_->NowMs();
    CancelLookAhead();
}

// Clearing the flag lets the next step on a complete page ask for Prepare again, for whatever page
// is current then.
void CPlaybackController::CancelLookAhead() {
    lookAheadAsked_ = false;
    if (lookAhead_)
        lookAhead_->Cancel();
}

void CPlaybackController::PlaybackStep() {
    if (!IsPlaying())
        return;
    if (screen_ && !screen_->IsActive()) {
        StopPlayback();
        return;
    }
    const bool lastPage = doc_.CurrentPage() == doc_.PageCount();
    if (endReached_) {
        // The last page lets its sound finish before page 1 comes again.
        if (lastPage && !sound_->IsPlaying())
            PlaybackNextPage();
        return;
    }
    const uint32_t now = clock_->NowMs();
    if (view_.IsBusy() || view_.IsPagePictureRefining()) {
        // The waits count from the moment the page is complete.
        pageTime_ = zoomTime_ = animationTime_ = now;
        return;
    }
    if (!lookAheadAsked_) {
        lookAheadAsked_ = true;
        if (lookAhead_)
            lookAhead_->Prepare(lastPage ? 1 : doc_.CurrentPage() + 1);
    }
    // A page without zoom pictures counts as started at once, so its zoom wait is not sat out;
    // animations likewise.
    if (!zoomStarted_ && !view_.PageHasZoomPictures())
        zoomStarted_ = true;
    if (!animationStarted_ && !view_.PageHasAnimations())
        animationStarted_ = true;
    if (!zoomStarted_ && Passed(zoomTime_, doc_.Waits().zoom, now)) {
        zoomStarted_ = true;
        view_.StartPageZooms();
        CPageMotion::SetZoomSwitch(1);
    }
    if (!animationStarted_ && Passed(animationTime_, doc_.Waits().animation, now)) {
        animationStarted_ = true;
        view_.StartPageAnimations();
        CPageMotion::SetAnimationHold(0);
    }
    if (!zoomStarted_ || !animationStarted_)
        pageTime_ = now; // the wait to the next page begins once both have started
    // The waits add up: with zoom 2000, animation 5000 and next page 10000 ms, a page having both
    // turns about 15000 ms after it is complete, and later still if a zoom has not reached full
    // size.
    if (zoomStarted_ && animationStarted_ && Passed(pageTime_, doc_.Waits().nextPage, now) &&
        view_.PageZoomsReachedFull()) {
        if (lastPage && sound_->IsPlaying()) {
            sound_->StopAtEnd();
            endReached_ = true;
        } else {
            PlaybackNextPage();
        }
    }
}

// Shared with the destructor, so it touches no page and tells no observer; StopPlayback does that
// afterwards.
void CPlaybackController::LeavePlaying() {
    CancelLookAhead();
    if (screenSaver_)
        screenSaver_->Release();
    CPageMotion::SetZoomSwitch(savedZoomSwitch_);
    CPageMotion::SetAnimationHold(savedAnimationHold_);
    Program().playback = 0;
    endReached_ = false;
}

void CPlaybackController::ReleaseWindows() {
    if (screen_)
        screen_->Destroy();
    view_.Compositor().SetPlaybackTarget(savedPlaybackTarget_);
    savedPlaybackTarget_ = nullptr;
}

void CPlaybackController::StopPlayback() {
    if (!IsPlaying())
        return;
    // The flag and the switches go back first, so that the sound and the page built below start
    // under the editing values.
    LeavePlaying();
    if (CPageObject* mount = view_.Mount())
        mount->SetRect(view_.EditRect());
    ReleaseWindows();
    view_.StopPageSound();
    view_.StartPageSound();
    // The page that was playing stays current; it is built again for editing.
    view_.ShowPage();
    view_.Compositor().FillEditRect(CPageCompositor::kOutsideColor);
    view_.RepaintPage();
    view_.Observer().PageChanged();
    view_.Observer().PageDisplayChanged();
    view_.Observer().PlaybackChanged();
}

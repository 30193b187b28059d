/*
 * Carries out the album view's disc operations on top of CDiscOverview and talks to the user when
 * the disc is missing or changed. Counting drives the recovery: when the overview cannot be
 * counted, EnsureDisc asks for a disc, CheckDiscIdentity compares it with the remembered one, and
 * the count is tried again. Accepting a changed disc leads to RereadDisc, which itself counts, so
 * these methods can call each other in a circle. Waits run through a replaceable clock, and the
 * host is told to feed the sound and to redraw.
 */
#include "imaging/disc_services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>

#include "imaging/disc_access.h"
#include "objects/page_object.h"
#include "objects/ui_services.h"
#include "platform/tick_count.h"

namespace {

constexpr int kMsgInsertDisc = 2006;
constexpr int kMsgDiscChanged = 2007;
constexpr int kMsgPutBackDisc = 2008;

} // namespace

// A null host is replaced by the silent one, so host_ can be called without a check.
CDiscServices::CDiscServices(IDiscHost* host) : host_(host ? host : &silent_) {
    SetClock(nullptr, nullptr);
}

void CDiscServices::SetClock(std::function<uint32_t()> tick, std::function<void()> pause) {
    tick_ = tick ? std::move(tick) : [] { return GetTickCount(); };
    pause_ = pause ? std::move(pause) : [] {
        // Events are handled only when an application object exists. User input stays queued
        // during the wait, so a click cannot start another disc operation in the middle of this
        // one.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(100);
    };
}

AnsiString CDiscServices::CurrentDrive() {
    AnsiString drive;
    FindDiscDrive(drive);
    return drive;
}

// The test runs before the time is looked at, so it runs at least once, and once more after the
// last pause. The unsigned difference survives a wrap of the tick count: from 4294967000 to 704 is
// 1000 ms.
bool CDiscServices::PollFor(const std::function<bool()>& test) {
    const uint32_t start = tick_();
    for (;;) {
        if (test())
            return true;
        if (tick_() - start >= kDiscWaitMs)
            return false;
        pause_();
    }
}

int CDiscServices::CountDiscPictures() {
    bool presentOnce = false;
    for (;;) {
        const int count = overview_.CountEntries(OverviewPathOf(CurrentDrive()));
        // With the cache ready the cap is 32767, so 100 entries give 100; with a cache state of -1
        // the result is -1.
        if (count >= 0)
            return std::min<int>(count, overview_.CacheState());
        // A disc that is there (or playback, which asks for none) but whose
        // overview still cannot be counted would make this loop forever
        // without a word: after one more try it counts as giving up.
        const ImageStatus ensured = EnsureDisc();
        // A result of LibraryFailed means that a disc was inserted or changed, so the loop counts
        // again without using up the one extra try.
        if (ensured == Img::Failed || (ensured == Img::Ok && presentOnce))
            return overview_.CacheState() < 0 ? overview_.CacheState() : 0;
        if (ensured == Img::Ok)
            presentOnce = true;
    }
}

int CDiscServices::CountDiscPicturesNow() {
    const int count = overview_.CountEntries(OverviewPathOf(CurrentDrive()));
    // Error codes pass through as they are, so a caller can tell a failed open from a failed
    // close.
    return count < 0 ? count : std::min<int>(count, overview_.CacheState());
}

ImageStatus CDiscServices::PrefetchDiscThumbnail(int16_t entry) {
    // Returning early for a cached entry matters for repaints: PrefetchEntry would drop the held,
    // already turned thumbnail.
    if (overview_.IsEntryCached(entry))
        return Img::Ok;
    host_->ServiceSound(10);
    return overview_.PrefetchEntry(OverviewPathOf(CurrentDrive()), entry);
}

ImageStatus CDiscServices::DrawDiscThumbnail(QPainter* dc, int16_t entry, const RECT& rect,
                                             const Trimming& trimming,
                                             OrientationCode orientation) {
    // The status is ignored, because DrawEntry decodes the entry itself when the cache lacks it
    // and reports the failure.
    PrefetchDiscThumbnail(entry);
    host_->ServiceSound(1);
    return overview_.DrawEntry(dc, entry, rect, trimming, orientation);
}

OrientationCode CDiscServices::GetDiscThumbnailOrientation(int16_t entry) {
    // Asked before any thumbnail was drawn, the overview would have no path
    // yet and every picture would seem upright.
    overview_.AdoptOverviewPath(OverviewPathOf(CurrentDrive()));
    return overview_.GetEntryOrientation(entry);
}

std::optional<Trimming> CDiscServices::GetPhotoTrimming(int16_t entry,
                                                        OrientationCode orientation) {
    // As for the orientation: asked before any thumbnail was drawn.
    overview_.AdoptOverviewPath(OverviewPathOf(CurrentDrive()));
    return overview_.GetEntryPhotoTrimming(entry, orientation);
}

void CDiscServices::RereadDisc() {
    host_->StopPageSound();
    overview_.ResetCache();
    const AnsiString drive = CurrentDrive();
    // The new identity has to be remembered before the count. If the count fails, it reaches
    // CheckDiscIdentity, which would otherwise see a changed disc, ask the user and start this
    // method again.
    RememberDiscIdentity(drive);
    CountDiscPictures();
    {
        // The wait cursor object lives only for this block, so it is gone before the disc window
        // is refreshed.
        WaitCursor wait;
        for (CPageObject* object : host_->PageObjects()) {
            if (!object)
                continue;
            const int16_t kind = object->GetKind();
            if (kind == kObjectPicture || kind == kObjectAnimation || kind == kObjectZoomPicture)
                object->Refresh();
        }
    }
    host_->RefreshDiscWindow();
    host_->StartPageSound();
}

ImageStatus CDiscServices::CheckDiscIdentity() {
    AnsiString drive = CurrentDrive();
    // With no identity remembered yet, the disc found now becomes the one in use.
    if (DiscIdentity().empty()) {
        RememberDiscIdentity(drive);
        return Img::Ok;
    }
    if (IsSameDisc(drive))
        return Img::Ok;
    if (IsSameDisc(drive))
        return Img::LibraryFailed;
    // Yes re-reads the new disc. No waits up to 8 seconds for the old one, then asks for it: OK
    // waits again, Cancel returns to the first question unless the disc is back by then. The loop
    // ends only with a re-read or with the old disc in place.
    for (;;) {
        host_->ActivateMainWindow();
        if (ShowStringMessage(kMsgDiscChanged, MsgButtons::YesNo, MsgIcon::Question) ==
            MsgResult::Yes) {
            overview_.ResetCache();
            drive = CurrentDrive();
            RememberDiscIdentity(drive);
            host_->RedrawEditArea();
            RereadDisc();
            host_->RedrawEditArea();
            return Img::LibraryFailed;
        }
        for (;;) {
            if (PollFor([&] { return IsSameDisc(drive) != 0; }))
                return Img::LibraryFailed;
            host_->ActivateMainWindow();
            if (ShowStringMessage(kMsgPutBackDisc, MsgButtons::OkCancel, MsgIcon::Exclamation) ==
                MsgResult::Ok)
                continue;
            if (IsSameDisc(drive))
                return Img::LibraryFailed;
            break; // ask again whether to re-read
        }
    }
}

bool CDiscServices::ReportMissingDisc() {
    const AnsiString drive = CurrentDrive();
    // While no identity is remembered, a disc with an overview is good enough; after that it must
    // also be the same disc.
    if (HasOverview(drive) && (DiscIdentity().empty() || IsSameDisc(drive)))
        return false;
    ShowStringMessage(kMsgInsertDisc, MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

ImageStatus CDiscServices::EnsureDisc() {
    if (host_->IsPlaybackRunning())
        return Img::Ok;
    const AnsiString drive = CurrentDrive();
    if (HasOverview(drive))
        return CheckDiscIdentity();
    for (;;) {
        if (ShowStringMessage(kMsgInsertDisc, MsgButtons::RetryCancel, MsgIcon::Exclamation) !=
            MsgResult::Retry)
            return Img::Failed;
        if (PollFor([&] { return HasOverview(drive) != 0; })) {
            // The result is dropped: a disc has just arrived, so the caller gets -1 in either case
            // and starts over, as CountDiscPictures does.
            CheckDiscIdentity();
            return Img::LibraryFailed;
        }
    }
}

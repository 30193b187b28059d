#include "view/dovu_view.h"

#include <QPainter>
#include <algorithm>
#include <new>

#include "album/program_values.h"
#include "editing/page_editor.h"
#include "imaging/disc_access.h"
#include "objects/page_mount.h"
#include "objects/ui_services.h"
#include "render/record_mapping.h"
#include "view/clipboard_commands.h"
#include "view/document_commands.h"
#include "view/page_look_ahead.h"
#include "view/page_navigation.h"
#include "view/page_operations.h"
#include "view/page_sound.h"
#include "view/playback_controller.h"
#include "view/preferences.h"
#include "view/print_commands.h"

CDovuView::CDovuView()
    : objects_(this), compositor_(*this), editor_(std::make_unique<CPageEditor>(*this)),
      cursors_(*editor_) {
    // A new view searches for the disc and identifies it afresh.
    DiscDrive().clear();
    DiscIdentity().clear();
    presenter_.SetOwner(this);
    doc_.AddObserver(&follower_);
    clipboard_ = std::make_unique<CClipboardCommands>(*this);
    docCommands_ = std::make_unique<CDocumentCommands>(doc_, *this);
    pageOps_ = std::make_unique<CPageOperations>(doc_, *this);
    pageCommands_ = std::make_unique<CPageCommands>(*this);
    navigation_ = std::make_unique<CPageNavigation>(*this);
    prefs_ = std::make_unique<CPreferences>(doc_, *this);
    print_ = std::make_unique<CPrintCommands>(*this);
    sound_ = std::make_unique<CPageSound>(*this);
    playback_ = std::make_unique<CPlaybackController>(*this);
    lookAhead_ = std::make_unique<CPageLookAhead>(doc_.Album());
    playback_->SetLookAhead(lookAhead_.get());
    playback_->SetSound(sound_.get());
    navigation_->restartPlaybackClock = [this] { playback_->RestartClock(); };
}

CDovuView::~CDovuView() {
    // Playback ends with the view: its windows and the screen saver's hold.
    playback_.reset();
    // The sound goes first: its player may be told of its end meanwhile.
    sound_->SetPlayer(nullptr);
    // No build or idle work outlives the view; the objects go while it exists.
    idle_.ClearIdleWorkers();
    idle_.ClearTables();
    presenter_.SetOwner(nullptr);
    presenter_.AbortPage();
    objects_.ClearObjects();
    doc_.RemoveObserver(&follower_);
}

void CDovuView::SetObserver(IViewObserver* observer) {
    observer_ = observer ? observer : &silentObserver_;
}

bool CDovuView::CreateOffscreenPage(QSize screenSize) {
    if (!compositor_.CreateOffscreenPage(screenSize))
        return false;
    // The album's page area is held to the page bitmap there is.
    doc_.SetLargestEditSize(compositor_.EditWidth(), compositor_.EditHeight());
    doc_.SetEditRect(compositor_.EditRect());
    // The first page's mount over the page, drawn into the off-screen page.
    std::unique_ptr<CPageObject> made;
    try {
        made = std::make_unique<CPageMount>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    made->SetRect(EditRect());
    CPageObject* mount = AddObject(std::move(made));
    mount->SetColor(CPageCompositor::kFirstMountColor);
    ComposeRect(EditRect());
    return true;
}

std::unique_ptr<CPageObject> CDovuView::RemoveObject(CPageObject* object) {
    std::unique_ptr<CPageObject> removed = objects_.RemoveObject(object);
    if (removed) {
        idle_.Forget(removed.get());
        editor_->Forget(removed.get());
    }
    return removed;
}

std::unique_ptr<CPageObject> CDovuView::ReplaceObject(CPageObject* old,
                                                      std::unique_ptr<CPageObject> replacement) {
    // The old object leaves the page: nothing idle may keep pointing at it.
    std::unique_ptr<CPageObject> replaced = objects_.ReplaceObject(old, std::move(replacement));
    if (replaced) {
        idle_.Forget(replaced.get());
        editor_->Forget(replaced.get());
    }
    return replaced;
}

void CDovuView::DeleteObject(CPageObject* object) {
    if (!object)
        return;
    // No idle list, table or editing may keep pointing at a deleted object.
    idle_.Forget(object);
    editor_->Forget(object);
    objects_.DeleteObject(object);
}

void CDovuView::ClearObjects() {
    // A build cannot go on over deleted objects (it holds the one it shows next),
    // nor a dissolve finish its page over the next one.
    if (presenter_.IsBusy())
        presenter_.AbortPage();
    EndEffect();
    for (CPageObject* o : objects_.Objects())
        idle_.Forget(o);
    editor_->ForgetAll();
    objects_.ClearObjects();
    idle_.ClearIdleWorkers();
    doc_.SetShownPage(std::nullopt);
}

void CDovuView::StartPlayback() {
    playback_->StartPlayback();
}

void CDovuView::StopPlayback() {
    playback_->StopPlayback();
}

void CDovuView::PlaybackNextPage() {
    playback_->PlaybackNextPage();
}

void CDovuView::PlaybackStep() {
    playback_->PlaybackStep();
}

bool CDovuView::AlbumUsesDisc() const {
    return playback_->AlbumUsesDisc();
}

bool CDovuView::CanStorePage() const {
    return !IsPlayback() && !IsEffectInProgress() && presenter_.IsBusy() == 0 &&
           !editor_->IsTracking();
}

bool CDovuView::TrackerStep() {
    return editor_->TrackerStep();
}

CPageObject* CDovuView::TrackedObject() const {
    return editor_->Tracker().Object();
}

bool CDovuView::TrackedAsOutline() const {
    return editor_->IsTracking() && !editor_->IsLiveDrag();
}

void CDovuView::DrawTrackerBand(QPainter& painter, const RECT& outer) {
    if (auto* page = dynamic_cast<QImage*>(painter.device())) {
        const QRegion clip = painter.hasClipping() ? painter.clipRegion() : QRegion(page->rect());
        CItemTracker::DrawRubberBand(*page, outer, &clip);
    }
}

void CDovuView::ForgetDiscOverview() {
    disc_.GetOverview().ResetCache();
    disc_.GetOverview().ForgetOverviewPath();
}

void CDovuView::RebuildBitmapList() {
    StopPageSound();
    BeginWaitCursor();
    thumbnails_.ClearList();
    thumbnails_.BuildList();
    for (CPageObject* o : objects_.Objects()) {
        const int16_t kind = o->GetKind();
        if (kind == kObjectBitmapPicture || kind == kObjectZoomBitmapPicture) {
            o->ReleaseImage();
            o->BuildDisplayImage();
            UpdateObject(o);
        }
    }
    observer_->BitmapListRebuilt();
    RestoreCursor();
    StartPageSound();
}

void CDovuView::DiscHost::ServiceSound(uint32_t leadMs) {
    view_.ServiceSound(static_cast<int>(leadMs));
}

void CDovuView::DiscHost::RedrawEditArea() {
    const RECT& edit = view_.EditRect();
    view_.UpdateRect(RECT{0, 0, edit.right - edit.left, edit.bottom - edit.top});
}

void CDovuView::RestoreCursor() {
    cursors_.EndWait();
    if (!cursors_.IsWaiting())
        cursors_.UpdateForPointer();
}

// Records of the live objects in drawing order; false when one could not be
// made (it is left out).
bool CDovuView::MakePageRecord(CAlbumPage& page) const {
    bool allMade = true;
    page.records.reserve(objects_.Objects().size());
    for (const CPageObject* o : objects_.Objects()) {
        bool complete = true;
        std::optional<CObjectRecord> record = MakeObjectRecord(*o, &complete);
        if (!complete)
            allMade = false;
        if (record)
            page.records.push_back(std::move(*record));
    }
    return allMade;
}

int CDovuView::StorePage(const QString& editText, uint64_t row) {
    if (IsPlayback() || IsEffectInProgress() || presenter_.IsBusy())
        return 0;
    // A number the album holds no page for shows nothing, and a page without
    // its mount is never made from it.
    if (objects_.Objects().empty() && !doc_.Album().FindPage(doc_.CurrentPage()))
        return 0;
    bool allMade = true;
    bool stored = false;
    try {
        CAlbumPage page(doc_.CurrentPage());
        allMade = MakePageRecord(page);
        stored = doc_.StorePage(std::move(page), editText, row);
    } catch (const std::bad_alloc&) {
    }
    if (!stored || !allMade) {
        // Not stored: the page's old record stays as it was.
        presenter_.ShowMessage(2001);
        return -1;
    }
    return 1;
}

bool CDovuView::CanUndo() const {
    return !IsPlayback() && !editor_->IsTracking() && doc_.Undo().canUndo();
}

bool CDovuView::CanRedo() const {
    return !IsPlayback() && !editor_->IsTracking() && doc_.Undo().canRedo();
}

void CDovuView::Undo() {
    if (IsPlayback() || editor_->IsTracking())
        return;
    StorePage(); // pending edits are the step undone first
    doc_.Undo().undo();
}

void CDovuView::Redo() {
    if (!CanRedo())
        return;
    StorePage();
    // A step stored just now ends the redo history.
    if (doc_.Undo().canRedo())
        doc_.Undo().redo();
}

void CDovuView::ShowRestoredPage() {
    EndEffect();
    StopPageSound();
    ShowPage();
    observer_->PageChanged();
    observer_->ContentsChanged(true);
}

void CDovuView::FollowEditRect() {
    compositor_.SetEditRect(doc_.EditRect());
}

void CDovuView::DocumentFollower::ModifiedChanged() {
    view_.observer_->ModifiedChanged();
    // The contents window shows which pages are stored.
    view_.observer_->ContentsChanged(false);
}

void CDovuView::DocumentFollower::EditRectChanged() {
    view_.FollowEditRect();
    view_.observer_->EditRectChanged();
}

void CDovuView::DocumentFollower::HeaderChanged(const SettingsChange& change) {
    if (change.soundFolder) {
        // The sound of the page is looked for again in the new folder.
        view_.StopPageSound();
        view_.StartPageSound();
    }
    if (change.bitmapFolder) {
        view_.observer_->BitmapFolderChanged();
        view_.observer_->PageDisplayChanged();
    }
    if (change.editRect) {
        view_.FollowEditRect();
        view_.observer_->EditRectChanged();
        // The page is built again, so that its mount covers the new area.
        view_.EndEffect();
        view_.ShowPage();
        view_.observer_->PageChanged();
    } else {
        view_.UpdateRect(view_.EditRect());
    }
}

void CDovuView::PageBuilt() {
    CAlbumPage page(doc_.CurrentPage());
    if (MakePageRecord(page))
        doc_.SetShownPage(std::move(page));
}

void CDovuView::StopBuilding() {
    if (presenter_.IsBusy())
        presenter_.AbortPage();
}

bool CDovuView::ShowNewPage() {
    StopBuilding();
    StopPageSound();
    ClearObjects();
    idle_.ClearTables();
    std::unique_ptr<CPageObject> made;
    try {
        made = std::make_unique<CPageMount>();
    } catch (const std::bad_alloc&) {
        ShowStringMessage(page_msg::kNoMemory);
        return false;
    }
    made->SetRect(EditRect());
    CPageObject* mount = AddObject(std::move(made));
    // Builds the pattern in the colour and draws the page.
    mount->SetColor(CPageMount::kDefaultColor);
    return true;
}

void CDovuView::RecomputeEditRect() {
    int w = compositor_.EditWidth();
    int h = compositor_.EditHeight();
    if (screenSize_.isValid()) {
        w = std::min(w, screenSize_.width());
        h = std::min(h, screenSize_.height());
    }
    doc_.SetEditRect(RECT{0, 0, w, h});
}

void CDovuView::ShowPage() {
    StopBuilding();
    ClearObjects();
    idle_.ClearTables();
    if (const CAlbumPage* page = doc_.Album().FindPage(doc_.CurrentPage()))
        presenter_.StartPage(*page);
    else
        compositor_.ShowEmptyPage(); // not the pixels of the page shown before
}

void CDovuView::IdlePass() {
    // The view's own step runs whichever window is active: a page goes on
    // building under another program's window, or with no window active at
    // all (a bare X server). The page sound follows activation in the
    // sound-loop step.
    ServiceSound(10);
    if (IsPlayback())
        PlaybackStep();
    if (IsEffectInProgress()) {
        effects_.Step();
    } else if (!TrackerStep()) {
        if (!IsZoomInMotion()) {
            if (CPageObject* worker = idle_.CurrentIdleWorker())
                worker->OnIdle();
        }
    }
    SoundLoopStep();
    if (autoScroll_)
        autoScroll_->AutoScrollStep();
    if (IsBusy())
        return;
    MotionStep();
}

void CDovuView::MotionStep() {
    // A drag holds the animations: the tracked one must not change under it.
    motion_.Step(editor_->IsTracking() || Program().animationHold != 0);
}

IdleDemand CDovuView::PendingIdleWork() const {
    // A drag takes the passes from the idle workers; it repeats its move at
    // the frame rate while auto-scrolling.
    if (IsEffectInProgress() || editor_->IsTracking())
        return IdleDemand::Timed;
    if (idle_.HasIdleWorkers() && !IsZoomInMotion())
        return IdleDemand::Build;
    // A zoom at rest waits for the switch, whose command wakes the passes.
    if (idle_.HasAnimations() || motion_.IsZoomPending() || IsPlayback() ||
        idle_.HasIdleWorkers() || autoScroll_ || sound_->WantsIdlePasses())
        return IdleDemand::Timed;
    return IdleDemand::None;
}

#include "view/dovu_view.h"

#include <new>

#include "imaging/disc_access.h"
#include "objects/bitmap_picture.h"
#include "objects/caption_item.h"
#include "objects/page_mount.h"
#include "objects/placeholder_picture.h"
#include "view/document_commands.h"
#include "view/page_navigation.h"
#include "view/page_operations.h"
#include "view/ui_services.h"

namespace {

CDovuView* g_view = nullptr;

// The kinds that exist so far; the others stand in as placeholders.
class CDefaultObjectFactory final : public IPageObjectFactory {
public:
    CPageObject* CreateMount() override { return new CPageMount(); }
    CPageObject* CreateCaption() override { return new CCaptionItem(); }
    CPageObject* CreatePicture(int kind) override {
        if (kind == kObjectPicture)
            return new CPictureItem();
        if (kind == kObjectBitmapPicture)
            return new CBitmapPicture();
        return new CPlaceholderPicture(kind);
    }
};

} // namespace

ProgramValues& Program() {
    static ProgramValues values;
    return values;
}

CDovuView::CDovuView()
    : objects_(this), compositor_(*this),
      defaultFactory_(std::make_unique<CDefaultObjectFactory>()) {
    presenter_.SetOwner(this);
    presenter_.SetFactory(defaultFactory_.get());
    g_view = this;
    docCommands_ = std::make_unique<CDocumentCommands>(*this, doc_);
    pageOps_ = std::make_unique<CPageOperations>(*this);
    navigation_ = std::make_unique<CPageNavigation>(*this);
}

CDovuView::~CDovuView() {
    // No build or idle work outlives the view; the objects go while it exists.
    idle_.ClearIdleWorkers();
    idle_.ClearTables();
    presenter_.SetOwner(nullptr);
    presenter_.AbortPage();
    objects_.ClearObjects();
    if (g_view == this)
        g_view = nullptr;
}

CDovuView* CDovuView::Instance() {
    return g_view;
}

void CDovuView::SetObjectFactory(IPageObjectFactory* factory) {
    presenter_.SetFactory(factory ? factory : defaultFactory_.get());
}

bool CDovuView::CreateOffscreenPage(QSize screenSize) {
    if (!compositor_.CreateOffscreenPage(screenSize))
        return false;
    // The first page's mount over the page, drawn into the off-screen page.
    CPageObject* mount = nullptr;
    try {
        mount = new CPageMount();
    } catch (const std::bad_alloc&) {
        return false;
    }
    mount->SetRect(EditRect());
    AddObject(mount);
    mount->SetColor(CPageCompositor::kFirstMountColor);
    ComposeRect(EditRect());
    return true;
}

void CDovuView::DeleteObject(CPageObject* object) {
    if (!object)
        return;
    // No idle list or table may keep pointing at a deleted object.
    idle_.Forget(object);
    objects_.DeleteObject(object);
}

void CDovuView::ClearObjects() {
    // A build cannot go on over deleted objects (it holds the one it shows next).
    if (presenter_.IsBusy())
        presenter_.AbortPage();
    for (CPageObject* o : objects_.Objects())
        idle_.Forget(o);
    objects_.ClearObjects();
    idle_.ClearIdleWorkers();
    shownPage_.reset();
}

void CDovuView::ShowRectWithEffect(const RECT& r, int16_t /*revealKind*/) {
    const RECT clipped = compositor_.ClipToEdit(r);
    if (clipped.IsEmpty())
        return;
    // Until the page-turn effects arrive every reveal shows the rectangle at once.
    UpdateRect(clipped);
}

void CDovuView::EndEffect() {
    effectInProgress_ = 0;
}

bool CDovuView::EffectStep() {
    effectInProgress_ = 0;
    return false;
}

void CDovuView::ServiceSound(int /*ms*/) {}

void CDovuView::StartPageSound() {}

void CDovuView::BeginWaitCursor() {
    Ui().SetWaitCursor(true);
}

void CDovuView::RestoreCursor() {
    Ui().SetWaitCursor(false);
}

AlbumSettingsSnapshot CDovuView::SettingsSnapshot() const {
    const ProgramValues& p = Program();
    AlbumSettingsSnapshot s;
    s.soundFolder = p.soundFolder;
    s.bitmapFolder = p.bitmapFolder;
    s.discIdentity = DiscIdentity();
    s.customColors = p.customColors;
    s.waitNextPage = waitNextPage;
    s.waitZoom = waitZoom;
    s.waitAnimation = waitAnimation;
    s.editRect = EditRect();
    s.discResolutionLimit = p.discResolutionLimit;
    return s;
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

int CDovuView::StorePage() {
    if (IsPlayback() || IsEffectInProgress() || presenter_.IsBusy())
        return 0;
    // A number the album holds no page for shows nothing, and a page without
    // its mount is never made from it.
    if (objects_.Objects().empty() && !album_.FindPage(currentPage_))
        return 0;
    std::unique_ptr<CAlbumPage> page;
    bool allMade = true;
    try {
        page = std::make_unique<CAlbumPage>(currentPage_);
        album_.BuildHeader(pageCount_, SettingsSnapshot());
        allMade = MakePageRecord(*page);
        // A store that changes the page is an edit, whichever command made it.
        const CAlbumPage* before = shownPage_ ? &*shownPage_ : album_.FindPage(currentPage_);
        if (IsPageChange(before, *page))
            SetModified();
        shownPage_ = *page;
    } catch (const std::bad_alloc&) {
        // Nothing was replaced: the page's old record stays as it was.
        presenter_.ShowMessage(2001);
        return -1;
    }
    album_.ReplacePage(std::move(page));
    if (!allMade) {
        presenter_.ShowMessage(2001);
        return -1;
    }
    return 1;
}

void CDovuView::PageBuilt() {
    CAlbumPage page(currentPage_);
    if (MakePageRecord(page))
        shownPage_ = std::move(page);
}

void CDovuView::ShowPage() {
    if (presenter_.IsBusy())
        presenter_.AbortPage();
    ClearObjects();
    idle_.ClearTables();
    if (const CAlbumPage* page = album_.FindPage(currentPage_))
        presenter_.StartPage(*page);
    else
        compositor_.ShowEmptyPage(); // not the pixels of the page shown before
}

bool CDovuView::IsZoomInMotion() const {
    for (const CPageObject* o : objects_.Objects()) {
        const int kind = o->GetKind();
        if (kind != kObjectZoomPicture && kind != kObjectZoomBitmapPicture)
            continue;
        const int16_t percent = o->GetZoomPercent();
        if (percent > 0 && percent < 100)
            return true;
    }
    return false;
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
        if (!EffectStep())
            effectInProgress_ = 0;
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
    // Table order; a tick may withdraw its own entry, so walk by index.
    if (!IsTracking() && Program().animationHold == 0) {
        for (size_t i = 0; i < CIdleLists::kTableSize; ++i)
            if (CPageObject* o = idle_.Animations()[i])
                o->AnimationTick();
    }
    for (size_t i = 0; i < CIdleLists::kTableSize; ++i)
        if (CPageObject* o = idle_.Zooms()[i])
            o->ZoomTick();
}

IdleDemand CDovuView::PendingIdleWork() const {
    if (IsEffectInProgress())
        return IdleDemand::Timed;
    if (idle_.HasIdleWorkers() && !IsZoomInMotion())
        return IdleDemand::Build;
    if (idle_.HasAnimations() || idle_.HasZooms() || IsPlayback() || idle_.HasIdleWorkers() ||
        autoScroll_)
        return IdleDemand::Timed;
    return IdleDemand::None;
}

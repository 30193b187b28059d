// The album view: the hub of the program. It owns the album in memory, the
// off-screen page, the shown page's objects, the page presenter and the idle
// lists, and keeps the names that every other part calls. Each concern lives
// in its own class (CPageCompositor, CObjectList, CIdleLists, CPagePresenter);
// the view forwards to them. It has no window: the widget layer shows its
// off-screen page and passes input to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "album/album_file.h"
#include "imaging/disc_services.h"
#include "objects/object_list.h"
#include "objects/page_object.h"
#include "objects/page_presenter.h"
#include "render/page_compositor.h"
#include "view/dovu_doc.h"
#include "view/idle_driver.h"

class QPainter;
class QRegion;
class CDocumentCommands;
class CPageOperations;
class CPageNavigation;

// Values there is one of for the whole program.
struct ProgramValues {
    int32_t playback = 0;      // automatic playback runs
    int32_t zoomSwitch = 0;    // ZoomSwitch: the state zoom pictures move towards
    int32_t animationHold = 0; // AnimationHold: 1 stops the animations
    DiscResolution discResolutionLimit = kResolutionBase;
    AnsiString soundFolder = AnsiString::Ascii(".\\Sound\\");
    AnsiString bitmapFolder = AnsiString::Ascii(".\\Image\\");
    AnsiString startFolder; // StartFolder
    AnsiString albumFolder; // AlbumFolder
    std::array<COLORREF, 16> customColors = MakeCustomColors();
    COLORREF paintColor = 0xFFFFFF;

    static std::array<COLORREF, 16> MakeCustomColors() {
        std::array<COLORREF, 16> c{};
        c.fill(0xFFFFFF);
        return c;
    }
};
ProgramValues& Program();

// A window that asks for auto-scroll steps (the one auto-scroll slot).
class IAutoScroll {
public:
    virtual ~IAutoScroll() = default;
    virtual void AutoScrollStep() = 0;
};

// Reveal kinds of ShowRectWithEffect.
namespace Reveal {
constexpr int16_t ColumnsFromRight = 0;
constexpr int16_t ColumnsFromLeft = 1;
constexpr int16_t Dissolve = 3;
} // namespace Reveal

class CDovuView : public ICompositorHost {
public:
    CDovuView();
    ~CDovuView() override;
    CDovuView(const CDovuView&) = delete;
    CDovuView& operator=(const CDovuView&) = delete;

    // The one view of the program (the last one created), or nullptr.
    static CDovuView* Instance();

    // Creates the off-screen page (1024x768 down to 640x480) and the first
    // mount; false when no page could be had (out of memory).
    bool CreateOffscreenPage(QSize screenSize = QSize(1024, 768));
    bool IsOutOfMemory() const { return compositor_.IsOutOfMemory(); }

    // ---- members ----
    CAlbumFile& Album() { return album_; }
    const CAlbumFile& Album() const { return album_; }
    CPageCompositor& Compositor() { return compositor_; }
    CPagePresenter& Presenter() { return presenter_; }
    const CPagePresenter& Presenter() const { return presenter_; }
    CObjectList& ObjectList() { return objects_; }
    CIdleLists& IdleLists() { return idle_; }
    // Replaces the kinds the presenter builds (not owned); nullptr: the real ones.
    void SetObjectFactory(IPageObjectFactory* factory);

    // ---- the page object list ----
    const std::vector<CPageObject*>& PageObjects() const override { return objects_.Objects(); }
    int32_t AddObject(CPageObject* object) { return objects_.AddObject(object); }
    int32_t RemoveObject(CPageObject* object) { return objects_.RemoveObject(object); }
    int32_t ReplaceObject(CPageObject* old, CPageObject* replacement) {
        // The old object leaves the page: nothing idle may keep pointing at it.
        const int32_t replaced = objects_.ReplaceObject(old, replacement);
        if (replaced)
            idle_.Forget(old);
        return replaced;
    }
    void DeleteObject(CPageObject* object);
    void ClearObjects();
    void BringToFront(CPageObject* object) { objects_.BringToFront(object); }
    void SendToBack(CPageObject* object) { objects_.SendToBack(object); }
    int16_t CountPictures() const { return objects_.CountPictures(); }
    int16_t CountKind(int kind) const { return objects_.CountKind(kind); }
    int16_t CountPictureItems() const { return CountKind(kObjectPicture); }
    int16_t CountAnimationPictures() const { return CountKind(kObjectAnimation); }
    int16_t CountZoomPictures() const { return CountKind(kObjectZoomPicture); }
    int16_t CountBitmapPictures() const { return CountKind(kObjectBitmapPicture); }
    int16_t CountZoomBitmapPictures() const { return CountKind(kObjectZoomBitmapPicture); }
    int16_t CountCaptions() const { return CountKind(kObjectCaption); }
    // The page's mount (the first object of kind 1), or nullptr.
    CPageObject* Mount() const { return objects_.FirstOfKind(kObjectMount); }
    CPageObject* ObjectAt(int32_t x, int32_t y) const { return compositor_.ObjectAt(x, y); }
    CPageObject* ObjectAtExcept(int32_t x, int32_t y, const CPageObject* except) const {
        return compositor_.ObjectAtExcept(x, y, except);
    }

    // ---- the idle list and the animation and zoom tables ----
    void AddIdleWorker(CPageObject* object) { idle_.AddIdleWorker(object); }
    void RemoveIdleWorker(CPageObject* object) { idle_.RemoveIdleWorker(object); }
    int32_t EnrolAnimation(CPageObject* object) { return idle_.EnrolAnimation(object); }
    int32_t WithdrawAnimation(CPageObject* object) { return idle_.WithdrawAnimation(object); }
    int32_t EnrolZoom(CPageObject* object) { return idle_.EnrolZoom(object); }
    int32_t WithdrawZoom(CPageObject* object) { return idle_.WithdrawZoom(object); }
    // Empties the animation and zoom tables.
    void ClearIdleTables() { idle_.ClearTables(); }

    // ---- rendering (the compositor's operations) ----
    const RECT& EditRect() const { return compositor_.EditRect(); }
    bool MakeShapeRegion(QRegion& region, const RECT& r, int16_t shape) const {
        return CPageCompositor::MakeShapeRegion(region, r, shape);
    }
    bool MakeHeartRegion(QRegion& region, const RECT& r) const {
        return CPageCompositor::MakeHeartRegion(region, r);
    }
    bool MakeOuterRegion(QRegion& region, const CPageObject* object) const {
        return CPageCompositor::MakeOuterRegion(region, object);
    }
    void DrawHeartOutline(QPainter& painter, const RECT& r) const {
        CPageCompositor::DrawHeartOutline(painter, r);
    }
    void ComposeRect(const RECT& r) { compositor_.ComposeRect(r); }
    void ComposeRectWithStep(const RECT& r, CPageObject* stepObject, int stepValue) {
        compositor_.ComposeRectWithStep(r, stepObject, stepValue);
    }
    void ComposeRectExcept(CPageObject* object, const RECT& r) {
        compositor_.ComposeRectExcept(object, r);
    }
    void UpdateObject(CPageObject* object) { compositor_.UpdateObject(object); }
    void BlitToScreen(const RECT& r) { compositor_.BlitToScreen(r); }
    void UpdateRect(const RECT& r) { compositor_.UpdateRect(r); }
    void RepaintPage() { compositor_.RepaintPage(); }
    POINT PointAlongLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t percent) const {
        return CPageCompositor::PointAlongLine(x0, y0, x1, y1, percent);
    }
    // Composes `r` and brings it to the screen with the reveal kind; until the
    // effects arrive it shows the rectangle at once.
    virtual void ShowRectWithEffect(const RECT& r, int16_t revealKind);

    // ---- page-turn effect state ----
    bool IsEffectInProgress() const { return effectInProgress_ != 0; }
    // Stops a running effect (page navigation does this before changing page).
    void EndEffect();
    // One step of a running effect; false when it has ended.
    virtual bool EffectStep();
    int32_t effectsOffInEditing = 0; // page effects switched off while editing
    int32_t startSoundEarly = 0;     // set by page jumps while editing
    int32_t soundOffInEditing = 0;   // page sounds not started while editing

    // ---- busy state ----
    // A page-turn effect in progress, or the presenter still building a page.
    bool IsBusy() const { return IsEffectInProgress() || presenter_.IsBusy() != 0; }

    // ---- sound (filled in by the sound player) ----
    // Keeps the page sound fed, `ms` milliseconds ahead.
    void ServiceSound(int ms) override;
    // Starts the sound of the shown page's mount.
    virtual void StartPageSound();

    // ---- cursors (filled in by the cursor set) ----
    void BeginWaitCursor();
    // The presenter's end of a page: the cursor set refreshes the cursor.
    void RefreshCursor() {}
    // The cursor for the mouse position.
    void RestoreCursor();

    // ---- clicks on empty page area (page objects pass theirs on) ----
    void OnPageLButtonDown(uint32_t, int32_t, int32_t) {}
    void OnPageLButtonUp(uint32_t, int32_t, int32_t) {}
    void OnPageRButtonDown(uint32_t, int32_t, int32_t) {}
    void OnPageRButtonUp(uint32_t, int32_t, int32_t) {}
    void OnPageLButtonDblClk(uint32_t, int32_t, int32_t) {}
    void OnPageRButtonDblClk(uint32_t, int32_t, int32_t) {}

    // ---- playback ----
    bool IsPlayback() const override { return Program().playback != 0; }

    // ---- pages ----
    uint32_t CurrentPage() const { return currentPage_; }
    void SetCurrentPage(uint32_t page) { currentPage_ = page; }
    uint32_t PageCount() const { return pageCount_; }
    void SetPageCount(uint32_t count) { pageCount_ = count; }
    // Playback waits (ms).
    uint32_t waitNextPage = 20000;
    uint32_t waitZoom = 10000;
    uint32_t waitAnimation = 0;
    // Writes the live objects back into the current page's record. 1 stored;
    // 0 not stored (playback, an effect in progress, the page still being
    // built, an empty page the album holds no record for); -1 stored without
    // an object whose record could not be made (message 2001 shown).
    int StorePage();
    // Rebuilds the current page from its record, in idle steps.
    void ShowPage();
    // The presenter has built the whole page: what its objects give back now
    // is the page unchanged (objects may normalise their records, a caption
    // its rectangle), so later stores compare with that.
    void PageBuilt();
    // The settings BuildHeader takes, from the program and the view.
    AlbumSettingsSnapshot SettingsSnapshot() const;

    // ---- idle processing ----
    // False while another program is active and no playback runs: the page
    // sound of editing stops then. Building and idle work go on regardless.
    void SetProgramInFront(bool inFront) { inFront_ = inFront; }
    bool IsProgramInFront() const { return inFront_ || IsPlayback(); }
    // The window that holds the auto-scroll slot (not owned), or nullptr.
    void SetAutoScrollSlot(IAutoScroll* window) { autoScroll_ = window; }
    IAutoScroll* AutoScrollSlot() const { return autoScroll_; }
    // One idle pass of the program, in the program's idle order.
    void IdlePass();
    // What is still pending after a pass.
    IdleDemand PendingIdleWork() const;
    // Some zoom picture is between rest and full zoom.
    bool IsZoomInMotion() const;

    // ---- the image disc (CDiscServices) ----
    CDiscServices& DiscServices() { return disc_; }
    CViewDiscHost& DiscHost() { return discHost_; }
    int CountDiscPictures() { return disc_.CountDiscPictures(); }
    ImageStatus PrefetchDiscThumbnail(int16_t entry) { return disc_.PrefetchDiscThumbnail(entry); }
    ImageStatus DrawDiscThumbnail(QPainter* dc, int16_t entry, const RECT& r, const Trimming& t,
                                  OrientationCode orientation) {
        return disc_.DrawDiscThumbnail(dc, entry, r, t, orientation);
    }
    OrientationCode GetDiscThumbnailOrientation(int16_t entry) {
        return disc_.GetDiscThumbnailOrientation(entry);
    }
    CDiscOverview& GetOverview() { return disc_.GetOverview(); }
    void RereadDisc() { disc_.RereadDisc(); }
    ImageStatus CheckDiscIdentity() { return disc_.CheckDiscIdentity(); }
    ImageStatus EnsureDisc() { return disc_.EnsureDisc(); }

    // ---- the album document (CDocumentCommands, document_commands.cpp) ----
    CDovuDoc& Document() { return doc_; }
    const CDovuDoc& Document() const { return doc_; }
    CDocumentCommands& DocumentCommands() { return *docCommands_; }
    bool NewAlbum();
    void OpenAlbum();
    void OpenAlbumFile(const AnsiString& path);
    bool SaveAlbum();
    bool SaveAlbumAs(bool offerName = true);
    int ApplyAlbumHeader();
    bool CanCloseAlbum();
    void SetModified();
    void ClearModified();
    bool IsModified() const { return doc_.IsModified(); }

    // ---- page operations (CPageOperations, page_operations.cpp) ----
    CPageOperations& PageOperations() { return *pageOps_; }
    bool NewPageAt(uint32_t n);
    void AppendPage();
    void InsertPage();
    void DuplicatePage();
    void DeletePageCommand();
    void MovePageTo(uint32_t from, uint32_t to);
    void DeletePageAt(uint32_t n);

    // ---- page navigation (CPageNavigation, page_navigation.cpp) ----
    CPageNavigation& Navigation() { return *navigation_; }
    void PrevPage();
    void NextPage();
    void FirstPage();
    void LastPage();
    void GoToPageDialog();
    void GoToPage(uint32_t n);

protected:
    // Steps of later parts of the program; empty until they arrive.
    virtual void PlaybackStep() {}
    // True when the item tracker is tracking and took the step.
    virtual bool TrackerStep() { return false; }
    virtual bool IsTracking() const { return false; }
    virtual void SoundLoopStep() {}

private:
    CAlbumFile album_;
    CObjectList objects_;
    CIdleLists idle_;
    CPageCompositor compositor_;
    CPagePresenter presenter_;
    std::unique_ptr<IPageObjectFactory> defaultFactory_;
    int32_t effectInProgress_ = 0;
    uint32_t currentPage_ = 1;
    uint32_t pageCount_ = 1;
    // The shown page as its objects gave it back after building, or after the
    // last store; StorePage marks the album modified only against this.
    std::optional<CAlbumPage> shownPage_;
    bool MakePageRecord(CAlbumPage& page) const;
    bool inFront_ = true;
    IAutoScroll* autoScroll_ = nullptr;
    CViewDiscHost discHost_{this};
    CDiscServices disc_{&discHost_};
    CDovuDoc doc_;
    std::unique_ptr<CDocumentCommands> docCommands_;
    std::unique_ptr<CPageOperations> pageOps_;
    std::unique_ptr<CPageNavigation> navigation_;
};

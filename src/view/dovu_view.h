// The album view: the hub of the program's screen. It shows the current page
// of its document (CDovuDoc, which owns the album, the page numbering and the
// undo stack) and owns what is on the screen: the off-screen page, the shown
// page's objects, the page presenter, the editor, the effect runner, the
// motion and the idle lists, the page sound and playback. Each concern lives
// in its own class; the view keeps the names that every other part calls. It
// has no window: the widget layer shows its off-screen page, passes input to
// it and learns of changes through IViewObserver. Page objects reach it only
// as their IPageHost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "album/program_values.h"
#include "editing/cursor_set.h"
#include "editing/edit_host.h"
#include "imaging/disc_services.h"
#include "imaging/thumbnail_list.h"
#include "objects/object_list.h"
#include "objects/page_host.h"
#include "objects/page_object.h"
#include "render/page_compositor.h"
#include "render/page_effects.h"
#include "render/page_presenter.h"
#include "view/document_view.h"
#include "view/dovu_doc.h"
#include "view/idle_driver.h"
#include "view/page_motion.h"
#include "view/view_observer.h"

class QPainter;
class CDocumentCommands;
class CPageOperations;
class CPageCommands;
class CPageNavigation;
class CPreferences;
class CPrintCommands;
class CPageEditor;
class CClipboardCommands;
class CPageSound;
class CPageLookAhead;
class CPlaybackController;
class CWavePlayer;

// A window that asks for auto-scroll steps (the one auto-scroll slot).
class IAutoScroll {
public:
    virtual ~IAutoScroll() = default;
    virtual void AutoScrollStep() = 0;
};

class CDovuView : public IEditHost, public IDocumentView {
public:
    CDovuView();
    ~CDovuView() override;
    CDovuView(const CDovuView&) = delete;
    CDovuView& operator=(const CDovuView&) = delete;

    // The windows around the view (not owned); nullptr: nobody listens.
    void SetObserver(IViewObserver* observer);
    IViewObserver& Observer() const override { return *observer_; }

    // Creates the off-screen page (1024x768 down to 640x480) and the first
    // mount; false when no page could be had (out of memory).
    bool CreateOffscreenPage(QSize screenSize = QSize(1024, 768));
    bool IsOutOfMemory() const { return compositor_.IsOutOfMemory(); }

    // ---- members ----
    CPageCompositor& Compositor() override { return compositor_; }
    CPagePresenter& Presenter() override { return presenter_; }
    const CPagePresenter& Presenter() const { return presenter_; }
    CObjectList& ObjectList() override { return objects_; }
    CIdleLists& IdleLists() { return idle_; }
    // Replaces the kinds the presenter builds (not owned); nullptr: the real ones.
    void SetObjectFactory(IPageObjectFactory* factory) { presenter_.SetFactory(factory); }

    // ---- the page object list ----
    const std::vector<CPageObject*>& PageObjects() const override { return objects_.Objects(); }
    CPageObject* AddObject(std::unique_ptr<CPageObject> object) override {
        return objects_.AddObject(std::move(object));
    }
    // The object leaves the page (and every idle list) and is handed back.
    [[nodiscard]] std::unique_ptr<CPageObject> RemoveObject(CPageObject* object);
    // `replacement` takes the old object's place; the old one is handed back.
    [[nodiscard]] std::unique_ptr<CPageObject>
    ReplaceObject(CPageObject* old, std::unique_ptr<CPageObject> replacement) override;
    void DeleteObject(CPageObject* object) override;
    void ClearObjects();
    void BringToFront(CPageObject* object) override { objects_.BringToFront(object); }
    void SendToBack(CPageObject* object) override { objects_.SendToBack(object); }
    int16_t CountPictures() const { return objects_.CountPictures(); }
    int16_t CountKind(int kind) const { return objects_.CountKind(kind); }
    int16_t CountCaptions() const override { return CountKind(kObjectCaption); }
    // The page's mount (the first object of kind 1), or nullptr.
    CPageObject* Mount() const { return objects_.FirstOfKind(kObjectMount); }
    CPageObject* ObjectAt(int32_t x, int32_t y) const override {
        return compositor_.ObjectAt(x, y);
    }
    CPageObject* ObjectAtExcept(int32_t x, int32_t y, const CPageObject* except) const override {
        return compositor_.ObjectAtExcept(x, y, except);
    }

    // ---- the idle list and the animation and zoom tables ----
    void AddIdleWorker(CPageObject* object) override { idle_.AddIdleWorker(object); }
    void RemoveIdleWorker(CPageObject* object) override { idle_.RemoveIdleWorker(object); }
    int32_t EnrolAnimation(CPageObject* object) override { return idle_.EnrolAnimation(object); }
    int32_t WithdrawAnimation(CPageObject* object) override {
        return idle_.WithdrawAnimation(object);
    }
    int32_t EnrolZoom(CPageObject* object) override { return idle_.EnrolZoom(object); }
    int32_t WithdrawZoom(CPageObject* object) override { return idle_.WithdrawZoom(object); }
    // The clock of the animations and zooms; nullptr: the system's tick count.
    void SetClock(std::function<uint32_t()> clock) { clock_ = std::move(clock); }
    uint32_t TickCount() const override { return clock_ ? clock_() : GetTickCount(); }
    // Empties the animation and zoom tables.
    void ClearIdleTables() { idle_.ClearTables(); }

    // ---- rendering (the compositor's operations) ----
    const RECT& EditRect() const override { return compositor_.EditRect(); }
    void ComposeRect(const RECT& r) override { compositor_.ComposeRect(r); }
    void ComposeRectWithStep(const RECT& r, CPageObject* stepObject, int stepValue) override {
        compositor_.ComposeRectWithStep(r, stepObject, stepValue);
    }
    void ComposeRectExcept(CPageObject* object, const RECT& r) override {
        compositor_.ComposeRectExcept(object, r);
    }
    void UpdateObject(CPageObject* object) override { compositor_.UpdateObject(object); }
    void BlitToScreen(const RECT& r) override { compositor_.BlitToScreen(r); }
    void UpdateRect(const RECT& r) override { compositor_.UpdateRect(r); }
    void RepaintPage() override { compositor_.RepaintPage(); }
    // Composes `r` and brings it to the screen with the reveal kind.
    void ShowRectWithEffect(const RECT& r, int16_t revealKind) override {
        effects_.ShowRectWithEffect(r, revealKind);
    }

    // ---- page-turn effect state (CEffectRunner) ----
    CEffectRunner& Effects() { return effects_; }
    bool IsEffectInProgress() const override { return effects_.IsInProgress(); }
    // Stops a running effect (page navigation does this before changing page).
    void EndEffect() override { effects_.End(); }
    int32_t effectsOffInEditing = 0; // page effects switched off while editing
    int32_t startSoundEarly = 0;     // set by page jumps while editing
    int32_t soundOffInEditing = 0;   // page sounds not started while editing
    bool EffectsOffInEditing() const override { return effectsOffInEditing != 0; }
    bool StartSoundEarly() const override { return startSoundEarly == 1; }

    // ---- busy state ----
    // A page-turn effect in progress, or the presenter still building a page.
    bool IsBusy() const override { return IsEffectInProgress() || presenter_.IsBusy() != 0; }

    // ---- the page sound (CPageSound, page_sound.cpp) ----
    CPageSound& PageSound() { return *sound_; }
    // The player the page sounds go through (not owned); none until one is
    // given: a view without one is silent.
    void SetWavePlayer(CWavePlayer* player);
    // Keeps the page sound fed, `ms` milliseconds ahead.
    void ServiceSound(int ms) override;
    // Starts the sound of the shown page's mount.
    void StartPageSound() override;
    void StopPageSound() override;
    // The sound-settings command (the sound dialog on the page's mount).
    void SoundSettings();

    // ---- cursors (CCursorSet) ----
    CCursorSet& Cursors() override { return cursors_; }
    void BeginWaitCursor() override { cursors_.BeginWait(); }
    // The presenter's end of a page: the pointer for the mouse position.
    void RefreshCursor() override { cursors_.UpdateForPointer(); }
    // One wait ends; after the last, the pointer for the mouse position.
    void RestoreCursor() override;

    // ---- automatic playback (CPlaybackController, playback_controller.cpp) ----
    bool IsPlayback() const override { return Program().playback != 0; }
    CPlaybackController& Playback() { return *playback_; }
    void StartPlayback();
    // Ends automatic playback (nothing while none runs).
    void StopPlayback() override;
    void PlaybackNextPage();
    bool AlbumUsesDisc() const;
    // The page sound ended by itself during automatic playback. Nothing runs
    // from inside the sound's service: the next playback step sees the
    // sound gone (the last page waits for it) and turns to page 1.
    virtual void PlaybackSoundFinished() {}

    // ---- the shown page ----
    // Writes the live objects back into the current page's record. 1 stored;
    // 0 not stored (playback, an effect in progress, the page still being
    // built, an empty page the album holds no record for); -1 stored without
    // an object whose record could not be made (message 2001 shown). A store
    // that changes the page is one undo step named `editText`; stores of one
    // `row` (not 0) that follow each other are one step together.
    int StorePage(const QString& editText, uint64_t row = 0) override;
    int StorePage() override { return StorePage(DefaultEditText()); }
    uint64_t AlbumRevision() const override { return doc_.Revision(); }
    void SelectionChanged() override { observer_->SelectionChanged(); }
    // StorePage can take the page now: no playback, no effect, no page being
    // built and no drag in progress.
    bool CanStorePage() const;
    // Rebuilds the current page from its record, in idle steps.
    void ShowPage() override;
    // The current page as a new empty page: a fresh mount, no record yet.
    bool ShowNewPage() override;
    // The page being built is given up.
    void StopBuilding() override;
    void RedrawPage() override { UpdateRect(EditRect()); }
    // The presenter has built the whole page: what its objects give back now
    // is the page unchanged (objects may normalise their records, a caption
    // its rectangle), so later stores compare with that.
    void PageBuilt() override;

    // ---- undo and redo (the document's stack) ----
    // Undo or redo one step; edits of the shown page not stored yet become
    // a step of their own first. Nothing while playback runs or the item
    // tracker tracks.
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    // ---- idle processing ----
    // False while another program is active and no playback runs: the page
    // sound of editing stops then. Building and idle work go on regardless.
    void SetProgramInFront(bool inFront) { inFront_ = inFront; }
    bool IsProgramInFront() const { return inFront_ || IsPlayback(); }
    // The main window is minimized: the page sound of editing stops too.
    void SetMainWindowMinimized(bool minimized) { minimized_ = minimized; }
    bool IsMainWindowMinimized() const { return minimized_; }
    // The window that holds the auto-scroll slot (not owned), or nullptr.
    void SetAutoScrollSlot(IAutoScroll* window) { autoScroll_ = window; }
    IAutoScroll* AutoScrollSlot() const { return autoScroll_; }
    // One idle pass of the program, in the program's idle order.
    void IdlePass();
    // What is still pending after a pass.
    IdleDemand PendingIdleWork() const;
    // Some zoom picture is between rest and full zoom.
    bool IsZoomInMotion() const { return motion_.IsZoomInMotion(); }

    // ---- the pictures that move (CPageMotion), for automatic playback ----
    bool PageHasZoomPictures() const { return motion_.HasZoomPictures(); }
    bool PageHasAnimations() const { return motion_.HasAnimations(); }
    void StartPageZooms() { motion_.StartZooms(); }
    void StartPageAnimations() { motion_.StartAnimations(); }
    void StopPageZooms() { motion_.StopZooms(); }
    void StopPageAnimations() { motion_.StopAnimations(); }
    // Every zoom picture of the page stands at 100 %.
    bool PageZoomsReachedFull() const { return motion_.ZoomsReachedFull(); }
    bool IsPagePictureRefining() const { return motion_.IsPictureRefining(); }

    // ---- the image disc (CDiscServices) ----
    CDiscServices& DiscServices() { return disc_; }
    int CountDiscPictures() { return disc_.CountDiscPictures(); }
    int CountDiscPicturesNow() override { return disc_.CountDiscPicturesNow(); }
    std::optional<Trimming> PhotoTrimming(int16_t n, OrientationCode orientation) override {
        return disc_.GetPhotoTrimming(n, orientation);
    }
    ImageStatus PrefetchDiscThumbnail(int16_t entry) { return disc_.PrefetchDiscThumbnail(entry); }
    ImageStatus DrawDiscThumbnail(QPainter* dc, int16_t entry, const RECT& r, const Trimming& t,
                                  OrientationCode orientation) override {
        return disc_.DrawDiscThumbnail(dc, entry, r, t, orientation);
    }
    OrientationCode GetDiscThumbnailOrientation(int16_t entry) {
        return disc_.GetDiscThumbnailOrientation(entry);
    }
    CDiscOverview& GetOverview() override { return disc_.GetOverview(); }
    ImageStatus CheckDiscIdentity() { return disc_.CheckDiscIdentity(); }
    ImageStatus EnsureDisc() override { return disc_.EnsureDisc(); }
    void ForgetDiscOverview() override;

    // ---- the bitmap folder's thumbnail list ----
    CThumbnailList& Thumbnails() { return thumbnails_; }
    // The folder's files changed: the list is made afresh, every bitmap
    // picture of the page decodes again and the side windows follow.
    void RebuildBitmapList();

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
    void SetModified() { doc_.SetModified(); }
    void ClearModified() { doc_.ClearModified(); }
    bool IsModified() const { return doc_.IsModified(); }
    // The edit rectangle from the edit size, held to the screen's size.
    void RecomputeEditRect() override;
    // The screen the page is shown on (the edit size is held to it); an
    // invalid size: no screen, the page bitmap's size holds.
    void SetScreenSize(QSize size) { screenSize_ = size; }

    // ---- page operations and page commands (page_operations.cpp) ----
    CPageOperations& PageOperations() { return *pageOps_; }
    CPageCommands& PageCommands() { return *pageCommands_; }
    bool NewPageAt(uint32_t n);
    void AppendPage();
    void InsertPage();
    void DuplicatePage();
    void DeletePageCommand();
    void MovePageTo(uint32_t from, uint32_t to);
    void DeletePageAt(uint32_t n);

    // ---- editing with the mouse and the item commands (CPageEditor) ----
    CPageEditor& Editor() { return *editor_; }
    const CPageEditor& Editor() const { return *editor_; }
    // Cut, copy and paste of the selection (CClipboardCommands).
    CClipboardCommands& Clipboard() { return *clipboard_; }
    CPageObject* TrackedObject() const override;
    bool TrackedAsOutline() const override;
    void DrawTrackerBand(QPainter& painter, const RECT& outer) override;

    // ---- page navigation (CPageNavigation, page_navigation.cpp) ----
    CPageNavigation& Navigation() { return *navigation_; }
    void PrevPage();
    void NextPage();
    void FirstPage();
    void LastPage();
    void GoToPageDialog();
    void GoToPage(uint32_t n);

    // ---- the preferences (CPreferences, preferences.cpp) ----
    void EditPreferences();

    // ---- printing and the album as a PDF (CPrintCommands, print_commands.cpp) ----
    CPrintCommands& Printing() { return *print_; }
    bool CanPrint() const;
    void FilePrint();
    void FilePrintPreview();
    void FilePrintSetup();
    void ExportPdf();
    // The shown page drawn `scale` times finer than its page pixels, for a
    // screen of more device pixels than page pixels; pictures are read no
    // finer than the editing limit. A null image when memory is short.
    QImage SharpPage(double scale);

protected:
    void PlaybackStep();
    // Steps of later parts of the program; empty until they arrive.
    // True when the item tracker is tracking and took the step.
    virtual bool TrackerStep();
    virtual void SoundLoopStep();

private:
    // The view as the disc services' host.
    class DiscHost final : public IDiscHost {
    public:
        explicit DiscHost(CDovuView& view) : view_(view) {}
        void ServiceSound(uint32_t leadMs) override;
        void StopPageSound() override { view_.StopPageSound(); }
        void StartPageSound() override { view_.StartPageSound(); }
        void RedrawEditArea() override;
        const std::vector<CPageObject*>& PageObjects() override { return view_.PageObjects(); }
        void RefreshDiscWindow() override { view_.Observer().DiscChanged(); }
        void ActivateMainWindow() override { view_.Observer().ActivateMainWindow(); }
        bool IsPlaybackRunning() const override { return view_.IsPlayback(); }

    private:
        CDovuView& view_;
    };

    // The view follows its document: what an undo, a redo or the settings
    // changed is shown again, and the windows around learn of it.
    class DocumentFollower final : public IDocumentObserver {
    public:
        explicit DocumentFollower(CDovuView& view) : view_(view) {}
        void TitleChanged() override { view_.observer_->TitleChanged(); }
        void ModifiedChanged() override;
        void PageContentChanged(uint32_t) override { view_.ShowRestoredPage(); }
        void PageListChanged() override { view_.ShowRestoredPage(); }
        void HeaderChanged(const SettingsChange& change) override;
        void EditRectChanged() override;

    private:
        CDovuView& view_;
    };
    // The page an undo or redo changed, built again from its record.
    void ShowRestoredPage();
    // The compositor takes the document's page area.
    void FollowEditRect();

    IViewObserver silentObserver_;
    IViewObserver* observer_ = &silentObserver_;
    CDovuDoc doc_;
    DocumentFollower follower_{*this};
    CObjectList objects_;
    CIdleLists idle_;
    CPageMotion motion_{objects_, idle_};
    CPageCompositor compositor_;
    CEffectRunner effects_{compositor_, *this};
    CPagePresenter presenter_;
    QSize screenSize_;
    bool MakePageRecord(CAlbumPage& page) const;
    // One tick of the running animations and one step of the zooms; the idle
    // pass makes it when the view is not busy.
    void MotionStep();
    bool inFront_ = true;
    bool minimized_ = false;
    IAutoScroll* autoScroll_ = nullptr;
    std::function<uint32_t()> clock_;
    DiscHost discHost_{*this};
    CDiscServices disc_{&discHost_};
    CThumbnailList thumbnails_;

    // The editing is the context the cursor set chooses its pointers by.
    std::unique_ptr<CPageEditor> editor_;
    CCursorSet cursors_;
    std::unique_ptr<CClipboardCommands> clipboard_;
    std::unique_ptr<CDocumentCommands> docCommands_;
    std::unique_ptr<CPageOperations> pageOps_;
    std::unique_ptr<CPageCommands> pageCommands_;
    std::unique_ptr<CPageNavigation> navigation_;
    std::unique_ptr<CPreferences> prefs_;
    std::unique_ptr<CPrintCommands> print_;
    std::unique_ptr<CPageSound> sound_;
    std::unique_ptr<CPageLookAhead> lookAhead_;
    std::unique_ptr<CPlaybackController> playback_;
};

// What page objects, the image classes and the presenter ask of the view that
// shows them. The album view implements it; objects hold a non-owning
// IPageHost* and never include the view. Like ICompositorHost, everything but
// the page itself has a harmless default, so a test host implements only what
// it watches.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "album/album_types.h"
#include "objects/compositor_host.h"
#include "objects/image_types.h"
#include "platform/tick_count.h"
#include "platform/win_types.h"

class CPageObject;
class QPainter;

class IPageHost : public ICompositorHost {
public:
    // ---- the page ----
    // The page area in page pixels.
    virtual const RECT& EditRect() const = 0;
    // Takes the object into the shown page (the front-most); the object as
    // it now lives on the page, or nullptr when none was given.
    virtual CPageObject* AddObject(std::unique_ptr<CPageObject> object) = 0;
    // Erases the object from the screen, takes it off the page and deletes it.
    virtual void DeleteObject(CPageObject* /*object*/) {}

    // ---- composing and copying to the screen ----
    virtual void ComposeRect(const RECT& /*r*/) {}
    virtual void UpdateRect(const RECT& /*r*/) {}
    virtual void UpdateObject(CPageObject* /*object*/) {}
    // Composes `r` and brings it to the screen with the reveal kind.
    virtual void ShowRectWithEffect(const RECT& r, int16_t /*revealKind*/) { UpdateRect(r); }
    // Composes `r` with `stepObject` drawn by its DrawStep and shows it.
    virtual void ComposeRectWithStep(const RECT& r, CPageObject* /*stepObject*/,
                                     int /*stepValue*/) {
        UpdateRect(r);
    }

    // ---- idle work ----
    virtual void AddIdleWorker(CPageObject* /*object*/) {}
    virtual void RemoveIdleWorker(CPageObject* /*object*/) {}
    // A page-turn effect in progress, or a page still being built.
    virtual bool IsBusy() const { return false; }
    // The presenter has built the whole page.
    virtual void PageBuilt() {}
    // The tables of running animations and zooms: 1 when the object went in
    // (or out), 0 when it was there already (or not there), or the table is full.
    virtual int32_t EnrolAnimation(CPageObject* /*object*/) { return 0; }
    virtual int32_t WithdrawAnimation(CPageObject* /*object*/) { return 0; }
    virtual int32_t EnrolZoom(CPageObject* /*object*/) { return 0; }
    virtual int32_t WithdrawZoom(CPageObject* /*object*/) { return 0; }
    // The milliseconds animations and zooms are timed by.
    virtual uint32_t TickCount() const { return GetTickCount(); }

    // ---- the page sound, the cursor ----
    virtual void StartPageSound() {}
    // Page effects are switched off while editing.
    virtual bool EffectsOffInEditing() const { return false; }
    // A page jump while editing asked the sound to start with the page.
    virtual bool StartSoundEarly() const { return false; }
    virtual void BeginWaitCursor() {}
    // The presenter's end of a page: the cursor for the tool and place.
    virtual void RefreshCursor() {}
    virtual void RestoreCursor() {}

    // ---- the image disc ----
    // The number of pictures the disc's overview holds now, without asking
    // for the disc; negative when it cannot be read.
    virtual int CountDiscPicturesNow() { return -1; }
    // The trimming that shows exactly the photo of disc picture `n` (without
    // the padding of its stored 3:2 picture) upright in `orientation`; none
    // when the disc does not record it.
    virtual std::optional<Trimming> PhotoTrimming(int16_t /*n*/, OrientationCode /*orientation*/) {
        return std::nullopt;
    }
    virtual ImageStatus DrawDiscThumbnail(QPainter* /*dc*/, int16_t /*entry*/, const RECT& /*r*/,
                                          const Trimming& /*t*/, OrientationCode /*orientation*/) {
        return Img::Failed;
    }

    // ---- clicks on empty page area (objects pass theirs on) ----
    virtual void OnPageLButtonDown(uint32_t, int32_t, int32_t) {}
    virtual void OnPageLButtonUp(uint32_t, int32_t, int32_t) {}
    virtual void OnPageRButtonDown(uint32_t, int32_t, int32_t) {}
    virtual void OnPageRButtonUp(uint32_t, int32_t, int32_t) {}
    virtual void OnPageLButtonDblClk(uint32_t, int32_t, int32_t) {}
    virtual void OnPageRButtonDblClk(uint32_t, int32_t, int32_t) {}
};

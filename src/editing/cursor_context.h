// What the cursor set needs to know to choose the pointer, and where it puts
// it. The view's editing implements ICursorContext; the widget that shows
// the page implements ICursorTarget (the core sets no widget's cursor itself).
#pragma once

#include <QCursor>
#include <QPoint>
#include <cstdint>
#include <optional>

#include "objects/page_object.h"

class ICursorContext {
public:
    virtual ~ICursorContext() = default;
    // The view's current EditTool (0 select ... 18 zoom settings).
    virtual int16_t CurrentTool() const = 0;
    // The object under a page point, by shape (nullptr: none).
    virtual CPageObject* ObjectAtPoint(int32_t x, int32_t y) const = 0;
    // The object pressed under a non-select tool (nullptr: none); it shows
    // as pressed while IsSelected().
    virtual CPageObject* PressedObject() const = 0;
    // The item tracker: tracking, the hit code it drags by, and whether the
    // tracked picture is shown live (false: as an outline to drop).
    virtual bool IsTracking() const = 0;
    virtual HitCode TrackedHit() const = 0;
    virtual bool IsLiveDrag() const = 0;
    // The handle of the selected object under a page point, which may lie
    // outside the object's shape (Hit::None: none, or no handles shown).
    virtual HitCode SelectionHandleAt(int32_t /*x*/, int32_t /*y*/) const { return Hit::None; }
    // A page-turn effect runs or the page is still being built.
    virtual bool IsViewBusy() const = 0;
    // Automatic playback runs; then only the arrow (when the playback window
    // asks for it) or the playback pointer is shown.
    virtual bool IsPlayback() const = 0;
    virtual bool PlaybackWantsArrow() const { return false; }
    // The logo window is shown (the next click anywhere only ends it).
    virtual bool IsLogoShown() const { return false; }
};

class ICursorTarget {
public:
    virtual ~ICursorTarget() = default;
    virtual void SetPointer(const QCursor& cursor) = 0;
    // Mouse capture for the page's window, on or off.
    virtual void CaptureMouse(bool on) = 0;
    // Where the mouse is, in page pixels (nullopt: not known).
    virtual std::optional<QPoint> PointerPosition() const { return std::nullopt; }
};

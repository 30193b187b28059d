// What the compositor (render/page_compositor.h) asks of the view that owns
// it. It lies below the compositor, so that the page objects' host
// (IPageHost) extends it without the objects including the compositor.
#pragma once

#include <vector>

#include "platform/win_types.h"

class CPageObject;
class QPainter;

// Only PageObjects is required; the rest default to "not tracking, not
// playing, no sound".
class ICompositorHost {
public:
    virtual ~ICompositorHost() = default;
    // The shown page's objects; front() is the back-most (the mount).
    virtual const std::vector<CPageObject*>& PageObjects() const = 0;
    // The object the item tracker is tracking, or nullptr.
    virtual CPageObject* TrackedObject() const { return nullptr; }
    // True while the tracked object is shown as an outline only.
    virtual bool TrackedAsOutline() const { return false; }
    // Draws the tracker's rubber band over `outer` (XOR dashed white pen).
    virtual void DrawTrackerBand(QPainter& /*painter*/, const RECT& /*outer*/) {}
    virtual void ServiceSound(int /*ms*/) {}
    // True while automatic playback runs (copies then go to the playback target).
    virtual bool IsPlayback() const { return false; }
};

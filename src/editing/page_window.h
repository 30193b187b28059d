// The window that shows the page, as the editing sees it: its scroll
// position and client size (for auto-scroll), where the pointer is, the main
// window's state and the logo. The widget layer implements it; the editing
// keeps every rule and only asks and tells through here. The defaults stand
// for no window: nothing scrolls, the main window counts as active.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Key-state flags of mouse input, as the page objects take them.
namespace mouse_flags {
constexpr uint32_t kLButton = 0x0001;
constexpr uint32_t kRButton = 0x0002;
constexpr uint32_t kShift = 0x0004;
constexpr uint32_t kControl = 0x0008;
constexpr uint32_t kMButton = 0x0010;
} // namespace mouse_flags

class IPageWindow {
public:
    virtual ~IPageWindow() = default;

    // ---- scrolling ----
    // The page point shown at the client's top-left corner.
    virtual POINT ScrollPosition() const { return POINT{0, 0}; }
    // The client area's size; (0, 0) when there is no window.
    virtual SIZE ClientSize() const { return SIZE{0, 0}; }
    // Shows `position` at the client's top-left corner; the window is updated
    // and the area around the page refilled.
    virtual void ScrollTo(POINT /*position*/) {}

    // ---- the pointer ----
    // Where the pointer is now, in page pixels, with the key-state flags of
    // the moment (mouse_flags); false when that cannot be known.
    virtual bool PointerState(int32_t& /*x*/, int32_t& /*y*/, uint32_t& /*flags*/) const {
        return false;
    }

    // ---- the main window ----
    virtual bool IsMainWindowMinimized() const { return false; }
    virtual bool IsMainWindowActive() const { return true; }
    virtual void ActivateMainWindow() {}

    // ---- the selection ----
    // The selected object, its place or its handles changed: where its frame
    // was and is are to be drawn again.
    virtual void SelectionChanged() {}

    // ---- the logo window ----
    virtual bool IsLogoShown() const { return false; }
    // Ends the logo at once: the capture is released, the logo goes and the
    // page is repainted (the deferred start follows when it has not run).
    virtual void EndLogo() {}
};

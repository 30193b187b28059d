// The album view widget's link to the view's editing: mouse input goes to
// the view's handlers in page pixels, and the editing learns of the window
// (scroll position, client size, the pointer, the main window, the logo)
// through IPageWindow. The widget holds one; the rules stay in the core.
#pragma once

#include <functional>

#include "editing/page_window.h"
#include "ui/album_view_widget.h"

class CViewInput final : public IPageInput, public IPageWindow {
public:
    CViewInput(CAlbumViewWidget& widget, CDovuView& view);

    // ---- IPageInput ----
    void OnMouse(Mouse kind, uint32_t flags, int32_t x, int32_t y) override;
    // The keys of the selection: the arrows move it (Shift: 10 pixels),
    // Delete and BackSpace delete it, Tab and Shift+Tab choose the next and
    // the previous object, Enter opens its settings, Escape clears it.
    bool OnKey(int key, Qt::KeyboardModifiers modifiers) override;

    // ---- IPageWindow ----
    POINT ScrollPosition() const override;
    SIZE ClientSize() const override;
    void ScrollTo(POINT position) override;
    bool PointerState(int32_t& x, int32_t& y, uint32_t& flags) const override;
    bool IsMainWindowMinimized() const override;
    bool IsMainWindowActive() const override;
    void ActivateMainWindow() override;
    bool IsLogoShown() const override { return logoShown_ && logoShown_(); }
    void SelectionChanged() override { widget_.RefreshSelection(true); }
    void EndLogo() override;

    // Whether the logo window shows, and how it is ended (the application's).
    void SetLogoHooks(std::function<bool()> shown, std::function<void()> end) {
        logoShown_ = std::move(shown);
        endLogo_ = std::move(end);
    }

private:
    CAlbumViewWidget& widget_;
    CDovuView& view_;
    std::function<bool()> logoShown_;
    std::function<void()> endLogo_;
};

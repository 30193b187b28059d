/*
 * Translates between the Qt album widget and the page editor in both directions. Mouse events and
 * selection keys go in as calls on the editor, which is fetched from the view anew for each event.
 * The editing's questions about scroll position, client size, pointer and main window are answered
 * from the widget's live state; no copy of it is kept here that could go stale. The key handler's
 * result tells the caller whether the key was used up.
 */
#include "ui/view_input.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScrollBar>

#include "editing/page_editor.h"
#include "view/dovu_view.h"

CViewInput::CViewInput(CAlbumViewWidget& widget, CDovuView& view) : widget_(widget), view_(view) {}

void CViewInput::OnMouse(Mouse kind, uint32_t flags, int32_t x, int32_t y) {
    switch (kind) {
    case Mouse::LDown:
        view_.Editor().OnLButtonDown(flags, x, y);
        break;
    case Mouse::LUp:
        view_.Editor().OnLButtonUp(flags, x, y);
        break;
    case Mouse::LDouble:
        view_.Editor().OnLButtonDblClk(flags, x, y);
        break;
    case Mouse::RDown:
        view_.Editor().OnRButtonDown(flags, x, y);
        break;
    case Mouse::RUp:
        view_.Editor().OnRButtonUp(flags, x, y);
        break;
    case Mouse::RDouble:
        view_.Editor().OnRButtonDblClk(flags, x, y);
        break;
    case Mouse::Move:
        view_.Editor().OnMouseMove(flags, x, y);
        break;
    }
}

bool CViewInput::OnKey(int key, Qt::KeyboardModifiers modifiers) {
    CPageEditor& editor = view_.Editor();
    // Keys with Control or Alt are the menus' and the frame's.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Shift+Left, for example, gives a step of 10 and so a nudge of (-10, 0).
    const int step = (modifiers & Qt::ShiftModifier) ? 10 : 1;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift still set; both go
        // backwards. This runs before the selection check below, so Tab works with nothing
        // selected too.
        editor.SelectNext(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return true;
    case Qt::Key_Escape:
        // With nothing to clear, Escape is reported as unused and stays free for the caller.
        if (!editor.Selected())
            return false;
        editor.ClearSelection();
        return true;
    default:
        break;
    }
    // Without a selection the arrows scroll the page as before.
    if (!editor.Selected())
        return false;
    switch (key) {
    case Qt::Key_Left:
        editor.NudgeSelection(-step, 0);
        return true;
    case Qt::Key_Right:
        editor.NudgeSelection(step, 0);
        return true;
    case Qt::Key_Up:
        editor.NudgeSelection(0, -step);
        return true;
    case Qt::Key_Down:
        editor.NudgeSelection(0, step);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        editor.DeleteSelection();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        editor.EditSelection();
        return true;
    default:
        return false;
    }
}

POINT CViewInput::ScrollPosition() const {
    const QPoint p = widget_.ScrollPosition();
    return POINT{p.x(), p.y()};
}

SIZE CViewInput::ClientSize() const {
    const QSize s = widget_.viewport()->size();
    return SIZE{s.width(), s.height()};
}

void CViewInput::ScrollTo(POINT position) {
    // A scroll bar clamps the value to its range, so a position past the end stops at the end.
    widget_.horizontalScrollBar()->setValue(position.x);
    widget_.verticalScrollBar()->setValue(position.y);
    widget_.viewport()->update();
}

bool CViewInput::PointerState(int32_t& x, int32_t& y, uint32_t& flags) const {
    // The cursor is read at this moment, not from the last mouse event, so the answer also holds
    // while the pointer is outside the widget.
    const QPoint p = widget_.ToPage(widget_.viewport()->mapFromGlobal(QCursor::pos()));
    x = p.x();
    y = p.y();
    flags = CAlbumViewWidget::FlagsOf(QGuiApplication::mouseButtons(),
                                      QGuiApplication::queryKeyboardModifiers());
    return true;
}

bool CViewInput::IsMainWindowMinimized() const {
    return widget_.window()->isMinimized();
}

bool CViewInput::IsMainWindowActive() const {
    return widget_.window()->isActiveWindow();
}

void CViewInput::ActivateMainWindow() {
    widget_.window()->activateWindow();
}

void CViewInput::EndLogo() {
    // The hook stays empty until SetLogoHooks is called, and calling an empty std::function
    // throws.
    if (endLogo_)
        endLogo_();
}

/*
 * Keeps a single drag in one static state shared by the free functions and the widget.
 * CreateDragWindow fills the state and makes a hidden window; StartDragWindow then fixes the
 * pointer offset, shows the window and grabs the mouse, after which the widget moves itself and
 * reports the release to the owner through the event loop. FlyDragWindow instead plays precomputed
 * frames, with the widget's mouse handlers switched off. DestroyDragWindow ends either one and
 * cancels a release not yet reported.
 */
#include "ui/drag_window.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "editing/page_window.h"
#include "imaging/thumbnail_list.h"
#include "platform/qt_convert.h"
#include "ui/album_view_widget.h"
#include "view/dovu_view.h"

namespace {

// One corner's walk along its line (the integer line walk: the minor axis
// moves whenever the error term says the line has drifted half a pixel).
struct LineWalker {
    int32_t x, y;
    int32_t major, minor;
    int32_t stepX, stepY;
    int32_t error;
    bool yMajor;

    LineWalker(int32_t x0, int32_t y0, int32_t x1, int32_t y1) : x(x0), y(y0) {
        const int32_t dx = x1 - x0, dy = y1 - y0;
        major = std::max(std::abs(dx), std::abs(dy));
        minor = std::min(std::abs(dx), std::abs(dy));
        stepX = (dx > 0) - (dx < 0);
        stepY = (dy > 0) - (dy < 0);
        yMajor = std::abs(dx) < std::abs(dy);
        // From (0,0) to (4,2) the error starts at 0, and the steps give (1,1), (2,1), (3,2) and
        // (4,2). The end is reached after exactly `major` steps; with equal points both step signs
        // are 0 and nothing moves.
        error = 2 * minor - major;
    }
    void Step() {
        if (error >= 0) {
            if (yMajor)
                x += stepX;
            else
                y += stepY;
            error -= 2 * major;
        }
        if (yMajor)
            y += stepY;
        else
            x += stepX;
        error += 2 * minor;
    }
};

class CDragWindowWidget;

// The program's one drag.
struct DragState {
    // Borrowed: it must outlive the window, whose paint and mouse handlers call through it.
    CDovuView* view = nullptr;
    IDragOwner* owner = nullptr;
    int32_t entry = 0;
    int32_t mode = 0;
    // Turns null by itself if the widget is deleted elsewhere, for instance on close.
    QPointer<CDragWindowWidget> window;
    // The window's top left minus the press point, set by StartDragWindow.
    QPoint offset;
    // The pointer's last screen position handled.
    QPoint last{-65535, -65535};
    bool gliding = false;
};

DragState& Drag() {
    static DragState state;
    return state;
}

class CDragWindowWidget : public QWidget {
public:
    CDragWindowWidget()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        // Qt then does not clear the background, so paintEvent has to fill the whole rectangle
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        DragState& d = Drag();
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (!d.view)
            return;
        const RECT r{0, 0, width(), height()};
        const int16_t entry = static_cast<int16_t>(d.entry);
        if (d.mode == 0) {
            d.view->DrawDiscThumbnail(&p, entry, r, Trimming{},
                                      d.view->GetDiscThumbnailOrientation(entry));
        } else {
            d.view->ServiceSound(1);
            // The entry goes in less one: entry 3 is passed as 2.
            d.view->Thumbnails().DrawThumbnail(&p, d.entry - 1, r);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        DragState& d = Drag();
        if (d.gliding)
            return;
        // The pointer's screen position: while the window moves under it, the
        // position within the window may be reckoned from where it was.
        const QPoint screen = event->globalPosition().toPoint();
        if (screen == d.last)
            return;
        d.last = screen;
        if (d.view)
            d.view->ServiceSound(2);
        move(screen + d.offset);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        DragState& d = Drag();
        if (d.gliding || event->button() != Qt::LeftButton)
            return;
        const QPoint screen = event->globalPosition().toPoint();
        releaseMouse();
        const uint32_t flags = CAlbumViewWidget::FlagsOf(event->buttons(), event->modifiers());
        // Told once this handler is done: the owner destroys the window.
        IDragOwner* owner = d.owner;
        // Captures values only, since the window may be gone by then. DestroyDragWindow clears the
        // owner, which makes this call do nothing; an owner that goes away during a drag must
        // therefore destroy the window first.
        QTimer::singleShot(0, [owner, flags, screen] {
            if (owner && Drag().owner == owner)
                owner->OnDragReleased(flags, screen);
        });
    }
};

void ShowFrame(QWidget& w, const RECT& r) {
    w.setGeometry(ToQRect(r));
    // Paints at once: the glide does not return to the event loop between frames, so a queued
    // update would not be seen in time.
    w.repaint();
}

} // namespace

RECT OrderedRect(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

std::vector<RECT> GlideFrames(const RECT& fromIn, const RECT& toIn, int steps) {
    const RECT from = OrderedRect(fromIn);
    const RECT to = OrderedRect(toIn);
    const int n = std::max(steps, 1);
    LineWalker a(from.left, from.top, to.left, to.top);
    LineWalker b(from.right, from.bottom, to.right, to.bottom);
    // Each corner walks at its own rate. A corner with 10 pixels to go in 4 steps moves 2 per
    // frame, showing 0, 2, 4 and 6, then jumps to 10; one with fewer pixels than steps stands
    // still until the last frame.
    const int32_t ka = a.major / n, kb = b.major / n;
    std::vector<RECT> frames;
    frames.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        frames.push_back(RECT{a.x, a.y, b.x, b.y});
        for (int32_t s = 0; s < ka; ++s)
            a.Step();
        for (int32_t s = 0; s < kb; ++s)
            b.Step();
    }
    // The remainder of the division is covered by the last move.
    frames.push_back(to);
    return frames;
}

int& GlideFrameMs() {
    static int ms = 16;
    return ms;
}

int CreateDragWindow(CDovuView& view, IDragOwner* owner, const RECT& screenRect, int32_t entry,
                     int32_t mode) {
    // Must come before the state is filled, because it clears the owner.
    DestroyDragWindow();
    DragState& d = Drag();
    d.view = &view;
    d.owner = owner;
    d.entry = entry;
    d.mode = mode;
    // A position no real pointer is expected to have, so that the first move is not dropped as a
    // repeat.
    d.last = QPoint(-65535, -65535);
    d.gliding = false;
    auto* w = new (std::nothrow) CDragWindowWidget;
    if (!w)
        return 0;
    d.window = w;
    w->setGeometry(ToQRect(OrderedRect(screenRect)));
    return 1;
}

void StartDragWindow(QPoint press) {
    DragState& d = Drag();
    d.gliding = false;
    if (!d.window)
        return;
    const QRect r = d.window->geometry();
    d.offset = r.topLeft() - press;
    // The pointer may have moved on since the press. With the window at (100,80), the press at
    // (110,95) and the pointer now at (130,100), the window goes to (120,85).
    d.window->move(QCursor::pos() - press + r.topLeft());
    d.window->show();
    d.window->repaint();
    // Comes after show, as only a visible widget can grab the mouse. The press went to another
    // window; the grab brings the moves and the release here.
    d.window->grabMouse();
}

RECT GetDragWindowRect() {
    DragState& d = Drag();
    return d.window ? ToRECT(d.window->geometry()) : RECT{};
}

RECT DragWindowRectAt(QPoint screen) {
    DragState& d = Drag();
    if (!d.window)
        return RECT{};
    return ToRECT(QRect(screen + d.offset, d.window->size()));
}

void FlyDragWindow(const RECT& from, const RECT& to, int steps) {
    DragState& d = Drag();
    if (!d.window)
        return;
    // Left on after the last frame: mouse events queued while this loop blocks the thread arrive
    // later and must still be ignored.
    d.gliding = true;
    d.window->show();
    for (const RECT& r : GlideFrames(from, to, steps)) {
        // Painting runs the view's code, so the window is checked again before each frame.
        if (!d.window)
            return;
        ShowFrame(*d.window, r);
        if (GlideFrameMs() > 0)
            QThread::msleep(static_cast<unsigned long>(GlideFrameMs()));
    }
}

void DestroyDragWindow() {
    DragState& d = Drag();
    if (d.window) {
        d.window->releaseMouse();
        d.window->hide();
        // Deferred, so that this can be called while one of the widget's own handlers is running;
        // the state forgets the window at once.
        d.window->deleteLater();
    }
    d.window = nullptr;
    d.owner = nullptr;
    d.gliding = false;
}

QWidget* DragWindow() {
    return Drag().window;
}

bool IsDragWindowGliding() {
    return Drag().gliding;
}

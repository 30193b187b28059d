// The drag window: the thumbnail that travels under the pointer from a side
// window onto the page. It is a frameless top-level window moved in screen
// coordinates; it paints the dragged thumbnail, follows the pointer while it
// holds the mouse, and hands the release point (screen coordinates) back to
// the side window that started the drag. It can also glide from one
// rectangle to another in a number of steps. There is at most one at a time;
// its state is the program's.
#pragma once

#include <QPoint>
#include <cstdint>
#include <vector>

#include "platform/win_types.h"

class CDovuView;
class QWidget;

// The side window a drag belongs to.
class IDragOwner {
public:
    virtual ~IDragOwner() = default;
    // The left button went up at `screen` with the key flags of the moment
    // (mouse_flags); told from the event loop after the drag window's own
    // handling is done, so the owner may destroy it.
    virtual void OnDragReleased(uint32_t flags, QPoint screen) = 0;
};

// The rectangle with left <= right and top <= bottom.
RECT OrderedRect(const RECT& r);

// The rectangles a glide from `from` to `to` in `steps` steps (at least 1)
// shows, in order: `steps` frames along the two corners' lines, then `to`.
// Both rectangles are put in order first.
std::vector<RECT> GlideFrames(const RECT& from, const RECT& to, int steps);

// How long one frame of a glide stays on the screen: copying to the screen
// was slow on the machines of old, so that a glide was seen; here each frame
// is held for about one display frame. Tests set 0.
int& GlideFrameMs();

// Makes the (hidden) drag window over `screenRect` for `entry`: the disc's
// overview entry in mode 0, the 1-based entry of the bitmap folder's list in
// any other mode. 1 when it exists, 0 when it could not be made. A window
// left from an earlier drag goes first.
int CreateDragWindow(CDovuView& view, IDragOwner* owner, const RECT& screenRect, int32_t entry,
                     int32_t mode);
// The drag begins: `press` is the press point in screen coordinates. The
// window keeps its offset to the pointer, shows without taking the focus and
// takes the mouse.
void StartDragWindow(QPoint press);
// The window's rectangle in screen coordinates (empty without a window).
RECT GetDragWindowRect();
// The rectangle the window has with the pointer at `screen`, keeping its
// offset to the pointer: where a drop released there lands, wherever the
// window itself last got to (empty without a window).
RECT DragWindowRectAt(QPoint screen);
// Glides from `from` to `to` in `steps` steps and ends exactly on `to`;
// pointer input is not handled until the next StartDragWindow.
void FlyDragWindow(const RECT& from, const RECT& to, int steps);
void DestroyDragWindow();

// The window while it exists (tests, screenshots); nullptr otherwise.
QWidget* DragWindow();
// True while a glide has taken the window over.
bool IsDragWindowGliding();

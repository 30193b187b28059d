// How the selected object shows on the screen: a thin outline just outside
// its rectangle with eight square handles at the corners and the middles of
// the edges. It is drawn over the page by the window that shows it and never
// enters the off-screen page, so print, export and playback never see it. The
// handles lie on the rectangle, not on the object's shape: a circle's or a
// heart's corner handle is there to take although its corner is outside it.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>

#include "objects/page_object.h"
#include "platform/win_types.h"

class QPainter;

namespace selection_frame {

// A handle's side in pixels; a press takes it a pixel beyond.
constexpr int kHandleSize = 7;
// The outline and the handles' rims, and the handles' fill.
constexpr QRgb kLineColor = qRgb(20, 90, 210);
constexpr QRgb kHandleColor = qRgb(255, 255, 255);

// The handle by hit code (the eight of the numeric keypad; none for 5 and 0).
QRect HandleRect(const RECT& object, HitCode hit);
// The handle under page point (x, y), corners before edges; Hit::None when none.
HitCode HandleAt(const RECT& object, int32_t x, int32_t y);
// Every pixel the frame draws, handles included.
QRect Bounds(const RECT& object);
// The frame of `object` on `painter`, whose coordinates are page pixels; the
// handles only when `handles` (they act under the select tool only).
void Draw(QPainter& painter, const RECT& object, bool handles);

} // namespace selection_frame

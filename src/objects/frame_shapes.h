// Frame-shape regions and outlines. Regions are exact pixel sets: a pixel
// belongs to an ellipse when its centre lies inside it, so a shape over the
// same rectangle always yields the same pixels.
#pragma once

#include <QRegion>
#include <cstdint>

class QColor;
class QTransform;

#include "album/album_types.h" // FrameShape codes
#include "platform/win_types.h"

class QPainter;

// Every builder takes an optional `within`: when given, only the rows that
// meet it are built, so the result is the shape cut to those rows (drawing
// and hit testing need no more, and a huge rectangle stays cheap).
// Coordinates beyond +-2^24 are held there.

// Ellipse bounded by the rectangle (right and bottom exclusive); empty for an
// empty rectangle.
QRegion EllipseRegion(const RECT& r, const QRect* within = nullptr);
// Rectangle with corner ellipses `cornerW` x `cornerH` (clamped to the
// rectangle's own size).
QRegion RoundRectRegion(const RECT& r, int cornerW, int cornerH, const QRect* within = nullptr);

// The shape over the rectangle; any unknown code is a square. Returns true
// (a region always results; the rectangle fallback is the square).
bool MakeShapeRegion(QRegion& region, const RECT& r, int16_t shape, const QRect* within = nullptr);
// Two elliptic lobes over the lens of two wide ellipses; always succeeds.
bool MakeHeartRegion(QRegion& region, const RECT& r, const QRect* within = nullptr);

// The heart polyline of the 39-point outline table, scaled into the
// rectangle, black one-pixel pen; the painter's pen and mode are restored.
void DrawHeartOutline(QPainter& painter, const RECT& r);
// Outline of any shape with a hollow brush in the painter's current pen:
// rectangle (L,T,R,B), ellipse and round rectangle over (L,T,R-1,B-1), the
// heart as above.
void DrawShapeOutline(QPainter& painter, const RECT& r, int16_t shape);

// A page rectangle as it lands on a device `toDevice` maps to, edge by edge,
// so that rectangles that meet on the page meet on the device.
RECT RectOnDevice(const QTransform& toDevice, const RECT& r);

// Fills the frame of a picture whose inner part shows what lies behind it:
// the shape over `outer` less the shape over `inner`, within the painter's
// clip, built at the device's scale when the painter is transformed.
void FillFrameRing(QPainter& painter, const RECT& outer, const RECT& inner, int16_t shape,
                   const QColor& colour);

// Bresenham walk from (x0,y0) towards (x1,y1): the point after `percent`
// per cent of the steps (all of them at 100).
POINT PointAlongLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t percent);

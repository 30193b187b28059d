/*
 * Turns an object's rectangle into the geometry of its selection frame, tests a point against the
 * handles and paints the result. Outline is the base: HandleCentre finds points on it, HandleRect
 * builds squares round them, and both HandleAt and Draw go through HandleRect, so what is painted
 * and what can be taken stay together. No state is kept between calls; the results follow from the
 * rectangle passed in.
 */
#include "editing/selection_frame.h"

#include <QPainter>

namespace selection_frame {
namespace {

const QColor kLine = QColor::fromRgb(kLineColor);
const QColor kHandleFill = QColor::fromRgb(kHandleColor);
constexpr int kHalf = kHandleSize / 2;
constexpr int kTakeMargin = 1;

// The outline's pixels: the ring just outside the object's rectangle.
QRect Outline(const RECT& r) {
    // RECT's right and bottom lie one past the object, while a QRect made from two points includes
    // both. An object from 10 to 20 covers pixels 10 to 19, and its outline runs from 9 to 20.
    return QRect(QPoint(r.left - 1, r.top - 1), QPoint(r.right, r.bottom));
}

QPoint HandleCentre(const RECT& r, HitCode hit) {
    const QRect o = Outline(r);
    const int midX = o.left() + (o.right() - o.left()) / 2;
    const int midY = o.top() + (o.bottom() - o.top()) / 2;
    switch (hit) {
    case Hit::TopLeft:
        return o.topLeft();
    case Hit::Top:
        return QPoint(midX, o.top());
    case Hit::TopRight:
        return o.topRight();
    case Hit::Left:
        return QPoint(o.left(), midY);
    case Hit::Right:
        return QPoint(o.right(), midY);
    case Hit::BottomLeft:
        return o.bottomLeft();
    case Hit::Bottom:
        return QPoint(midX, o.bottom());
    case Hit::BottomRight:
        return o.bottomRight();
    default:
        return QPoint();
    }
}

constexpr HitCode kCorners[] = {Hit::TopLeft, Hit::TopRight, Hit::BottomLeft, Hit::BottomRight};
constexpr HitCode kEdges[] = {Hit::Top, Hit::Left, Hit::Right, Hit::Bottom};

} // namespace

QRect HandleRect(const RECT& r, HitCode hit) {
    if (!Hit::IsCorner(hit) && !Hit::IsEdge(hit))
        return QRect();
    const QPoint c = HandleCentre(r, hit);
    // With kHalf at 3 the square runs from centre - 3 to centre + 3, seven pixels; an even
    // kHandleSize would sit off centre.
    return QRect(c.x() - kHalf, c.y() - kHalf, kHandleSize, kHandleSize);
}

HitCode HandleAt(const RECT& r, int32_t x, int32_t y) {
    const QPoint p(x, y);
    // On a small object the squares overlap, and the first match wins.
    for (const HitCode* set : {kCorners, kEdges})
        for (int i = 0; i < 4; ++i)
            if (HandleRect(r, set[i])
                    .adjusted(-kTakeMargin, -kTakeMargin, kTakeMargin, kTakeMargin)
                    .contains(p))
                return set[i];
    return Hit::None;
}

QRect Bounds(const RECT& r) {
    return Outline(r).adjusted(-kHalf, -kHalf, kHalf, kHalf);
}

void Draw(QPainter& painter, const RECT& r, bool handles) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect o = Outline(r);
    // Four one-pixel strips: cheaper than a pen and exact at every width.
    painter.fillRect(QRect(o.left(), o.top(), o.width(), 1), kLine);
    painter.fillRect(QRect(o.left(), o.bottom(), o.width(), 1), kLine);
    painter.fillRect(QRect(o.left(), o.top(), 1, o.height()), kLine);
    painter.fillRect(QRect(o.right(), o.top(), 1, o.height()), kLine);
    if (handles) {
        for (const HitCode* set : {kCorners, kEdges})
            for (int i = 0; i < 4; ++i) {
                const QRect h = HandleRect(r, set[i]);
                painter.fillRect(h, kLine);
                painter.fillRect(h.adjusted(1, 1, -1, -1), kHandleFill);
            }
    }
    painter.restore();
}

} // namespace selection_frame

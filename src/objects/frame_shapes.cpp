/*
 * Builds frame shapes as exact pixel regions, draws their outlines, fills the ring between two
 * shapes and finds points along a line. MakeShapeRegion chooses the builder: circle, rounded and
 * square shapes go through BuildRoundRect, which solves each row in integers and merges equal
 * rows, while the heart is combined from ellipses made the same way. FillFrameRing moves both
 * rectangles to device pixels before building and subtracting their regions. The functions share
 * no changing state, and those that alter a painter save and restore it.
 */
#include "objects/frame_shapes.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <QTransform>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/qt_convert.h"

namespace {

using Wide = __int128;

// Largest k >= 0 with k*k*den <= num, or -1 when num < 0.
int64_t FloorSqrtRatio(Wide num, Wide den) {
    if (num < 0 || den <= 0)
        return -1;
    // The floating-point root is only an estimate; the two loops move it to the exact floor. For
    // num 50 and den 2 the result is 5, since 25 * 2 <= 50 but 36 * 2 > 50.
    auto k = static_cast<int64_t>(
        std::sqrt(static_cast<long double>(num) / static_cast<long double>(den)));
    while (k > 0 && static_cast<Wide>(k) * k * den > num)
        --k;
    while (static_cast<Wide>(k + 1) * (k + 1) * den <= num)
        ++k;
    return k;
}

// Half-width, in doubled units, of the row at doubled offset `dy` from the
// centre of an ellipse `a` x `b` (doubled units equal pixels of the full
// size): the largest |X - C| with (X-C)^2 b^2 + dy^2 a^2 <= a^2 b^2.
int64_t EllipseHalfSpan(int64_t a, int64_t b, int64_t dy) {
    // Callers pass axes of at most 2^25, so the product below stays within 2^100. That overflows
    // 64 bits but fits the 128-bit type.
    const Wide a2 = static_cast<Wide>(a) * a;
    const Wide b2 = static_cast<Wide>(b) * b;
    // This is the ellipse inequality solved for the horizontal offset. For a = b = 10 and dy = 9
    // it gives 100 * (100 - 81) = 1900, and 1900 / 100 = 19 has the floor root 4.
    const Wide rest = a2 * (b2 - static_cast<Wide>(dy) * dy);
    return FloorSqrtRatio(rest, b2);
}

// Pixels x whose doubled centre X = 2x + 1 lies in [lo, hi].
void DoubledToPixels(int64_t lo, int64_t hi, int64_t& x0, int64_t& x1) {
    // X = 2x+1 >= lo  ->  x >= ceil((lo - 1) / 2)
    const int64_t l = lo - 1;
    // Integer division truncates towards zero, so negative values need their own form to round up
    // here and down below. For -5 the upward form gives -2 and the downward one -3.
    x0 = l >= 0 ? (l + 1) / 2 : -((-l) / 2);
    const int64_t h = hi - 1;
    x1 = h >= 0 ? h / 2 : -((-h + 1) / 2);
}

// Holding edges at 2^24 keeps widths within 2^25, so sizes and doubled coordinates fit an int.
constexpr int32_t kCoordLimit = 1 << 24;

RECT Held(const RECT& r) {
    // Each edge is held by itself, so a rectangle wholly beyond the limit collapses to an empty
    // one.
    auto hold = [](int32_t v) { return std::clamp(v, -kCoordLimit, kCoordLimit); };
    return RECT{hold(r.left), hold(r.top), hold(r.right), hold(r.bottom)};
}

QRect ToQRectHeld(const RECT& r) {
    return ToQRect(Held(r));
}

// Round rectangle with the pixel-centre rule; the ellipse is the case where
// the corner ellipse is the whole rectangle.
QRegion BuildRoundRect(const RECT& rect, int64_t cw, int64_t ch, const QRect* within) {
    const RECT r = Held(rect);
    const int64_t w = static_cast<int64_t>(r.right) - r.left;
    const int64_t h = static_cast<int64_t>(r.bottom) - r.top;
    if (w <= 0 || h <= 0)
        return QRegion();
    // Corners are held to the rectangle after its edges were, so an ellipse asked for at full size
    // still fills the held rectangle.
    cw = std::min(std::max<int64_t>(cw, 0), w);
    ch = std::min(std::max<int64_t>(ch, 0), h);
    int64_t rowBegin = r.top, rowEnd = r.bottom;
    if (within) {
        // Only rows are cut to `within`; columns keep their full extent, so callers that need an
        // exact cut must still clip.
        rowBegin = std::max<int64_t>(rowBegin, within->top());
        rowEnd = std::min<int64_t>(rowEnd, static_cast<int64_t>(within->top()) + within->height());
        if (rowBegin >= rowEnd)
            return QRegion();
    }
    if (cw == 0 || ch == 0)
        return QRegion(QRect(r.left, static_cast<int>(rowBegin), r.right - r.left,
                             static_cast<int>(rowEnd - rowBegin)));

    QVector<QRect> rects;
    // A run is a band of successive rows with the same first and last pixel. It is written out as
    // one rectangle when the extent changes or the rows end.
    int64_t runTop = 0, runX0 = 0, runX1 = -1;
    bool inRun = false;
    auto flush = [&](int64_t yEnd) {
        if (inRun && runX1 >= runX0)
            rects.append(QRect(static_cast<int>(runX0), static_cast<int>(runTop),
                               static_cast<int>(runX1 - runX0 + 1),
                               static_cast<int>(yEnd - runTop)));
        inRun = false;
    };

    // Doubling keeps the corner centres whole even for odd sizes, and pixel centres become odd
    // numbers. When the corners are as large as the rectangle, the upper and lower centres
    // coincide and the shape is an ellipse.
    const int64_t topCentre = 2 * static_cast<int64_t>(r.top) + ch;       // doubled
    const int64_t bottomCentre = 2 * static_cast<int64_t>(r.bottom) - ch; // doubled
    const int64_t leftCentre = 2 * static_cast<int64_t>(r.left) + cw;
    const int64_t rightCentre = 2 * static_cast<int64_t>(r.right) - cw;
    for (int64_t y = rowBegin; y < rowEnd; ++y) {
        const int64_t yc = 2 * y + 1;
        int64_t x0 = r.left, x1 = static_cast<int64_t>(r.right) - 1;
        int64_t dy = 0;
        // Rows between the two centre lines keep dy = 0 and span the full width; only rows above
        // or below are narrowed.
        if (yc < topCentre)
            dy = topCentre - yc;
        else if (yc > bottomCentre)
            dy = yc - bottomCentre;
        if (dy != 0) {
            const int64_t k = EllipseHalfSpan(cw, ch, dy);
            if (k < 0) {
                x0 = 1;
                x1 = 0; // empty row
            } else {
                // For a 10 x 10 circle at the origin the top row has dy = 9 and k = 4, so the
                // doubled range 6..14 gives pixels 3 to 6. The next row has k = 7 and gives pixels
                // 1 to 8.
                DoubledToPixels(leftCentre - k, rightCentre + k, x0, x1);
            }
        }
        if (!inRun || x0 != runX0 || x1 != runX1) {
            flush(y);
            if (x1 >= x0) {
                inRun = true;
                runTop = y;
                runX0 = x0;
                runX1 = x1;
            }
        }
    }
    flush(rowEnd);
    QRegion region;
    // setRects needs rectangles sorted from top to bottom without overlap. The row loop makes one
    // per band in that order, so they can be passed on as they are.
    if (!rects.isEmpty())
        region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

// The outline table in a design space 1502 x 1002; the last point closes it.
constexpr int kHeartPoints[39][2] = {
    {751, 106},  {846, 42},   {942, 14},   {1023, 0},   {1090, 0},   {1185, 21},  {1294, 64},
    {1368, 116}, {1435, 191}, {1478, 275}, {1502, 367}, {1502, 434}, {1488, 512}, {1450, 600},
    {1393, 677}, {1319, 755}, {1217, 833}, {1069, 907}, {924, 960},  {751, 1002}, {578, 960},
    {433, 907},  {285, 833},  {183, 755},  {109, 677},  {52, 600},   {14, 512},   {0, 434},
    {0, 367},    {24, 275},   {67, 191},   {134, 116},  {208, 64},   {317, 21},   {412, 0},
    {479, 0},    {560, 14},   {656, 42},   {751, 106}};

} // namespace

QRegion EllipseRegion(const RECT& r, const QRect* within) {
    return BuildRoundRect(r, static_cast<int64_t>(r.right) - r.left,
                          static_cast<int64_t>(r.bottom) - r.top, within);
}

QRegion RoundRectRegion(const RECT& r, int cornerW, int cornerH, const QRect* within) {
    return BuildRoundRect(r, cornerW, cornerH, within);
}

bool MakeShapeRegion(QRegion& region, const RECT& r, int16_t shape, const QRect* within) {
    // Qt regions are built in memory and cannot run out of handles, so the
    // retry-then-rectangle fallback of a handle-based platform never triggers.
    const int64_t w = static_cast<int64_t>(r.right) - r.left;
    switch (shape) {
    case kShapeCircle:
        region = EllipseRegion(r, within);
        return true;
    case kShapeRounded:
        // Both corner axes come from the width: a width of 100 gives 20 x 20 corners, and a height
        // of 12 would cut them to 20 x 12.
        region = BuildRoundRect(r, w / 5, w / 5, within);
        return true;
    case kShapeHeart:
        return MakeHeartRegion(region, r, within);
    default:
        region = BuildRoundRect(r, 0, 0, within);
        return true;
    }
}

bool MakeHeartRegion(QRegion& region, const RECT& rect, const QRect* within) {
    const RECT held = Held(rect);
    const int32_t L = held.left, T = held.top, R = held.right, B = held.bottom;
    const int64_t w = static_cast<int64_t>(R) - L, h = static_cast<int64_t>(B) - T;
    // a, b, c and m are 16-bit values (taken modulo 2^16 beyond that range).
    auto to16 = [](double v) { return static_cast<int16_t>(static_cast<int64_t>(std::trunc(v))); };
    const int16_t a = to16(0.6 * static_cast<double>(w));
    const int16_t b = to16(0.8 * static_cast<double>(h));
    const int16_t c = to16(0.7 * static_cast<double>(w));
    // Chosen so that the two lower ellipses cross on the vertical centre line at the bottom edge.
    // There each is 2/7 of its half-width off centre and m is about 0.4h, so the remaining 0.6h is
    // divided by sqrt(1 - (2/7)^2), which equals 0.42h / sqrt(0.45). A height of 100 gives 62.
    const auto d =
        static_cast<int32_t>(std::trunc(static_cast<double>(h) / std::sqrt(0.45) * 0.42));
    const int16_t m = to16(b * 0.5);

    // The two rounded tops. Every step below keeps rows apart, so building
    // only the rows of `within` gives the heart cut to those rows.
    const QRegion e1 = EllipseRegion(RECT{L, T, L + a, T + b}, within);
    // The second lobe is the first one moved sideways, which leaves its rows unchanged and so
    // agrees with the cut to `within`. At width 100 the lobes span 0..60 and 40..100.
    const QRegion e2 = e1.translated(static_cast<int>(w - a), 0);
    const QRegion lobes = (e1 | e2) & QRegion(ToQRectHeld(RECT{L, T, R, T + m}));
    // The point: two wide ellipses crossing at the middle line.
    const QRegion f1 = EllipseRegion(RECT{L, T + m - d, L + 2 * c, T + m + d}, within);
    // At width 100, c is 70, so the ellipses span 0..140 and -40..100. Their overlap is exactly
    // 0..100 at the middle line and narrows to the point below it.
    const QRegion f2 = f1.translated(static_cast<int>(w - 2 * c), 0);
    const RECT lowerRect{L, T + m, R, B};
    const QRegion lower =
        lowerRect.IsEmpty() ? QRegion() : ((f1 & f2) & QRegion(ToQRectHeld(lowerRect)));
    region = lobes | lower;
    return true;
}

void DrawHeartOutline(QPainter& painter, const RECT& r) {
    const auto w = static_cast<int16_t>(r.right - r.left);
    const auto h = static_cast<int16_t>(r.bottom - r.top);
    // Scaling to the size less 4 and then moving by 2 keeps the outline off the edges. At width
    // 1506 the scale is 1, and the table's 1502 lands 1504 from the left.
    const double sx = (w - 4) / 1502.0;
    const double sy = (h - 4) / 1002.0;
    QPoint points[39];
    for (int i = 0; i < 39; ++i)
        points[i] = QPoint(r.left + 2 + static_cast<int>(std::trunc(kHeartPoints[i][0] * sx)),
                           r.top + 2 + static_cast<int>(std::trunc(kHeartPoints[i][1] * sy)));
    painter.save();
    // Width 0 makes a cosmetic pen, which stays one pixel wide under any painter transform.
    painter.setPen(QPen(Qt::black, 0));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPolyline(points, 39);
    painter.restore();
}

void DrawShapeOutline(QPainter& painter, const RECT& r, int16_t shape) {
    if (shape == kShapeHeart) {
        DrawHeartOutline(painter, r);
        return;
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A one-pixel outline over (L,T,R,B) covers pixels L..R-1; the ellipse and
    // round rectangle are drawn over (L,T,R-1,B-1) and so reach R-2.
    switch (shape) {
    case kShapeCircle:
        painter.drawEllipse(QRect(QPoint(r.left, r.top), QPoint(r.right - 2, r.bottom - 2)));
        break;
    case kShapeRounded: {
        // The region's corner is a full axis of width / 5, while Qt takes a radius, hence the
        // half. Width 107 gives 21 and then 10.5.
        const double corner = ((r.right - r.left) / 5) / 2.0;
        painter.drawRoundedRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 2, r.bottom - 2)),
                                corner, corner);
        break;
    }
    default:
        painter.drawRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
        break;
    }
    painter.restore();
}

RECT RectOnDevice(const QTransform& toDevice, const RECT& r) {
    // Far beyond any device the edges are held where shapes hold them.
    static constexpr double kFar = double{1 << 24};
    auto edge = [](double v) {
        // Clamping comes before rounding so that the result fits 32 bits. At scale 1.25 the
        // neighbours 0..10 and 10..20 become 0..13 and 13..25, still meeting.
        return static_cast<int32_t>(std::lround(std::clamp(v, -kFar, kFar)));
    };
    const QPointF a = toDevice.map(QPointF(r.left, r.top));
    const QPointF b = toDevice.map(QPointF(r.right, r.bottom));
    // Taking the smaller and larger coordinate keeps left before right and top before bottom when
    // the transform mirrors.
    return RECT{edge(std::min(a.x(), b.x())), edge(std::min(a.y(), b.y())),
                edge(std::max(a.x(), b.x())), edge(std::max(a.y(), b.y()))};
}

void FillFrameRing(QPainter& painter, const RECT& outer, const RECT& inner, int16_t shape,
                   const QColor& colour) {
    const QTransform toDevice = painter.worldTransform();
    painter.save();
    // The transform is read before this reset. From here the painter works in device pixels, so
    // the clip bounds below come back in the same units as the mapped rectangles.
    painter.setWorldTransform(QTransform());
    QRect within = ToQRect(RectOnDevice(toDevice, outer));
    if (painter.hasClipping())
        within &= painter.clipBoundingRect().toAlignedRect();
    // Limiting the area to the device bounds the number of rows built, however far the page is
    // zoomed in.
    if (const QPaintDevice* device = painter.device())
        within &= QRect(0, 0, device->width(), device->height());
    if (!within.isEmpty()) {
        QRegion ring;
        QRegion hole;
        MakeShapeRegion(ring, RectOnDevice(toDevice, outer), shape, &within);
        MakeShapeRegion(hole, RectOnDevice(toDevice, inner), shape, &within);
        // The ring becomes a clip within the caller's own, and one plain fill then paints only the
        // ring's pixels.
        painter.setClipRegion(ring - hole, Qt::IntersectClip);
        painter.fillRect(within, colour);
    }
    painter.restore();
}

// Walks one pixel at a time along the longer axis and steps the shorter one when the error term
// says so. From (0,0) to (10,4) at 50 per cent it takes 5 steps and returns (5,2). A percentage of
// zero or less, or a line of no length, returns the start point.
POINT PointAlongLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t percent) {
    const int64_t dx = static_cast<int64_t>(x1) - x0;
    const int64_t dy = static_cast<int64_t>(y1) - y0;
    const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady;
    const int64_t minor = xMajor ? ady : adx;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const int64_t steps = percent == 100 ? major : (static_cast<int64_t>(percent) * major) / 100;
    int64_t x = x0, y = y0;
    // The error starts at 2 * 4 - 10 = -2 in that example; a value of zero or more moves the
    // shorter axis before the next longer-axis step.
    int64_t e = 2 * minor - major;
    for (int64_t i = 0; i < steps; ++i) {
        if (e >= 0) {
            if (xMajor)
                y += sy;
            else
                x += sx;
            e -= 2 * major;
        }
        if (xMajor)
            x += sx;
        else
            y += sy;
        e += 2 * minor;
    }
    return POINT{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

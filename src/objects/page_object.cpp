/*
 * Supplies the default behaviour that page objects inherit: turning, size limits, selection, hit
 * testing, labels and message boxes. The state behind it is mainly rect_, shape_, selected_ and
 * the non-owning owner_. Methods that alter the rectangle or the selection store the new state
 * first and then ask the owner to refresh the area concerned. Without an owner those requests and
 * the forwarded mouse clicks are dropped, so a detached object can still be changed. Hit testing
 * combines a shape region with the polygon test defined at the top.
 */
#include "objects/page_object.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "album/program_values.h"
#include "objects/frame_shapes.h"
#include "objects/page_host.h"

namespace {

// Zero means that the two vectors lie on one line. The 64-bit parameters keep products of 32-bit
// coordinate differences from overflowing in ordinary page ranges.
int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    return ax * by - ay * bx;
}

// Works on bare coordinates, so an empty rectangle still stretches the result to its position.
RECT UnionOf(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace

// Walks the edges from the last vertex round to the first, so the polygon closes itself and the
// first point need not be repeated. A point on an edge ends the walk at once; otherwise each edge
// crossed by a ray to the right flips the result.
PolygonHit TestPointInPolygon(const POINT* v, int count, int32_t x, int32_t y) {
    if (count <= 0)
        return PolygonHit::Outside;
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const int64_t xi = v[i].x, yi = v[i].y, xj = v[j].x, yj = v[j].y;
        // On the segment j -> i (vertices included)?
        if (Cross(xi - xj, yi - yj, x - xj, y - yj) == 0 && x >= std::min(xi, xj) &&
            x <= std::max(xi, xj) && y >= std::min(yi, yj) && y <= std::max(yi, yj))
            return PolygonHit::OnEdge;
        // Even-odd crossing of a ray to the right.
        if ((yi > y) != (yj > y)) {
            // x-coordinate of the crossing compared without division.
            const int64_t lhs = (x - xi) * (yj - yi);
            const int64_t rhs = (xj - xi) * (y - yi);
            // Multiplying by yj - yi reverses the comparison when that difference is negative,
            // hence the two cases. Horizontal edges never get here, so it is not zero.
            if ((yj > yi) ? lhs < rhs : lhs > rhs)
                inside = !inside;
        }
    }
    return inside ? PolygonHit::Inside : PolygonHit::Outside;
}

CPageObject::~CPageObject() = default;

// Swaps width and height about the centre, then pushes the result back until enough of it shows on
// the page. For 0, 0, 100, 60 the swap gives 0, 0, 60, 100; dx is -30 + 50 = 20 and dy is -50 + 30
// = -20, so the result is 20, -20, 80, 80 and the centre stays at 50, 30.
void CPageObject::Rotate() {
    const RECT old = rect_;
    const int32_t w = old.right - old.left;
    const int32_t h = old.bottom - old.top;
    RECT r{old.left, old.top, old.left + h, old.top + w};
    const int32_t dx = (-h) / 2 + w / 2;
    const int32_t dy = (-w) / 2 + h / 2;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;

    if (owner_) {
        // Minimum visible extent of the object as it stood before the turn.
        SIZE v;
        // Reads rect_, which is why SetRect may only follow after the limits have been applied.
        GetMinVisible(&v);
        const RECT page = owner_->EditRect();
        auto moveX = [&r](int32_t d) {
            r.left += d;
            r.right += d;
        };
        auto moveY = [&r](int32_t d) {
            r.top += d;
            r.bottom += d;
        };
        if (r.right < v.cx)
            moveX(v.cx - r.right);
        // With a page 640 wide and 64 columns to keep visible, a left edge of 600 is moved back by
        // 24 to 576.
        if (page.right - v.cx < r.left)
            moveX(-(r.left - (page.right - v.cx)));
        if (r.bottom < v.cy)
            moveY(v.cy - r.bottom);
        // The band at the foot of the page that this rule may not push into.
        if (page.bottom - v.cy - 46 < r.top)
            moveY(-(r.top - (page.bottom - v.cy - 46)));
    }

    SetRect(r);
    // The union covers both the place the object left and the one it now takes, so one refresh
    // deals with both.
    if (owner_)
        owner_->UpdateRect(UnionOf(old, r));
}

SIZE* CPageObject::GetMaxSize(SIZE* size, HitCode) {
    size->cx = 3000;
    size->cy = 3000;
    return size;
}

SIZE* CPageObject::GetMinSize(SIZE* size, HitCode) {
    size->cx = 66;
    size->cy = 66;
    return size;
}

// A circle or heart 300 wide must show 100 columns, a third; at 124 or less the fixed 124 applies
// and the check below cuts it to one less than the width, so a width of 100 gives 99. Width and
// height are worked out separately.
SIZE* CPageObject::GetMinVisible(SIZE* size) {
    const int32_t w = rect_.right - rect_.left;
    const int32_t h = rect_.bottom - rect_.top;
    int32_t vx = 64, vy = 64;
    switch (shape_) {
    case kShapeRounded:
        vx = vy = 84;
        break;
    case kShapeCircle:
    case kShapeHeart:
        vx = w <= 124 ? 124 : w / 3;
        vy = h <= 124 ? 124 : h / 3;
        break;
    default:
        break;
    }
    if (vx > w)
        vx = w - 1;
    if (vy > h)
        vy = h - 1;
    size->cx = vx;
    size->cy = vy;
    return size;
}

void CPageObject::Select() {
    if (selected_)
        return;
    // Set before the repaint, because Draw reads this flag to decide on the veil.
    selected_ = 1;
    Redraw();
}

void CPageObject::Deselect() {
    if (!selected_)
        return;
    selected_ = 0;
    Redraw();
}

void CPageObject::DrawSelectionMark(QPainter* dc) {
    if (!dc)
        return;
    const QPen previous = dc->pen();
    dc->setPen(QPen(Qt::white, 1, Qt::SolidLine));
    // Every second column from L + 1: a 50 % white veil. Lines end short of
    // the bottom edge as the original line drawing did. Only the columns and
    // rows the device has are walked: a damaged record may hold any rectangle.
    int64_t first = int64_t{rect_.left} + 1;
    int64_t last = rect_.right;
    int64_t top = rect_.top;
    int64_t bottom = int64_t{rect_.bottom} - 1;
    // Maps the device area back into the painter's coordinates, so the limits below hold under
    // scaling or translation too. A margin of one unit is left on each side.
    if (const QPaintDevice* device = dc->device()) {
        const QRect area =
            dc->transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
        const int64_t lo = int64_t{area.left()} - 1;
        // Skips an even number of columns so that the veil keeps its phase. With first at -99 and
        // lo at -1 the step is 98, giving -1, still an odd column.
        if (first < lo)
            first += (lo - first) / 2 * 2;
        last = std::min<int64_t>(last, int64_t{area.right()} + 1);
        top = std::max<int64_t>(top, int64_t{area.top()} - 1);
        bottom = std::min<int64_t>(bottom, int64_t{area.bottom()} + 1);
    }
    // An upside-down range is left out, as drawLine would otherwise draw it from the other end.
    if (top <= bottom)
        for (int64_t x = first; x <= last; x += 2)
            dc->drawLine(static_cast<int>(x), static_cast<int>(top), static_cast<int>(x),
                         static_cast<int>(bottom));
    dc->setPen(previous);
}

// Tests from the inside out: the shape shrunk by a tenth of the shorter side is the body, bands
// along the two diagonals are the corners, and the remaining border is split into sides. In a 200
// by 100 rectangle at the origin the margin is 10; (5, 5) falls in a band and gives TopLeft, while
// (100, 5) misses both and gives Top.
HitCode CPageObject::HitTest(int32_t x, int32_t y) {
    const int32_t L = rect_.left, T = rect_.top, R = rect_.right, B = rect_.bottom;
    const int32_t w = R - L, h = B - T;
    const int32_t m = std::min(w, h) / 10;
    const RECT inner{L + m, T + m, R - m, B - m};

    // Only the row of the point is built: the whole shape of a tall object
    // would cost a row walk per mouse move.
    QRegion region;
    const QRect row(x, y, 1, 1);
    const bool built = ::MakeShapeRegion(region, inner, shape_, &row);
    // If no region can be made, the whole object counts as body and no corner or side is reported.
    if (!built)
        return Hit::Body;
    if (region.contains(QPoint(x, y)))
        return Hit::Body;

    const POINT bandA[] = {{L, T}, {L, T + m}, {R - m, B}, {R, B}, {R, B - m}, {L + m, T}};
    const POINT bandB[] = {{R, T}, {R, T + m}, {L + m, B}, {L, B}, {L, B - m}, {R - m, T}};
    if (TestPointInPolygon(bandA, 6, x, y) != PolygonHit::Outside ||
        TestPointInPolygon(bandB, 6, x, y) != PolygonHit::Outside) {
        // The bands run from corner to corner, so the quadrant around the centre tells which end
        // was hit.
        const int32_t cx = L + w / 2, cy = T + h / 2;
        if (x > cx)
            return y > cy ? Hit::BottomRight : Hit::TopRight;
        return y > cy ? Hit::BottomLeft : Hit::TopLeft;
    }

    const int32_t cx = L + w / 2, cy = T + h / 2;
    const POINT top[] = {{L, T}, {R, T}, {cx, cy}};
    const POINT left[] = {{L, T}, {L, B}, {cx, cy}};
    const POINT bottom[] = {{L, B}, {R, B}, {cx, cy}};
    // Neighbouring triangles share an edge and a point on it counts as a hit, so the order of
    // these tests settles ties.
    if (TestPointInPolygon(top, 3, x, y) != PolygonHit::Outside)
        return Hit::Top;
    if (TestPointInPolygon(left, 3, x, y) != PolygonHit::Outside)
        return Hit::Left;
    if (TestPointInPolygon(bottom, 3, x, y) != PolygonHit::Outside)
        return Hit::Bottom;
    // Everything left over ends here, including a point outside the rectangle, so the caller must
    // already know that the point belongs to the object.
    return Hit::Right;
}

void CPageObject::Redraw() {
    if (owner_)
        owner_->UpdateRect(rect_);
}

void CPageObject::EraseFromScreen() {
    if (owner_)
        owner_->UpdateObject(this);
}

void CPageObject::Draw(QPainter* dc) {
    if (selected_)
        DrawSelectionMark(dc);
}

// This and the five handlers below hand the click on unchanged. An override that does not call the
// base keeps it from the page, as the mount does with the left button.
void CPageObject::OnLButtonDown(uint32_t flags, int32_t x, int32_t y) {
    if (owner_)
        owner_->OnPageLButtonDown(flags, x, y);
}
void CPageObject::OnLButtonUp(uint32_t flags, int32_t x, int32_t y) {
    if (owner_)
        owner_->OnPageLButtonUp(flags, x, y);
}
void CPageObject::OnRButtonDown(uint32_t flags, int32_t x, int32_t y) {
    if (owner_)
        owner_->OnPageRButtonDown(flags, x, y);
}
void CPageObject::OnRButtonUp(uint32_t flags, int32_t x, int32_t y) {
    if (owner_)
        owner_->OnPageRButtonUp(flags, x, y);
}
void CPageObject::OnLButtonDblClk(uint32_t flags, int32_t x, int32_t y) {
    if (owner_)
        owner_->OnPageLButtonDblClk(flags, x, y);
}
void CPageObject::OnRButtonDblClk(uint32_t flags, int32_t x, int32_t y) {
    if (owner_)
        owner_->OnPageRButtonDblClk(flags, x, y);
}

SIZE* CPageObject::GetFullSize(SIZE* size) {
    size->cx = 0;
    size->cy = 0;
    return size;
}

// Makes the same turn about the centre as Rotate, but without page limits or repainting, and in
// 16-bit arithmetic. Coordinates and sizes must fit that range: a left edge of 40000 would wrap to
// -25536.
void CPageObject::RotateRectInPlace(RECT& r) {
    const int16_t L = static_cast<int16_t>(r.left);
    const int16_t T = static_cast<int16_t>(r.top);
    const int16_t w = static_cast<int16_t>(r.right - r.left);
    const int16_t h = static_cast<int16_t>(r.bottom - r.top);
    const int16_t right = static_cast<int16_t>(L + h);
    const int16_t bottom = static_cast<int16_t>(T + w);
    const int16_t dx = static_cast<int16_t>((L - right) / 2 + w / 2);
    const int16_t dy = static_cast<int16_t>((T - bottom) / 2 + h / 2);
    r.left = static_cast<int16_t>(L + dx);
    r.top = static_cast<int16_t>(T + dy);
    r.right = static_cast<int16_t>(right + dx);
    r.bottom = static_cast<int16_t>(bottom + dy);
}

void CPageObject::DrawLabel(QPainter* dc, int32_t x, int32_t y, const QString& text) {
    if (!dc)
        return;
    dc->save();
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Characters 6 pixels wide on average.
    const int natural = QFontMetrics(font).averageCharWidth();
    // Stretch is a percentage: a natural average of 8 pixels gives 600 / 8 = 75. The test guards
    // the division against a font that reports no width.
    if (natural > 0)
        font.setStretch(std::clamp(6 * 100 / natural, 1, 4000));
    dc->setFont(font);
    dc->setPen(Qt::black);
    dc->setBackgroundMode(Qt::TransparentMode);
    // (x, y) is the top of the text cell, not the baseline.
    dc->drawText(x, y + QFontMetrics(font).ascent(), text);
    dc->restore();
}

// Splits the style into its low four bits for the buttons and the next four for the icon. An
// unlisted value falls back to a plain OK or no icon, and higher bits have no effect.
MsgResult CPageObject::ShowMessage(int id, uint32_t style, uint32_t /*helpId*/) {
    MsgButtons buttons = MsgButtons::Ok;
    switch (style & 0x0F) {
    case MsgStyle::OkCancel:
        buttons = MsgButtons::OkCancel;
        break;
    case MsgStyle::YesNoCancel:
        buttons = MsgButtons::YesNoCancel;
        break;
    case MsgStyle::YesNo:
        buttons = MsgButtons::YesNo;
        break;
    case MsgStyle::RetryCancel:
        buttons = MsgButtons::RetryCancel;
        break;
    default:
        break;
    }
    MsgIcon icon = MsgIcon::None;
    switch (style & 0xF0) {
    case MsgStyle::IconStop:
        icon = MsgIcon::Stop;
        break;
    case MsgStyle::IconQuestion:
        icon = MsgIcon::Question;
        break;
    case MsgStyle::IconExclamation:
        icon = MsgIcon::Exclamation;
        break;
    case MsgStyle::IconInformation:
        icon = MsgIcon::Information;
        break;
    default:
        break;
    }
    return ShowStringMessage(id, buttons, icon);
}

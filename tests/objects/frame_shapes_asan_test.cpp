/*
 * Compares the region builders for frame shapes with regions put together from simpler
 * definitions, then checks the heart outline and the points along a line. The ellipse is tested
 * against a pixel by pixel construction first, and the rounded and heart tests then use
 * EllipseRegion as a building block. When the ellipse test fails, failures in those tests say
 * little on their own. RECT values are half-open throughout, while QRect::right() and bottom()
 * name the last pixel inside.
 */
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

#include "objects/frame_shapes.h"
#include "platform/qt_convert.h"

namespace {

// The ellipse by its plain definition: a pixel is in when its centre is.
QRegion BruteEllipse(const RECT& r) {
    // Adding 0.5 moves from the pixel's corner to its centre. The small tolerance keeps a centre
    // lying exactly on the curve inside despite rounding. An empty rectangle never enters the
    // loops, so the division by a zero radius does not happen.
    QRegion region;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0 + 1e-12)
                region += QRect(x, y, 1, 1);
        }
    return region;
}

// Takes exclusive right and bottom edges like a RECT, so Rect(0, 0, 100, 40) covers rows 0 to 39.
QRegion Rect(int l, int t, int r, int b) {
    return QRegion(QRect(l, t, r - l, b - t));
}

// Column x goes to left + right - 1 - x. Between 0 and 100, a piece covering columns 10 to 19 has
// right() 19 and therefore starts at 80 in the mirror image.
QRegion MirrorX(const QRegion& region, int left, int right) {
    QRegion out;
    for (const QRect& r : region)
        out += QRect(left + right - 1 - r.right(), r.top(), r.width(), r.height());
    return out;
}

bool RowEmpty(const QRegion& region, int y, int l, int r) {
    return (region & Rect(l, y, r, y + 1)).isEmpty();
}

TEST(FrameShapes, EllipseMatchesPixelCentreDefinition) {
    // Odd and even sizes put the centre on a pixel or between two, and the negative origin shows
    // up rounding that goes wrong below zero. The one-pixel-wide cases have a radius of only 0.5.
    const RECT cases[] = {{0, 0, 100, 100}, {3, 7, 64, 30},    {-20, -5, 11, 40}, {0, 0, 1, 1},
                          {0, 0, 2, 5},     {10, 10, 311, 61}, {5, 5, 6, 200}};
    for (const RECT& r : cases) {
        SCOPED_TRACE(testing::Message()
                     << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        EXPECT_EQ(EllipseRegion(r), BruteEllipse(r));
    }
}

TEST(FrameShapes, CircleOver100) {
    QRegion region;
    ASSERT_TRUE(MakeShapeRegion(region, RECT{0, 0, 100, 100}, kShapeCircle));
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 100, 100)); // touches all four edges
    EXPECT_TRUE(region.contains(QPoint(50, 50)));
    EXPECT_TRUE(region.contains(QPoint(20, 20)));
    // The centre of pixel 15 lies 34.5 from the middle on both axes: 2 * 34.5² = 2380.5, within
    // 50² = 2500. For pixel 14 it is 2 * 35.5² = 2520.5, just outside.
    EXPECT_TRUE(region.contains(QPoint(15, 15)));
    EXPECT_FALSE(region.contains(QPoint(14, 14)));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(99, 99)));
    EXPECT_EQ(MirrorX(region, 0, 100), region);
}

TEST(FrameShapes, RoundedCornersComeFromTheWidth) {
    // 300 x 60: the corner ellipses are 60 x 60, the full height.
    QRegion rounded;
    ASSERT_TRUE(MakeShapeRegion(rounded, RECT{0, 0, 300, 60}, kShapeRounded));
    // With corners as high as the shape, nothing is left of the straight sides: a bar from 30 to
    // 270 joins two half circles.
    const QRegion stadium = Rect(30, 0, 270, 60) | EllipseRegion(RECT{0, 0, 60, 60}) |
                            EllipseRegion(RECT{240, 0, 300, 60});
    EXPECT_EQ(rounded, stadium);
    EXPECT_FALSE(rounded.contains(QPoint(0, 0)));
    EXPECT_FALSE(rounded.contains(QPoint(0, 10))); // no straight left edge
    EXPECT_TRUE(rounded.contains(QPoint(0, 30)));

    // A tall rectangle still takes both corner sizes from its width.
    QRegion tall;
    MakeShapeRegion(tall, RECT{0, 0, 60, 300}, kShapeRounded);
    // A fifth of the width 60 gives corners of 12 x 12. Taking the height for the vertical size
    // would give 60 instead.
    EXPECT_EQ(tall, RoundRectRegion(RECT{0, 0, 60, 300}, 12, 12));
}

TEST(FrameShapes, RoundRectIsCornerEllipsesAndTwoBars) {
    struct Case {
        RECT r;
        int cw, ch;
    };
    // The corner sizes are even, so their halves are exact. In the last case the corner width 60
    // equals the width of the rectangle, and the upright bar shrinks to nothing between x = 20 and
    // x = 20.
    const Case cases[] = {
        {{0, 0, 200, 100}, 40, 40}, {{5, 9, 81, 47}, 16, 30}, {{-10, -10, 50, 100}, 60, 20}};
    for (const Case& c : cases) {
        const RECT& r = c.r;
        const QRegion expected =
            Rect(r.left + c.cw / 2, r.top, r.right - c.cw / 2, r.bottom) |
            Rect(r.left, r.top + c.ch / 2, r.right, r.bottom - c.ch / 2) |
            EllipseRegion(RECT{r.left, r.top, r.left + c.cw, r.top + c.ch}) |
            EllipseRegion(RECT{r.right - c.cw, r.top, r.right, r.top + c.ch}) |
            EllipseRegion(RECT{r.left, r.bottom - c.ch, r.left + c.cw, r.bottom}) |
            EllipseRegion(RECT{r.right - c.cw, r.bottom - c.ch, r.right, r.bottom});
        EXPECT_EQ(RoundRectRegion(r, c.cw, c.ch), expected) << r.left << "," << r.top;
    }
}

TEST(FrameShapes, HeartOver100) {
    QRegion heart;
    ASSERT_TRUE(MakeHeartRegion(heart, RECT{0, 0, 100, 100}));
    // Lobes: 60 x 80 ellipses in the two top corners, cut at y = 40.
    const QRegion lobes =
        (EllipseRegion(RECT{0, 0, 60, 80}) | EllipseRegion(RECT{40, 0, 100, 80})) &
        Rect(0, 0, 100, 40);
    // Point: ellipses 140 x 124 centred at x = 70 and x = 30 on y = 40, below it.
    const QRegion lower = EllipseRegion(RECT{0, -22, 140, 102}) &
                          EllipseRegion(RECT{-40, -22, 100, 102}) & Rect(0, 40, 100, 100);
    EXPECT_EQ(heart, lobes | lower);

    EXPECT_EQ(MirrorX(heart, 0, 100), heart);
    EXPECT_FALSE(heart.contains(QPoint(50, 2))); // the notch between the lobes
    EXPECT_TRUE(heart.contains(QPoint(30, 0)));
    EXPECT_TRUE(heart.contains(QPoint(0, 40)));
    // The point at the bottom middle: the lowest row is two pixels either side
    // of the middle and nothing lies below it.
    const int bottom = heart.boundingRect().bottom();
    // The centres of row 98 lie 58.5 below y = 40. There the right ellipse begins near 46.8 and
    // the left one ends near 53.2, so columns 47 to 52 are in both. In row 99 these limits are
    // about 50.3 and 49.7, and no pixel centre fits between them.
    EXPECT_EQ(bottom, 98);
    EXPECT_EQ(heart & Rect(0, bottom, 100, bottom + 1), Rect(47, bottom, 53, bottom + 1));
    EXPECT_TRUE(RowEmpty(heart, 99, 0, 100));
}

TEST(FrameShapes, SquareAndUnknownCodesAreTheRectangle) {
    const RECT r{4, 5, 40, 22};
    // An unknown code is no error: the function still returns true and gives the full rectangle,
    // so such a frame remains visible.
    for (int16_t code : {int16_t(0), int16_t(4), int16_t(-1), int16_t(300)}) {
        QRegion region;
        EXPECT_TRUE(MakeShapeRegion(region, r, code));
        EXPECT_EQ(region, QRegion(ToQRect(r))) << code;
    }
}

TEST(FrameShapes, DegenerateRectanglesGiveEmptyOrTinyRegions) {
    const RECT cases[] = {{0, 0, 0, 0}, {10, 10, 5, 5}, {0, 0, 1, 1}, {0, 0, 3, 2}};
    for (const RECT& r : cases)
        for (int16_t shape = 0; shape <= 3; ++shape) {
            QRegion region;
            EXPECT_TRUE(MakeShapeRegion(region, r, shape));
            // Subtracting the rectangle must leave nothing, so no pixel lies outside it. For the
            // inverted {10, 10, 5, 5} the sizes are held at 0, which means that the region itself
            // has to be empty.
            EXPECT_TRUE((region - QRegion(QRect(r.left, r.top, std::max(0, r.Width()),
                                                std::max(0, r.Height()))))
                            .isEmpty());
        }
}

TEST(FrameShapes, BuildingOnlySomeRowsGivesTheShapeCutToThem) {
    const RECT rects[] = {{0, 0, 100, 100}, {13, -40, 220, 77}, {-5, 3, 40, 300}};
    const QRect withins[] = {QRect(0, 0, 1, 1), QRect(-50, 30, 500, 20), QRect(10, 60, 3, 200),
                             QRect(0, 1000, 10, 10)};
    for (const RECT& r : rects)
        for (int16_t shape = 0; shape <= 3; ++shape) {
            QRegion whole;
            MakeShapeRegion(whole, r, shape);
            for (const QRect& within : withins) {
                QRegion part;
                MakeShapeRegion(part, r, shape, &within);
                // The band is far wider than the shapes, so it cuts by rows only: the columns of
                // within have no effect on the result. The last of the withins lies below all
                // three rectangles and must give an empty region.
                const QRegion rows(QRect(-100000, within.top(), 200000, within.height()));
                EXPECT_EQ(part, whole & rows) << shape << " " << r.left << "," << r.top;
            }
        }
    // A huge rectangle from a damaged file costs only the rows asked for.
    const QRect one(500, 500, 1, 1);
    QRegion huge;
    MakeShapeRegion(huge, RECT{-2000000000, -2000000000, 2000000000, 2000000000}, kShapeHeart,
                    &one);
    // One row of a heart consists of at most two runs, one for each lobe.
    EXPECT_LE(huge.rectCount(), 2);
}

TEST(FrameShapes, HeartOutlineStaysInsideItsRectangle) {
    QImage image(160, 110, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter has its own block so that it has finished with the image before the pixels
        // are read below.
        QPainter painter(&image);
        painter.setPen(Qt::red);
        DrawHeartOutline(painter, RECT{0, 0, 156, 106});
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red)); // pen restored
    }
    // The first table point (751, 106) maps to (2 + 751 * 152 / 1502, 2 + 106 * 102 / 1002).
    EXPECT_EQ(image.pixel(2 + 751 * 152 / 1502, 2 + 106 * 102 / 1002), qRgb(0, 0, 0));
    // The image is larger than the rectangle, so a stray line would show. Each pixel drawn must be
    // pure black, which rules out smoothing, and stay 2 pixels inside the 156 x 106 rectangle.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ASSERT_EQ(image.pixel(x, y), qRgb(0, 0, 0));
                ASSERT_TRUE(x >= 2 && x <= 154 && y >= 2 && y <= 104) << x << "," << y;
            }
}

TEST(FrameShapes, PointAlongLine) {
    struct Case {
        int x0, y0, x1, y1;
        int16_t percent;
        POINT expected;
    };
    // The expected points step along the longer axis first and round the other. From (0, 0) to (3,
    // 9) at 33 percent, 9 * 33 / 100 is cut to 2 in y, and 2 * 3 / 9 = 0.67 rounds to 1 in x. The
    // case from (5, 5) to itself has no length to divide by and must return its start.
    const Case cases[] = {
        {0, 0, 10, 5, 100, {10, 5}}, {0, 0, 10, 5, 0, {0, 0}},    {0, 0, 10, 5, 50, {5, 3}},
        {10, 10, 0, 5, 100, {0, 5}}, {0, 0, 3, 9, 100, {3, 9}},   {0, 0, 3, 9, 33, {1, 2}},
        {5, 5, 5, 5, 100, {5, 5}},   {0, 0, -7, 0, 100, {-7, 0}}, {0, 0, 10, 4, 50, {5, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointAlongLine(c.x0, c.y0, c.x1, c.y1, c.percent), c.expected)
            << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1 << " " << c.percent;
}

} // namespace

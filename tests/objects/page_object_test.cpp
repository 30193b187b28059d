#include <QImage>
#include <QPainter>
#include <climits>
#include <gtest/gtest.h>

#include "objects/page_object.h"
#include "platform/qt_convert.h"
#include "platform/string_table.h"
#include "view/support/view_test_support.h"

namespace {

// A bare page object of any kind and shape.
class TestObject : public CPageObject {
public:
    explicit TestObject(int kind = kObjectNone, int16_t shape = kShapeSquare,
                        RECT r = RECT{0, 0, 100, 100}) {
        kind_ = static_cast<int16_t>(kind);
        shape_ = shape;
        rect_ = r;
    }
    void Redraw() override {
        ++redraws;
        CPageObject::Redraw();
    }
    int redraws = 0;
};

struct HitCase {
    int16_t shape;
    int32_t x, y;
    HitCode expected;
};

TEST(PageObjectHitTest, ZonesOfA100SquareObject) {
    // m = 10; the inner zone of a circle is the circle over (10, 10, 90, 90).
    const HitCase cases[] = {
        {kShapeCircle, 20, 20, Hit::TopLeft}, // in the ring, on the diagonal band
        {kShapeSquare, 20, 20, Hit::Body},    // the same point is inside a square's inner zone
        {kShapeCircle, 50, 5, Hit::Top},          {kShapeSquare, 50, 5, Hit::Top},
        {kShapeSquare, 5, 50, Hit::Left},         {kShapeSquare, 95, 50, Hit::Right},
        {kShapeSquare, 50, 95, Hit::Bottom},      {kShapeSquare, 95, 5, Hit::TopRight},
        {kShapeSquare, 5, 95, Hit::BottomLeft},   {kShapeSquare, 95, 95, Hit::BottomRight},
        {kShapeSquare, 2, 2, Hit::TopLeft},       {kShapeCircle, 50, 50, Hit::Body},
        {kShapeCircle, 80, 80, Hit::BottomRight}, // outside the inner circle
        {kShapeHeart, 50, 50, Hit::Body},
    };
    for (const HitCase& c : cases) {
        TestObject o(kObjectPicture, c.shape);
        EXPECT_EQ(o.HitTest(c.x, c.y), c.expected)
            << "shape " << c.shape << " at " << c.x << "," << c.y;
    }
}

TEST(PageObjectHitTest, BorderBetweenBandAndTriangleBelongsToTheBand) {
    // (10, 0) is a vertex of band A and lies on the top triangle's edge as
    // well: the band is tested first.
    TestObject o(kObjectPicture, kShapeSquare);
    EXPECT_EQ(o.HitTest(10, 0), Hit::TopLeft);
    // (11, 0) is on the top edge only.
    EXPECT_EQ(o.HitTest(11, 0), Hit::Top);
}

TEST(PageObjectHitTest, ObjectWithOffsetRectangle) {
    TestObject o(kObjectPicture, kShapeSquare, RECT{200, 100, 400, 200});
    // m = 10, centre (300, 150).
    EXPECT_EQ(o.HitTest(300, 150), Hit::Body);
    EXPECT_EQ(o.HitTest(300, 103), Hit::Top);
    EXPECT_EQ(o.HitTest(397, 150), Hit::Right);
    EXPECT_EQ(o.HitTest(398, 198), Hit::BottomRight);
}

TEST(PageObjectHitTest, VeryTallObjectIsTestedWithoutBuildingItsWholeShape) {
    // Only the row under the point matters; a 16-million-row ellipse or heart
    // (a damaged record) is not built as a whole for every mouse move.
    for (int16_t shape : {kShapeCircle, kShapeHeart, kShapeRounded}) {
        TestObject o(kObjectPicture, shape, RECT{0, 0, 200, 16000000});
        EXPECT_EQ(o.HitTest(100, 8000000), Hit::Body) << shape;
        EXPECT_NE(o.HitTest(1, 1600001), Hit::Body) << shape;
    }
}

TEST(PolygonTest, EdgesAndVerticesCountAsIn) {
    const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    EXPECT_EQ(TestPointInPolygon(tri, 3, 0, 0), PolygonHit::OnEdge);
    EXPECT_EQ(TestPointInPolygon(tri, 3, 5, 5), PolygonHit::OnEdge);
    EXPECT_EQ(TestPointInPolygon(tri, 3, 2, 2), PolygonHit::Inside);
    EXPECT_EQ(TestPointInPolygon(tri, 3, 6, 6), PolygonHit::Outside);
    EXPECT_EQ(TestPointInPolygon(tri, 3, -1, 0), PolygonHit::Outside);
}

struct MinVisibleCase {
    int16_t shape;
    int32_t w, h;
    SIZE expected;
};

TEST(PageObjectMinVisible, ByShapeAndSize) {
    const MinVisibleCase cases[] = {
        {kShapeCircle, 90, 300, {89, 100}},  // 124 > 90 -> 89; 300 / 3
        {kShapeHeart, 400, 124, {133, 124}}, // 124 is not larger than 124
        {kShapeCircle, 500, 125, {166, 41}},
        {kShapeSquare, 100, 100, {64, 64}},
        {kShapeSquare, 50, 64, {49, 64}},
        {kShapeRounded, 200, 80, {84, 79}},
        {9, 100, 100, {64, 64}}, // unknown shapes count as square
    };
    for (const MinVisibleCase& c : cases) {
        TestObject o(kObjectPicture, c.shape, RECT{10, 10, 10 + c.w, 10 + c.h});
        SIZE s{-1, -1};
        EXPECT_EQ(o.GetMinVisible(&s), &s);
        EXPECT_EQ(s, c.expected) << "shape " << c.shape << " " << c.w << "x" << c.h;
    }
}

TEST(PageObjectRotate, TurnsAboutTheCentreWithoutAView) {
    TestObject o(kObjectPicture, kShapeSquare, RECT{0, 100, 100, 160});
    o.Rotate();
    EXPECT_EQ(o.GetRect(), (RECT{20, 80, 80, 180}));
}

TEST(PageObjectRotate, IsHeldOnThePage) {
    TestView tv;
    struct Case {
        RECT before, after;
    };
    const Case cases[] = {
        // Its right edge would be at 40: moved right until it is at 64.
        {{-40, 100, 60, 160}, {4, 80, 64, 180}},
        // Into the band at the foot of the page: 768 - 59 - 46 = 663.
        {{500, 700, 600, 760}, {520, 663, 580, 763}},
        // Past the right edge: left held at 1024 - 64.
        {{1000, 300, 1100, 360}, {960, 280, 1020, 380}},
    };
    for (const Case& c : cases) {
        auto* o = new TestObject(kObjectPicture, kShapeSquare, c.before);
        tv.view.AddObject(std::unique_ptr<CPageObject>(o));
        tv.screen.rects.clear();
        o->Rotate();
        EXPECT_EQ(o->GetRect(), c.after);
        // The union of the old and new rectangles was shown.
        ASSERT_FALSE(tv.screen.rects.empty());
        const QRect shown = tv.screen.rects.back();
        const QRect page = ToQRect(tv.view.EditRect());
        EXPECT_TRUE(shown.contains(ToQRect(c.before).intersected(page)));
        EXPECT_TRUE(shown.contains(ToQRect(c.after).intersected(page)));
        tv.view.DeleteObject(o);
    }
}

TEST(PageObjectRotate, RotateRectInPlaceSwapsAboutTheCentre) {
    RECT r{10, 20, 110, 80};
    CPageObject::RotateRectInPlace(r);
    EXPECT_EQ(r, (RECT{30, 0, 90, 100}));
    RECT odd{0, 0, 5, 2};
    CPageObject::RotateRectInPlace(odd);
    // dx = (0 - 2) / 2 + 5 / 2 = 1, dy = (0 - 5) / 2 + 2 / 2 = -1
    EXPECT_EQ(odd, (RECT{1, -1, 3, 4}));
}

TEST(PageObjectSelection, SelectTwiceRedrawsOnce) {
    TestObject o;
    o.Select();
    o.Select();
    EXPECT_EQ(o.IsSelected(), 1);
    EXPECT_EQ(o.redraws, 1);
    o.Deselect();
    o.Deselect();
    EXPECT_EQ(o.IsSelected(), 0);
    EXPECT_EQ(o.redraws, 2);
}

TEST(PageObjectSelection, MarkVeilsEverySecondColumn) {
    QImage img(12, 4, QImage::Format_RGB32);
    img.fill(Qt::black);
    TestObject o(kObjectPicture, kShapeSquare, RECT{0, 0, 10, 4});
    {
        QPainter p(&img);
        p.setPen(Qt::red);
        o.DrawSelectionMark(&p);
        EXPECT_EQ(p.pen().color(), QColor(Qt::red)); // the pen is restored
    }
    for (int x = 0; x < 12; ++x) {
        // Columns 1, 3, ..., 9 while x <= right (10); 11 is beyond it.
        const bool veiled = x % 2 == 1 && x <= 10;
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(img.pixel(x, y), veiled ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                << x << "," << y;
    }
}

TEST(PageObjectSelection, MarkOfAnOversizedRectangleStaysOnTheDevice) {
    // A damaged record may hold any rectangle; the veil is drawn only where
    // the device is, and the column walk neither overflows nor runs for ever.
    QImage img(12, 4, QImage::Format_RGB32);
    img.fill(Qt::black);
    TestObject o(kObjectPicture, kShapeSquare, RECT{INT32_MIN + 1, -5, INT32_MAX, INT32_MAX});
    {
        QPainter p(&img);
        o.DrawSelectionMark(&p);
    }
    // Columns L + 1, L + 3, ...: L + 1 is even, so the even columns are veiled.
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(img.pixel(x, 2), x % 2 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x;
}

TEST(PageObjectSelection, DrawOfTheBaseIsOnlyTheMark) {
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::black);
    TestObject o(kObjectPicture, kShapeSquare, RECT{0, 0, 10, 10});
    QPainter p(&img);
    o.Draw(&p);
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 0));
    o.Select();
    o.Draw(&p);
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(2, 1), qRgb(0, 0, 0));
}

TEST(PageObjectDefaults, IsPictureByKind) {
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const int expected[] = {0, 0, 1, 0, 1, 0, 1, 1, 1};
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(TestObject(kinds[i]).IsPicture(), expected[i]) << "kind " << kinds[i];
}

TEST(PageObjectDefaults, FixedValues) {
    TestObject o;
    SIZE s;
    EXPECT_EQ(*o.GetMaxSize(&s, Hit::Right), (SIZE{3000, 3000}));
    EXPECT_EQ(*o.GetMinSize(&s, Hit::Right), (SIZE{66, 66}));
    EXPECT_EQ(o.GetColor(), 0xFFFFFFu);
    EXPECT_EQ(o.GetBackColor(), 0u);
    EXPECT_EQ(o.GetLoadResolution(), 3);
    EXPECT_EQ(o.IsZoomAtRest(), 1);
    EXPECT_EQ(o.IsDiscFormatFile(), 1);
    EXPECT_EQ(o.GetInnerRect(), o.GetRect());
}

TEST(PageObjectDefaults, RedrawAndEraseNeedAnOwner) {
    TestView tv;
    TestObject loose(kObjectPicture);
    tv.screen.rects.clear();
    loose.Redraw();
    loose.EraseFromScreen();
    loose.Rotate();
    EXPECT_TRUE(tv.screen.rects.empty());
}

TEST(PageObjectLabel, TopOfTheTextIsAtY) {
    QImage img(80, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(Qt::blue);
        CPageObject::DrawLabel(&p, 4, 10, QStringLiteral("Ag"));
        EXPECT_EQ(p.pen().color(), QColor(Qt::blue));
    }
    bool above = false, inside = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                if (y < 10)
                    above = true;
                else if (y < 10 + 14)
                    inside = true;
            }
    EXPECT_FALSE(above);
    EXPECT_TRUE(inside);
}

TEST(PageObjectMessage, ShowsTheStringWithTheStyle) {
    CannedUi ui;
    TestObject o;
    o.ShowMessage(2001);
    o.ShowMessage(2019, MsgStyle::YesNo | MsgStyle::IconQuestion);
    o.ShowMessage(2034, MsgStyle::Ok);
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].text, LoadString(2001));
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::None);
    EXPECT_EQ(ui.boxes[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.boxes[1].icon, MsgIcon::Question);
    EXPECT_EQ(ui.boxes[2].icon, MsgIcon::None);
}

} // namespace

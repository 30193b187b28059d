// Draws the album view's mouse pointers: 32 x 32 images on a transparent
// ground, one per resource number. Most are the arrow with a badge at its
// lower right that shows the tool: grey on a flat face where the tool does not
// apply, in colour on a raised face where it does, on a sunken face while the
// object is pressed. The handle pointers are double arrows, the move pointer
// a cross of arrows. Badge glyphs are drawn on a 16-unit grid.
//
// Writes cursor_NNN.png, cursor_hotspots.inc (the hot spots the program
// compiles in) and cursors.qrc into OUTDIR.
//
//   mkcursors OUTDIR
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "../common/drawing_tool.h"
#include "../common/glyph_kit.h"

namespace {

constexpr int kSize = 32;

using Glyph = std::function<void(QPainter&)>;

using namespace glyph_kit;
const QColor kSky(150, 200, 245);
const QColor kPink(245, 140, 165);

// ---- the parts every pointer shares ----

// The arrow with its tip at (1, 1), the hot spot of every arrow pointer.
void ArrowPointer(QPainter& p) {
    const QPolygonF arrow(
        {{1, 1}, {1, 17.5}, {5, 13.8}, {7.8, 20}, {10.4, 18.8}, {7.7, 12.8}, {12.8, 12.8}});
    p.setPen(Pen(kPaper, 3));
    p.setBrush(kPaper);
    p.drawPolygon(arrow);
    QPen ink(kInk, 1.1);
    ink.setJoinStyle(Qt::MiterJoin);
    p.setPen(ink);
    p.setBrush(kPaper);
    p.drawPolygon(arrow);
}

enum class Face {
    Idle,    // the tool does not apply here
    Active,  // the object under the pointer takes the tool
    Pressed, // the object is pressed
};

// A badge face at the arrow's lower right with the glyph on it.
void Badge(QPainter& p, Face face, const Glyph& glyph) {
    const QRectF r(13.5, 13.5, 17, 17);
    // A light halo keeps the badge readable on dark pictures.
    p.setPen(Pen(QColor(255, 255, 255, 220), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 3, 3);
    switch (face) {
    case Face::Idle:
        p.setPen(Pen(kGrey));
        p.setBrush(QColor(232, 232, 236));
        p.drawRoundedRect(r, 3, 3);
        break;
    case Face::Active:
        p.setPen(Pen(kInk));
        p.setBrush(kPaper);
        p.drawRoundedRect(r, 3, 3);
        p.setPen(Pen(QColor(160, 160, 170)));
        p.drawLine(QPointF(15, 29.5), QPointF(29.5, 29.5));
        p.drawLine(QPointF(29.5, 15), QPointF(29.5, 29.5));
        break;
    case Face::Pressed:
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(QColor(190, 200, 222));
        p.drawRoundedRect(r, 3, 3);
        p.setPen(Pen(QColor(90, 95, 120), 1.2));
        p.drawLine(QPointF(15, 15.2), QPointF(29, 15.2));
        p.drawLine(QPointF(15.2, 15), QPointF(15.2, 29));
        break;
    }
    // The glyph's 16 units inside the face; a pressed glyph sinks by a pixel.
    QImage ink(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    {
        QPainter g(&ink);
        g.setRenderHint(QPainter::Antialiasing);
        const double shift = face == Face::Pressed ? 1.0 : 0.0;
        g.translate(14.5 + shift, 14.5 + shift);
        g.scale(15.0 / 16.0, 15.0 / 16.0);
        glyph(g);
    }
    if (face == Face::Idle) {
        // Where the tool does nothing the glyph is shown in mid greys.
        for (int y = 0; y < kSize; ++y) {
            auto* row = reinterpret_cast<QRgb*>(ink.scanLine(y));
            for (int x = 0; x < kSize; ++x) {
                const int a = qAlpha(row[x]);
                if (a == 0)
                    continue;
                const QRgb c = qUnpremultiply(row[x]);
                const int v = (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32;
                const int g = 60 + v * 2 / 5;
                row[x] = qPremultiply(qRgba(g, g, g, a));
            }
        }
    }
    p.drawImage(0, 0, ink);
}

// A pointer made of the arrow and a badge.
QImage ArrowWithBadge(Face face, const Glyph& glyph) {
    QImage img(kSize, kSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    ArrowPointer(p);
    Badge(p, face, glyph);
    return img;
}

// A pointer drawn whole by `draw` (centred pointers).
QImage Whole(const Glyph& draw) {
    QImage img(kSize, kSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return img;
}

// ---- badge glyphs (16 units) ----

// The frame shapes by their codes: 0 square, 1 circle, 2 rounded, 3 heart.
QPainterPath ShapePath(int shape, const QRectF& r) {
    QPainterPath path;
    switch (shape) {
    case 1:
        path.addEllipse(r);
        break;
    case 2:
        path.addRoundedRect(r, r.width() * 0.3, r.height() * 0.3);
        break;
    case 3:
        path = HeartPath(r.center().x(), r.center().y() + r.height() * 0.05, r.width() * 0.5);
        break;
    default:
        path.addRect(r);
        break;
    }
    return path;
}

// A picture's shape large; with `toolShape` >= 0 a small red mark of the
// shape the tool would give it.
Glyph ShapeGlyph(int shape, int toolShape = -1) {
    return [shape, toolShape](QPainter& p) {
        const QRectF big = toolShape >= 0 ? QRectF(1, 4, 11, 11) : QRectF(2, 2, 12, 12);
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(shape == 3 ? kPink : kSky);
        p.drawPath(ShapePath(shape, big));
        if (toolShape >= 0) {
            p.setPen(Pen(kRed, 1.4));
            p.setBrush(kPaper);
            p.drawPath(ShapePath(toolShape, QRectF(9.5, 0.5, 6, 6)));
        }
    };
}

// A landscape photograph (a sky, a hill and a sun) in `r`.
void Photo(QPainter& p, const QRectF& r) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kSky);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    QPainterPath hill;
    hill.moveTo(r.left(), r.bottom());
    hill.quadTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.25, r.right(),
                r.bottom() - r.height() * 0.2);
    hill.lineTo(r.right(), r.bottom());
    hill.closeSubpath();
    p.drawPath(hill);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.3),
                  r.height() * 0.16, r.height() * 0.16);
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void Plus(QPainter& p, double cx, double cy, double r, const QColor& c) {
    p.setPen(Pen(c, 1.8));
    p.drawLine(QPointF(cx - r, cy), QPointF(cx + r, cy));
    p.drawLine(QPointF(cx, cy - r), QPointF(cx, cy + r));
}

// A green turning arrow along `arc` with its head.
void TurnArc(QPainter& p, const QRectF& arc, int startDeg, int spanDeg, const QPolygonF& head) {
    p.setPen(Pen(kGreen, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(arc, startDeg * 16, spanDeg * 16);
    p.setPen(Pen(kGreen, 1.2));
    p.setBrush(kGreen);
    p.drawPolygon(head);
}

// A quarter-turn arrow round (8, 8).
void TurnArrow(QPainter& p) {
    TurnArc(p, QRectF(2, 2, 12, 12), 100, -260, QPolygonF({{6.6, 0.2}, {10.4, 2.2}, {6.8, 4.6}}));
}

Glyph RotateGlyph(bool landscape) {
    return [landscape](QPainter& p) {
        Photo(p, landscape ? QRectF(0.5, 4, 11, 7.5) : QRectF(2.5, 2.5, 7.5, 11));
        TurnArc(p, QRectF(8, 5, 8, 10), 60, -200,
                QPolygonF({{9.8, 2.8}, {13.6, 4.8}, {10.4, 7.6}}));
    };
}

// A picture with a frame `width` units wide (0: no frame, a dashed edge).
Glyph FrameGlyph(double width) {
    return [width](QPainter& p) {
        const QRectF r(2, 2, 12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(kSky);
        p.drawRect(r);
        if (width == 0) {
            QPen dash(kInk, 1, Qt::DashLine);
            p.setPen(dash);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            p.setPen(Pen(kRed, 1.5));
            p.drawLine(QPointF(3, 13), QPointF(13, 3));
            return;
        }
        QPen pen(kInk, width);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const double in = width / 2;
        p.drawRect(r.adjusted(in, in, -in, -in));
    };
}

// A capital A, 8 units wide from `x`.
void LetterA(QPainter& p, double x) {
    p.setPen(Pen(kInk, 1.9));
    p.drawLine(QPointF(x, 13), QPointF(x + 4, 2));
    p.drawLine(QPointF(x + 4, 2), QPointF(x + 8, 13));
    p.drawLine(QPointF(x + 1.6, 9), QPointF(x + 6.4, 9));
}

// A line of text.
void Letter(QPainter& p) {
    LetterA(p, 1.5);
    p.setPen(Pen(kBlue, 1.3));
    p.drawLine(QPointF(11, 7.5), QPointF(15, 7.5));
    p.drawLine(QPointF(11, 11), QPointF(15, 11));
    p.drawLine(QPointF(1.5, 15.2), QPointF(15, 15.2));
}

void Overlap(QPainter& p, bool blueInFront) {
    const QRectF back(1, 1, 9, 9), front(6, 6, 9, 9);
    const auto square = [&](const QRectF& r, bool blue) {
        p.setPen(Pen(blue ? kInk : kGrey, 1.2));
        p.setBrush(blue ? kBlue : kPaper);
        p.drawRect(r);
    };
    square(back, !blueInFront);
    square(front, blueInFront);
}

void Delete(QPainter& p) {
    p.setPen(Pen(kRed, 2.8));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
}

void Effect(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 80, 80));
    p.drawRect(QRectF(1.5, 2, 4.4, 12));
    p.setBrush(QColor(140, 140, 140));
    p.drawRect(QRectF(5.9, 2, 4.3, 12));
    p.setBrush(QColor(175, 130, 75));
    p.drawRect(QRectF(10.2, 2, 4.3, 12));
    p.setPen(Pen(kInk));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 2, 13, 12));
}

void Paint(QPainter& p) {
    // A tipped pot with paint running out.
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(200, 200, 210));
    p.drawPolygon(QPolygonF({{2, 6}, {8, 1}, {13, 7}, {7, 12}}));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    QPainterPath run;
    run.moveTo(12.5, 6.5);
    run.cubicTo(15.5, 8, 15.5, 12, 14, 14.5);
    run.cubicTo(12.5, 12, 12, 9, 12.5, 6.5);
    p.drawPath(run);
    p.drawEllipse(QPointF(13.8, 14.2), 1.6, 1.4);
}

// The caption tool: a letter being typed, with the text caret.
void Caption(QPainter& p) {
    LetterA(p, 1);
    p.setPen(Pen(kBlue, 1.4));
    p.drawLine(QPointF(12.5, 1.5), QPointF(12.5, 14.5));
    p.drawLine(QPointF(10.8, 1.5), QPointF(14.2, 1.5));
    p.drawLine(QPointF(10.8, 14.5), QPointF(14.2, 14.5));
}

// A caption on the page: a letter in its box.
void CaptionBox(QPainter& p) {
    p.setPen(Pen(kGrey, 1));
    p.setBrush(QColor(255, 250, 220));
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    Letter(p);
}

void Animation(QPainter& p) {
    FilmStrip(p, 0.5, 1, 12, 9);
    p.setPen(Pen(kRed, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(7.5, 8, 7.5, 7.5), 90 * 16, -270 * 16);
    p.setBrush(kRed);
    p.setPen(Pen(kRed, 1));
    p.drawPolygon(QPolygonF({{10.2, 6.6}, {12.8, 8}, {10.4, 9.8}}));
}

void Zoom(QPainter& p) {
    Magnifier(p, 6.5, 6.5, 5);
    Plus(p, 6.5, 6.5, 2.6, kInk);
}

void SelectFrame(QPainter& p) {
    QPen dash(kInk, 1, Qt::DotLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, 10, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    for (const QPointF& c : {QPointF(3, 3), QPointF(13, 3), QPointF(3, 13), QPointF(13, 13)})
        p.drawRect(QRectF(c.x() - 1.5, c.y() - 1.5, 3, 3));
}

void Hourglass(QPainter& p) {
    p.setPen(Pen(kInk, 1.3));
    p.setBrush(QColor(235, 235, 240));
    p.drawPolygon(QPolygonF({{3, 1.5}, {13, 1.5}, {8.8, 8}, {13, 14.5}, {3, 14.5}, {7.2, 8}}));
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({{5, 3.5}, {11, 3.5}, {8, 7.2}}));
    p.drawPolygon(QPolygonF({{8, 10.5}, {11.3, 13.3}, {4.7, 13.3}}));
    p.setPen(Pen(kInk, 1.6));
    p.drawLine(QPointF(2, 1.5), QPointF(14, 1.5));
    p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
}

void OutlineDrop(QPainter& p) {
    FilmStrip(p, 0.5, 5, 11, 9);
    QPen dash(kBlue, 1.2, Qt::DashLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 0.8, 10, 7));
    Plus(p, 12.5, 11.5, 2.8, kGreen);
}

void Drag(QPainter& p) {
    Photo(p, QRectF(1, 3, 13, 9));
    QPen dash(kBlue, 1, Qt::DashLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 1.5, 15.5, 13));
}

// ---- centred pointers (hot spot 15, 15) ----

// A double-headed arrow through the centre at `angle` degrees.
void DoubleArrow(QPainter& p, double angle) {
    p.save();
    p.translate(15.5, 15.5);
    p.rotate(angle);
    const QPolygonF shape({{-10, 0},
                           {-5, -5},
                           {-5, -2},
                           {5, -2},
                           {5, -5},
                           {10, 0},
                           {5, 5},
                           {5, 2},
                           {-5, 2},
                           {-5, 5}});
    p.setPen(Pen(kPaper, 3));
    p.setBrush(kPaper);
    p.drawPolygon(shape);
    QPen ink(kInk, 1.1);
    ink.setJoinStyle(Qt::MiterJoin);
    p.setPen(ink);
    p.setBrush(kInk);
    p.drawPolygon(shape);
    p.restore();
}

// Which handle: the object's edge, or corner, that the handle drags, drawn
// where it lies (keypad layout: 7 8 9 / 4 . 6 / 1 2 3).
void HandleMark(QPainter& p, int hit) {
    const int col = (hit - 1) % 3;     // 0 left, 1 middle, 2 right
    const int row = 2 - (hit - 1) / 3; // 0 top, 1 middle, 2 bottom
    const double x = col == 0 ? 2.5 : col == 2 ? 28.5 : 15.5;
    const double y = row == 0 ? 2.5 : row == 2 ? 28.5 : 15.5;
    const double dx = col == 0 ? 1 : -1, dy = row == 0 ? 1 : -1;
    QPainterPath mark;
    if (col == 1) { // top or bottom edge
        mark.moveTo(6, y);
        mark.lineTo(25, y);
    } else if (row == 1) { // left or right edge
        mark.moveTo(x, 6);
        mark.lineTo(x, 25);
    } else {
        mark.moveTo(x + 8 * dx, y);
        mark.lineTo(x, y);
        mark.lineTo(x, y + 8 * dy);
    }
    QPen halo = Pen(kPaper, 4);
    halo.setJoinStyle(Qt::MiterJoin);
    p.setPen(halo);
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    QPen line = Pen(kBlue, 2);
    line.setJoinStyle(Qt::MiterJoin);
    p.setPen(line);
    p.drawPath(mark);
}

Glyph Handle(int hit) {
    // Corners 1 and 9 lie on one diagonal, 7 and 3 on the other.
    double angle = 0;
    if (hit == 2 || hit == 8)
        angle = 90;
    else if (hit == 7 || hit == 3)
        angle = 45;
    else if (hit == 9 || hit == 1)
        angle = -45;
    return [angle, hit](QPainter& p) {
        HandleMark(p, hit);
        DoubleArrow(p, angle);
    };
}

void MoveCross(QPainter& p) {
    QPainterPath cross;
    const QPolygonF arm({{-2, -2}, {-2, -8}, {-5, -8}, {0, -14}, {5, -8}, {2, -8}, {2, -2}});
    for (int i = 0; i < 4; ++i) {
        QTransform t;
        t.rotate(90 * i);
        cross.addPolygon(t.map(arm));
    }
    cross.addRect(QRectF(-2.2, -2.2, 4.4, 4.4));
    cross = cross.simplified();
    p.save();
    p.translate(15.5, 15.5);
    p.setPen(Pen(kPaper, 3));
    p.setBrush(kPaper);
    p.drawPath(cross);
    p.setPen(Pen(kInk, 1));
    p.setBrush(kInk);
    p.drawPath(cross);
    p.restore();
}

// Playback: a small, quiet disc with a play mark that does not cover the
// pictures much.
void PlaybackMark(QPainter& p) {
    p.setPen(Pen(QColor(255, 255, 255, 150), 1.2));
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(QPointF(15.5, 15.5), 6.5, 6.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawPolygon(QPolygonF({{13.5, 12}, {19.5, 15.5}, {13.5, 19}}));
}

// ---- the set ----

struct Pointer {
    int resource;
    QImage image;
    QPoint hotSpot;
};

std::vector<Pointer> Pointers() {
    const QPoint tip(1, 1);
    const QPoint centre(15, 15);
    std::vector<Pointer> out;
    const auto badge = [&](int resource, Face face, const Glyph& g) {
        out.push_back({resource, ArrowWithBadge(face, g), tip});
    };
    // One tool's idle, applicable and pressed pointers with one glyph
    // (resource 0: the tool has no such pointer).
    const auto tool = [&](int idle, int applicable, int pressed, const Glyph& g) {
        badge(idle, Face::Idle, g);
        badge(applicable, Face::Active, g);
        if (pressed)
            badge(pressed, Face::Pressed, g);
    };

    // The select tool: over no picture, and over the body by kind.
    badge(101, Face::Idle, SelectFrame);
    badge(105, Face::Active, [](QPainter& p) { Photo(p, QRectF(0.5, 3, 15, 10)); });
    badge(201, Face::Active, [](QPainter& p) { FilmStrip(p, 0.5, 2.5, 15, 11); });
    badge(202, Face::Active, [](QPainter& p) {
        Photo(p, QRectF(0.5, 7.5, 8, 6));
        QPen dash(kInk, 1, Qt::DotLine);
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 13));
        p.setPen(Pen(kRed, 1.6));
        p.drawLine(QPointF(8, 7), QPointF(13, 2.5));
        p.drawLine(QPointF(13, 2.5), QPointF(9.8, 2.5));
        p.drawLine(QPointF(13, 2.5), QPointF(13, 5.7));
    });
    badge(203, Face::Active, CaptionBox);

    tool(107, 108, 109, Delete);
    tool(112, 113, 114, [](QPainter& p) { Overlap(p, true); });
    tool(115, 116, 117, [](QPainter& p) { Overlap(p, false); });

    // The shape tools by the shape they give; the applicable pointers show
    // the picture's shape now (codes 0 square, 1 circle, 2 rounded, 3 heart).
    struct ShapeTool {
        int shape, idle, pressed;
        int byShape[4]; // applicable pointer by the picture's shape; 0 for the tool's own
    };
    const ShapeTool shapeTools[] = {
        {0, 133, 137, {0, 134, 135, 136}},
        {2, 128, 132, {129, 130, 0, 131}},
        {1, 118, 122, {119, 0, 121, 120}},
        {3, 123, 127, {125, 124, 126, 0}},
    };
    for (const ShapeTool& t : shapeTools) {
        badge(t.idle, Face::Idle, ShapeGlyph(t.shape));
        badge(t.pressed, Face::Pressed, ShapeGlyph(t.shape));
        for (int s = 0; s < 4; ++s)
            if (t.byShape[s])
                badge(t.byShape[s], Face::Active, ShapeGlyph(s, t.shape));
    }

    badge(138, Face::Idle, TurnArrow);
    badge(139, Face::Active, RotateGlyph(true));
    badge(140, Face::Pressed, RotateGlyph(true));
    badge(142, Face::Active, RotateGlyph(false));
    badge(143, Face::Pressed, RotateGlyph(false));

    tool(155, 156, 157, Effect);
    tool(159, 158, 160, Paint);
    tool(161, 207, 0, FrameGlyph(0));
    tool(162, 206, 0, FrameGlyph(1));
    tool(163, 205, 0, FrameGlyph(2));
    tool(164, 204, 0, FrameGlyph(3.2));
    tool(166, 335, 0, Caption);
    tool(210, 211, 0, Animation);
    tool(208, 209, 0, Zoom);

    // The handles by hit code, and moving.
    const int handles[10] = {0, 147, 150, 148, 151, 0, 152, 145, 149, 146};
    for (int hit = 1; hit <= 9; ++hit)
        if (handles[hit])
            out.push_back({handles[hit], Whole(Handle(hit)), centre});
    out.push_back({106, Whole(MoveCross), centre});

    badge(298, Face::Active, OutlineDrop);
    badge(336, Face::Active, Hourglass);
    out.push_back({422, Whole(PlaybackMark), centre});
    badge(275, Face::Active, Drag);

    std::sort(out.begin(), out.end(),
              [](const Pointer& a, const Pointer& b) { return a.resource < b.resource; });
    return out;
}

bool WriteText(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(text.toUtf8()) != text.toUtf8().size()) {
        std::fprintf(stderr, "mkcursors: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    drawing_tool::DrawOffScreen();
    QGuiApplication app(argc, argv);
    const std::optional<QDir> folder = drawing_tool::OutputFolder("mkcursors", argc, argv);
    if (!folder)
        return 2;
    const QDir& out = *folder;
    const std::vector<Pointer> pointers = Pointers();
    for (size_t i = 1; i < pointers.size(); ++i) {
        if (pointers[i].resource == pointers[i - 1].resource) {
            std::fprintf(stderr, "mkcursors: pointer %d drawn twice\n", pointers[i].resource);
            return 1;
        }
    }
    bool ok = true;
    QString table = QStringLiteral("// Made by tools/mkcursors: {resource, hot spot x, y}, "
                                   "ascending.\n");
    QString qrc = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n"
                                 "  <qresource prefix=\"/cursors\">\n");
    for (const Pointer& ptr : pointers) {
        const QString name = QStringLiteral("cursor_%1.png").arg(ptr.resource);
        if (!ptr.image.save(out.filePath(name), "PNG")) {
            std::fprintf(stderr, "mkcursors: cannot write %s\n", qPrintable(out.filePath(name)));
            ok = false;
        }
        table += QStringLiteral("{%1, %2, %3},\n")
                     .arg(ptr.resource)
                     .arg(ptr.hotSpot.x())
                     .arg(ptr.hotSpot.y());
        qrc += QStringLiteral("    <file>%1</file>\n").arg(name);
    }
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    ok &= WriteText(out.filePath(QStringLiteral("cursor_hotspots.inc")), table);
    ok &= WriteText(out.filePath(QStringLiteral("cursors.qrc")), qrc);
    std::printf("mkcursors: %zu pointers\n", pointers.size());
    return ok ? 0 : 1;
}

// Draws the toolbar images: one strip per toolbar and size (16 and 24 pixel
// cells, one cell per button position), the same strips in their checked
// form, and the overlays that mark where the paint colour goes on the colour
// button. Every glyph is drawn on a 16-unit grid and scaled.
//
//   mkicons OUTDIR
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "../common/drawing_tool.h"
#include "../common/glyph_kit.h"

namespace {

using namespace glyph_kit;

using Glyph = std::function<void(QPainter&)>;

// A sheet of paper with a folded corner.
void Page(QPainter& p, double x = 3, double y = 1.5, double w = 10, double h = 13) {
    // The outline leaves out the top right corner and cuts across it, 3 units in and 3 units down.
    // With the defaults the cut runs from (10, 1.5) to (13, 4.5), and the two lines drawn
    // afterwards complete the flap. A page must therefore be more than 3 units wide and high.
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 3, y);
    path.lineTo(x + w, y + 3);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(x + w - 3, y), QPointF(x + w - 3, y + 3));
    p.drawLine(QPointF(x + w - 3, y + 3), QPointF(x + w, y + 3));
}

// The order of x0 and x1 gives the direction: the head sits at x1 and its strokes run 3 units back
// towards x0. For x0 = 13, x1 = 2 and y = 9, d is 3 and the strokes end at (5, 6) and (5, 12). The
// brush is left as it was.
void Arrow(QPainter& p, double x0, double x1, double y, const QColor& c) {
    p.setPen(Pen(c, 2));
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    const double d = x1 > x0 ? -3 : 3;
    p.drawLine(QPointF(x1, y), QPointF(x1 + d, y - 3));
    p.drawLine(QPointF(x1, y), QPointF(x1 + d, y + 3));
}

// x and y are the top left of a box 6 wide and 10 high, so its middle lies at y + 5. The sound
// button passes y = 3, which gives 8, the height its arcs are centred on.
void Speaker(QPainter& p, double x, double y) {
    QPainterPath path;
    path.moveTo(x, y + 3);
    path.lineTo(x + 3, y + 3);
    path.lineTo(x + 6, y);
    path.lineTo(x + 6, y + 10);
    path.lineTo(x + 3, y + 7);
    path.lineTo(x, y + 7);
    path.closeSubpath();
    p.setPen(Pen(kInk));
    p.setBrush(kGrey);
    p.drawPath(path);
}

// The head is filled without an outline, so the stem's 1.5 pen doesn't fatten it. It reaches from
// x - 0.6 to x + 3 and so covers the foot of the stem at x + 2.5.
void Note(QPainter& p, double x, double y, const QColor& c) {
    p.setPen(Pen(c, 1.5));
    p.drawLine(QPointF(x + 2.5, y), QPointF(x + 2.5, y + 7));
    p.drawLine(QPointF(x + 2.5, y), QPointF(x + 5.5, y + 2));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x + 1.2, y + 7.5), 1.8, 1.4);
}

// The outline straddles the rectangle's edge: width 3 covers 1 to 4 on the left and 12 to 15 on
// the right, still inside the 16 units. A dashed frame gets a whole new pen, so the width has no
// effect there, but the fill stays.
void Framed(QPainter& p, double width, bool dashed = false) {
    p.setBrush(QColor(170, 210, 240));
    QPen pen = Pen(kInk, width);
    pen.setJoinStyle(Qt::MiterJoin);
    if (dashed) {
        pen = QPen(kGrey, 1, Qt::DashLine);
    }
    p.setPen(pen);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
}

// ---- the standard toolbar ----
std::vector<Glyph> StandardGlyphs() {
    // The order here is the cell order, as Strip draws element i at i * size. A glyph added or
    // removed shifts the ones after it, so the button positions have to change with it.
    return {
        // new
        [](QPainter& p) { Page(p); },
        // open
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(QColor(220, 170, 50));
            p.drawPolygon(
                QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}}));
            p.setBrush(kYellow);
            // The front flap comes second because it has to cover the lower part of the back.
            p.drawPolygon(QPolygonF({{3.5, 7.5}, {15, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
        },
        // save
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(kBlue);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 1.5, 8, 5.5));
            p.setBrush(QColor(190, 190, 200));
            p.drawRect(QRectF(4.5, 10, 7, 4.5));
        },
        // print
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 1.5, 8, 5));
            p.setBrush(kGrey);
            // The body goes over the foot of the upper sheet's outline, and the lower sheet goes
            // over the body from y = 10, so that it seems to come out of it.
            p.drawRect(QRectF(1.5, 6.5, 13, 5.5));
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 10, 8, 4.5));
            p.setPen(Pen(kGreen, 1.5));
            p.drawPoint(QPointF(12.5, 8.5));
        },
        // print preview
        [](QPainter& p) {
            Page(p, 1.5, 1.5, 9.5, 13);
            Magnifier(p, 9.5, 8.5, 3);
        },
        // previous page
        [](QPainter& p) {
            Page(p, 4, 1.5);
            // The page spans 4 to 14, so the tip at x = 2 sticks out on the left. The next-page
            // glyph mirrors this with a page from 2 to 12 and a tip at 14.
            Arrow(p, 13, 2, 9, kGreen);
        },
        // next page
        [](QPainter& p) {
            Page(p, 2, 1.5);
            Arrow(p, 3, 14, 9, kGreen);
        },
        // new page
        [](QPainter& p) {
            Page(p, 1.5, 1.5);
            p.setPen(Pen(kGreen, 2));
            p.drawLine(QPointF(12, 9), QPointF(12, 15));
            p.drawLine(QPointF(9, 12), QPointF(15, 12));
        },
        // sound settings
        [](QPainter& p) {
            Page(p, 1.5, 1.5, 11, 13);
            Note(p, 5, 4.5, kBlue);
        },
        // page-turn effect settings
        [](QPainter& p) {
            Page(p, 1.5, 1.5, 11, 13);
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 4; ++i) {
                // The bars get paler from left to right, from (60, 120, 220) to (195, 210, 220).
                // They start at y = 5, just below the fold, which ends at 4.5.
                p.setBrush(QColor(60 + 45 * i, 120 + 30 * i, 220));
                p.drawRect(QRectF(3 + i * 2, 5, 1.5, 8));
            }
        },
        // animation on/off
        [](QPainter& p) { FilmStrip(p, 1, 3, 14, 10); },
        // zoom on/off
        [](QPainter& p) {
            Magnifier(p, 6.5, 6.5, 4.5);
            p.setPen(Pen(kInk, 1.3));
            p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
            p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
        },
        // automatic playback
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(kGreen);
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.setPen(Qt::NoPen);
            p.setBrush(kPaper);
            p.drawPolygon(QPolygonF({{6, 4.5}, {11.5, 8}, {6, 11.5}}));
        },
        // sound on/off
        [](QPainter& p) {
            Speaker(p, 1.5, 3);
            p.setPen(Pen(kBlue, 1.2));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. A
            // start of -60 and a sweep of 120 therefore open the wave symmetrically to the right.
            p.drawArc(QRectF(6, 4.5, 5, 7), -60 * 16, 120 * 16);
            p.drawArc(QRectF(6, 2, 8.5, 12), -60 * 16, 120 * 16);
        },
        // page effects on/off
        [](QPainter& p) {
            QPainterPath star;
            for (int i = 0; i < 8; ++i) {
                // Eight points 45 degrees apart alternate between radius 6.8 and 2.3, which makes
                // a star with four tips. Taking off a quarter turn puts the first tip at the top,
                // at (8, 1.2), as y grows downwards.
                const double a = i * 3.14159265358979 / 4 - 3.14159265358979 / 2;
                const double r = (i % 2) ? 2.3 : 6.8;
                const QPointF pt(8 + r * std::cos(a), 8 + r * std::sin(a));
                if (i == 0)
                    star.moveTo(pt);
                else
                    star.lineTo(pt);
            }
            star.closeSubpath();
            p.setPen(Pen(QColor(170, 120, 0)));
            p.setBrush(kYellow);
            p.drawPath(star);
        },
        // help
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.setPen(Pen(kPaper, 1.8));
            p.setBrush(Qt::NoBrush);
            // The two arcs share one circle and leave it open between 200 and 270 degrees, at the
            // lower left, which forms the hook of the question mark. The second arc starts at the
            // circle's lowest point, (8, 8.5), where the stem begins.
            p.drawArc(QRectF(5.5, 3.5, 5, 5), 0, 200 * 16);
            p.drawArc(QRectF(5.5, 3.5, 5, 5), -90 * 16, 90 * 16);
            p.drawLine(QPointF(8, 8.5), QPointF(8, 9.5));
            p.drawPoint(QPointF(8, 12));
        },
    };
}

// ---- the editing toolbar ----
std::vector<Glyph> EditingGlyphs() {
    // As in the standard list, position decides the cell. Select is element 0 and the paint button
    // element 17.
    return {
        // select
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(kPaper);
            p.drawPolygon(QPolygonF({{4, 1.5},
                                     {4, 13},
                                     {6.8, 10.3},
                                     {9, 14.5},
                                     {10.8, 13.6},
                                     {8.7, 9.5},
                                     {12.5, 9.5}}));
        },
        // caption
        [](QPainter& p) {
            p.setPen(Pen(kInk, 1.8));
            p.drawLine(QPointF(2, 12), QPointF(5.5, 2.5));
            p.drawLine(QPointF(5.5, 2.5), QPointF(9, 12));
            p.drawLine(QPointF(3.4, 8.5), QPointF(7.6, 8.5));
            p.setPen(Pen(kBlue, 1.2));
            p.drawLine(QPointF(10.5, 7), QPointF(14.5, 7));
            p.drawLine(QPointF(10.5, 10), QPointF(14.5, 10));
            p.drawLine(QPointF(2, 14.5), QPointF(14.5, 14.5));
        },
        // square frame
        [](QPainter& p) {
            p.setPen(Pen(kInk, 1.5));
            p.setBrush(QColor(170, 210, 240));
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
        },
        // rounded frame
        [](QPainter& p) {
            p.setPen(Pen(kInk, 1.5));
            p.setBrush(QColor(170, 210, 240));
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 3.5, 3.5);
        },
        // circle frame
        [](QPainter& p) {
            p.setPen(Pen(kInk, 1.5));
            p.setBrush(QColor(170, 210, 240));
            p.drawEllipse(QPointF(8, 8), 5.8, 5.8);
        },
        // heart frame
        [](QPainter& p) {
            p.setPen(Pen(kInk, 1.5));
            p.setBrush(QColor(250, 160, 180));
            p.drawPath(HeartPath(8, 8.3, 5.6));
        },
        // no frame
        [](QPainter& p) { Framed(p, 1, true); },
        // thin frame
        [](QPainter& p) { Framed(p, 1); },
        // medium frame
        [](QPainter& p) { Framed(p, 2); },
        // thick frame
        [](QPainter& p) { Framed(p, 3); },
        // animation settings
        [](QPainter& p) {
            FilmStrip(p, 1, 1.5, 11, 8);
            p.setPen(Pen(kRed, 1.6));
            p.setBrush(Qt::NoBrush);
            // The negative sweep runs clockwise from the top, through right and bottom to the left
            // side, so the gap is at the upper left.
            p.drawArc(QRectF(6.5, 7.5, 7, 7), 90 * 16, -270 * 16);
            p.drawLine(QPointF(10, 7.5), QPointF(12, 6.2));
        },
        // zoom settings
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(QColor(170, 210, 240));
            p.drawRect(QRectF(1.5, 8.5, 6, 6));
            // The dotted frame is drawn after the small picture and surrounds it, so a filled
            // brush here would paint the picture over.
            p.setBrush(Qt::NoBrush);
            QPen dash(kInk, 1, Qt::DotLine);
            p.setPen(dash);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            Arrow(p, 5, 12.5, 5, kRed);
        },
        // rotate
        [](QPainter& p) {
            p.setPen(Pen(kGreen, 2));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, -270 * 16);
            p.setPen(Pen(kGreen, 1.5));
            p.setBrush(kGreen);
            p.drawPolygon(QPolygonF({{8, 0.8}, {11.5, 2.5}, {8, 4.5}}));
        },
        // picture effect
        [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 80, 80));
            p.drawRect(QRectF(2, 2, 4, 12));
            p.setBrush(QColor(140, 140, 140));
            p.drawRect(QRectF(6, 2, 4, 12));
            p.setBrush(QColor(170, 130, 80));
            p.drawRect(QRectF(10, 2, 4, 12));
            p.setPen(Pen(kInk));
            // The brush is cleared so that the common outline doesn't cover the three bands.
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2, 2, 12, 12));
        },
        // bring to front
        [](QPainter& p) {
            // The blue square is drawn last and so wins the overlap from 6.5 to 9.5. Send to back
            // uses the same two places but draws blue first.
            p.setPen(Pen(kGrey));
            p.setBrush(kPaper);
            p.drawRect(QRectF(1.5, 1.5, 8, 8));
            p.setPen(Pen(kInk));
            p.setBrush(kBlue);
            p.drawRect(QRectF(6.5, 6.5, 8, 8));
        },
        // send to back
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(kBlue);
            p.drawRect(QRectF(1.5, 1.5, 8, 8));
            p.setPen(Pen(kGrey));
            p.setBrush(kPaper);
            p.drawRect(QRectF(6.5, 6.5, 8, 8));
        },
        // colour
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(QColor(235, 210, 160));
            QPainterPath pal;
            pal.addEllipse(QRectF(1.5, 2.5, 13, 11));
            QPainterPath hole;
            hole.addEllipse(QRectF(9, 9, 3, 2.5));
            // The hole is cut out of the shape instead of being painted, so it stays transparent
            // and the checked face shows through it.
            p.drawPath(pal.subtracted(hole));
            p.setPen(Qt::NoPen);
            const QColor dots[] = {kRed, kGreen, kBlue, kYellow};
            const QPointF at[] = {{5, 6}, {8, 4.8}, {11.2, 6}, {4.8, 9.5}};
            for (int i = 0; i < 4; ++i) {
                p.setBrush(dots[i]);
                p.drawEllipse(at[i], 1.3, 1.3);
            }
        },
        // paint (the colour button): a brush over an empty swatch
        [](QPainter& p) {
            p.setPen(Pen(kInk));
            p.setBrush(kPaper);
            // ColorOverlay fills the inside of this rectangle, so the two must be moved or resized
            // together.
            p.drawRect(QRectF(1.5, 11, 13, 3.5));
            p.setPen(Pen(QColor(150, 90, 40), 2));
            p.drawLine(QPointF(12.5, 1.5), QPointF(7.5, 6.5));
            p.setPen(Pen(kInk));
            p.setBrush(kGrey);
            p.drawPolygon(QPolygonF({{7.5, 5}, {9, 6.5}, {6, 9.5}, {3.5, 9.5}, {4.5, 8}}));
        },
        // mount settings
        [](QPainter& p) {
            p.setPen(Qt::NoPen);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // The parity of x + y picks the shade: (0, 0) is light and (1, 0) dark.
                    // Sixteen squares of 3 units fill 2 to 14, the same square that is outlined
                    // afterwards.
                    p.setBrush(((x + y) % 2) ? QColor(200, 170, 120) : QColor(240, 225, 190));
                    p.drawRect(QRectF(2 + x * 3, 2 + y * 3, 3, 3));
                }
            p.setPen(Pen(kInk));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2, 2, 12, 12));
        },
        // delete
        [](QPainter& p) {
            p.setPen(Pen(kRed, 2.6));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        },
    };
}

constexpr int kPaintIndex = 17;

// The checked form: the glyph on a pale pressed face.
void CheckedFace(QPainter& p) {
    // The 0.8 pen is centred on an edge 0.4 units in, so the outline ends exactly at 0 and 16. The
    // face fills its cell without running into the next one.
    p.setPen(QPen(QColor(120, 110, 70), 0.8));
    p.setBrush(QColor(255, 246, 200));
    p.drawRoundedRect(QRectF(0.4, 0.4, 15.2, 15.2), 1.5, 1.5);
}

// Glyphs aren't clipped to their cells, so each has to keep within its 16 units. Since they are
// shapes and not pixels, every size is drawn afresh: 16 standard glyphs give a strip of 256 x 16
// or 384 x 24.
QImage Strip(const std::vector<Glyph>& glyphs, int size, bool checked) {
    QImage img(size * static_cast<int>(glyphs.size()), size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn on it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Saving and restoring drops the glyph's pen and brush as well as the transform. Without
        // it the offsets and scales would pile up from cell to cell.
        p.save();
        // The shift comes before the scaling so that it counts in pixels. The other way round,
        // cell 1 at size 24 would start at 36 instead of 24.
        p.translate(static_cast<double>(i) * size, 0);
        p.scale(size / 16.0, size / 16.0);
        if (checked)
            CheckedFace(p);
        glyphs[i](p);
        p.restore();
    }
    return img;
}

// Opaque where the paint colour shows: inside the paint button's swatch.
QImage ColorOverlay(int size) {
    // The overlay is a single cell, not a strip. Antialiasing stays off here, so each pixel is
    // either fully opaque or fully transparent.
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // This lies within the swatch of the paint glyph, which spans 1.5 to 14.5 across and 11 to
    // 14.5 down, and leaves its outline free. At size 24 the fill runs from y = 18 to 21.
    p.drawRect(QRectF(2.5, 12, 11, 2));
    return img;
}

// A failed write is reported and returned, not fatal, which lets main go on with the other images.
bool Save(const QImage& img, const QString& dir, const char* name) {
    const QString path = QDir(dir).filePath(QString::fromLatin1(name));
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "mkicons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    drawing_tool::DrawOffScreen();
    // Qt chooses its platform plugin while this object is built, so a choice of platform has to be
    // made before it.
    QGuiApplication app(argc, argv);
    // Without a folder the run ends with code 2 before anything is drawn. Code 1 means that at
    // least one image couldn't be written.
    const std::optional<QDir> folder = drawing_tool::OutputFolder("mkicons", argc, argv);
    if (!folder)
        return 2;
    const QString out = folder->path();
    const auto standard = StandardGlyphs();
    const auto editing = EditingGlyphs();
    static_assert(kPaintIndex == 17);
    bool ok = true;
    // &= doesn't short-circuit, so the later images are still written after a failure, and ok
    // stays false once one has failed.
    ok &= Save(Strip(standard, 16, false), out, "standard_16.png");
    ok &= Save(Strip(standard, 24, false), out, "standard_24.png");
    ok &= Save(Strip(standard, 16, true), out, "standard_checked_16.png");
    ok &= Save(Strip(standard, 24, true), out, "standard_checked_24.png");
    ok &= Save(Strip(editing, 16, false), out, "editing_16.png");
    ok &= Save(Strip(editing, 24, false), out, "editing_24.png");
    ok &= Save(Strip(editing, 16, true), out, "editing_checked_16.png");
    ok &= Save(Strip(editing, 24, true), out, "editing_checked_24.png");
    ok &= Save(ColorOverlay(16), out, "color_overlay_16.png");
    ok &= Save(ColorOverlay(24), out, "color_overlay_24.png");
    return ok ? 0 : 1;
}

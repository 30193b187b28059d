// The drawing parts that the toolbar images and the mouse pointers share, so
// that both have one look: the palette, the pen, and a few small pictures
// on the 16-unit glyph grid.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace glyph_kit {

inline const QColor kInk(40, 40, 48);
inline const QColor kPaper(255, 255, 255);
inline const QColor kBlue(40, 90, 190);
inline const QColor kGreen(30, 150, 60);
inline const QColor kRed(200, 40, 40);
inline const QColor kYellow(240, 200, 70);
inline const QColor kGrey(150, 150, 160);

inline QPen Pen(const QColor& c, double w = 1.0) {
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A magnifying glass centred at (cx, cy).
inline void Magnifier(QPainter& p, double cx, double cy, double r) {
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setPen(Pen(kInk, 2.5));
    p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 1.6, cy + r * 1.6));
}

// A strip of film with two frames.
inline void FilmStrip(QPainter& p, double x, double y, double w, double h) {
    p.setPen(Pen(kInk));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(x, y, w, h));
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    for (double hx = x + 1; hx < x + w - 0.5; hx += 2.5) {
        p.drawRect(QRectF(hx, y + 0.8, 1.2, 1.2));
        p.drawRect(QRectF(hx, y + h - 2, 1.2, 1.2));
    }
    p.setBrush(QColor(120, 180, 240));
    const double fw = (w - 3) / 2;
    p.drawRect(QRectF(x + 1, y + 3, fw, h - 6));
    p.drawRect(QRectF(x + 2 + fw, y + 3, fw, h - 6));
}

inline QPainterPath HeartPath(double cx, double cy, double s) {
    QPainterPath path;
    path.moveTo(cx, cy + s * 0.9);
    path.cubicTo(cx - s * 1.4, cy - s * 0.1, cx - s * 0.7, cy - s * 1.2, cx, cy - s * 0.45);
    path.cubicTo(cx + s * 0.7, cy - s * 1.2, cx + s * 1.4, cy - s * 0.1, cx, cy + s * 0.9);
    return path;
}

} // namespace glyph_kit

/*
 * Shows the program's logo in a frameless window and reports clicks on it. paintEvent draws the
 * one image that Picture prepares on its first call: the logo resource fitted to the window or,
 * failing that, the image Logo paints. Logo builds its image from a background, a border, four
 * tilted photographs made by DrawPhoto over ShapePath outlines, and the title text. The window
 * does not close itself on a click; whoever receives Clicked decides.
 */
#include "ui/splash_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "imaging/resource_bitmaps.h"

namespace {

// One photograph of the logo: a white frame around a coloured picture, turned
// a little, in one of the frame shapes of the program.
enum class Shape { Square, Rounded, Circle, Heart };

QPainterPath ShapePath(Shape shape, const QRectF& r) {
    QPainterPath path;
    switch (shape) {
    case Shape::Square:
        path.addRect(r);
        break;
    case Shape::Rounded:
        path.addRoundedRect(r, r.width() / 6, r.height() / 6);
        break;
    case Shape::Circle:
        path.addEllipse(r);
        break;
    case Shape::Heart: {
        const double w = r.width(), h = r.height(), x = r.left(), y = r.top();
        // The heart starts at its bottom tip, runs up the left side to the notch a quarter of the
        // way down, and returns by the mirrored right side. For a rectangle of 104 x 96 around the
        // origin the tip is at (0, 48) and the notch at (0, -24).
        path.moveTo(x + w / 2, y + h);
        path.cubicTo(x - w * 0.05, y + h * 0.55, x + w * 0.05, y - h * 0.05, x + w / 2,
                     y + h * 0.25);
        path.cubicTo(x + w * 0.95, y - h * 0.05, x + w * 1.05, y + h * 0.55, x + w / 2, y + h);
        path.closeSubpath();
        break;
    }
    }
    return path;
}

void DrawPhoto(QPainter& p, QPointF centre, double angle, Shape shape, QSizeF size, QColor sky,
               QColor ground) {
    p.save();
    // With the origin at the photograph's centre, the rotation turns it about its own middle. The
    // save and restore around it keep the next photograph from inheriting the turn.
    p.translate(centre);
    p.rotate(angle);
    const QRectF outer(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    // The white frame is 6 pixels wide on each side, so a photograph of 120 x 90 holds a picture
    // of 108 x 78.
    const QRectF inner = outer.adjusted(6, 6, -6, -6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(ShapePath(shape, outer.translated(3, 4)));
    p.setBrush(Qt::white);
    p.drawPath(ShapePath(shape, outer));
    QLinearGradient g(inner.topLeft(), inner.bottomLeft());
    g.setColorAt(0.0, sky.lighter(130));
    g.setColorAt(0.6, sky);
    // Two stops only 0.01 apart make the change from sky to ground look like a sharp horizon.
    g.setColorAt(0.61, ground);
    g.setColorAt(1.0, ground.darker(130));
    p.setBrush(g);
    p.drawPath(ShapePath(shape, inner));
    p.restore();
}

} // namespace

CSplashWindow::CSplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("dialog-%1").arg(kTemplateId));
    // Qt then skips clearing the background, which holds only because paintEvent covers the whole
    // window with an image of exactly its size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QCoreApplication::translate("Mobra", "モブラ"));
}

void CSplashWindow::ShowCentred() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // The screen's own origin is added because a primary screen need not start at 0, 0. On
        // 1920 x 1080 at the origin, the window lands at 733, 380.
        move(s.left() + (s.width() - kWidth) / 2, s.top() + (s.height() - kHeight) / 2);
    }
    show();
    raise();
}

QImage CSplashWindow::Logo() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, kHeight);
    back.setColorAt(0.0, QColor(250, 240, 220));
    back.setColorAt(1.0, QColor(232, 200, 160));
    p.fillRect(image.rect(), back);
    // A mount-like border.
    p.setPen(QPen(QColor(150, 110, 70), 3));
    p.setBrush(Qt::NoBrush);
    // The half pixel puts the edges of the 3-pixel pen on whole pixels: the left line covers 7 to
    // 10.
    p.drawRect(QRectF(8.5, 8.5, kWidth - 17, kHeight - 17));

    DrawPhoto(p, {92, 112}, -8, Shape::Rounded, {120, 90}, QColor(110, 170, 230),
              QColor(90, 160, 80));
    DrawPhoto(p, {215, 95}, 4, Shape::Circle, {100, 100}, QColor(250, 180, 90),
              QColor(200, 90, 60));
    DrawPhoto(p, {338, 110}, 9, Shape::Heart, {104, 96}, QColor(240, 150, 190),
              QColor(190, 80, 130));
    DrawPhoto(p, {380, 220}, -5, Shape::Square, {84, 64}, QColor(140, 200, 240),
              QColor(60, 120, 170));

    QFont title(QStringLiteral("IPAPGothic"));
    title.setPixelSize(64);
    title.setBold(true);
    p.setFont(title);
    const QRectF titleRect(24, 175, 320, 80);
    p.setPen(QColor(255, 255, 255));
    p.drawText(titleRect.translated(2, 2), Qt::AlignCenter,
               QStringLiteral("モブラ")); // not translated: the logo
    p.setPen(QColor(120, 60, 30));
    p.drawText(titleRect, Qt::AlignCenter, QStringLiteral("モブラ")); // not translated: the logo

    QFont sub(QStringLiteral("IPAPGothic"));
    sub.setPixelSize(18);
    p.setFont(sub);
    p.setPen(QColor(120, 80, 50));
    p.drawText(QRectF(24, 250, 320, 30), Qt::AlignCenter,
               QStringLiteral("Mobra  photo album editor"));
    return image;
}

const QImage& CSplashWindow::Picture() {
    // The program's logo resource; the drawn one when the resource is missing.
    static const QImage picture = [] {
        // This runs once, on the first call; later paints reuse the image.
        QImage logo = LoadLogoPicture();
        if (logo.isNull())
            return Logo();
        // paintEvent draws without scaling, so the size has to match here, even at the cost of the
        // picture's proportions.
        if (logo.size() != QSize(kWidth, kHeight))
            logo = logo.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return logo;
    }();
    return picture;
}

void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, Picture());
}

void CSplashWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit Clicked();
}

// Draws the program's own resource pictures:
//   bitmap_201.png  460 x 82  the side windows' strip: a dark film strip with
//                             six frames at x = 76k + 4, y = 14 (72 x 48) and
//                             room for the item labels below them
//   logo.png        454 x 319 the logo shown while the program starts
//
//   mkimages OUTDIR
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

QImage StripBackground() {
    QImage image(460, 82, QImage::Format_RGB32);
    image.fill(qRgb(0x26, 0x22, 0x20));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Sprocket holes along the top edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0C, 0x0A, 0x0A));
    for (int x = 6; x + 8 <= 460; x += 19)
        p.drawRoundedRect(QRectF(x, 3, 8, 6), 1.5, 1.5);
    // A lighter bed under each of the six frames, so that an empty place
    // still reads as a frame.
    for (int k = 0; k < 6; ++k) {
        const int x = 76 * k + 4;
        p.setBrush(QColor(0x3A, 0x34, 0x30));
        p.drawRect(QRect(x - 2, 12, 76, 52));
        p.setBrush(QColor(0x14, 0x12, 0x12));
        p.drawRect(QRect(x, 14, 72, 48));
    }
    // A fine rule above the labels.
    p.setPen(QColor(0x4A, 0x42, 0x3C));
    p.drawLine(0, 67, 459, 67);
    p.end();
    return image;
}

QImage Logo() {
    QImage image(454, 319, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QLinearGradient sky(0, 0, 0, 319);
    sky.setColorAt(0.0, QColor(0x1E, 0x3A, 0x5F));
    sky.setColorAt(1.0, QColor(0x0B, 0x16, 0x26));
    p.fillRect(image.rect(), sky);
    // A fan of three photographs, the front one tilted.
    const QColor paper(0xF6, 0xF1, 0xE6);
    const QColor shades[3] = {QColor(0xE0, 0x8A, 0x3C), QColor(0x4E, 0x9A, 0x6C),
                              QColor(0x5A, 0x7F, 0xC8)};
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(150 + 75 * i, 130);
        p.rotate(-14 + 14 * i);
        p.setPen(QPen(QColor(0, 0, 0, 90), 1));
        p.setBrush(paper);
        p.drawRect(QRectF(-58, -44, 116, 88));
        QRadialGradient sun(QPointF(-20, -14), 70);
        sun.setColorAt(0.0, shades[i].lighter(150));
        sun.setColorAt(1.0, shades[i].darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        p.drawRect(QRectF(-50, -36, 100, 64));
        // A line of hills across each picture.
        QPainterPath hills;
        hills.moveTo(-50, 28);
        hills.cubicTo(-20, -6, 10, 18, 50, -2);
        hills.lineTo(50, 28);
        hills.closeSubpath();
        p.setBrush(shades[i].darker(180));
        p.drawPath(hills);
        p.restore();
    }
    QFont title(QStringLiteral("IPAGothic"));
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xF6, 0xF1, 0xE6));
    p.drawText(QRect(0, 205, 454, 64), Qt::AlignCenter, QStringLiteral("Mobra"));
    QFont sub(QStringLiteral("IPAGothic"));
    sub.setPixelSize(16);
    p.setFont(sub);
    p.setPen(QColor(0xB8, 0xC8, 0xDC));
    p.drawText(QRect(0, 268, 454, 24), Qt::AlignCenter, QStringLiteral("photo album editor"));
    p.end();
    return image;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkimages OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "mkimages: cannot make %s\n", argv[1]);
        return 1;
    }
    if (!StripBackground().save(out.filePath(QStringLiteral("bitmap_201.png"))) ||
        !Logo().save(out.filePath(QStringLiteral("logo.png")))) {
        std::fprintf(stderr, "mkimages: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// Draws the desktop icons, each size drawn for itself so that the small ones
// stay sharp:
//   hicolor/NxN/apps/org.mobra.Mobra.png               the program: the fan
//                                                      of three photographs
//                                                      of the logo on its sky
//   hicolor/NxN/mimetypes/application-x-mobra-album.png an album file: a page
//                                                      with a photograph
//
//   mkappicons OUTDIR
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

const QColor kPaper(0xF6, 0xF1, 0xE6);
const QColor kSkyTop(0x1E, 0x3A, 0x5F);
const QColor kSkyBottom(0x0B, 0x16, 0x26);
const QColor kShades[3] = {QColor(0xE0, 0x8A, 0x3C), QColor(0x4E, 0x9A, 0x6C),
                           QColor(0x5A, 0x7F, 0xC8)};

// One photograph centred on the origin, `w` wide, in the logo's look: a
// paper border, a lit sky and a line of hills (left out where too small).
void DrawPhoto(QPainter& p, qreal w, const QColor& shade) {
    const qreal h = w * 88 / 116;
    const qreal border = std::max<qreal>(1.0, w * 8 / 116);
    p.setPen(w >= 20 ? QPen(QColor(0, 0, 0, 90), std::max<qreal>(0.5, w / 116)) : Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(QRectF(-w / 2, -h / 2, w, h));
    const QRectF inner(-w / 2 + border, -h / 2 + border, w - 2 * border, h - 2 * border * 1.5);
    QRadialGradient sun(inner.center() + QPointF(-inner.width() * 0.2, -inner.height() * 0.22),
                        inner.width() * 0.7);
    sun.setColorAt(0.0, shade.lighter(150));
    sun.setColorAt(1.0, shade.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawRect(inner);
    if (w < 12)
        return;
    QPainterPath hills;
    const qreal l = inner.left(), r = inner.right(), b = inner.bottom(), iw = inner.width();
    hills.moveTo(l, b);
    hills.lineTo(l, b - inner.height() * 0.15);
    hills.cubicTo(l + iw * 0.3, b - inner.height() * 0.7, l + iw * 0.6, b - inner.height() * 0.25,
                  r, b - inner.height() * 0.55);
    hills.lineTo(r, b);
    hills.closeSubpath();
    p.setBrush(shade.darker(180));
    p.drawPath(hills);
}

// The logo's sky from the top of `r` to its bottom.
QLinearGradient Sky(const QRectF& r) {
    QLinearGradient sky(0, r.top(), 0, r.bottom());
    sky.setColorAt(0.0, kSkyTop);
    sky.setColorAt(1.0, kSkyBottom);
    return sky;
}

QImage AppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal s = size;
    const qreal margin = size <= 24 ? 0.5 : s * 0.06;
    const QRectF board(margin, margin, s - 2 * margin, s - 2 * margin);
    p.setPen(Qt::NoPen);
    p.setBrush(Sky(board));
    p.drawRoundedRect(board, s * 0.18, s * 0.18);
    // The fan of the logo: three photographs, the outer two tilted, the
    // right one in front. The small sizes show only the middle one large.
    if (size <= 24) {
        p.translate(s / 2, s / 2);
        DrawPhoto(p, s * 0.78, kShades[1]);
        return image;
    }
    // Sized so that the tilted outer ones stay on the board.
    const qreal w = s * 0.40;
    const qreal step = w * 0.44;
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(s / 2 + step * (i - 1), s * 0.50 + (i == 1 ? -s * 0.02 : s * 0.02));
        p.rotate(-14 + 14 * i);
        DrawPhoto(p, w, kShades[i]);
        p.restore();
    }
    return image;
}

QImage AlbumDocumentIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal s = size;
    // A sheet with its top right corner folded down.
    const qreal l = s * 0.14, r = s * 0.86, t = s * 0.04, b = s * 0.96, fold = s * 0.22;
    QPainterPath sheet;
    sheet.moveTo(l, t);
    sheet.lineTo(r - fold, t);
    sheet.lineTo(r, t + fold);
    sheet.lineTo(r, b);
    sheet.lineTo(l, b);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), std::max<qreal>(1.0, s / 64)));
    p.setBrush(QColor(0xFB, 0xFB, 0xF8));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r - fold, t);
    corner.lineTo(r - fold, t + fold);
    corner.lineTo(r, t + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xD8, 0xD8, 0xD2));
    p.drawPath(corner);
    // The page of the album: its mount in the sky's colour, a photograph on
    // it and a caption below.
    const QRectF mount(l + s * 0.07, t + fold + s * 0.04, (r - l) - s * 0.14, s * 0.40);
    p.setPen(Qt::NoPen);
    p.setBrush(Sky(mount));
    p.drawRect(mount);
    p.save();
    p.translate(mount.center());
    p.rotate(-8);
    DrawPhoto(p, mount.width() * 0.66, kShades[0]);
    p.restore();
    if (size >= 24) {
        p.setBrush(QColor(0x9A, 0xA4, 0xB0));
        const qreal lineH = std::max<qreal>(1.0, s * 0.035);
        for (int i = 0; i < 2; ++i) {
            const qreal y = mount.bottom() + s * 0.08 + i * lineH * 2.4;
            p.drawRect(QRectF(mount.left(), y, mount.width() * (i == 0 ? 0.9 : 0.6), lineH));
        }
    }
    return image;
}

bool Save(const QImage& image, const QDir& out, const QString& path) {
    const QString file = out.filePath(path);
    return QDir().mkpath(QFileInfo(file).path()) && image.save(file);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkappicons OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int size : kSizes) {
        const QString folder = QStringLiteral("hicolor/%1x%1/").arg(size);
        if (!Save(AppIcon(size), out, folder + QStringLiteral("apps/org.mobra.Mobra.png")) ||
            !Save(AlbumDocumentIcon(size), out,
                  folder + QStringLiteral("mimetypes/application-x-mobra-album.png"))) {
            std::fprintf(stderr, "mkappicons: cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}

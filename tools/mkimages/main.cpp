// Draws the program's own resource pictures:
//   bitmap_201.png  460 x 82  the side windows' strip: a dark film strip with
//                             six frames at x = 76k + 4, y = 14 (72 x 48) and
//                             room for the item labels below them
//   logo.png        454 x 319 the logo shown while the program starts
//   bitmap_403.png  75 x 71   the playback panel's face behind its buttons
//   bitmap_404.png  ... bitmap_421.png: the panel's buttons in their three
//                   states (32 x 16; the stop button 64 x 16)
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
#include <utility>
#include <vector>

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

QImage PanelFace() {
    QImage image(75, 71, QImage::Format_RGB32);
    QLinearGradient shade(0, 0, 0, 71);
    shade.setColorAt(0.0, QColor(0x3A, 0x3E, 0x46));
    shade.setColorAt(1.0, QColor(0x1C, 0x1E, 0x22));
    QPainter p(&image);
    p.fillRect(image.rect(), shade);
    p.setPen(QColor(0x5C, 0x62, 0x6C));
    p.drawRect(0, 0, 74, 70);
    p.setPen(QColor(0x10, 0x10, 0x12));
    p.drawLine(1, 69, 73, 69);
    p.drawLine(73, 1, 73, 69);
    p.drawLine(6, 63, 68, 63);
    return image;
}

enum class ButtonState { Normal, Focus, Pushed };
enum class Glyph { First, Last, Prev, Next, Stop };

// One button face: a raised key, lit when it has the focus, sunk when pushed.
QImage PanelButton(Glyph glyph, ButtonState state) {
    const int w = glyph == Glyph::Stop ? 64 : 32;
    QImage image(w, 16, QImage::Format_RGB32);
    const bool pushed = state == ButtonState::Pushed;
    QLinearGradient face(0, 0, 0, 16);
    face.setColorAt(0.0, pushed ? QColor(0x30, 0x34, 0x3A) : QColor(0x6E, 0x76, 0x82));
    face.setColorAt(1.0, pushed ? QColor(0x48, 0x4E, 0x56) : QColor(0x42, 0x48, 0x50));
    QPainter p(&image);
    p.fillRect(image.rect(), face);
    p.setPen(pushed ? QColor(0x18, 0x1A, 0x1E) : QColor(0x9A, 0xA2, 0xAE));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, 15);
    p.setPen(pushed ? QColor(0x9A, 0xA2, 0xAE) : QColor(0x18, 0x1A, 0x1E));
    p.drawLine(0, 15, w - 1, 15);
    p.drawLine(w - 1, 0, w - 1, 15);
    const QColor ink =
        state == ButtonState::Focus ? QColor(0xFF, 0xD0, 0x60) : QColor(0xF0, 0xF0, 0xF0);
    if (state == ButtonState::Focus) {
        p.setPen(QPen(ink, 1, Qt::DotLine));
        p.drawRect(2, 2, w - 5, 11);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const double dy = pushed ? 1 : 0;
    auto triangle = [&](double x, bool right) {
        QPainterPath t;
        if (right) {
            t.moveTo(x, 4 + dy);
            t.lineTo(x + 6, 8 + dy);
            t.lineTo(x, 12 + dy);
        } else {
            t.moveTo(x + 6, 4 + dy);
            t.lineTo(x, 8 + dy);
            t.lineTo(x + 6, 12 + dy);
        }
        t.closeSubpath();
        p.drawPath(t);
    };
    switch (glyph) {
    case Glyph::First:
        p.drawRect(QRectF(9, 4 + dy, 2, 8));
        triangle(11, false);
        triangle(17, false);
        break;
    case Glyph::Last:
        triangle(9, true);
        triangle(15, true);
        p.drawRect(QRectF(21, 4 + dy, 2, 8));
        break;
    case Glyph::Prev:
        triangle(13, false);
        break;
    case Glyph::Next:
        triangle(13, true);
        break;
    case Glyph::Stop: {
        p.drawRect(QRectF(8, 4 + dy, 8, 8));
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(18, dy, 42, 16), Qt::AlignCenter, QStringLiteral("ストップ"));
        break;
    }
    }
    return image;
}

// The panel's images by resource number: the face, then each button's
// normal, focus and pushed states as the panel names them.
std::vector<std::pair<int, QImage>> PanelImages() {
    std::vector<std::pair<int, QImage>> images{{403, PanelFace()}};
    const struct {
        Glyph glyph;
        int normal, focus, pushed;
    } buttons[] = {{Glyph::First, 406, 404, 405},
                   {Glyph::Last, 407, 408, 409},
                   {Glyph::Prev, 410, 411, 412},
                   {Glyph::Next, 413, 414, 415},
                   {Glyph::Stop, 419, 420, 421}};
    for (const auto& b : buttons) {
        images.emplace_back(b.normal, PanelButton(b.glyph, ButtonState::Normal));
        images.emplace_back(b.focus, PanelButton(b.glyph, ButtonState::Focus));
        images.emplace_back(b.pushed, PanelButton(b.glyph, ButtonState::Pushed));
    }
    return images;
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
    for (const auto& [id, image] : PanelImages()) {
        if (!image.save(out.filePath(QStringLiteral("bitmap_%1.png").arg(id)))) {
            std::fprintf(stderr, "mkimages: cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}

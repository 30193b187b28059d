#include "imaging/resource_bitmaps.h"

#include <QFile>
#include <QPainter>

#include "platform/dib.h"

static void InitImageResources() {
    // The images live in a resource file compiled into a static library:
    // make sure its registration is linked in.
    static const bool once = [] {
        Q_INIT_RESOURCE(core_images);
        return true;
    }();
    (void)once;
}

namespace {

// Pixels one to one at (x, y), replacing what is there. The display is
// deeper than 8 bits, so no palette is selected.
void DrawPlain(QPainter* dc, int32_t x, int32_t y, const QImage& image) {
    if (!dc || !dc->isActive())
        return;
    dc->save();
    dc->setCompositionMode(QPainter::CompositionMode_Source);
    dc->drawImage(QPoint(x, y), image);
    dc->restore();
}

} // namespace

QImage LoadResourceBitmap(int id) {
    InitImageResources();
    const QString path = QStringLiteral(":/images/bitmap_%1.png").arg(id);
    if (!QFile::exists(path))
        return QImage();
    QImage image(path);
    if (image.isNull())
        return image;
    return image.convertToFormat(kDeviceFormat);
}

QImage LoadLogoPicture() {
    InitImageResources();
    QImage image(QStringLiteral(":/images/logo.png"));
    return image.isNull() ? image : image.convertToFormat(kDeviceFormat);
}

int16_t DrawResourceBitmap(QPainter* dc, int id, const POINT& at) {
    const QImage image = LoadResourceBitmap(id);
    if (image.isNull())
        return -1;
    DrawPlain(dc, at.x, at.y, image);
    return 0;
}

int16_t DrawResourceBitmapCentred(QPainter* dc, const RECT& dest, int id, RECT& source) {
    const QImage image = LoadResourceBitmap(id);
    if (image.isNull())
        return -1;
    const int32_t w = image.width();
    const int32_t h = image.height();
    source = RECT{0, 0, w - 1, h - 1};
    const POINT at = CentredOrigin(dest, w, h);
    DrawPlain(dc, at.x, at.y, image);
    return 1;
}

POINT CentredOrigin(const RECT& dest, int32_t w, int32_t h) {
    // Each half truncated toward zero, as integer division does.
    return POINT{dest.left + (dest.right - dest.left) / 2 - (w - 1) / 2,
                 dest.top + (dest.bottom - dest.top) / 2 + (1 - h) / 2};
}

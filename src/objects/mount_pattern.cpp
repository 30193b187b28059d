/*
 * Turns a numbered texture into a tile in shades of one colour and paints a rectangle with it.
 * BuildTinted loads the texture, has Tint map each pixel to one of 16 shades and keeps the result
 * in tinted_, which Tile then repeats. BuildTinted must succeed before Tile can draw; until then,
 * and after ReleasePattern, Tile returns kFailed.
 */
#include "objects/mount_pattern.h"

#include <QFile>
#include <QPainter>

#include "platform/qt_convert.h"

// This stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitPatternResources() {
    // The textures live in the core's resource file, compiled into a static
    // library: make sure its registration is linked in.
    static const bool once = [] {
        Q_INIT_RESOURCE(core);
        return true;
    }();
    (void)once;
}

namespace {

constexpr int kResourcesUpTo8Bits[CMountPattern::kPatternCount] = {196, 333, 169, 170, 171, 188,
                                                                   190, 191, 192, 193, 194, 195};
constexpr int kResourcesDeeper[CMountPattern::kPatternCount] = {196, 322, 323, 324, 325, 334,
                                                                327, 328, 329, 330, 331, 332};

} // namespace

int CMountPattern::ResourceNumber(int n, int bitsPerPixel) {
    if (n < 0 || n >= kPatternCount)
        return -1;
    // The same index picks from either table by colour depth: pattern 1 is resource 333 at 8 bits
    // and 322 at 32.
    return bitsPerPixel <= 8 ? kResourcesUpTo8Bits[n] : kResourcesDeeper[n];
}

QImage CMountPattern::LoadResource(int resourceNumber) {
    InitPatternResources();
    const QString path = QStringLiteral(":/patterns/pattern_%1.png").arg(resourceNumber);
    if (!QFile::exists(path))
        return QImage();
    return QImage(path);
}

int CMountPattern::PixelLevel(uint8_t b0, uint8_t b1, uint8_t b2) {
    const uint32_t v = (static_cast<uint32_t>(b0) << 16) | (static_cast<uint32_t>(b1) << 8) | b2;
    // The divisor is 2^20 - 1, so white gives 16 and has to be held at 15. Bytes of 0x80 give
    // level 8.
    const uint32_t level = v / 1048575u;
    return level > 15 ? 15 : static_cast<int>(level);
}

QImage CMountPattern::Tint(const QImage& source, COLORREF color) {
    if (source.isNull())
        return QImage();
    // The display is 32 bits deep: the work bitmap is the texture in that form.
    const QImage work = source.convertToFormat(QImage::Format_RGB32);
    if (work.isNull())
        return QImage();
    QImage out(work.size(), QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    // Level 0 is the colour itself and each level adds a sixteenth of the way to white. Red 100
    // steps by 9 and reaches 235 at level 15, so no channel passes 255.
    const int sr = (255 - r) >> 4, sg = (255 - g) >> 4, sb = (255 - b) >> 4;
    QRgb byLevel[16];
    for (int level = 0; level < 16; ++level)
        byLevel[level] =
            qRgb((r + level * sr) & 0xFF, (g + level * sg) & 0xFF, (b + level * sb) & 0xFF);
    for (int y = 0; y < work.height(); ++y) {
        const uchar* in = work.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < work.width(); ++x) {
            const uchar* p = in + 4 * x; // bytes in memory order
            // On a little-endian machine the first byte is blue, so blue weighs most in the level.
            line[x] = byLevel[PixelLevel(p[0], p[1], p[2])];
        }
    }
    return out;
}

uint16_t CMountPattern::BuildTinted(int resourceNumber, COLORREF color) {
    // The old pattern goes first, so a failed build leaves nothing for Tile to draw.
    ReleasePattern();
    QImage tinted = Tint(LoadResource(resourceNumber), color);
    if (tinted.isNull())
        return kFailed;
    tinted_ = std::move(tinted);
    return 0;
}

uint16_t CMountPattern::Tile(const RECT& r, QPainter* dc) const {
    if (tinted_.isNull() || !dc)
        return kFailed;
    const int pw = tinted_.width(), ph = tinted_.height();
    // A tile without size would keep the loops below from advancing.
    if (pw <= 0 || ph <= 0)
        return kFailed;
    dc->save();
    dc->setCompositionMode(QPainter::CompositionMode_Source);
    // Tiles start at the left top corner and are drawn whole: a 128-pixel tile over a width of 300
    // reaches 384, and the painter's clip decides what shows. The 64-bit counters cannot wrap near
    // the end of the 32-bit range.
    for (int64_t x = r.left; x < r.right; x += pw)
        for (int64_t y = r.top; y < r.bottom; y += ph)
            dc->drawImage(QPoint(static_cast<int>(x), static_cast<int>(y)), tinted_);
    dc->restore();
    return 0;
}

void CMountPattern::ReleasePattern() {
    tinted_ = QImage();
    second_ = QImage();
}

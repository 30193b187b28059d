// The mount's pattern: a grey texture tinted with the mount colour and tiled
// over the page. Level 0 of a texture becomes the mount colour, level 15
// comes close to white.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

#include "platform/win_types.h"

class QPainter;

class CMountPattern {
public:
    static constexpr int kPatternCount = 12;
    static constexpr uint16_t kFailed = 0xFFFF;

    // The bitmap resource of pattern `n` (0..11) for a display of the given
    // depth (the first row of the table up to 8 bits, the second above);
    // -1 for a number outside 0..11.
    static int ResourceNumber(int n, int bitsPerPixel = 32);
    // The texture of a resource number, or a null image when there is none.
    static QImage LoadResource(int resourceNumber);

    // Level of one pixel from its bytes in memory order, as the tinting rule
    // reads them: (b0 * 65536 + b1 * 256 + b2) / 1048575, at most 15.
    static int PixelLevel(uint8_t b0, uint8_t b1, uint8_t b2);
    // The tinting rule over a whole image: pixel = colour + level * step with
    // step = (255 - colour) / 16 per channel. A 32-bit pixel is read by its
    // first three bytes in memory order, as a 3-byte one.
    static QImage Tint(const QImage& source, COLORREF color);

    // Makes the tinted pattern from a resource; 0, or kFailed (nothing kept).
    uint16_t BuildTinted(int resourceNumber, COLORREF color);
    // Covers `r` with whole copies of the pattern from its top-left corner;
    // 0, or kFailed when there is no pattern.
    uint16_t Tile(const RECT& r, QPainter* dc) const;
    void ReleasePattern();

    bool HasPattern() const { return !tinted_.isNull(); }
    const QImage& Tinted() const { return tinted_; }

private:
    QImage tinted_;
    QImage second_; // kept with the tinted one and freed with it
};

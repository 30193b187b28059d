// The smooth resampling of device bitmaps, also run under the sanitizers: its
// vector kernels read rows and weight tables in blocks of 16 and 32 bytes.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "platform/smooth_stretch.h"

namespace {

// A picture of one colour: a target filled so shows which pixels a call wrote, and as a source it
// has one right answer at any scale.
QImage Filled(int w, int h, QRgb colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// A linear congruential generator with a fixed seed, so two calls with the same size give equal
// pictures. The shift leaves 24 bits, which cannot reach into the alpha byte.
QImage Noise(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            img.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    return img;
}

// Counts from the low byte of a QRgb: 0 is blue, 1 green, 2 red.
int Channel(QRgb c, int i) {
    return (c >> (8 * i)) & 0xFF;
}

} // namespace

TEST(SmoothStretch, OneSizeIsAPlainCopy) {
    const QImage src = Noise(40, 30);
    QImage dst = Filled(60, 50, qRgb(1, 2, 3));
    ASSERT_TRUE(SmoothStretch(dst, QRectF(7, 9, 30, 20), src, QRect(5, 4, 30, 20)));
    EXPECT_EQ(dst.copy(7, 9, 30, 20), src.copy(5, 4, 30, 20));
    // The target covers columns 7 to 36 and rows 9 to 28. These two pixels are the first ones left
    // and right of it and must keep the fill colour.
    EXPECT_EQ(dst.pixel(6, 9), qRgb(1, 2, 3));
    EXPECT_EQ(dst.pixel(37, 28), qRgb(1, 2, 3));
}

TEST(SmoothStretch, AFlatColourStaysExactlyFlatAtEveryScale) {
    // The cases reduce, enlarge, do one on each axis (7x5 to 100x3), repeat a single pixel that
    // has no neighbour, and gather about 333 source columns into one (3000 to 9). Weights that did
    // not add up to exactly one would shift the colour in some of them.
    const struct {
        QSize from, to;
    } cases[] = {{{384, 256}, {220, 147}}, {{192, 128}, {300, 200}}, {{7, 5}, {100, 3}},
                 {{1, 1}, {5, 4}},         {{3000, 10}, {9, 10}},    {{300, 200}, {299, 201}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " -> "
                                        << c.to.width() << "x" << c.to.height());
        const QImage out = SmoothScaled(Filled(c.from.width(), c.from.height(), qRgb(200, 17, 255)),
                                        QRect(QPoint(0, 0), c.from), c.to);
        // Checked before the loops because they run over the size of the result: an empty image
        // would otherwise pass without one pixel compared.
        ASSERT_EQ(out.size(), c.to);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), qRgb(200, 17, 255)) << x << "," << y;
    }
}

TEST(SmoothStretch, ReducingAveragesAndEnlargingInterpolates) {
    QImage pair(2, 1, QImage::Format_RGB32);
    pair.setPixel(0, 0, qRgb(0, 0, 0));
    pair.setPixel(1, 0, qRgb(255, 255, 255));
    // The mean of 0 and 255 is 127.5, so either rounding passes.
    EXPECT_NEAR(qRed(SmoothScaled(pair, pair.rect(), QSize(1, 1)).pixel(0, 0)), 128, 1);
    const QImage wide = SmoothScaled(pair, pair.rect(), QSize(4, 1));
    // Target centres fall at (x + 0.5) / 2 - 0.5 in the source: -0.25, 0.25, 0.75 and 1.25. The
    // outer two are held to the end pixels, the inner two give 63.75 and 191.25.
    const int want[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_NEAR(qGreen(wide.pixel(x, 0)), want[x], 1) << x;
}

TEST(SmoothStretch, NothingOutsideTheClampIsRead) {
    // White around a grey part that alone may be read: no white may show.
    QImage src = Filled(100, 80, qRgb(255, 255, 255));
    const QRect part(10, 12, 41, 30);
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            src.setPixel(x, y, qRgb(50, 60, 70));
    for (const QSize size : {QSize(37, 23), QSize(130, 97)}) {
        QImage dst = Filled(size.width(), size.height(), qRgb(0, 0, 0));
        // The mapping spans the whole source while the clamp is only the grey part, so target
        // pixels that map onto white must take their values from the grey edge instead.
        ASSERT_TRUE(
            SmoothResample(dst, dst.rect(), QRectF(dst.rect()), src, QRectF(src.rect()), part));
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x)
                ASSERT_EQ(dst.pixel(x, y), qRgb(50, 60, 70)) << x << "," << y;
    }
    // Only the pixels asked for are written.
    QImage dst = Filled(20, 20, qRgb(0, 0, 0));
    // The second argument limits what is written and the third sets the scale. Here that is
    // columns 5 to 7 and rows 5 to 6 of a mapping over all 20x20 pixels.
    ASSERT_TRUE(
        SmoothResample(dst, QRect(5, 5, 3, 2), QRectF(dst.rect()), src, QRectF(part), part));
    EXPECT_EQ(dst.pixel(4, 5), qRgb(0, 0, 0));
    EXPECT_EQ(dst.pixel(5, 5), qRgb(50, 60, 70));
    EXPECT_EQ(dst.pixel(7, 6), qRgb(50, 60, 70));
    EXPECT_EQ(dst.pixel(8, 6), qRgb(0, 0, 0));
}

TEST(SmoothStretch, ReductionMatchesTheExactAreaAverage) {
    // Reducing by whole factors averages whole blocks: the result is the
    // block mean within two levels (weights are 1/128ths), whatever the picture.
    const QImage src = Noise(90, 60);
    const QImage out = SmoothScaled(src, src.rect(), QSize(30, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            for (int c = 0; c < 3; ++c) {
                // Target pixel (x, y) stands for the source block starting at (3x, 3y); the last
                // one, (29, 19), covers columns 87 to 89 and rows 57 to 59.
                int sum = 0;
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i)
                        sum += Channel(src.pixel(3 * x + i, 3 * y + j), c);
                ASSERT_NEAR(Channel(out.pixel(x, y), c), sum / 9.0, 2.0) << x << "," << y;
            }
}

TEST(SmoothStretch, RefusesWhatItCannotDo) {
    QImage dst = Filled(10, 10, qRgb(0, 0, 0));
    const QImage src = Filled(10, 10, qRgb(9, 9, 9));
    // Refused in turn: a target of no width, pixels to write that lie wholly off the 10x10 target,
    // and a clamp wholly off the source.
    EXPECT_FALSE(
        SmoothResample(dst, dst.rect(), QRectF(0, 0, 0, 10), src, QRectF(src.rect()), src.rect()));
    EXPECT_FALSE(SmoothResample(dst, QRect(20, 20, 5, 5), QRectF(dst.rect()), src,
                                QRectF(src.rect()), src.rect()));
    EXPECT_FALSE(SmoothResample(dst, dst.rect(), QRectF(dst.rect()), src, QRectF(src.rect()),
                                QRect(30, 30, 2, 2)));
    // Mappings no bitmap has: far away, or a sliver that every written pixel
    // would read the whole source for.
    EXPECT_FALSE(SmoothResample(dst, dst.rect(), QRectF(1e30, 0, 10, 10), src, QRectF(src.rect()),
                                src.rect()));
    QImage wide(4000, 1, QImage::Format_RGB32);
    const QImage huge(60000, 1, QImage::Format_RGB32);
    // The scale is 60000 source pixels to 0.001 target pixels, so one step in the target spans far
    // more than the source is wide.
    EXPECT_FALSE(SmoothResample(wide, wide.rect(), QRectF(0, 0, 0.001, 1), huge,
                                QRectF(huge.rect()), huge.rect()));
    // Indexed pixels are palette numbers, and a mean of numbers is not a mean of colours.
    const QImage indexed(10, 10, QImage::Format_Indexed8);
    EXPECT_FALSE(SmoothStretch(dst, QRectF(dst.rect()), indexed, indexed.rect()));
    EXPECT_TRUE(SmoothScaled(src, src.rect(), QSize(0, 4)).isNull());
    // The source is (9, 9, 9), so black here shows that the refused calls left this pixel alone.
    EXPECT_EQ(dst.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(SmoothStretch, EveryKernelGivesTheSameBytes) {
    // Opaque pixels, and premultiplied ones whose alpha is resampled with them.
    QImage clear = Noise(197, 161).convertToFormat(QImage::Format_ARGB32);
    // Alpha climbs by 7 per column and 3 per row and wraps at 256: 0 at (0, 0), 255 at (36, 1).
    // Clear, half-clear and opaque pixels thus meet within a few taps of each other.
    for (int y = 0; y < clear.height(); ++y)
        for (int x = 0; x < clear.width(); ++x)
            clear.setPixel(x, y,
                           (clear.pixel(x, y) & 0xFFFFFFu) | uint32_t((x * 7 + y * 3) & 255) << 24);
    const QImage sources[] = {Noise(197, 161),
                              clear.convertToFormat(QImage::Format_ARGB32_Premultiplied)};
    // SmoothKernels() returns a reference to a shared setting. Its starting value is kept as the
    // upper limit for the loop and is put back at the end, so later tests run with the kernels
    // they would have had.
    const Kernels best = SmoothKernels();
    for (const QImage& src : sources) {
        SCOPED_TRACE(src.hasAlphaChannel() ? "premultiplied" : "opaque");
        QImage first;
        for (Kernels k : {Kernels::Plain, Kernels::Ssse3, Kernels::Avx2}) {
            // Relies on the enumerators rising from Plain to Avx2; sets above the starting one are
            // not tried.
            if (k > best)
                continue;
            SmoothKernels() = k;
            // Reduced, enlarged, a little of both, and taps past the clamp's edges.
            QImage all(740, 420, src.format());
            // The whole image is compared below, including the gaps between the places, so those
            // must hold the same bytes in each run.
            all.fill(0);
            // The places do not overlap. Widths such as 13 and 97 are no multiple of 4 or 8
            // pixels, so a row does not end on a whole 16- or 32-byte block.
            const QRect places[] = {{0, 0, 40, 30},    {40, 0, 400, 350}, {440, 0, 97, 61},
                                    {537, 0, 13, 190}, {0, 350, 300, 7},  {550, 0, 190, 170}};
            for (const QRect& place : places)
                ASSERT_TRUE(SmoothResample(all, place, QRectF(place).adjusted(1.3, -2.2, -0.5, 3.1),
                                           src, QRectF(2.5, 1.25, 190, 155),
                                           QRect(2, 1, 191, 157)));
            if (first.isNull())
                first = all;
            else
                EXPECT_EQ(all, first) << "kernels " << int(k);
        }
        if (!src.hasAlphaChannel())
            continue;
        // Still premultiplied: no colour above its alpha, and alpha not made opaque.
        int transparent = 0;
        // These bounds are the second place, the enlarged 400x350 one.
        for (int y = 0; y < 350; ++y)
            for (int x = 40; x < 440; ++x) {
                const QRgb p = reinterpret_cast<const QRgb*>(first.constScanLine(y))[x];
                ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << x << "," << y;
                transparent += qAlpha(p) < 255;
            }
        // Were alpha forced to 255, the comparison above would hold for any colour; this count
        // rules that out.
        EXPECT_GT(transparent, 0);
    }
    SmoothKernels() = best;
}

// Smooth scaling of device bitmaps. Where the original platform stretched a
// picture nearest-pixel ("colour on colour", forced by the 256-colour screens
// of its time), pictures are resampled here: each pixel is the average of the
// area it covers when reducing, and bilinear between its neighbours when
// enlarging. The rectangles and sizes stay those of the nearest-pixel stretch.
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <cstdint>

// Resamples `src` so that `from` (source pixels, edges may be fractional)
// lands on `to` (destination pixels, the same). Only the pixels of `dst`
// inside `write` are written, and only the pixels of `src` inside `clamp` are
// read: beyond its edges the edge pixels stand in, so that pixels outside it
// (not decoded yet, say) never bleed in. Both images have 32 bits per pixel;
// the result is opaque, unless both hold premultiplied alpha
// (Format_ARGB32_Premultiplied): then alpha is resampled with the colours.
// False, with `dst` untouched, when the rectangles leave nothing to do or an
// image is not of 32 bits.
bool SmoothResample(QImage& dst, const QRect& write, const QRectF& to, const QImage& src,
                    const QRectF& from, const QRect& clamp);

// The pixels SmoothResample has written on this thread so far: tests bound
// the work of a drawing by it.
uint64_t& SmoothResampledPixels();

// The usual stretch: `from` onto `to`, writing the pixels of `dst` whose
// centres lie in `to` and reading none outside `from`. A stretch between
// rectangles of one size is a plain copy.
bool SmoothStretch(QImage& dst, const QRectF& to, const QImage& src, const QRect& from);

// A new opaque bitmap of `size` (Format_RGB32) with `from` of `src`
// stretched over it; a null image when it cannot be made.
QImage SmoothScaled(const QImage& src, const QRect& from, const QSize& size);

// Along one axis: the destination pixels whose centres lie in [lo, hi) are
// [*first, *last).
void PixelsWithCentresIn(double lo, double hi, int* first, int* last);

// Along one axis, the last source pixel that destination pixel `i` reads
// (before any clamping) when [fromStart, fromStart + fromSize) of the source
// lands on [toStart, toStart + toSize) of the destination.
int LastSourcePixel(int i, double toStart, double toSize, double fromStart, double fromSize);

// The kernels the resampling uses: the best the processor has, unless a test
// asks for lesser ones (all give the same bytes).
enum class Kernels { Plain, Ssse3, Avx2 };
Kernels& SmoothKernels();

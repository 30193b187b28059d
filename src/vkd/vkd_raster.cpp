/*
 * Scales, turns and fits RGB pictures to the sizes of the stored levels. Scaling first works out,
 * for each axis, which source pixels feed an output pixel and with what weights, then applies the
 * weights to rows and afterwards to columns. Fitting lays a portrait photo on its side, then
 * either crops it to the proportion of the level or scales it whole and centres it. The padded
 * size comes from one shared helper, so the area reported for a photo agrees with where its pixels
 * are put.
 */
#include "vkd/vkd_raster.h"

#include <algorithm>
#include <cmath>

#include "vkd/vkd_format.h"

namespace vkd {
namespace {

// Taps of one output coordinate along one axis.
struct Taps {
    std::vector<int> first;    // first source index per output index
    std::vector<int> count;    // number of taps
    std::vector<float> weight; // count[i] weights per output, packed
    std::vector<int> offset;   // start of output i's weights
};

// The weights of each output add up to 1, apart from rounding, so flat areas keep their value.
// Indices are relative to the row or column the caller reads from, with `srcStart` added.
Taps MakeTaps(int srcStart, int srcLen, int dstLen) {
    Taps t;
    t.first.resize(dstLen);
    t.count.resize(dstLen);
    t.offset.resize(dstLen);
    const double scale = double(srcLen) / dstLen;
    for (int i = 0; i < dstLen; ++i) {
        t.offset[i] = int(t.weight.size());
        if (scale >= 1.0) {
            // Area average over [i*scale, (i+1)*scale).
            const double a = i * scale, b = (i + 1) * scale;
            const int lo = int(std::floor(a));
            // Rounding can carry the end of the last interval just past the source, hence the
            // limit.
            const int hi = std::min(srcLen, int(std::ceil(b)));
            t.first[i] = srcStart + lo;
            t.count[i] = hi - lo;
            for (int s = lo; s < hi; ++s) {
                // The weight is the part of source pixel s that the interval covers. Reducing 5
                // pixels to 2 gives a scale of 2.5: output 0 takes 0.4, 0.4, 0.2 of pixels 0..2,
                // output 1 takes 0.2, 0.4, 0.4 of pixels 2..4.
                const double w = std::min<double>(s + 1, b) - std::max<double>(s, a);
                t.weight.push_back(float(w / scale));
            }
        } else {
            // Enlarging interpolates between pixel centres, and the clamp repeats the edge pixel
            // beyond the outermost centres. From 2 pixels to 4, output 0 falls at -0.25 and
            // becomes 0, while output 1 falls at 0.25 and mixes 0.75 and 0.25.
            double c = (i + 0.5) * scale - 0.5;
            c = std::clamp(c, 0.0, double(srcLen - 1));
            const int lo = std::min(int(std::floor(c)), srcLen - 1);
            const int hi = std::min(lo + 1, srcLen - 1);
            const float f = float(c - lo);
            t.first[i] = srcStart + lo;
            if (hi == lo) {
                t.count[i] = 1;
                t.weight.push_back(1.0f);
            } else {
                t.count[i] = 2;
                t.weight.push_back(1.0f - f);
                t.weight.push_back(f);
            }
        }
    }
    return t;
}

// Adding a half before the cut to int rounds to nearest. The clamp catches sums that float
// rounding takes slightly past 255.
uint8_t Clamp8(float v) {
    return uint8_t(std::clamp(int(v + 0.5f), 0, 255));
}

} // namespace

namespace {

// Resamples the part (x, y, w, h) of `src` to dw x dh at (ox, oy) of `dst`,
// one output row at a time: the vertical pass over the whole width (which
// the compiler vectorises) into one float row, then the horizontal pass.
void ResampleInto(const RgbImage& src, int x, int y, int w, int h, int dw, int dh, RgbImage& dst,
                  int ox, int oy) {
    // An empty source or target leaves `dst` untouched and keeps MakeTaps from dividing by zero.
    // The caller must see that both rectangles lie inside their pictures.
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0)
        return;
    // Horizontal taps count from 0 because `column` already begins at x; vertical taps index whole
    // source rows and so start at y.
    const Taps tx = MakeTaps(0, w, dw);
    const Taps ty = MakeTaps(y, h, dh);
    const size_t width = size_t(w) * 3;
    std::vector<float> column(width);
    for (int j = 0; j < dh; ++j) {
        std::fill(column.begin(), column.end(), 0.0f);
        const float* wy = ty.weight.data() + ty.offset[j];
        for (int k = 0; k < ty.count[j]; ++k) {
            const uint8_t* s = src.Row(ty.first[j] + k) + size_t(x) * 3;
            const float wk = wy[k];
            float* c = column.data();
            for (size_t i = 0; i < width; ++i)
                c[i] += wk * float(s[i]);
        }
        uint8_t* d = dst.Row(oy + j) + size_t(ox) * 3;
        for (int i = 0; i < dw; ++i) {
            float r = 0, g = 0, b = 0;
            const float* wx = tx.weight.data() + tx.offset[i];
            const float* p = column.data() + size_t(tx.first[i]) * 3;
            for (int k = 0; k < tx.count[i]; ++k, p += 3) {
                r += wx[k] * p[0];
                g += wx[k] * p[1];
                b += wx[k] * p[2];
            }
            d[i * 3] = Clamp8(r);
            d[i * 3 + 1] = Clamp8(g);
            d[i * 3 + 2] = Clamp8(b);
        }
    }
}

} // namespace

RgbImage Resample(const RgbImage& src, int x, int y, int w, int h, int dw, int dh) {
    RgbImage out(dw, dh);
    ResampleInto(src, x, y, w, h, dw, dh, out, 0, 0);
    return out;
}

// An odd last row or column is dropped: a width of 5 becomes 2.
RgbImage Halve(const RgbImage& src) {
    RgbImage out(src.width / 2, src.height / 2);
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* a = src.Row(2 * y);
        const uint8_t* b = src.Row(2 * y + 1);
        uint8_t* d = out.Row(y);
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int s = a[6 * x + c] + a[6 * x + 3 + c] + b[6 * x + c] + b[6 * x + 3 + c];
                // Adding 2 rounds to nearest: a sum of 43 gives 45 >> 2 = 11. The largest sum,
                // 1020, gives 255, so no clamp is needed.
                d[3 * x + c] = uint8_t((s + 2) >> 2);
            }
        }
    }
    return out;
}

RgbImage TurnClockwise(const RgbImage& src, int quarters) {
    // Any count of turns is reduced to 0..3, negative ones included: -1 becomes 3, a quarter
    // anticlockwise.
    quarters &= 3;
    if (quarters == 0)
        return src;
    const int w = src.width, h = src.height;
    RgbImage out = quarters == 2 ? RgbImage(w, h) : RgbImage(h, w);
    for (int y = 0; y < out.height; ++y) {
        uint8_t* d = out.Row(y);
        for (int x = 0; x < out.width; ++x) {
            int sx, sy;
            if (quarters == 1) { // out(x, y) = src(y, h - 1 - x)
                sx = y;
                sy = h - 1 - x;
            } else if (quarters == 2) {
                sx = w - 1 - x;
                sy = h - 1 - y;
            } else { // out(x, y) = src(w - 1 - y, x)
                sx = w - 1 - y;
                sy = x;
            }
            const uint8_t* s = src.Row(sy) + size_t(sx) * 3;
            d[3 * x] = s[0];
            d[3 * x + 1] = s[1];
            d[3 * x + 2] = s[2];
        }
    }
    return out;
}

// The mirrored cases swap left and right first and turn afterwards; with the steps exchanged, 5
// and 7 would change places. Code 1 and unknown values return the picture unchanged.
RgbImage ApplyExifOrientation(const RgbImage& src, int exif) {
    auto mirror = [](const RgbImage& in) {
        RgbImage out(in.width, in.height);
        for (int y = 0; y < in.height; ++y) {
            const uint8_t* s = in.Row(y);
            uint8_t* d = out.Row(y);
            for (int x = 0; x < in.width; ++x)
                std::copy_n(s + size_t(in.width - 1 - x) * 3, 3, d + size_t(x) * 3);
        }
        return out;
    };
    switch (exif) {
    case 2:
        return mirror(src);
    case 3:
        return TurnClockwise(src, 2);
    case 4:
        return TurnClockwise(mirror(src), 2);
    case 5: // transposed: mirror, then a quarter turn anticlockwise
        return TurnClockwise(mirror(src), 3);
    case 6:
        return TurnClockwise(src, 1);
    case 7:
        return TurnClockwise(mirror(src), 1);
    case 8:
        return TurnClockwise(src, 3);
    default:
        return src;
    }
}

namespace {

// The size of a w x h landscape photo padded into width x height.
void PaddedSize(int w, int h, int width, int height, int& cw, int& ch) {
    cw = width;
    ch = height;
    // Compares the proportions by cross products, in 64 bits to avoid overflow. For 3072 x 2048, a
    // 4000 x 2000 photo is the wider one and becomes 3072 x 1536; a 4000 x 3000 photo becomes 2731
    // x 2048. A very thin photo keeps at least one pixel.
    if (int64_t(w) * height > int64_t(h) * width)
        ch = std::max(1, int(std::lround(double(h) * width / w)));
    else
        cw = std::max(1, int(std::lround(double(w) * height / h)));
}

} // namespace

int TopResolutionFor(int w, int h, FitMode mode) {
    if (h > w)
        std::swap(w, h);
    // Width of the 3:2 frame that the fit produces at the photo's own scale.
    const double frame =
        mode == FitMode::Pad ? std::max<double>(w, h * 1.5) : std::min<double>(w, h * 1.5);
    // A 3000 x 2200 photo has a frame of 3300 when padded, giving 5, but of 3000 when cropped,
    // giving 4. Smaller photos also get 4.
    return frame >= LevelWidth(5) ? 5 : 4;
}

void PaddedPhotoArea(int w, int h, int width, int height, uint16_t area[4]) {
    if (h > w)
        std::swap(w, h);
    int cw = 0, ch = 0;
    PaddedSize(w, h, width, height, cw, ch);
    // These offsets must be the ones FitToLevel pads with, or the recorded area would miss the
    // photo.
    const int ox = (width - cw) / 2, oy = (height - ch) / 2;
    auto unit = [](int v, int side) {
        return static_cast<uint16_t>(std::lround(65535.0 * v / side));
    };
    // Order is left, top, right, bottom. A 4000 x 3000 photo in 3072 x 2048 starts at column 170
    // and is 2731 wide, which gives 3627, 0, 61887, 65535.
    area[0] = unit(ox, width);
    area[1] = unit(oy, height);
    area[2] = unit(ox + cw, width);
    area[3] = unit(oy + ch, height);
}

RgbImage FitToLevel(const RgbImage& upright, FitMode mode, int width, int height, bool* turned) {
    const bool portrait = upright.height > upright.width;
    *turned = portrait;
    // Portrait photos are turned a quarter anticlockwise, and `*turned` tells the caller so. A
    // square one stays as it is. The reference below spares a landscape photo the copy.
    const RgbImage turnedImage = portrait ? TurnClockwise(upright, 3) : RgbImage();
    const RgbImage& src = portrait ? turnedImage : upright;
    const int w = src.width, h = src.height;
    if (mode == FitMode::Crop) {
        // The largest centred part of the photo in the proportion of the level.
        int cw = w, ch = h;
        if (int64_t(w) * height > int64_t(h) * width)
            cw = std::max(1, int(int64_t(h) * width / height));
        else
            ch = std::max(1, int(int64_t(w) * height / width));
        // A 4000 x 3000 photo for 3072 x 2048 keeps its width and 4000 * 2048 / 3072 = 2666 rows,
        // beginning at row 167.
        return Resample(src, (w - cw) / 2, (h - ch) / 2, cw, ch, width, height);
    }
    // Pad: the whole photo, centred on black.
    int cw = 0, ch = 0;
    PaddedSize(w, h, width, height, cw, ch);
    RgbImage out(width, height);
    // Writes only the photo's rectangle; the borders keep what the new picture started with.
    ResampleInto(src, 0, 0, w, h, cw, ch, out, (width - cw) / 2, (height - ch) / 2);
    return out;
}

} // namespace vkd

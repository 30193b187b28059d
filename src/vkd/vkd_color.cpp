/*
 * Adjusts the colours of BGR pixels through tables and reduces BGR images to a fixed palette of
 * 256 colours. The ColorAdjuster constructor turns seven settings into tables, and ApplyBgr takes
 * each pixel through them: brightness and contrast, then saturation and balance around the pixel's
 * grey, then gamma. WriteFixedPalette lays out a 6 x 6 x 6 colour cube followed by 40 greys.
 * DitherToPalette computes entry numbers from that same order, so the two must change together.
 */
#include "vkd/vkd_color.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vkd {
namespace {

int Clamp(int v, int lo, int hi) {
    return std::min(hi, std::max(lo, v));
}
uint8_t Clamp8(int v) {
    return uint8_t(Clamp(v, 0, 255));
}

constexpr int kGreyCount = 40;

// Runs from 6 for entry 0 to 248 for entry 39; black and white are already corners of the cube.
int GreyLevel(int i) {
    return (i + 1) * 255 / (kGreyCount + 1);
} // strictly between 0 and 255

} // namespace

ColorAdjuster::ColorAdjuster(const int16_t values[7]) {
    for (int i = 0; i < 7; ++i)
        if (values[i] != 0)
            identity_ = false;
    if (identity_)
        return; // the tables are not used (every read makes an adjuster)
    const int brightness = Clamp(values[0], -255, 255);
    // Colour balance: each channel moves by its value less the mean of the
    // three, so the balance never changes the brightness. The move is whole at
    // mid-grey and fades to nothing towards black and white, so that a tint
    // (sepia) keeps black black and white white instead of shifting them.
    const int red = Clamp(values[1], -255, 255), green = Clamp(values[2], -255, 255),
              blue = Clamp(values[3], -255, 255);
    const double mean = (red + green + blue) / 3.0;
    // In the byte order of the pixels. A red of 30 alone has the mean 10 and moves red by 20,
    // green and blue by -10 each.
    const double balance[3] = {blue - mean, green - mean, red - mean}; // blue, green, red
    for (int y = 0; y < 256; ++y) {
        // The weight is 0 at 0 and 255 and about 0.75 at 64, where a move of 20 becomes 15.
        const double weight = 4.0 * y * (255 - y) / (255.0 * 255.0);
        for (int ch = 0; ch < 3; ++ch)
            tone_[ch][y] = static_cast<int16_t>(std::lround(balance[ch] * weight));
    }
    const int saturation = Clamp(values[4], -200, 200);
    const int contrast = Clamp(values[5], -200, 200);
    const int gamma = Clamp(values[6], -200, 200);

    // Fixed point with 256 as one: -200 gives 0 (grey), 0 gives 256 (unchanged), 200 gives 512
    // (double).
    saturation256_ = (200 + saturation) * 256 / 200;
    const double contrastScale = (200 + contrast) / 200.0;
    for (int c = 0; c < 256; ++c) {
        // Contrast scales around 128 after the brightness is added: with brightness 10 and
        // contrast 100, 128 becomes 10 * 1.5 + 128 = 143.
        const double v = (c + brightness - 128) * contrastScale + 128;
        pre_[c] = Clamp8(int(std::lround(v)));
    }
    // A positive gamma brightens the middle tones: 100 gives the exponent 0.5, which takes 64 to
    // 128. Black and white stay put.
    const double exponent = std::pow(2.0, -gamma / 100.0);
    for (int c = 0; c < 256; ++c)
        post_[c] = gamma == 0 ? uint8_t(c)
                              : Clamp8(int(std::lround(255.0 * std::pow(c / 255.0, exponent))));
}

void ColorAdjuster::ApplyBgr(uint8_t* p, size_t count) const {
    if (identity_)
        return;
    const int s = saturation256_;
    for (size_t i = 0; i < count; ++i, p += 3) {
        const int b = pre_[p[0]], g = pre_[p[1]], r = pre_[p[2]];
        // The weights add up to 256, so the grey stays within 0..255 and can index tone_.
        const int y = (29 * b + 150 * g + 77 * r + 128) >> 8;
        const int nb = y + (((b - y) * s) >> 8) + tone_[0][y];
        const int ng = y + (((g - y) * s) >> 8) + tone_[1][y];
        const int nr = y + (((r - y) * s) >> 8) + tone_[2][y];
        // The sums may leave the byte range, so they are clamped before they index post_: a grey
        // of 100 and a blue of 200 at double saturation make 300, read as 255.
        p[0] = post_[Clamp8(nb)];
        p[1] = post_[Clamp8(ng)];
        p[2] = post_[Clamp8(nr)];
    }
}

// Writes 256 entries of four bytes (blue, green, red, zero), so the table needs 1024 bytes. Blue
// changes fastest, which makes a cube entry's number 36 * red + 6 * green + blue.
void WriteFixedPalette(uint8_t* table) {
    int n = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b, ++n) {
                table[4 * n] = uint8_t(b * 51);
                table[4 * n + 1] = uint8_t(g * 51);
                table[4 * n + 2] = uint8_t(r * 51);
                table[4 * n + 3] = 0;
            }
    for (int i = 0; i < kGreyCount; ++i, ++n) {
        const uint8_t v = uint8_t(GreyLevel(i));
        table[4 * n] = table[4 * n + 1] = table[4 * n + 2] = v;
        table[4 * n + 3] = 0;
    }
}

void DitherToPalette(const uint8_t* bgr, int width, int height, ptrdiff_t srcPitch, uint8_t* dst,
                     ptrdiff_t dstPitch) {
    // Nearest grey entry for every level (cube greys included).
    static const auto greyIndex = [] {
        std::vector<std::pair<int, uint8_t>> greys;
        for (int k = 0; k < 6; ++k)
            greys.push_back({k * 51, uint8_t(k * 43)}); // cube diagonal: 36k + 6k + k
        for (int i = 0; i < kGreyCount; ++i)
            greys.push_back({GreyLevel(i), uint8_t(216 + i)});
        std::vector<std::pair<int, uint8_t>> table(256);
        for (int v = 0; v < 256; ++v) {
            auto best = greys[0];
            // The strict comparison keeps the earlier grey on a tie, so a cube grey wins over one
            // of the 40.
            for (const auto& g : greys)
                if (std::abs(g.first - v) < std::abs(best.first - v))
                    best = g;
            table[v] = best;
        }
        return table;
    }();

    // Errors of the current and the next row, per channel, with a margin pixel each side.
    std::vector<int> cur(size_t(width + 2) * 3, 0), next(size_t(width + 2) * 3, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = bgr + y * srcPitch;
        uint8_t* d = dst + y * dstPitch;
        // After the swap this buffer still holds the errors of the row just finished.
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < width; ++x) {
            // Errors are stored in sixteenths and divided only here. The clamp keeps the cube
            // steps below within 0..5.
            int want[3];
            for (int c = 0; c < 3; ++c)
                want[c] = Clamp(s[3 * x + c] + cur[size_t(x + 1) * 3 + c] / 16, 0, 255);
            // Cube candidate.
            int q[3], cube[3];
            for (int c = 0; c < 3; ++c) {
                // Rounds to the nearest multiple of 51: 76 gives step 1 (51), 77 gives step 2
                // (102).
                q[c] = (want[c] + 25) / 51;
                cube[c] = q[c] * 51;
            }
            int errCube = 0;
            for (int c = 0; c < 3; ++c)
                errCube += (want[c] - cube[c]) * (want[c] - cube[c]);
            // Grey candidate.
            const int luma = (29 * want[0] + 150 * want[1] + 77 * want[2] + 128) >> 8;
            const auto [greyValue, greyEntry] = greyIndex[luma];
            int errGrey = 0;
            for (int c = 0; c < 3; ++c)
                errGrey += (want[c] - greyValue) * (want[c] - greyValue);
            int got[3];
            // On equal errors the cube colour is taken.
            if (errGrey < errCube) {
                d[x] = greyEntry;
                got[0] = got[1] = got[2] = greyValue;
            } else {
                d[x] = uint8_t(36 * q[2] + 6 * q[1] + q[0]);
                got[0] = cube[0];
                got[1] = cube[1];
                got[2] = cube[2];
            }
            for (int c = 0; c < 3; ++c) {
                // The error is shared out as 7, 3, 5 and 1 sixteenths to the right, below left,
                // below and below right. Pixel x sits at x + 1 in the buffers, so the margins take
                // what falls off either edge without a test.
                const int e = want[c] - got[c];
                cur[size_t(x + 2) * 3 + c] += e * 7;
                next[size_t(x) * 3 + c] += e * 3;
                next[size_t(x + 1) * 3 + c] += e * 5;
                next[size_t(x + 2) * 3 + c] += e;
            }
        }
        std::swap(cur, next);
    }
}

} // namespace vkd

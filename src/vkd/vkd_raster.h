// Plain RGB pictures and the geometry that turns a photo into disc levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vkd {

// Top-down, 3 bytes per pixel (R, G, B), rows width * 3 bytes apart.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 3, 0) {}
    uint8_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width) * 3; }
    const uint8_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width) * 3; }
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Resamples the part (x, y, w, h) of `src` to dw x dh: averaging over the
// covered area when reducing, bilinear when enlarging.
RgbImage Resample(const RgbImage& src, int x, int y, int w, int h, int dw, int dh);
// Exact 2:1 reduction by 2x2 averages (dimensions must be even).
RgbImage Halve(const RgbImage& src);
// Turns a quarter turn clockwise `quarters` times (0..3).
RgbImage TurnClockwise(const RgbImage& src, int quarters);
// Applies an EXIF orientation (1..8) so that the picture stands upright.
RgbImage ApplyExifOrientation(const RgbImage& src, int exif);

enum class FitMode { Pad, Crop };

// A photo as it is stored on the disc: landscape 3:2 at the given size.
// Portrait photos are turned a quarter turn anticlockwise first; `*turned`
// tells whether that happened (the disc then records orientation 7).
RgbImage FitToLevel(const RgbImage& upright, FitMode mode, int width, int height, bool* turned);
// The largest resolution (4 or 5) whose size the photo of w x h (upright)
// fills without enlarging under the fit mode; 4 for small photos.
int TopResolutionFor(int w, int h, FitMode mode);
// Where FitToLevel puts an upright photo of w x h padded into a level of
// width x height (turned as it turns it), in 65535-ths of the level's sides.
void PaddedPhotoArea(int w, int h, int width, int height, uint16_t area[4]);

} // namespace vkd

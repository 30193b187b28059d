// Small helpers for the image-disc library's tests: generated pictures, files
// written with the library's own writer, and decoded DIBs as plain pixels.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "vkd/vkd_format.h"
#include "vkd/vkd_raster.h"
#include "vkd/vkd_writer.h"
#include "vkd/vkdlib.h"

namespace vkdtest {

// A picture with detail everywhere and a different colour in each part, so
// that a misplaced tile, a wrong turn or a swapped channel shows.
inline vkd::RgbImage Pattern(int w, int h) {
    vkd::RgbImage img(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            row[3 * x] = uint8_t(40 + 180 * fx);
            row[3 * x + 1] = uint8_t(40 + 180 * fy);
            row[3 * x + 2] = uint8_t(128 + 80 * std::sin(x * 0.05) * std::cos(y * 0.07));
        }
    }
    return img;
}

inline vkd::EncodedPicture Encode(const vkd::RgbImage& top, int topResolution,
                                  int32_t orientation = 0) {
    vkd::EncodedPicture pic;
    std::string error;
    EXPECT_TRUE(
        vkd::EncodePicture(top, topResolution, orientation, vkd::WriterOptions{}, &pic, &error))
        << error;
    return pic;
}

// An open file over bytes written to a temporary file.
class OpenFile {
public:
    OpenFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        WriteAllBytes(path, bytes);
        fd_ = ::open(path.c_str(), O_RDONLY);
    }
    ~OpenFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// An open picture handle, closed at the end of the scope.
class Image {
public:
    explicit Image(int fd) { status_ = VkdOpenImage(fd, &handle_); }
    ~Image() {
        if (handle_)
            VkdCloseImage(handle_);
    }
    HVKDIMAGE get() const { return handle_; }
    VKDSTATUS status() const { return status_; }

private:
    HVKDIMAGE handle_ = 0;
    VKDSTATUS status_ = VKD_E_FAIL;
};

// A decoded DIB as top-down BGR (format 11) or indices (format 13).
struct Decoded {
    int width = 0, height = 0, bits = 0;
    std::vector<uint8_t> pixels;  // top-down, width * bits / 8 per row, no padding
    std::vector<uint8_t> palette; // 1024 bytes for 8-bit DIBs
    uint8_t* At(int x, int y) { return pixels.data() + (size_t(y) * width + x) * (bits / 8); }
    // Blue, green, red of a pixel, through the palette for 8-bit DIBs.
    void Bgr(int x, int y, int out[3]) const {
        const uint8_t* p = pixels.data() + (size_t(y) * width + x) * (bits / 8);
        if (bits == 8)
            p = palette.data() + size_t(*p) * 4;
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
    }
};

inline uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Unpacks a packed DIB, checking its header and length on the way.
inline Decoded Unpack(HVKDDIB dib) {
    Decoded d;
    const uint8_t* b = VkdDibBits(dib);
    const uint32_t size = VkdDibSize(dib);
    EXPECT_GE(size, 40u);
    EXPECT_EQ(Le32(b), 40u);
    d.width = int(Le32(b + 4));
    d.height = int(Le32(b + 8));
    d.bits = b[14];
    const uint32_t colours = d.bits == 8 ? 256 : 0;
    EXPECT_EQ(Le32(b + 32), colours);
    const size_t rowBytes = size_t(d.width) * d.bits / 8;
    const size_t stride = (rowBytes + 3) & ~size_t(3);
    EXPECT_EQ(size, 40 + colours * 4 + stride * d.height);
    EXPECT_EQ(Le32(b + 20), stride * d.height);
    if (size != 40 + colours * 4 + stride * d.height)
        return d;
    d.palette.assign(b + 40, b + 40 + colours * 4);
    d.pixels.resize(rowBytes * d.height);
    for (int y = 0; y < d.height; ++y)
        std::memcpy(d.pixels.data() + rowBytes * y,
                    b + 40 + colours * 4 + stride * (d.height - 1 - y), rowBytes);
    return d;
}

// Reads a picture (or a part) at the given settings; status in *status.
inline Decoded Read(HVKDIMAGE img, int resolution, int orientation, int format,
                    const VKDRECT16* rect = nullptr, const int16_t* adjust = nullptr,
                    VKDSTATUS* status = nullptr) {
    static const int16_t none[VKD_ADJUST_COUNT] = {};
    VKDSTATUS st = VkdSetFormat(img, format);
    if (!st)
        st = VkdSetResolution(img, resolution);
    if (!st)
        st = VkdSetOrientation(img, orientation);
    if (!st)
        st = VkdSetColorAdjustment(img, adjust ? adjust : none);
    HVKDDIB dib = nullptr;
    if (!st)
        st = VkdReadImage(img, rect, &dib);
    if (status)
        *status = st;
    else
        EXPECT_EQ(st, VKD_OK);
    Decoded d;
    if (dib)
        d = Unpack(dib);
    VkdFreeDib(dib);
    return d;
}

inline double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    const double mse = sum / a.size();
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace vkdtest

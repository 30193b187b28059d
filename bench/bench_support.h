// What several benchmarks share: a screen that copies what the page sends
// it, the whole-page drawImage they are measured beside, and their main.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <random>

#include "render/page_compositor.h"
#include "vkd/vkd_raster.h"

namespace bench {

// Copies what reaches it into a screen image, as the page widget paints.
class CopyingScreen final : public IScreenTarget {
public:
    void Present(const QImage& page, const QRect& r) override {
        QPainter painter(&screen_);
        painter.drawImage(r.topLeft(), page, r);
        pixels += r.width() * r.height();
    }
    double pixels = 0;

private:
    QImage screen_{1024, 768, QImage::Format_RGB32};
};

// A 1536 x 1024 photo of smooth gradients, for the discs the benchmarks make.
inline vkd::RgbImage Photo() {
    vkd::RgbImage img(1536, 1024);
    for (int y = 0; y < img.height; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < img.width; ++x) {
            row[3 * x] = static_cast<uint8_t>(x / 3);
            row[3 * x + 1] = static_cast<uint8_t>(y / 2 + x / 7);
            row[3 * x + 2] = static_cast<uint8_t>((x ^ y) / 5);
        }
    }
    return img;
}

// Photo-like content: smooth shapes, edges and some grain.
inline vkd::RgbImage PhotoLike(int w, int h, unsigned seed) {
    vkd::RgbImage img(w, h);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> grain(-6, 6);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            const double wave = std::sin(fx * 17 + std::cos(fy * 9) * 3) * 0.5 + 0.5;
            const bool disc = (fx - 0.6) * (fx - 0.6) + (fy - 0.4) * (fy - 0.4) < 0.04;
            const int r = int(60 + 150 * wave) + (disc ? 40 : 0) + grain(rng);
            const int g = int(90 + 120 * fy) + grain(rng);
            const int b = int(200 - 140 * fx * wave) + grain(rng);
            row[3 * x] = uint8_t(std::clamp(r, 0, 255));
            row[3 * x + 1] = uint8_t(std::clamp(g, 0, 255));
            row[3 * x + 2] = uint8_t(std::clamp(b, 0, 255));
        }
    }
    return img;
}

// One drawImage of a whole 1024 x 768 page: the scale for the others.
inline void DrawImageWholePage(benchmark::State& state) {
    // The source's rows are a little longer than the target's: with equal
    // strides both buffers can lie a multiple of 4 KiB apart, and the copy
    // then runs ten times slower in one program than in another.
    QImage source(1024 + 16, 768, QImage::Format_RGB32);
    source.fill(qRgb(10, 20, 30));
    QImage target(1024, 768, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), source, QRect(0, 0, 1024, 768));
        painter.end();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// Runs the benchmarks registered in the program, headless (`App` is
// QApplication where a benchmark needs widgets).
template <typename App = QGuiApplication> int Main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

// What several benchmarks share: a screen that copies what the page sends
// it, the whole-page drawImage they are measured beside, and their main.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "render/page_compositor.h"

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

// One drawImage of a whole 1024 x 768 page: the scale for the others.
inline void DrawImageWholePage(benchmark::State& state) {
    QImage source(1024, 768, QImage::Format_RGB32);
    source.fill(qRgb(10, 20, 30));
    QImage target(1024, 768, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), source);
        painter.end();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// Runs the benchmarks registered in the program, headless.
inline int Main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

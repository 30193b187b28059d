// One step of each page-turn effect on a 1024 x 768 page (a sweep's frame of
// columns, a dissolve's tenth of the pixels) into a screen that keeps its own
// pixels, as the album view's widget does; beside it one whole-page
// drawImage, the cost of painting the page once. The waits that pace the
// effects are left out: the clock here moves only when an effect waits.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "render/effect_pacing.h"
#include "render/page_effects.h"
#include "render/screen_buffer.h"
#include "support/manual_clock.h"
#include "ui/album_view_widget.h"
#include "view/dovu_view.h"

namespace {

const QRect kPage(0, 0, 1024, 768);

QImage PatternPage() {
    QImage page(kPage.size(), QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    return page;
}

// The widget's copy without its painting.
class BufferScreen : public IScreenTarget {
public:
    void Present(const QImage& page, const QRect& r) override { PresentBlock(page, r); }
    bool PresentBlock(const QImage& page, const QRect& r) override {
        return buffer.Fit(page) && buffer.Copy(page, r);
    }
    bool PresentPixels(const QImage& page, const uint32_t* pixels, size_t count) override {
        return buffer.Fit(page) && buffer.CopyPixels(page, pixels, count);
    }
    CScreenBuffer buffer;
};

class NoObjects : public ICompositorHost {
public:
    const std::vector<CPageObject*>& PageObjects() const override { return none; }
    std::vector<CPageObject*> none;
};

// One frame of a sweep: the columns shown per frame, from the left or right.
void BM_SweepFrame(benchmark::State& state) {
    using namespace effect_pacing;
    const QImage page = PatternPage();
    BufferScreen screen;
    NoObjects host;
    ManualClock clock;
    CPageEffect effect(host, clock);
    const int32_t columns = static_cast<int32_t>(kSweepColumnsPerMs * kSweepFrameUs / 1000);
    const RECT frame{496, 0, 496 + columns, 768};
    const auto kind = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        effect.RunSweep(screen, page, frame, kind, kPage);
        benchmark::ClobberMemory();
    }
    state.counters["columns"] = columns;
}
BENCHMARK(BM_SweepFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One step of a whole-page dissolve: a tenth of the pixels, one by one.
template <typename Screen> void DissolveSteps(benchmark::State& state, Screen& screen) {
    const QImage page = PatternPage();
    NoObjects host;
    ManualClock clock;
    CPageEffect effect(host, clock);
    effect.SetSteps(effect_pacing::kDissolveSteps);
    for (auto _ : state) {
        if (effect.Dissolver().StepsLeft() == 0) {
            state.PauseTiming();
            effect.PrepareDissolve(RECT{0, 0, 1024, 768}, kPage.size());
            state.ResumeTiming();
        }
        effect.Step(screen, page);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = (1024 * 768 + 9) / 10;
}

void BM_DissolveStep(benchmark::State& state) {
    BufferScreen screen;
    DissolveSteps(state, screen);
}
BENCHMARK(BM_DissolveStep)->Unit(benchmark::kMicrosecond);

// The same step into the album view's widget, its repaint of the page included.
void BM_DissolveStepIntoTheWidget(benchmark::State& state) {
    CDovuView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    CAlbumViewWidget widget(view);
    widget.resize(1024, 768);
    widget.show();
    QApplication::processEvents();
    DissolveSteps(state, widget);
}
BENCHMARK(BM_DissolveStepIntoTheWidget)->Unit(benchmark::kMicrosecond);

// Preparing the shuffled order of a whole-page dissolve.
void BM_DissolvePrepare(benchmark::State& state) {
    CDissolver dissolver;
    for (auto _ : state) {
        dissolver.Prepare(RECT{0, 0, 1024, 768}, 1, effect_pacing::kDissolveSteps, kPage.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DissolvePrepare)->Unit(benchmark::kMicrosecond);

// The scale: painting the shown page once, as a paint of the view does.
void BM_PaintPageOnce(benchmark::State& state) {
    BufferScreen screen;
    screen.buffer.Fit(PatternPage());
    QImage viewport(kPage.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&viewport);
        painter.drawImage(QPoint(0, 0), screen.buffer.Image(), kPage);
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintPageOnce)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv);
}

// Frame pacing of automatic playback at full screen: a page that fades in
// (the whole-page dissolve), and a zoom picture growing from 192 x 128 to
// 576 x 384, played into the real playback window, driven by the idle driver
// from the Qt event loop and the system's clocks. The figure is the longest
// gap between two copies reaching the window while the dissolve or the zoom
// runs, beside the 16.7 ms frame of a 60 Hz display.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "imaging/zoom_picture.h"
#include "ui/playback_window.h"
#include "view/dovu_view.h"
#include "view/idle_driver.h"
#include "view/page_motion.h"
#include "view/playback_controller.h"

namespace {

// The gaps between the blits of the marks from `first` on, in milliseconds.
struct Gaps {
    double longest = 0, sum = 0;
    int64_t count = 0;
    void Add(const std::vector<qint64>& marks, size_t first) {
        for (size_t i = first + 1; i < marks.size(); ++i) {
            const double gap = static_cast<double>(marks[i] - marks[i - 1]) / 1e6;
            longest = std::max(longest, gap);
            sum += gap;
            ++count;
        }
    }
    void Report(benchmark::State& state) const {
        state.counters["longest_gap_ms"] = longest;
        state.counters["mean_gap_ms"] = count ? sum / static_cast<double>(count) : 0;
        state.counters["frame_ms"] = 1000.0 / 60.0;
    }
};

// The playback window's page, with the moment of every copy that reaches it.
class TimedPage : public IScreenTarget {
public:
    explicit TimedPage(CPlaybackPageWindow& window) : window_(window) { clock_.start(); }
    void Present(const QImage& page, const QRect& r) override {
        window_.Present(page, r);
        Mark();
    }
    bool PresentBlock(const QImage& page, const QRect& r) override {
        return window_.PresentBlock(page, r);
    }
    bool PresentPixels(const QImage& page, const uint32_t* pixels, size_t count) override {
        return window_.PresentPixels(page, pixels, count);
    }
    void Flush() override {
        window_.Flush();
        Mark();
    }
    std::vector<qint64> marks; // ns
private:
    void Mark() { marks.push_back(clock_.nsecsElapsed()); }
    CPlaybackPageWindow& window_;
    QElapsedTimer clock_;
};

class FullScreen : public IPlaybackScreen {
public:
    explicit FullScreen(CDovuView& view) : view_(view) {}
    IScreenTarget* Create() override {
        window_ = std::make_unique<CPlaybackWindow>(view_, QRect(0, 0, 1280, 1024), nullptr);
        window_->show();
        page_ = std::make_unique<TimedPage>(*window_->PageWindow());
        return page_.get();
    }
    void Destroy() override {
        page_.reset();
        window_.reset();
    }
    bool IsActive() const override { return true; }
    TimedPage* Page() const { return page_.get(); }

private:
    CDovuView& view_;
    std::unique_ptr<CPlaybackWindow> window_;
    std::unique_ptr<TimedPage> page_;
};

// The event loop runs (and with it the idle driver) until `done` holds.
template <typename Done> void RunUntil(Done done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    loop.exec();
}

void BM_FadeInPageAtFullScreen(benchmark::State& state) {
    CDovuView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    view.Document().Album().ClearPages();
    for (uint32_t n = 1; n <= 2; ++n) {
        auto page = std::make_unique<CAlbumPage>(n);
        MountRecord m;
        m.rect = RECT{0, 0, 1024, 768};
        m.backgroundColor = RGB(40 * n, 120, 200);
        m.pattern = 3;
        m.effect = kPageEffectFadeIn;
        page->records.emplace_back(m);
        view.Document().Album().ReplacePage(std::move(page));
    }
    view.Document().SetPageCount(2);
    view.Document().SetCurrentPage(1);
    view.ShowPage();
    while (view.IsBusy())
        view.IdlePass();
    FullScreen screen(view);
    view.Playback().SetScreen(&screen);
    CIdleDriver driver(view);
    driver.Start();
    view.Document().Waits().nextPage = 0;
    view.StartPlayback();
    Gaps gaps;
    for (auto _ : state) {
        // Until the page's dissolve has begun, then until it has ended.
        RunUntil([&view] { return view.IsEffectInProgress(); });
        const size_t first = screen.Page()->marks.size();
        RunUntil([&view] { return !view.IsEffectInProgress(); });
        gaps.Add(screen.Page()->marks, first);
    }
    view.StopPlayback();
    driver.Stop();
    view.Playback().SetScreen(nullptr);
    gaps.Report(state);
}
BENCHMARK(BM_FadeInPageAtFullScreen)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_ZoomAtFullScreen(benchmark::State& state) {
    CDovuView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord m;
    m.rect = RECT{0, 0, 1024, 768};
    m.backgroundColor = RGB(120, 160, 200);
    m.pattern = 8;
    page->records.emplace_back(m);
    view.Document().Album().ReplacePage(std::move(page));
    view.Document().SetPageCount(1);
    view.Document().SetCurrentPage(1);
    view.ShowPage();
    while (view.IsBusy())
        view.IdlePass();
    FullScreen screen(view);
    view.Playback().SetScreen(&screen);
    view.Document().Waits().nextPage = 3600000;
    view.Document().Waits().zoom = 0;
    CIdleDriver driver(view);
    driver.Start();
    view.StartPlayback();
    RunUntil([&view] { return !view.IsBusy(); });
    // A zoom picture on the built page, its image as its first draw makes it.
    const RECT normal{416, 320, 608, 448};
    auto made = std::make_unique<CZoomPicture>();
    made->SetFrameWidth(kFrameMedium);
    made->SetRect(normal);
    made->SetNormalRect(normal);
    made->LoadPlaceholder(nullptr, made->GetInnerRect(), 1, 1, kFormatTrueColour, 0, Trimming{},
                          AnsiString::Ascii("D:\\velkon\\IMAGES\\"));
    made->SetupZoomCopy(RECT{224, 192, 800, 576}, kEffectColor, Trimming{});
    CPageObject* zoom = view.AddObject(std::move(made));
    view.UpdateRect(view.EditRect());
    Gaps gaps;
    for (auto _ : state) {
        // In: the page's clock starts again and the zoom starts after its wait.
        CPageMotion::SetZoomSwitch(0);
        zoom->ResumeZoom();
        RunUntil([zoom] { return zoom->GetZoomPercent() == 0 && zoom->IsZoomAtRest(); });
        view.Playback().RestartClock();
        RunUntil([zoom] { return zoom->GetZoomPercent() > 0; });
        const size_t first = screen.Page()->marks.size();
        RunUntil([zoom] { return zoom->GetZoomPercent() >= 100; });
        gaps.Add(screen.Page()->marks, first);
    }
    view.StopPlayback();
    driver.Stop();
    view.Playback().SetScreen(nullptr);
    gaps.Report(state);
}
BENCHMARK(BM_ZoomAtFullScreen)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv);
}

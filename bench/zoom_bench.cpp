// One zoom step of a 192 x 128 picture growing to 576 x 384 over a page of a
// patterned mount and 20 pictures: the old and the new place recomposed and
// copied to a screen in one copy. Beside it, one whole-page drawImage in the
// same run for scale.
#include <QImage>
#include <memory>

#include "album/program_values.h"
#include "bench_support.h"
#include "imaging/picture_item.h"
#include "imaging/zoom_picture.h"
#include "objects/frame_shapes.h"
#include "view/dovu_view.h"

namespace {

const RECT kNormal{416, 320, 608, 448}; // 192 x 128
const RECT kZoom{224, 192, 800, 576};   // 576 x 384

// A picture with an image of its display size, as one decoded at its first draw.
void GiveImage(CPictureItem& p) {
    const RECT inner = p.GetInnerRect();
    p.LoadPlaceholder(nullptr, inner, 1, 1, kFormatTrueColour, p.GetOrientation(), p.GetTrimming(),
                      AnsiString::Ascii("D:\\velkon\\IMAGES\\"));
}

struct ZoomPage {
    bench::CopyingScreen screen;
    CDovuView view;
    CPageObject* zoom = nullptr;
    uint32_t now = 1;

    ZoomPage() {
        view.CreateOffscreenPage(QSize(1024, 768));
        view.Compositor().SetScreenTarget(&screen);
        view.SetClock([this] { return now; });
        view.Mount()->SetMountPattern(8);
        view.Mount()->SetColor(RGB(120, 160, 200));
        // 19 pictures of every shape and width, and the zoom picture: 20.
        for (int i = 0; i < 19; ++i) {
            auto picture = std::make_unique<CPictureItem>();
            const int x = (i % 5) * 200 + 12, y = (i / 5) * 190 + 20;
            picture->SetFrameWidth(static_cast<int16_t>((i % 4) * 2));
            picture->SetRect(RECT{x, y, x + 180, y + 120});
            picture->SetShape(static_cast<int16_t>(i % 4));
            GiveImage(*picture);
            view.AddObject(std::move(picture));
        }
        auto made = std::make_unique<CZoomPicture>();
        made->SetFrameWidth(kFrameMedium);
        made->SetRect(kNormal);
        made->SetNormalRect(kNormal);
        made->SetShape(kShapeRounded);
        GiveImage(*made);
        made->SetupZoomCopy(kZoom, kEffectColor, Trimming{});
        zoom = view.AddObject(std::move(made));
        zoom->StartZoom();
        view.UpdateRect(view.EditRect());
    }
    ~ZoomPage() { view.Compositor().SetScreenTarget(nullptr); }

    // One step; at rest the switch turns, so the picture goes in and out.
    void Step() {
        if (zoom->IsZoomAtRest())
            Program().zoomSwitch = Program().zoomSwitch == 1 ? 0 : 1;
        ++now;
        zoom->ZoomTick();
    }
};

// Every step of zooming in and out in turn, at the normal speed.
void BM_ZoomStep(benchmark::State& state) {
    ZoomPage page;
    page.zoom->SetZoomSpeed(kSpeedNormal);
    page.screen.pixels = 0;
    for (auto _ : state) {
        page.Step();
        benchmark::ClobberMemory();
    }
    state.counters["copied px/step"] =
        benchmark::Counter(page.screen.pixels, benchmark::Counter::kAvgIterations);
    Program().zoomSwitch = 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMicrosecond);

// The largest step: from 84 % to the zoom rectangle, where the copy is drawn.
void BM_ZoomLastStep(benchmark::State& state) {
    ZoomPage page;
    Program().zoomSwitch = 1;
    while (!page.zoom->IsZoomAtRest())
        page.Step();
    const POINT tl = PointAlongLine(kNormal.left, kNormal.top, kZoom.left, kZoom.top, 84);
    const POINT br = PointAlongLine(kNormal.right, kNormal.bottom, kZoom.right, kZoom.bottom, 84);
    const RECT both{std::min(tl.x, kZoom.left), std::min(tl.y, kZoom.top),
                    std::max(br.x, kZoom.right), std::max(br.y, kZoom.bottom)};
    page.screen.pixels = 0;
    for (auto _ : state) {
        page.view.UpdateRect(both);
        benchmark::ClobberMemory();
    }
    state.counters["copied px/step"] =
        benchmark::Counter(page.screen.pixels, benchmark::Counter::kAvgIterations);
    Program().zoomSwitch = 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZoomLastStep)->Unit(benchmark::kMicrosecond);

BENCHMARK(bench::DrawImageWholePage)->Name("BM_DrawImageWholePage")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

// Composing a whole page (patterned mount and 40 captions) and hit testing
// over 61 objects, beside one plain copy of a whole page for scale.
#include <QImage>

#include "bench_support.h"
#include "objects/caption_item.h"
#include "objects/placeholder_picture.h"
#include "view/dovu_view.h"

namespace {

AnsiString Sjis(const QString& text) {
    AnsiString out;
    AnsiString::FromQString(text, out);
    return out;
}

// Mount pattern 8 and 40 captions in a grid of 5 x 8, every other one boxed.
void FillCaptions(CDovuView& view) {
    view.Mount()->SetMountPattern(8);
    view.Mount()->SetColor(RGB(120, 160, 200));
    const AnsiString texts[] = {Sjis(QStringLiteral("キャプション")),
                                Sjis(QStringLiteral("夏の思い出\r\n海辺にて")),
                                Sjis(QStringLiteral("Birthday 2026"))};
    for (int i = 0; i < 40; ++i) {
        auto* caption = new CCaptionItem();
        caption->SetText(texts[i % 3]);
        caption->SetLogFont(CCaptionItem::DefaultFont(static_cast<int16_t>(16 + (i % 4) * 6)));
        caption->SetRect(RECT{(i % 5) * 200 + 4, (i / 5) * 95 + 4, 0, 0});
        caption->SetBackgroundOn(i % 2);
        caption->SetColor(RGB(20, 20, 20));
        view.AddObject(std::unique_ptr<CPageObject>(caption));
    }
}

void BM_ComposeWholePage(benchmark::State& state) {
    CDovuView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    FillCaptions(view);
    view.ComposeRect(view.EditRect()); // warm the glyph caches
    for (auto _ : state) {
        view.ComposeRect(view.EditRect());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeWholePage)->Unit(benchmark::kMicrosecond);

BENCHMARK(bench::DrawImageWholePage)->Name("BM_DrawImageWholePage")->Unit(benchmark::kMicrosecond);

// 61 objects: the mount, 20 pictures of every shape and 40 captions.
void BM_ObjectAt61(benchmark::State& state) {
    CDovuView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    FillCaptions(view);
    for (int i = 0; i < 20; ++i) {
        auto* picture = new CPlaceholderPicture(kObjectPicture);
        const int x = (i % 5) * 200 + 30, y = (i / 5) * 180 + 40;
        picture->SetRect(RECT{x, y, x + 160, y + 120});
        picture->SetShape(static_cast<int16_t>(i % 4));
        view.AddObject(std::unique_ptr<CPageObject>(picture));
    }
    if (view.PageObjects().size() != 61)
        state.SkipWithError("expected 61 objects");
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 37) % 1024, y = (i * 53) % 768;
        benchmark::DoNotOptimize(view.ObjectAt(x, y));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectAt61);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

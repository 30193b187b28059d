// One frame of a drag on a full page (a patterned mount, 20 decoded disc
// pictures of every shape and 40 captions): the picture moves by one step,
// the changed rectangles are recomposed and copied to the screen target, and
// the selection's frame with its handles is drawn over them where it was and
// is, as the view's window paints it. Beside it, one plain drawImage of a
// whole page in the same run; a frame should stay within that.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench_support.h"
#include "editing/page_editor.h"
#include "editing/selection_frame.h"
#include "imaging/disc_access.h"
#include "objects/caption_item.h"
#include "platform/drive_table.h"
#include "platform/file_io.h"
#include "view/dovu_view.h"
#include "vkd/vkd_raster.h"
#include "vkd/vkd_writer.h"

namespace {

constexpr int kPictures = 20;
constexpr int kCaptions = 40;

AnsiString Sjis(const QString& text) {
    AnsiString out;
    AnsiString::FromQString(text, out);
    return out;
}

struct Fixture {
    std::filesystem::path root;
    CAlbumPage page{1};

    Fixture() {
        root = std::filesystem::temp_directory_path() /
               ("mobra-drag-bench-" + std::to_string(::getpid()));
        const std::filesystem::path images = root / "velkon" / "IMAGES";
        std::filesystem::create_directories(images);
        std::string error;
        vkd::EncodedPicture encoded;
        if (!vkd::EncodePicture(bench::Photo(), 4, 0, vkd::WriterOptions{}, &encoded, &error))
            std::abort();
        WriteFileAtomically((images / "img0001.vkd").string(), encoded.file, &error);
        DriveTable::Instance().SetDiscFolders({root.string()});
        DiscDrive().clear();

        MountRecord mount;
        mount.rect = RECT{0, 0, 1024, 768};
        mount.backgroundColor = RGB(120, 160, 200);
        mount.pattern = 8;
        page.records.emplace_back(mount);
        for (int i = 0; i < kPictures; ++i) {
            PictureRecord r;
            const int x = 20 + (i % 5) * 200, y = 20 + (i / 5) * 185;
            r.frame.rect = RECT{x, y, x + 164, y + 113};
            r.frame.frameWidth = kFrameThin; // inner 160 x 109
            r.frame.frameShape = static_cast<FrameShape>(i % 4);
            r.frame.frameColor = RGB(255, 255, 255);
            r.imageNumber = 1;
            page.records.emplace_back(r);
        }
        const AnsiString texts[] = {Sjis(QStringLiteral("キャプション")),
                                    Sjis(QStringLiteral("夏の思い出\r\n海辺にて")),
                                    Sjis(QStringLiteral("Birthday 2026"))};
        for (int i = 0; i < kCaptions; ++i) {
            CaptionRecord c;
            const int x = (i % 5) * 200 + 10, y = (i / 5) * 93 + 60;
            c.rect = RECT{x, y, x, y};
            c.text = texts[i % 3];
            c.font = CCaptionItem::DefaultFont(static_cast<int16_t>(16 + (i % 4) * 4));
            c.backgroundOn = i % 2;
            c.backgroundColor = RGB(255, 255, 240);
            page.records.emplace_back(c);
        }
    }
    ~Fixture() {
        DriveTable::Instance().SetDiscFolders({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// The screen as the view's window keeps it: what the page sends is copied,
// and at the end of a frame the selection's frame is painted over the area
// that changed, where it was and where it is.
class SelectionScreen final : public IScreenTarget {
public:
    void Present(const QImage& page, const QRect& r) override {
        QPainter painter(&screen_);
        painter.drawImage(r.topLeft(), page, r);
        pixels += r.width() * r.height();
        changed_ |= r;
    }
    void EndFrame(const QImage& page, const RECT& selected) {
        const QRect frame = selection_frame::Bounds(selected);
        const QRect area = (changed_ | shownFrame_ | frame) & screen_.rect();
        QPainter painter(&screen_);
        painter.setClipRect(area);
        // The frame's old place beyond what the page sent shows the page again.
        for (const QRect& r : QRegion(shownFrame_) - QRegion(changed_))
            painter.drawImage(r.topLeft(), page, r);
        selection_frame::Draw(painter, selected, true);
        shownFrame_ = frame;
        changed_ = QRect();
    }
    double pixels = 0;

private:
    QImage screen_{1024, 768, QImage::Format_RGB32};
    QRect changed_;
    QRect shownFrame_;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_DragFrame(benchmark::State& state) {
    Fixture& f = Shared();
    SelectionScreen screen;
    CDovuView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    view.Compositor().SetScreenTarget(&screen);
    view.Document().Album().ReplacePage(std::make_unique<CAlbumPage>(f.page));
    view.Document().SetCurrentPage(1);
    view.ShowPage();
    while (view.Presenter().IsBusy() || view.IdleLists().HasIdleWorkers())
        view.IdlePass();
    if (view.CountPictures() != kPictures || view.CountCaptions() != kCaptions)
        state.SkipWithError("the page was not built");

    // A square picture in the second row, partly under a row of captions,
    // taken by its body where no caption lies over it.
    CPageObject* picture = view.PageObjects()[9];
    const RECT r = picture->GetRect();
    const int32_t x = r.left + 20, y = r.top + 20;
    view.Editor().OnLButtonDown(mouse_flags::kLButton, x, y);
    if (view.TrackedObject() != picture || view.Editor().Tracker().Hit() != Hit::Body ||
        view.Editor().Selected() != picture)
        state.SkipWithError("the drag did not start on the picture");
    int step = 0;
    for (auto _ : state) {
        // One step right or back, so the picture stays where it is.
        view.Editor().OnMouseMove(mouse_flags::kLButton, x + (++step & 1), y);
        screen.EndFrame(view.Compositor().Page(), picture->GetRect());
        benchmark::ClobberMemory();
    }
    state.counters["copied px/frame"] =
        benchmark::Counter(screen.pixels, benchmark::Counter::kAvgIterations);
    view.Editor().OnLButtonUp(0, x, y);
    view.Compositor().SetScreenTarget(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK(bench::DrawImageWholePage)->Name("BM_DrawImageWholePage")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

// The contents window's miniatures of an album of 80 pages (a patterned
// mount, 4 disc pictures and 2 captions each): all of them made from
// scratch, and the update after one page was edited, which makes only that
// page again. Beside them, one miniature made alone and one whole page built
// in the album view, in the same run. The update should stay within twice
// one miniature.
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench_support.h"
#include "imaging/disc_access.h"
#include "objects/caption_item.h"
#include "platform/drive_table.h"
#include "platform/file_io.h"
#include "view/dovu_view.h"
#include "view/page_miniatures.h"
#include "vkd/vkd_raster.h"
#include "vkd/vkd_writer.h"

namespace {

// Measures what it costs to make page miniatures, alone, for a whole album and after a single
// edit, against building a full page. Each benchmark makes its own Album, a view filled with
// generated pages, while one temporary disc folder with a single encoded photo is shared by them
// all until the program ends. What a benchmark measures depends on how long its CPageMiniatures
// lives: one made inside the loop starts with nothing kept, one made before it carries finished
// miniatures from one iteration to the next.
constexpr uint32_t kPages = 80;
const QSize kBox(96, 96);

CAlbumPage MakePage(uint32_t n) {
    CAlbumPage page(n);
    MountRecord mount;
    mount.rect = RECT{0, 0, 1024, 768};
    // The blue part gives each page its own colour and stays within a byte: page 80 gets 240.
    mount.backgroundColor = RGB(120, 160, static_cast<int>(n * 3));
    mount.pattern = static_cast<int32_t>(n % 12);
    page.records.emplace_back(mount);
    for (int i = 0; i < 4; ++i) {
        PictureRecord r;
        // Two columns and two rows: i = 3 gives x = 520 and y = 420, so the last picture ends at
        // 940, 700, inside the page.
        const int x = 40 + (i % 2) * 480, y = 80 + (i / 2) * 340;
        r.frame.rect = RECT{x, y, x + 420, y + 280};
        r.frame.frameWidth = kFrameThin;
        r.frame.frameShape = static_cast<FrameShape>(i % 4);
        r.frame.frameColor = RGB(255, 255, 255);
        // Every picture on every page shows the same image, so the one file img0001.vkd serves the
        // whole album.
        r.imageNumber = 1;
        page.records.emplace_back(r);
    }
    for (int i = 0; i < 2; ++i) {
        CaptionRecord c;
        // The rectangle has no width or height; it only gives the point where the caption starts.
        c.rect = RECT{60 + 480 * i, 20, 60 + 480 * i, 20};
        c.text = AnsiString::Ascii("Page caption");
        c.font = CCaptionItem::DefaultFont(24);
        page.records.emplace_back(c);
    }
    return page;
}

struct Fixture {
    std::filesystem::path root;

    Fixture() {
        root = std::filesystem::temp_directory_path() /
               ("mobra-contents-bench-" + std::to_string(::getpid()));
        const std::filesystem::path images = root / "velkon" / "IMAGES";
        std::filesystem::create_directories(images);
        std::string error;
        vkd::EncodedPicture encoded;
        if (!vkd::EncodePicture(bench::Photo(), 4, 0, vkd::WriterOptions{}, &encoded, &error))
            std::abort();
        WriteFileAtomically((images / "img0001.vkd").string(), encoded.file, &error);
        DriveTable::Instance().SetDiscFolders({root.string()});
    }
    // The disc folder is unregistered before its files are deleted, so the drive table never names
    // a folder that is gone. The error code keeps a failed removal from throwing out of the
    // destructor.
    ~Fixture() {
        DriveTable::Instance().SetDiscFolders({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// A view holding the 80 pages.
struct Album {
    CDovuView view;
    Album() {
        // Static, so the photo is encoded once, by the first Album, and the files outlast each
        // later one.
        static Fixture fixture;
        DiscDrive().clear();
        view.CreateOffscreenPage(QSize(1024, 768));
        view.Document().Album().ClearPages();
        for (uint32_t n = 1; n <= kPages; ++n)
            view.Document().Album().ReplacePage(std::make_unique<CAlbumPage>(MakePage(n)));
        view.Document().SetPageCount(kPages);
    }
    // The caller supplies the miniatures object and so decides whether earlier results can be used
    // again. Pages 1 to kPages must exist, as the result of FindPage is dereferenced unchecked.
    void AllMiniatures(CPageMiniatures& m) {
        for (uint32_t n = 1; n <= kPages; ++n)
            benchmark::DoNotOptimize(m.Miniature(*view.Document().Album().FindPage(n), kBox));
    }
};

void BM_ContentsFromScratch(benchmark::State& state) {
    Album album;
    for (auto _ : state) {
        CPageMiniatures miniatures(album.view);
        album.AllMiniatures(miniatures);
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_ContentsFromScratch)->Unit(benchmark::kMillisecond);

void BM_ContentsUpdateAfterOneEdit(benchmark::State& state) {
    Album album;
    CPageMiniatures miniatures(album.view);
    // Fills the miniatures before timing starts; otherwise the first update would also pay for all
    // the other pages.
    album.AllMiniatures(miniatures);
    int composed = miniatures.ComposedCount();
    // Raised before each use, so the mount's colour differs from the one last drawn; an unchanged
    // page would give nothing to remake.
    COLORREF colour = 0;
    for (auto _ : state) {
        // One page edited, then every page looked up again.
        album.view.Document().Album().FindPage(40)->records[0].Get<MountRecord>()->backgroundColor =
            ++colour;
        album.AllMiniatures(miniatures);
    }
    // Takes off the pages composed while warming up: a count going from 80 to 90 over 10
    // iterations is reported as 1 per update.
    composed = miniatures.ComposedCount() - composed;
    state.counters["pages composed/update"] =
        benchmark::Counter(composed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ContentsUpdateAfterOneEdit)->Unit(benchmark::kMillisecond);

void BM_OneMiniature(benchmark::State& state) {
    Album album;
    CPageMiniatures miniatures(album.view);
    COLORREF colour = 0;
    for (auto _ : state) {
        album.view.Document().Album().FindPage(1)->records[0].Get<MountRecord>()->backgroundColor =
            ++colour;
        benchmark::DoNotOptimize(
            miniatures.Miniature(*album.view.Document().Album().FindPage(1), kBox));
    }
}
BENCHMARK(BM_OneMiniature)->Unit(benchmark::kMillisecond);

void BM_BuildOneWholePage(benchmark::State& state) {
    Album album;
    for (auto _ : state) {
        album.view.Document().SetCurrentPage(1);
        album.view.ShowPage();
        // ShowPage alone does not finish the page, so idle passes run until the presenter is done
        // and the time covers the whole build.
        while (album.view.Presenter().IsBusy())
            album.view.IdlePass();
    }
}
BENCHMARK(BM_BuildOneWholePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

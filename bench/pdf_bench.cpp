// The 7-page demo album written as a PDF (every page drawn for an A4 sheet at
// 300 pixels to the inch, pictures from the disc level the sheet needs),
// beside composing the same 7 pages for the screen as albumtool render does
// (built and refined), in the same run. The demo disc and album are made
// once by the project's own tools.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "album/program_values.h"
#include "bench_support.h"
#include "platform/drive_table.h"
#include "platform/native_path.h"
#include "render/page_print.h"
#include "view/dovu_view.h"

namespace {

struct DemoAlbum {
    std::filesystem::path root;
    std::filesystem::path disc;
    AnsiString path;
    CAlbumFile album;
    bool ok = false;

    DemoAlbum() {
        root = std::filesystem::temp_directory_path() /
               ("mobra-pdf-bench-" + std::to_string(::getpid()));
        disc = root / "disc";
        const std::string photos = (root / "photos").string();
        const std::string alb = (root / "demo.alb").string();
        // The paths are the build's own and a folder of this process.
        const std::string make = "'" MOBRA_SOURCE_DIR "/scripts/demo-photos' '" + photos +
                                 "' >/dev/null && '" + MOBRA_MKVELKON_PATH +
                                 "' --label 'MOBRA DEMO' '" + photos + "' '" + disc.string() +
                                 "' >/dev/null && '" + MOBRA_ALBUMTOOL_PATH + "' demo '" +
                                 disc.string() + "' '" + alb + "' 2>/dev/null";
        ok = std::system(make.c_str()) == 0 && NativeToWindowsPath(alb, path);
        if (!ok)
            return;
        album.SetFilePath(path);
        ok = album.Read() == 0;
        DriveTable::Instance().SetDiscFolders({disc.string()});
        const DiscResolution limit = album.Header().discResolutionLimit;
        if (limit >= kResolutionBase16 && limit <= kResolution4Base)
            Program().discResolutionLimit = limit;
    }
    ~DemoAlbum() {
        DriveTable::Instance().SetDiscFolders({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

DemoAlbum& Demo() {
    static DemoAlbum demo;
    return demo;
}

void BM_DemoAlbumAsPdf(benchmark::State& state) {
    DemoAlbum& d = Demo();
    if (!d.ok) {
        state.SkipWithError("the demo album could not be made");
        return;
    }
    const uint32_t pages = d.album.Header().pageCount;
    int64_t bytes = 0;
    for (auto _ : state) {
        QByteArray pdf;
        if (WriteAlbumPdf(d.album, pages, d.album.Header().editRect, QStringLiteral("demo"), pdf) !=
            PdfResult::Written) {
            state.SkipWithError("the PDF was not written");
            return;
        }
        bytes = pdf.size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_DemoAlbumAsPdf)->Unit(benchmark::kMillisecond);

void BM_DemoPagesRendered(benchmark::State& state) {
    DemoAlbum& d = Demo();
    if (!d.ok) {
        state.SkipWithError("the demo album could not be made");
        return;
    }
    CDovuView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    view.Document().Album().SetFilePath(d.path);
    if (view.Document().Album().Read() != 0) {
        state.SkipWithError("the demo album could not be read");
        return;
    }
    view.Document().SetEditRect(d.album.Header().editRect);
    const uint32_t pages = d.album.Header().pageCount;
    view.Document().SetPageCount(pages);
    for (auto _ : state) {
        for (uint32_t n = 1; n <= pages; ++n) {
            view.Document().SetCurrentPage(n);
            view.ShowPage();
            while (view.Presenter().IsBusy() || view.IdleLists().HasIdleWorkers())
                view.IdlePass();
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DemoPagesRendered)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

// A page of 20 disc pictures (about 220 x 147 each on a 1024 x 768 page) built
// from its record to the end of its refinement, beside TurboJPEG decoding the
// same 20 pictures at the same two levels (1/16 BASE for the first draw, the
// target 1/4 BASE for the refinement) in the same run. During automatic
// playback the first draw decodes nothing and the refinement reads the target
// level: the page turned to with the look-ahead done while it waited, and
// without, beside TurboJPEG decoding that level alone.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "imaging/disc_access.h"
#include "imaging/picture_item.h"
#include "platform/drive_table.h"
#include "platform/file_io.h"
#include "view/dovu_view.h"
#include "view/playback_controller.h"
#include "vkd/look_ahead.h"
#include "vkd/vkd_jpeg.h"
#include "vkd/vkd_raster.h"
#include "vkd/vkd_writer.h"
#include "vkd/vkdlib.h"

namespace {

constexpr int kPictures = 20;

vkd::RgbImage Photo(int seed) {
    vkd::RgbImage img(1536, 1024);
    for (int y = 0; y < img.height; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < img.width; ++x) {
            row[3 * x] = static_cast<uint8_t>((x / 3 + seed * 37) & 0xFF);
            row[3 * x + 1] = static_cast<uint8_t>((y / 2 + x / 7) & 0xFF);
            row[3 * x + 2] = static_cast<uint8_t>(((x ^ y) / 5 + seed * 11) & 0xFF);
        }
    }
    return img;
}

struct Fixture {
    std::filesystem::path root;
    CAlbumPage page{1};
    // The JPEGs of the two levels of each picture, for the plain decode.
    std::vector<std::vector<uint8_t>> coarse, target;

    Fixture() {
        root = std::filesystem::temp_directory_path() /
               ("mobra-picture-bench-" + std::to_string(::getpid()));
        const std::filesystem::path images = root / "velkon" / "IMAGES";
        std::filesystem::create_directories(images);
        std::string error;
        for (int n = 1; n <= kPictures; ++n) {
            const vkd::RgbImage top = Photo(n);
            vkd::EncodedPicture encoded;
            if (!vkd::EncodePicture(top, 4, 0, vkd::WriterOptions{}, &encoded, &error))
                std::abort();
            char name[32];
            std::snprintf(name, sizeof name, "img%04d.vkd", n);
            WriteFileAtomically((images / name).string(), encoded.file, &error);
            for (auto [w, h, list] :
                 {std::tuple{192, 128, &coarse}, std::tuple{384, 256, &target}}) {
                const vkd::RgbImage level = vkd::Resample(top, 0, 0, 1536, 1024, w, h);
                std::vector<uint8_t> jpeg;
                vkd::EncodeRgb(level.pixels.data(), w, h, w * 3, vkd::WriterOptions{}.quality, true,
                               &jpeg);
                list->push_back(std::move(jpeg));
            }
        }
        // The overview makes it a disc that playback accepts.
        std::vector<vkd::OverviewPicture> thumbnails(kPictures);
        for (int i = 0; i < kPictures; ++i)
            thumbnails[i].thumbnail = coarse[i];
        std::vector<uint8_t> overview;
        if (!vkd::EncodeOverview("BENCH-DISC", thumbnails, &overview, &error))
            std::abort();
        WriteFileAtomically((root / "velkon" / "overview.vkd").string(), overview, &error);
        DriveTable::Instance().SetDiscFolders({root.string()});
        DiscDrive().clear();

        MountRecord mount;
        mount.rect = RECT{0, 0, 1024, 768};
        mount.backgroundColor = RGB(200, 200, 200);
        page.records.emplace_back(mount);
        for (int i = 0; i < kPictures; ++i) {
            PictureRecord r;
            const int x = 20 + (i % 4) * 250, y = 20 + (i / 4) * 150;
            r.frame.rect = RECT{x, y, x + 224, y + 151};
            r.frame.frameWidth = kFrameThin; // inner 220 x 147
            r.frame.frameColor = RGB(255, 255, 255);
            r.imageNumber = static_cast<int16_t>(i + 1);
            page.records.emplace_back(r);
        }
    }
    ~Fixture() {
        DriveTable::Instance().SetDiscFolders({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_PicturePageBuiltAndRefined(benchmark::State& state) {
    Fixture& f = Shared();
    CDovuView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    view.Document().Album().ReplacePage(std::make_unique<CAlbumPage>(f.page));
    view.Document().SetCurrentPage(1);
    for (auto _ : state) {
        view.ShowPage();
        while (view.Presenter().IsBusy() || view.IdleLists().HasIdleWorkers())
            view.IdlePass();
    }
    state.counters["pictures"] = kPictures;
}
BENCHMARK(BM_PicturePageBuiltAndRefined)->Unit(benchmark::kMillisecond);

void BM_TurboJpegSameLevels(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<uint8_t> pixels(384 * 256 * 3);
    for (auto _ : state) {
        for (int i = 0; i < kPictures; ++i) {
            vkd::DecodeBgr(f.coarse[i].data(), f.coarse[i].size(), 192, 128, pixels.data(), 192 * 3,
                           false);
            vkd::DecodeBgr(f.target[i].data(), f.target[i].size(), 384, 256, pixels.data(), 384 * 3,
                           false);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_TurboJpegSameLevels)->Unit(benchmark::kMillisecond);

// Playback of an album of this one page: it comes again after itself.
void PlaybackTurn(benchmark::State& state, bool lookAhead) {
    Fixture& f = Shared();
    CDovuView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    view.Document().Album().ReplacePage(std::make_unique<CAlbumPage>(f.page));
    view.Document().SetPageCount(1);
    view.Document().SetCurrentPage(1);
    view.Document().Waits().nextPage = 3600000; // the benchmark turns the page itself
    if (!lookAhead)
        view.Playback().SetLookAhead(nullptr);
    VkdCancelReadAhead();
    auto build = [&view] {
        while (view.IsBusy() || view.IdleLists().HasIdleWorkers())
            view.IdlePass();
    };
    // Shown for editing first, as the program always has its page.
    view.ShowPage();
    build();
    view.StartPlayback();
    if (!view.IsPlayback())
        state.SkipWithError("playback did not start");
    build();
    const uint64_t hits = vkd::LookAhead::Instance().Hits();
    for (auto _ : state) {
        state.PauseTiming();
        view.IdlePass(); // the complete page's step: the next one is read ahead
        VkdWaitReadAhead(60000);
        state.ResumeTiming();
        view.PlaybackNextPage();
        build();
    }
    view.StopPlayback();
    VkdCancelReadAhead();
    state.counters["pictures"] = kPictures;
    // Tiles of each build found decoded ahead.
    state.counters["tiles_ahead"] =
        benchmark::Counter(static_cast<double>(vkd::LookAhead::Instance().Hits() - hits),
                           benchmark::Counter::kAvgIterations);
}

void BM_PlaybackPageWithLookAhead(benchmark::State& state) {
    PlaybackTurn(state, true);
}
BENCHMARK(BM_PlaybackPageWithLookAhead)->Unit(benchmark::kMillisecond);

void BM_PlaybackPageWithoutLookAhead(benchmark::State& state) {
    PlaybackTurn(state, false);
}
BENCHMARK(BM_PlaybackPageWithoutLookAhead)->Unit(benchmark::kMillisecond);

void BM_TurboJpegTargetLevel(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<uint8_t> pixels(384 * 256 * 3);
    for (auto _ : state) {
        for (int i = 0; i < kPictures; ++i)
            vkd::DecodeBgr(f.target[i].data(), f.target[i].size(), 384, 256, pixels.data(), 384 * 3,
                           false);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_TurboJpegTargetLevel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

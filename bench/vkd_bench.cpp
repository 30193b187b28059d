// The image-disc library against TurboJPEG decoding one JPEG of the same
// pixels: whole levels, a strip, a thumbnail; and the disc writer's photos per
// second on 12-megapixel inputs.
#include <benchmark/benchmark.h>

#include <iterator>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <turbojpeg.h>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "platform/file_io.h"
#include "vkd/vkd_format.h"
#include "vkd/vkd_jpeg.h"
#include "vkd/vkd_raster.h"
#include "vkd/vkd_writer.h"
#include "vkd/vkdlib.h"

namespace {

// Times reads through the image and overview calls against TurboJPEG decodes of the same pixels.
// The shared Setup, reached through S(), encodes one 3072 x 2048 picture into files in a temporary
// folder, keeps them open, and holds a plain JPEG for each of the five levels. The read benchmarks
// open a handle, choose a level or picture, then time read and free; one of them times the opening
// too. The writer benchmark takes its photos from MakePhotos, which has to run first.
struct Setup {
    std::string dir;
    std::string imagePath, overviewPath;
    int imageFd = -1, overviewFd = -1;
    std::vector<std::vector<uint8_t>> plainJpeg; // per level, one JPEG of the same pixels
    std::vector<uint8_t> thumbJpeg;
    std::vector<std::vector<uint8_t>> photos; // 12-megapixel JPEGs

    Setup() {
        char tmpl[] = "/tmp/vkd-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        const vkd::RgbImage top = bench::PhotoLike(3072, 2048, 1);
        vkd::EncodedPicture pic;
        std::string error;
        vkd::EncodePicture(top, 5, 0, {}, &pic, &error);
        imagePath = dir + "/img0001.vkd";
        WriteFileAtomically(imagePath, pic.file, &error);
        std::vector<uint8_t> overview;
        vkd::EncodeOverview("BENCH", {{0, pic.thumbnail}}, &overview, &error);
        overviewPath = dir + "/overview.vkd";
        WriteFileAtomically(overviewPath, overview, &error);
        imageFd = ::open(imagePath.c_str(), O_RDONLY);
        overviewFd = ::open(overviewPath.c_str(), O_RDONLY);
        vkd::RgbImage level = top;
        plainJpeg.resize(5);
        // Runs downwards because each level is halved from the one above: 3072 x 2048 at r = 5
        // becomes 1536 x 1024 at 4 and 192 x 128 at 1. Level r is stored at index r - 1.
        for (int r = 5; r >= 1; --r) {
            vkd::EncodeRgb(level.pixels.data(), level.width, level.height, level.width * 3, 90,
                           r <= 3, &plainJpeg[r - 1]);
            if (r > 1)
                level = vkd::Halve(level);
        }
        thumbJpeg = pic.thumbnail;
    }
    // Photos are made on the first call only, so runs that leave out the writer benchmark don't
    // pay for two 12-megapixel encodes; later calls find the vector filled and return.
    void MakePhotos() {
        if (!photos.empty())
            return;
        for (unsigned i = 0; i < 2; ++i) {
            const vkd::RgbImage p = bench::PhotoLike(4000, 3000, 10 + i);
            photos.emplace_back();
            vkd::EncodeRgb(p.pixels.data(), p.width, p.height, p.width * 3, 92, false,
                           &photos.back());
        }
    }
    ~Setup() {
        ::close(imageFd);
        ::close(overviewFd);
        // rmdir removes only an empty folder, so both files must go first.
        std::remove(imagePath.c_str());
        std::remove(overviewPath.c_str());
        ::rmdir(dir.c_str());
    }
};

Setup& S() {
    // Built on the first call and shared by later ones; the destructor removes the files when the
    // process exits normally.
    static Setup s;
    return s;
}

void PlainDecode(benchmark::State& state, const std::vector<uint8_t>& jpeg, int w, int h) {
    tjhandle tj = tjInitDecompress();
    // Rows are padded to a multiple of 4 bytes and written bottom-up as BGR, the usual layout of a
    // 24-bit DIB. For w = 192 a row is 576 bytes with no padding; a width of 5 would need 15,
    // rounded up to 16.
    std::vector<uint8_t> out(size_t((w * 3 + 3) & ~3) * h);
    for (auto _ : state) {
        tjDecompress2(tj, jpeg.data(), jpeg.size(), out.data(), w, (w * 3 + 3) & ~3, h, TJPF_BGR,
                      TJFLAG_BOTTOMUP);
        benchmark::DoNotOptimize(out.data());
    }
    tjDestroy(tj);
}

void BM_PlainJpegLevel(benchmark::State& state) {
    const int r = int(state.range(0));
    PlainDecode(state, S().plainJpeg[r - 1], vkd::LevelWidth(r), vkd::LevelHeight(r));
}

void BM_VkdReadLevel(benchmark::State& state) {
    const int r = int(state.range(0));
    HVKDIMAGE img = 0;
    VkdOpenImage(S().imageFd, &img);
    VkdSetResolution(img, r);
    for (auto _ : state) {
        // Each read hands back a DIB to be freed, so the free belongs inside the loop; otherwise
        // one picture per iteration would pile up in memory.
        HVKDDIB dib = nullptr;
        if (VkdReadImage(img, nullptr, &dib) != VKD_OK)
            state.SkipWithError("read failed");
        VkdFreeDib(dib);
    }
    VkdCloseImage(img);
}

// A tenth of level 4, as one refinement strip reads it.
void BM_VkdReadLevel4Strip(benchmark::State& state) {
    HVKDIMAGE img = 0;
    VkdOpenImage(S().imageFd, &img);
    VkdSetResolution(img, 4);
    const int16_t top = int16_t(state.range(0));
    // The rectangle's order is top, left, bottom, right: with top = 461 it spans 461 to 563 across
    // the full 1536 columns.
    const VKDRECT16 strip{top, 0, int16_t(top + 102), 1536};
    for (auto _ : state) {
        HVKDDIB dib = nullptr;
        if (VkdReadImage(img, &strip, &dib) != VKD_OK)
            state.SkipWithError("read failed");
        VkdFreeDib(dib);
    }
    VkdCloseImage(img);
}

// Strips whose cut tiles were not decoded lately: the five strips cut ten
// different tiles, more than the library keeps, so every read decodes afresh.
void BM_VkdReadLevel4StripCold(benchmark::State& state) {
    HVKDIMAGE img = 0;
    VkdOpenImage(S().imageFd, &img);
    VkdSetResolution(img, 4);
    const int16_t tops[] = {5, 210, 415, 620, 825};
    size_t next = 0;
    for (auto _ : state) {
        const int16_t top = tops[next];
        // After the strip at 825 the index goes from 4 back to 0. Strips start 205 rows apart and
        // are 102 high, so no two overlap.
        next = (next + 1) % std::size(tops);
        const VKDRECT16 strip{top, 0, int16_t(top + 102), 1536};
        HVKDDIB dib = nullptr;
        if (VkdReadImage(img, &strip, &dib) != VKD_OK)
            state.SkipWithError("read failed");
        VkdFreeDib(dib);
    }
    VkdCloseImage(img);
}

// Opening the file each time, as the image classes do for every strip.
void BM_VkdOpenAndReadLevel4Strip(benchmark::State& state) {
    const VKDRECT16 strip{0, 0, 102, 1536};
    for (auto _ : state) {
        const int fd = ::open(S().imagePath.c_str(), O_RDONLY);
        HVKDIMAGE img = 0;
        VkdOpenImage(fd, &img);
        VkdSetResolution(img, 4);
        HVKDDIB dib = nullptr;
        VkdReadImage(img, &strip, &dib);
        VkdFreeDib(dib);
        VkdCloseImage(img);
        ::close(fd);
    }
}

void BM_PlainJpegThumbnail(benchmark::State& state) {
    PlainDecode(state, S().thumbJpeg, 192, 128);
}

void BM_VkdOverviewThumbnail(benchmark::State& state) {
    HVKDOVERVIEW ov = 0;
    VkdOpenOverview(S().overviewFd, &ov);
    // Setup stored a single picture in the overview, from the same thumbnail bytes that
    // BM_PlainJpegThumbnail decodes.
    VkdOverviewSelect(ov, 1);
    for (auto _ : state) {
        HVKDDIB dib = nullptr;
        if (VkdOverviewRead(ov, &dib) != VKD_OK)
            state.SkipWithError("read failed");
        VkdFreeDib(dib);
    }
    VkdCloseOverview(ov);
}

// One photo through the writer as mkvelkon takes it (scaled decode, fit,
// five levels), on one thread; mkvelkon runs one such job per core.
void BM_MakeDiscPicture12MP(benchmark::State& state) {
    S().MakePhotos();
    size_t i = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& jpeg = S().photos[i++ % S().photos.size()];
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        vkd::DecodeRgbScaled(jpeg.data(), jpeg.size(), 4000, 2731, &rgb, &w, &h);
        vkd::RgbImage photo;
        photo.width = w;
        photo.height = h;
        photo.pixels = std::move(rgb);
        vkd::EncodedPicture pic;
        std::string error;
        vkd::EncodePhoto(photo, vkd::FitMode::Pad, {}, &pic, &error);
        benchmark::DoNotOptimize(pic.file.data());
    }
    // One photo per iteration, so items per second reads as photos per second.
    state.SetItemsProcessed(int64_t(state.iterations()));
}

} // namespace

BENCHMARK(BM_PlainJpegLevel)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VkdReadLevel)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);
// Level 4 is 1024 rows high, so 0 is the top strip and 461 the middle one: (1024 - 102) / 2 = 461.
BENCHMARK(BM_VkdReadLevel4Strip)->Arg(0)->Arg(461)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VkdReadLevel4StripCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VkdOpenAndReadLevel4Strip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainJpegThumbnail)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VkdOverviewThumbnail)->Unit(benchmark::kMicrosecond);
// UseRealTime bases the iteration count and the rate on wall-clock time instead of CPU time.
BENCHMARK(BM_MakeDiscPicture12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

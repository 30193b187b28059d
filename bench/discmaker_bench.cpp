// The disc maker: making a disc of 300 photos against growing it by one, and
// twelve-megapixel photos at one job against libvips (`vips thumbnail` to
// 3072 x 2048 and a `dzsave` pyramid of JPEG tiles at quality 90), each ratio
// taken within one run; the peak memory of mkvelkon per job.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "discmaker/disc_maker.h"
#include "platform/file_io.h"
#include "vkd/vkd_jpeg.h"

// Times the disc maker on generated photos and sets the results against each other and against the
// vips program. The photos are made on first use in one temporary folder, which also receives the
// discs and goes away at exit. The benchmarks depend on their order: making the large disc leaves
// both the disc that the growing benchmark copies and the time it is divided by, and the vips runs
// leave the times that the twelve-megapixel run is compared with. Library calls are timed inside
// this process, while vips and mkvelkon run as child processes through one helper.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kDiscPhotos = 300;
constexpr int kLargePhotos = 6;

void WriteJpeg(const fs::path& path, const vkd::RgbImage& img, int quality) {
    std::vector<uint8_t> jpeg;
    vkd::EncodeRgb(img.pixels.data(), img.width, img.height, img.width * 3, quality, false, &jpeg);
    WriteFileAtomically(path.string(), jpeg);
}

struct Folders {
    fs::path root;
    fs::path many;  // 300 photos of 1800 x 1200 (the 301st lies beside)
    fs::path extra; // that 301st photo
    fs::path large; // six of 4000 x 3000
    Folders() {
        char tmpl[] = "/tmp/discmaker-bench-XXXXXX";
        root = mkdtemp(tmpl);
        many = root / "many";
        large = root / "large";
        fs::create_directories(many);
        fs::create_directories(large);
        const vkd::RgbImage base = bench::PhotoLike(1800, 1200, 1);
        // Runs one past kDiscPhotos: i = 300 writes p0301.jpg into root instead of many, so the
        // first disc is made without it.
        for (int i = 0; i <= kDiscPhotos; ++i) {
            vkd::RgbImage img = base;
            // Inverts the first byte of pixel i in the top row. The largest index is 300 * 3 =
            // 900, well inside a row of 5400 bytes. Changing a copy of one base image avoids
            // computing the whole picture 301 times.
            img.pixels[size_t(i) * 3] ^= 0xFF; // each photo its own content
            char name[32];
            std::snprintf(name, sizeof name, "p%04d.jpg", i + 1);
            WriteJpeg((i < kDiscPhotos ? many : root) / name, img, 92);
            if (i == kDiscPhotos)
                extra = root / name;
        }
        // Seeds 10 to 15 give each large photo its own grain.
        for (int i = 0; i < kLargePhotos; ++i)
            WriteJpeg(large / ("photo" + std::to_string(i) + ".jpg"),
                      bench::PhotoLike(4000, 3000, 10 + unsigned(i)), 92);
    }
    ~Folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Built at the first call, so a run that needs no photos does not make them. BM_MakeDisc300 calls
// it before its loop, which keeps the encoding out of its time.
Folders& F() {
    static Folders f;
    return f;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// With fresh set, the disc is made anew even where an earlier iteration left one; without it, the
// disc already there can be grown. One job keeps the times comparable between benchmarks.
discmaker::MakeResult Make(const fs::path& photos, const fs::path& disc, bool fresh) {
    discmaker::MakeOptions o;
    o.photos = photos.string();
    o.disc = disc.string();
    o.jobs = 1;
    o.fresh = fresh;
    o.remember = false;
    return discmaker::CDiscMaker(o).Run();
}

// Runs a program to its end; its peak resident memory in bytes, or -1.
long Run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The caller's settings go in front of the inherited ones, because a lookup with getenv takes
    // the first match: VIPS_CONCURRENCY=1 wins over a value already set in the shell.
    std::vector<std::string> envText(env);
    for (char** e = environ; *e; ++e)
        envText.emplace_back(*e);
    std::vector<char*> envp;
    // Pointers are taken only once envText is complete, since a later insertion could move the
    // strings and leave them dangling.
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output and errors are discarded, so they do not mix with the benchmark report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Searches PATH for a bare name such as vips. Failure comes back as a nonzero error number,
    // not as -1.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so earlier children do not raise the figure.
    // Death by a signal and a nonzero exit code both count as failure.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Linux gives ru_maxrss in units of 1024 bytes: 200000 becomes 204800000.
    return usage.ru_maxrss * 1024;
}

bool HaveVips() {
    return Run({"vips", "--version"}) >= 0;
}

// These three stay 0 until their benchmark has run, and the ratios that need them are then left
// out, as when a filter selects only some benchmarks.
double makeSeconds = 0;  // BM_MakeDisc300
double vipsSeconds = 0;  // BM_Vips12MP, its default threads
double vips1Seconds = 0; // BM_Vips12MP, one thread

void BM_MakeDisc300(benchmark::State& state) {
    const fs::path disc = F().root / "disc300";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const discmaker::MakeResult r = Make(F().many, disc, true);
        makeSeconds = Seconds(start);
        if (r.status != discmaker::MakeStatus::Made)
            state.SkipWithError(r.error.c_str());
        state.SetIterationTime(makeSeconds);
    }
    state.counters["photos_per_s"] = kDiscPhotos / makeSeconds;
}

// The disc of 300 photos with one photo more in the folder.
void BM_GrowDisc300By1(benchmark::State& state) {
    // The disc left by BM_MakeDisc300 is only copied, never grown itself, so each iteration starts
    // again from 300 photos.
    const fs::path pristine = F().root / "disc300", disc = F().root / "grown";
    const fs::path added = F().many / F().extra.filename();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove(added, ec);
        fs::remove_all(disc, ec);
        fs::copy(pristine, disc, fs::copy_options::recursive, ec);
        fs::copy_file(F().extra, added, ec);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const discmaker::MakeResult r = Make(F().many, disc, false);
        const double s = Seconds(start);
        total += s;
        // The status alone is not enough: exactly one photo must have been added for the time to
        // mean growth by one.
        if (r.status != discmaker::MakeStatus::Grown || r.added != 1)
            state.SkipWithError(("did not grow: " + r.error).c_str());
        state.SetIterationTime(s);
    }
    std::error_code ec;
    // Brings the photo folder back to its 300 files for whatever uses it next.
    fs::remove(added, ec);
    // Mean growing time as a share of the making time: 0.9 s over 3 iterations against 60 s gives
    // 0.005.
    if (makeSeconds > 0)
        state.counters["of_making"] = total / double(state.iterations()) / makeSeconds;
}

void BM_Vips12MP(benchmark::State& state) {
    if (!HaveVips()) {
        state.SkipWithError("no vips: install the Debian package libvips-tools");
        return;
    }
    const bool oneThread = state.range(0) == 1;
    const std::vector<std::string> env =
        oneThread ? std::vector<std::string>{"VIPS_CONCURRENCY=1"} : std::vector<std::string>{};
    // The .v suffix selects vips's own uncompressed format, so no extra JPEG encoding comes
    // between the two steps.
    const std::string fitted = (F().root / "fitted.v").string();
    const std::string pyramid = (F().root / "pyramid").string();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kLargePhotos; ++i) {
            const std::string photo = (F().large / ("photo" + std::to_string(i) + ".jpg")).string();
            std::error_code ec;
            // dzsave puts its tiles in a folder with this suffix; the previous photo's tiles are
            // cleared first, and that removal is part of the measured time.
            fs::remove_all(pyramid + "_files", ec);
            // Two processes start for each photo, twelve per iteration, and their start-up is
            // timed too. Only the sign of the memory figure matters here.
            if (Run({"vips", "thumbnail", photo, fitted, "3072", "--height", "2048"}, env) < 0 ||
                Run({"vips", "dzsave", fitted, pyramid, "--suffix", ".jpg[Q=90]"}, env) < 0)
                state.SkipWithError("vips failed");
        }
        const double s = Seconds(start);
        total += s;
        state.SetIterationTime(s);
    }
    (oneThread ? vips1Seconds : vipsSeconds) = total / double(state.iterations());
}

void BM_DiscMaker12MPOneJob(benchmark::State& state) {
    const fs::path disc = F().root / "disc12";
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const discmaker::MakeResult r = Make(F().large, disc, true);
        const double s = Seconds(start);
        total += s;
        if (r.status != discmaker::MakeStatus::Made)
            state.SkipWithError(r.error.c_str());
        state.SetIterationTime(s);
    }
    // Covers all six photos, as the vips times do, so the two means divide directly: 12 s against
    // 6 s gives 2.
    const double mean = total / double(state.iterations());
    if (vipsSeconds > 0)
        state.counters["x_vips"] = mean / vipsSeconds;
    if (vips1Seconds > 0)
        state.counters["x_vips_1thread"] = mean / vips1Seconds;
}

// mkvelkon's peak resident memory over the twelve-megapixel photos.
void BM_MkvelkonPeakMemory(benchmark::State& state) {
    const int jobs = int(state.range(0));
    long peak = 0;
    for (auto _ : state) {
        // Run as a separate process, so the peak excludes the memory this program used for making
        // the photos.
        peak = Run({MOBRA_MKVELKON_PATH, "--new", "--jobs", std::to_string(jobs),
                    F().large.string(), (F().root / "discmem").string()});
        if (peak < 0)
            state.SkipWithError("mkvelkon failed");
    }
    state.counters["peak_MB"] = double(peak) / (1 << 20);
    // Divides the whole peak, including what does not grow with the jobs: 400 at 4 jobs reads as
    // 100 each.
    state.counters["MB_per_job"] = double(peak) / (1 << 20) / jobs;
}

} // namespace

// Benchmarks run in the order registered here, which must keep BM_MakeDisc300 before
// BM_GrowDisc300By1 and BM_Vips12MP before BM_DiscMaker12MPOneJob. Fixed iteration counts stop the
// library from repeating these long runs to settle on a count.
BENCHMARK(BM_MakeDisc300)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_GrowDisc300By1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vips12MP)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscMaker12MPOneJob)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MkvelkonPeakMemory)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

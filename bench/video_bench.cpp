// The 7-page demo album written as a video at 1080p and 30 frames a second,
// the way Export as Video writes it, on 2 cores: how much faster than its own
// length, how much memory at most, and beside it the same frames encoded by
// the ffmpeg program (fed the raw frames through a pipe as they are made)
// with the same codec settings (libx264, preset faster, CRF 20). The demo
// disc and album are made with the project's tools.
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "bench_support.h"
#include "platform/drive_table.h"
#include "video/playback_recorder.h"
#include "video/video_export.h"

namespace {

using Clock = std::chrono::steady_clock;
const QSize kSize(1920, 1080);
constexpr int kFps = 30;

struct Demo {
    std::filesystem::path root;
    VideoAlbum album;
    bool ok = false;
    Demo() {
        root = std::filesystem::temp_directory_path() /
               ("mobra-video-bench-" + std::to_string(::getpid()));
        const std::string disc = (root / "disc").string();
        const std::string photos = (root / "photos").string();
        const std::string alb = (root / "demo.alb").string();
        const std::string make = "'" MOBRA_SOURCE_DIR "/scripts/demo-photos' '" + photos +
                                 "' >/dev/null && '" + MOBRA_MKVELKON_PATH +
                                 "' --label 'MOBRA DEMO' '" + photos + "' '" + disc +
                                 "' >/dev/null && '" + MOBRA_ALBUMTOOL_PATH + "' demo '" + disc +
                                 "' '" + alb + "' 2>/dev/null";
        std::string error;
        ok = std::system(make.c_str()) == 0 && VideoAlbumOfFile(alb, album, error);
        DriveTable::Instance().SetDiscFolders({disc});
    }
    ~Demo() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Demo& TheDemo() {
    static Demo demo;
    return demo;
}

// The first two cores of the machine, for this process and what it starts.
void OnTwoCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    CPU_SET(1, &set);
    sched_setaffinity(0, sizeof set, &set);
}

double g_ours = 0;

void BM_DemoAlbumAsVideo1080p30(benchmark::State& state) {
    OnTwoCores();
    Demo& d = TheDemo();
    if (!d.ok) {
        state.SkipWithError("the demo album could not be made");
        return;
    }
    for (auto _ : state) {
        VideoExportSettings s;
        s.path = (d.root / "demo.mp4").string();
        s.size = kSize;
        s.fps = kFps;
        CVideoExport job;
        const auto start = Clock::now();
        if (job.Run(d.album, s) != VideoExportResult::Written) {
            state.SkipWithError(job.Error().c_str());
            return;
        }
        g_ours = std::chrono::duration<double>(Clock::now() - start).count();
        const double length = job.DurationUs() / 1e6;
        state.counters["video_s"] = length;
        state.counters["export_s"] = g_ours;
        state.counters["times_real_time"] = length / g_ours;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
    }
}

// Frames into the ffmpeg program's standard input.
class PipeSink final : public IRecordSink {
public:
    explicit PipeSink(FILE* pipe) : pipe_(pipe) {}
    bool Frame(const QImage& frame, bool) override {
        for (int y = 0; y < frame.height(); ++y)
            if (std::fwrite(frame.constScanLine(y), 4, static_cast<size_t>(frame.width()), pipe_) !=
                static_cast<size_t>(frame.width()))
                return false;
        return true;
    }
    bool Sound(const float*, size_t) override { return true; }

private:
    FILE* pipe_;
};

void BM_SameFramesByTheFfmpegProgram(benchmark::State& state) {
    OnTwoCores();
    Demo& d = TheDemo();
    if (!d.ok) {
        state.SkipWithError("the demo album could not be made");
        return;
    }
    for (auto _ : state) {
        const std::string out = (d.root / "ffmpeg.mp4").string();
        const std::string command =
            "ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s 1920x1080 -r 30 -i - "
            "-c:v libx264 -preset faster -crf 20 -pix_fmt yuv420p '" +
            out + "'";
        const auto start = Clock::now();
        FILE* pipe = ::popen(command.c_str(), "w");
        if (!pipe) {
            state.SkipWithError("ffmpeg could not be started");
            return;
        }
        PipeSink sink(pipe);
        {
            CPlaybackRecorder recorder(d.album, kSize, kFps);
            recorder.Run(sink);
        }
        const int status = ::pclose(pipe);
        const double theirs = std::chrono::duration<double>(Clock::now() - start).count();
        if (status != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.counters["ffmpeg_s"] = theirs;
        if (g_ours > 0)
            state.counters["ours_over_ffmpeg"] = g_ours / theirs;
    }
}

} // namespace

BENCHMARK(BM_DemoAlbumAsVideo1080p30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SameFramesByTheFfmpegProgram)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

// The 7-page demo album written as a video at 1080p and 30 frames a second,
// the way Export as Video writes it, on 2 cores: how much faster than its own
// length, how much memory at most (run first, the process's peak is the
// export's), and beside it the same frames and sound encoded by the ffmpeg
// program from images written to disk beforehand (not timed), with the same
// codec settings. The demo disc and album are made with the project's tools.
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
#include "encode/video_encoder.h"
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

// The first two cores this process may run on, for it and what it starts.
void OnTwoCores() {
    cpu_set_t may;
    CPU_ZERO(&may);
    if (sched_getaffinity(0, sizeof may, &may) != 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &may)) {
            CPU_SET(cpu, &set);
            ++taken;
        }
    sched_setaffinity(0, sizeof set, &set);
}

// The demo, on two cores; null (the benchmark skipped) when it could not be made.
Demo* OnTwoCoresWithTheDemo(benchmark::State& state) {
    OnTwoCores();
    Demo& d = TheDemo();
    if (d.ok)
        return &d;
    state.SkipWithError("the demo album could not be made");
    return nullptr;
}

double g_ours = 0;

void BM_DemoAlbumAsVideo1080p30(benchmark::State& state) {
    Demo* demo = OnTwoCoresWithTheDemo(state);
    if (!demo)
        return;
    Demo& d = *demo;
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

// The frames as images on disk for the ffmpeg program: each new frame a BMP
// (cheap for it to read), a frame the same as the one before a hard link to
// that one's file; the sound as raw samples.
class ImageSink final : public IRecordSink {
public:
    ImageSink(std::filesystem::path dir, FILE* sound) : dir_(std::move(dir)), sound_(sound) {}
    bool Frame(const QImage& frame, bool changed) override {
        char name[32];
        std::snprintf(name, sizeof name, "%06d.bmp", frames_++);
        const std::filesystem::path path = dir_ / name;
        if (changed || last_.empty()) {
            last_ = path;
            ++images;
            return frame.save(QString::fromStdString(path.string()), "BMP");
        }
        std::error_code ec;
        std::filesystem::create_hard_link(last_, path, ec);
        return !ec;
    }
    bool Sound(const float* samples, size_t frames) override {
        return std::fwrite(samples, sizeof(float) * 2, frames, sound_) == frames;
    }
    int images = 0;

private:
    std::filesystem::path dir_;
    FILE* sound_;
    std::filesystem::path last_;
    int frames_ = 0;
};

void BM_SameFramesByTheFfmpegProgram(benchmark::State& state) {
    Demo* demo = OnTwoCoresWithTheDemo(state);
    if (!demo)
        return;
    Demo& d = *demo;
    const std::filesystem::path frames = d.root / "frames";
    const std::filesystem::path sound = d.root / "sound.f32";
    std::filesystem::create_directories(frames);
    int images = 0;
    {
        FILE* out = std::fopen(sound.c_str(), "wb");
        ImageSink sink(frames, out);
        CPlaybackRecorder recorder(d.album, kSize, kFps);
        const bool written = out && recorder.Run(sink);
        images = sink.images;
        if (!out || std::fclose(out) != 0 || !written) {
            state.SkipWithError("the frames could not be written");
            return;
        }
    }
    // The encoder's own settings: preset, quality, key frames, threads,
    // conversion, colour tags and the sound's codec and rate.
    const std::string command =
        "ffmpeg -v error -y -framerate " + std::to_string(kFps) + " -i '" + frames.string() +
        "/%06d.bmp' -f f32le -ar 48000 -ac 2 -i '" + sound.string() + "' -c:v libx264 -preset " +
        kX264Preset + " -x264-params " + kX264Params + " -crf " +
        std::to_string(DefaultCrf(VideoContainer::Mp4)) + " -g " + std::to_string(kFps * 5) +
        " -threads " + std::to_string(EncoderThreads()) +
        " -sws_flags bilinear -pix_fmt yuv420p -colorspace smpte170m -color_primaries smpte170m"
        " -color_trc smpte170m -color_range tv -c:a aac -b:a 192k '" +
        (d.root / "ffmpeg.mp4").string() + "'";
    for (auto _ : state) {
        const auto start = Clock::now();
        const int status = std::system(command.c_str());
        const double theirs = std::chrono::duration<double>(Clock::now() - start).count();
        if (status != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.counters["images"] = images;
        state.counters["ffmpeg_s"] = theirs;
        if (g_ours > 0)
            state.counters["ours_over_ffmpeg"] = g_ours / theirs;
    }
    std::error_code ec;
    std::filesystem::remove_all(frames, ec);
}

} // namespace

BENCHMARK(BM_DemoAlbumAsVideo1080p30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SameFramesByTheFfmpegProgram)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

// The video file: what ffprobe and ffmpeg read back, settings refused before
// any work, and nothing left behind by a cancel or a failure.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#include "video/support/video_fixture.h"
#include "video/video_export.h"

using namespace video_fixture;

namespace {

// These tests run whole exports of small in-memory albums and judge them from outside. Finished
// files are read back through ffprobe and ffmpeg, and their picture and sound are compared with
// what a CPlaybackRecorder gives for the same album, size and frame rate. The remaining tests make
// an export fail or stop, then look at the result, the reason given and what lies in the target
// folder. The small functions here build the albums and settings and read files, folders and probe
// output for those comparisons.
VideoAlbum TwoPages(const std::string& soundFolder) {
    return Album(
        {{WithSound(Mount(RGB(30, 60, 90)), "tune", true), Picture(1, RECT{20, 20, 170, 120})},
         {Mount(RGB(90, 60, 30), kPageEffectRedrawLeft), Picture(2, RECT{60, 40, 300, 200})}},
        700, 0, 0, soundFolder);
}

// A file that is missing or cannot be opened gives an empty string, so a comparison with the old
// text fails for a lost file as well as for an overwritten one.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// directory_iterator promises no order, so the result is fit for comparing with a list of one
// name; a longer list would have to be sorted first.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

// Each round searches from just past the previous match, so nth counts from 0: "codec_name" with
// nth 1 is the second stream's codec. A key that occurs too seldom gives an empty string.
std::string Value(const std::string& probe, const std::string& key, int nth = 0) {
    size_t at = 0;
    for (int i = 0; i <= nth; ++i) {
        at = probe.find(key + "=", at);
        if (at == std::string::npos)
            return {};
        at += key.size() + 1;
    }
    return probe.substr(at, probe.find('\n', at) - at);
}

} // namespace

TEST(VideoExport, WritesMp4AndWebmThatFfmpegReadsBack) {
    TempDir dir;
    Disc disc(dir.path() / "disc", 2);
    // The tune lasts 0.5 s, less than the 700 ms page wait in TwoPages, and it is marked to loop.
    WriteWav(dir.file("sound/tune.wav"), 0.5);
    const struct {
        const char* name;
        const char* video;
        const char* audio;
    } kCases[] = {{"a.mp4", "h264", "aac"}, {"a.webm", "vp9", "opus"}};
    for (const auto& c : kCases) {
        VideoExportSettings s;
        s.path = dir.file(c.name);
        s.size = QSize(320, 180);
        s.fps = 10;
        CVideoExport job;
        ASSERT_EQ(job.Run(TwoPages(dir.file("sound")), s), VideoExportResult::Written)
            << job.Error();
        const std::string probe = Probe(s.path);
        EXPECT_EQ(Value(probe, "codec_name", 0), c.video) << probe;
        EXPECT_EQ(Value(probe, "codec_name", 1), c.audio) << probe;
        EXPECT_EQ(Value(probe, "width"), "320");
        EXPECT_EQ(Value(probe, "height"), "180");
        EXPECT_EQ(Value(probe, "sample_rate"), "48000");
        EXPECT_EQ(Value(probe, "channels"), "2");
        // At 10 frames a second one frame lasts 100000 µs; the integer division drops a last part
        // shorter than a frame.
        const int64_t frames = job.DurationUs() / 100000;
        EXPECT_EQ(std::stoll(Value(probe, "nb_read_frames")), frames);
        // The tolerance of 0.1 s is the length of one frame at this rate.
        EXPECT_NEAR(std::stod(Value(probe, "duration")), job.DurationUs() / 1e6, 0.1);

        // A still moment of page 1 is the page, well above 35 dB.
        const QImage frame = DecodeFrame(s.path, 4, 320, 180);
        ASSERT_FALSE(frame.isNull());
        // The reference is recorded afresh with the size and rate of the export, so that equal
        // frame indexes mean equal moments.
        CPlaybackRecorder recorder(TwoPages(dir.file("sound")), QSize(320, 180), 10);
        KeepingSink sink;
        ASSERT_TRUE(recorder.Run(sink));
        // 35 dB is a mean squared error of about 20.6 (65025 / 10^3.5), or some 4.5 levels out of
        // 255 in each colour channel.
        EXPECT_GT(Psnr(frame, sink.frames[4]), 35.0) << c.name;

        // The sound track is the recorder's within the codec's error.
        const std::vector<float> heard = DecodeSound(s.path);
        // The loop below stops at the shorter track, so without this a file with hardly any sound
        // could pass.
        ASSERT_GE(heard.size(), sink.sound.size() / 2);
        double sig = 0, err = 0;
        // Opus starts a few milliseconds late; the level over 10 ms blocks.
        const size_t block = 960;
        for (size_t b = 0; b + 2 * block < sink.sound.size() && b + 2 * block < heard.size();
             b += block) {
            double a = 0, h = 0;
            for (size_t i = b; i < b + block; ++i) {
                a += sink.sound[i] * sink.sound[i];
                h += heard[i] * heard[i];
            }
            sig += a;
            // Comparing the root of each block's energy ignores the exact waveform, which a small
            // delay would shift. A track 10% too quiet throughout gives err / sig = 0.01; the
            // limit of 0.05 is reached at about 22%.
            err += (std::sqrt(a) - std::sqrt(h)) * (std::sqrt(a) - std::sqrt(h));
        }
        // A silent reference would make the ratio below meaningless.
        EXPECT_GT(sig, 0);
        EXPECT_LT(err / sig, 0.05) << c.name;
    }
}

TEST(VideoExport, RefusesWhatTheEncoderCannotTakeBeforeStarting) {
    TempDir dir;
    const struct {
        const char* name;
        QSize size;
        int fps;
        int crf;
    } kCases[] = {
        {"odd.mp4", QSize(321, 180), 30, -1},    {"odd.webm", QSize(320, 181), 30, -1},
        {"huge.mp4", QSize(4096, 2160), 30, -1}, {"tiny.mp4", QSize(8, 8), 30, -1},
        {"still.mp4", QSize(320, 180), 0, -1},   {"fast.mp4", QSize(320, 180), 120, -1},
        {"crf.mp4", QSize(320, 180), 30, 52},    {"name.avi", QSize(320, 180), 30, -1},
    };
    for (const auto& c : kCases) {
        VideoExportSettings s;
        s.path = dir.file(c.name);
        s.size = c.size;
        s.fps = c.fps;
        s.crf = c.crf;
        // Check gives its reason without a job; Run is then called with the same settings and has
        // to refuse them too.
        EXPECT_FALSE(CVideoExport::Check(s).empty()) << c.name;
        CVideoExport job;
        EXPECT_EQ(job.Run(Album({{Mount(RGB(1, 2, 3))}}, 100), s), VideoExportResult::Failed);
        EXPECT_FALSE(job.Error().empty());
    }
    // Nothing was made.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // The counterpart to the table: a large even size in a .webm passes, so Check does not simply
    // refuse everything.
    VideoExportSettings fine;
    fine.path = dir.file("ok.webm");
    fine.size = QSize(3840, 2160);
    EXPECT_EQ(CVideoExport::Check(fine), "");
}

TEST(VideoExport, ACancelOrAFailureLeavesNothingAndTheOldFileAsItWas) {
    TempDir dir;
    const std::string old = dir.file("old.mp4");
    { std::ofstream(old) << "the old video"; }
    VideoExportSettings s;
    s.path = old;
    s.size = QSize(160, 120);
    s.fps = 10;
    std::atomic<bool> cancel{false};
    // One job serves both runs, so the second also shows that a job can be used again after a
    // cancel.
    CVideoExport job;
    // Cancelled as soon as it tells its first progress.
    EXPECT_EQ(job.Run(
                  Album({{Mount(RGB(1, 2, 3))}, {Mount(RGB(3, 2, 1))}}, 2000), s,
                  [&](const VideoExportProgress&) { cancel = true; }, &cancel),
              VideoExportResult::Cancelled);
    EXPECT_EQ(FirstLine(old), "the old video");
    // A folder that is not there: a clear reason, nothing made.
    s.path = dir.file("gone/new.mp4");
    EXPECT_EQ(job.Run(Album({{Mount(RGB(1, 2, 3))}}, 100), s), VideoExportResult::Failed);
    EXPECT_NE(job.Error().find("cannot create a file in"), std::string::npos) << job.Error();
    // Only regular files count, each adding 1; the one expected is old.mp4.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

VideoExportSettings SmallVideo(const std::string& path) {
    VideoExportSettings s;
    s.path = path;
    s.size = QSize(320, 180);
    s.fps = 10;
    return s;
}

// Plain mounts without pictures or sound, so the tests using it need neither a Disc nor a WAV
// file.
VideoAlbum TwoColours() {
    return Album({{Mount(RGB(200, 30, 30))}, {Mount(RGB(30, 200, 30))}}, 3000);
}

TEST(VideoExport, AFullDiskSaysWhyAndLeavesTheOldFileAsItWas) {
    TempDir dir;
    const std::string old = dir.file("old.mp4");
    { std::ofstream(old) << "the old video"; }
    // A file-size limit makes the writes fail part way, as a full disk does.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process; once it is ignored, the write that passes the limit
    // fails with EFBIG instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CVideoExport job;
    // The result is kept and checked later, because the limit holds for the whole process and must
    // be lifted before anything else writes.
    const VideoExportResult result = job.Run(TwoColours(), SmallVideo(old));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(result, VideoExportResult::Failed);
    EXPECT_NE(job.Error().find(std::strerror(EFBIG)), std::string::npos) << job.Error();
    // Comparing the whole folder also catches a partly written file left under another name.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"old.mp4"});
    EXPECT_EQ(FirstLine(old), "the old video");
}

TEST(VideoExport, AFolderThatMayNotBeWrittenSaysWhyAndGetsNothing) {
    TempDir dir;
    const std::filesystem::path locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    // Root may write whatever the permission bits say, so the folder is asked rather than the mode
    // trusted.
    const bool mayWrite = ::access(locked.c_str(), W_OK) == 0;
    CVideoExport job;
    // Where writing is possible the export is not run; the value put in its place is never
    // checked, since the test is skipped first.
    const VideoExportResult result =
        mayWrite ? VideoExportResult::Failed
                 : job.Run(TwoColours(), SmallVideo((locked / "new.mp4").string()));
    // Given back before the skip or any check can leave the test, so that the folder can be read
    // and removed.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    if (mayWrite)
        GTEST_SKIP() << "run as root: every folder may be written to";
    EXPECT_EQ(result, VideoExportResult::Failed);
    EXPECT_NE(job.Error().find("cannot create a file in"), std::string::npos) << job.Error();
    EXPECT_NE(job.Error().find(std::strerror(EACCES)), std::string::npos) << job.Error();
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

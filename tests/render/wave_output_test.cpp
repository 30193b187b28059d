// The page sound as it reaches the output: SDL's disk driver writes every
// sample the device hands out to a file, which is compared with the WAV.
// The player waits on the device's own clock (bytes handed out), so the
// driver may run faster than real time.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/native_path.h"
#include "render/support/wave_fixture.h"
#include "render/wave_player.h"
#include "support/temp_dir.h"
#include "view/page_sound.h"
#include "view/support/view_test_support.h"

using namespace wave_fixture;

namespace {

struct Row {
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;
};

std::string Name(const ::testing::TestParamInfo<Row>& i) {
    return std::to_string(i.param.rate) + "Hz" + std::to_string(i.param.bits) + "bit" +
           (i.param.channels == 1 ? "Mono" : "Stereo");
}

class Finished : public IWavePlayerHost {
public:
    explicit Finished(CWavePlayer& p) : player(p) { player.SetHost(this); }
    ~Finished() override { player.SetHost(nullptr); }
    void SoundFinished() override {
        ++count;
        player.Close();
    }
    CWavePlayer& player;
    int count = 0;
};

void Pause() {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// SDL's disk output into a file of the test's folder, and a player that
// waits on its clock. The driver hands out a period (about 20 ms) every
// `delayMs` (0: in real time); what depends on the test's own pace runs in
// real time, so that a busy machine cannot make the output late.
struct DiskOutput {
    explicit DiskOutput(int delayMs) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        if (delayMs > 0)
            setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
        else
            unsetenv("SDL_DISKAUDIODELAY");
    }
    uint32_t NowMs() const {
        const uint32_t perSecond = device.Format().BytesPerSecond();
        return perSecond ? static_cast<uint32_t>(device.StreamBytes() * 1000 / perSecond) : 0;
    }
    // Services as the program does, until `done` or `ms` of output have passed.
    template <typename Done> void Run(WaveHandle h, uint32_t ms, Done done) {
        const uint32_t until = NowMs() + ms;
        const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && NowMs() < until && std::chrono::steady_clock::now() < wallLimit) {
            player.Service(h);
            Pause();
        }
    }
    // What reached the output; the device is closed first.
    std::vector<uint8_t> Output() {
        player.Close();
        return ReadAllBytes(file);
    }
    std::string WriteWav(const std::vector<uint8_t>& bytes, const char* name = "s.wav") {
        WriteAllBytes(dir.file(name), bytes);
        return dir.file(name);
    }

    TempDir dir;
    std::string file = dir.file("output.raw");
    CSdlWaveOut device;
    CWavePlayer player{device, WaveClock{[this] { return NowMs(); }, Pause}};
};

class WaveOutput : public ::testing::TestWithParam<Row> {
protected:
    WaveFormat format = Pcm(GetParam().rate, GetParam().bits, GetParam().channels);
};

TEST_P(WaveOutput, ASoundPlayedOnceReachesTheOutputWholeAndThenStops) {
    // Fast, but with half a second at least to refill a half in.
    const uint32_t halfMs = CWavePlayer::kHalfBytes * 1000 / format.BytesPerSecond();
    DiskOutput out(std::max<int>(1, static_cast<int>(20 * 500 / halfMs)));
    // Longer than one half of the buffer: the halves are refilled as it plays.
    const std::vector<uint8_t> data =
        Samples(format, (CWavePlayer::kHalfBytes * 3 / 2) / format.blockAlign + 7);
    Finished host(out.player);
    const WaveHandle h = out.player.Open(out.WriteWav(Wav(format, data)));
    ASSERT_NE(h, kNoWave) << out.player.DeviceError();
    out.player.SetPasses(h, 1);
    out.Run(h, 600000, [&] { return host.count > 0; });
    EXPECT_EQ(host.count, 1); // and the device closed with it

    const std::vector<uint8_t> played = out.Output();
    const size_t at = Find(played, data);
    ASSERT_NE(at, std::string::npos);
    const uint8_t silence = format.SilenceByte();
    EXPECT_TRUE(AllAre(played, 0, at, silence));
    EXPECT_TRUE(AllAre(played, at + data.size(), played.size(), silence));
}

TEST_P(WaveOutput, ALoopedSoundStartsAgainAfterNothingButABriefSilence) {
    DiskOutput out(0);
    // Data within one half: it is queued with silence at once.
    const std::vector<uint8_t> data = Samples(format, format.samplesPerSec / 10);
    Finished host(out.player);
    const WaveHandle h = out.player.Open(out.WriteWav(Wav(format, data)));
    ASSERT_NE(h, kNoWave) << out.player.DeviceError();
    out.player.SetPasses(h, 0);
    out.Run(h, 400, [] { return false; });
    EXPECT_EQ(host.count, 0);

    const std::vector<uint8_t> played = out.Output();
    const size_t first = Find(played, data);
    ASSERT_NE(first, std::string::npos);
    const size_t second = Find(played, data, first + data.size());
    const size_t third = Find(played, data, second + data.size());
    ASSERT_NE(third, std::string::npos);
    // Between two passes only silence: no click, and no more than a couple
    // of the device's periods of it.
    for (auto [end, next] :
         {std::pair(first + data.size(), second), std::pair(second + data.size(), third)}) {
        EXPECT_TRUE(AllAre(played, end, next, format.SilenceByte()));
        const double gapMs = (next - end) * 1000.0 / format.BytesPerSecond();
        EXPECT_LT(gapMs, 100.0);
        RecordProperty("loop_gap_ms", std::to_string(gapMs));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveOutput,
                         ::testing::Values(Row{11025, 8, 1}, Row{22050, 8, 2}, Row{22050, 16, 1},
                                           Row{44100, 16, 2}, Row{48000, 16, 2}, Row{48000, 8, 1}),
                         Name);

// Magnitude of the 16-bit sample at byte `i`.
int Magnitude(const std::vector<uint8_t>& b, size_t i) {
    return std::abs(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
}

TEST(WaveOutputFade, AFadeLowersTheVolumeInThirtyTwoStepsOfNinetyThreeMilliseconds) {
    DiskOutput out(2);
    const WaveFormat format = Pcm(22050, 16, 2);
    const int16_t magnitude = 30000;
    const std::vector<uint8_t> data = Square(format, format.samplesPerSec * 5, magnitude);
    Finished host(out.player);
    const WaveHandle h = out.player.Open(out.WriteWav(Wav(format, data)));
    ASSERT_NE(h, kNoWave) << out.player.DeviceError();
    out.player.SetPasses(h, 1);
    out.Run(h, 300, [] { return false; });
    out.player.FadeOut(h);
    EXPECT_EQ(out.player.State(), CWavePlayer::kStopped);
    out.Run(h, 50, [] { return false; }); // what follows the fade
    uint32_t volume = 0;
    ASSERT_TRUE(out.device.GetVolume(volume));
    EXPECT_EQ(volume, IWaveOut::kFullVolume); // for the next sound

    // The runs of one magnitude after the sound began.
    const std::vector<uint8_t> played = out.Output();
    size_t i = 0;
    while (i + 1 < played.size() && Magnitude(played, i) == 0)
        i += 2;
    std::vector<std::pair<int, size_t>> runs; // magnitude, samples
    for (; i + 1 < played.size(); i += 2) {
        const int m = Magnitude(played, i);
        if (runs.empty() || runs.back().first != m)
            runs.push_back({m, 0});
        ++runs.back().second;
    }
    ASSERT_GE(runs.size(), 32u);
    EXPECT_EQ(runs[0].first, magnitude);
    const double perMs = format.samplesPerSec * format.channels / 1000.0;
    for (int k = 1; k <= 31; ++k) {
        const uint32_t level = 0xFFFF - 2048u * static_cast<uint32_t>(k);
        ASSERT_EQ(runs[k].first, magnitude * static_cast<int>(level) / 0xFFFF) << "step " << k;
        // At least its 93 ms, less the period (23 ms here) in which it began.
        EXPECT_GE(runs[k].second / perMs, 93.0 - 24.0) << "step " << k;
    }
    // The last step reaches 0, and nothing sounds after it.
    EXPECT_EQ(runs[32].first, 0);
    EXPECT_EQ(runs.size(), 33u);
}

TEST(WaveOutputPages, TheSameFileOnTheNextPagePlaysOnWithoutStartingAgain) {
    DiskOutput out(0);
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    const WaveFormat format = Pcm(22050, 16, 1);
    const std::vector<uint8_t> data = Samples(format, format.samplesPerSec / 2);
    std::filesystem::create_directories(out.dir.path() / "Sound");
    WriteAllBytes((out.dir.path() / "Sound" / "Tune.wav").string(), Wav(format, data));
    const ProgramValues saved = Program();
    AnsiString folder;
    ASSERT_TRUE(NativeToWindowsPath(out.dir.path().string() + "/", folder));
    Program().albumFolder = folder;
    Program().soundFolder = AnsiString::Ascii(".\\Sound\\");
    view.SetWavePlayer(&out.player);
    tv.MakeMountAlbum(2, 1, [](uint32_t) { return RGB(1, 2, 3); });
    for (uint32_t n = 1; n <= 2; ++n) {
        MountRecord& m = *view.Document().Album().FindPage(n)->records[0].Get<MountRecord>();
        m.soundFile = AnsiString::Ascii("tune"); // the case of the file does not matter
        m.soundOn = 1;
        m.soundLoop = n == 1 ? 1 : 0;
    }
    view.ShowPage();
    tv.RunUntilBuilt();
    ASSERT_TRUE(view.PageSound().HasSound());
    // Into the page's first pass, then the next page with the same sound.
    const uint32_t began = out.NowMs();
    while (out.NowMs() < began + 200) {
        view.IdlePass();
        Pause();
    }
    view.NextPage();
    tv.RunUntilBuilt();
    const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (view.PageSound().HasSound() && std::chrono::steady_clock::now() < wallLimit) {
        view.PageSound().TimerService();
        Pause();
    }
    EXPECT_FALSE(view.PageSound().HasSound()); // the pass ended and the sound with it
    EXPECT_TRUE(ui.boxes.empty());
    view.SetWavePlayer(nullptr);
    Program() = saved;

    // The pass begun on page 1 went on into page 2 without a break.
    const std::vector<uint8_t> played = out.Output();
    const size_t at = Find(played, data);
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(AllAre(played, at + data.size(), played.size(), format.SilenceByte()));
}

} // namespace

// Once the sound device is open, SIGTERM and SIGINT are still the program's
// own: SDL would have turned them into events nobody reads.
TEST(WaveOutputSignals, OpeningTheDeviceLeavesTheSignalsAlone) {
    auto openThenLook = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        CSdlWaveOut device;
        std::string error;
        if (!device.Open(Pcm(22050, 16, 1), error)) {
            fprintf(stderr, "no device: %s\n", error.c_str());
            std::_Exit(1);
        }
        struct sigaction term = {}, interrupt = {};
        sigaction(SIGTERM, nullptr, &term);
        sigaction(SIGINT, nullptr, &interrupt);
        fprintf(stderr, "left alone: %d\n",
                term.sa_handler == SIG_DFL && interrupt.sa_handler == SIG_DFL);
        std::_Exit(0);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // SDL starts afresh in the child
    EXPECT_EXIT(openThenLook(), ::testing::ExitedWithCode(0), "left alone: 1");
}

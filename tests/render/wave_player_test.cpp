// The player's buffer halves, passes and fade-out, against a device in
// software that plays the buffer the way a sound card does and a clock that
// moves only when the player waits.
#include <gtest/gtest.h>

#include <cstring>

#include "render/support/wave_fixture.h"
#include "render/wave_player.h"
#include "support/temp_dir.h"

using namespace wave_fixture;

namespace {

// Drives the player through small WAV files and checks what the software device was told and what
// it played, which it collects in `out`. Nothing runs in real time: a test moves the device itself
// with Play, while the player's own waits move clock and device together through the callbacks
// handed to it. Service has to be called between stretches of play, since that is where the player
// refills halves, begins the next pass and notices the end. The host counts each end and closes
// the player, which leaves it ready for another Open.
struct PlayerTest : ::testing::Test {
    TempDir dir;
    SoftWaveOut device;
    uint32_t clock = 0;
    bool deviceMoves = true;
    // A millisecond of waiting: a millisecond of sound plays meanwhile.
    CWavePlayer player{device, WaveClock{[this] { return clock; },
                                         [this] {
                                             // The clock moves even while the device stands still,
                                             // so a wait that watches only the device's position
                                             // can be told from one that also watches the time.
                                             ++clock;
                                             if (deviceMoves)
                                                 device.Play(OneMs());
                                         }}};
    int finished = 0;
    struct Host : IWavePlayerHost {
        explicit Host(PlayerTest& t) : test(t) {}
        // The sound is closed from within the player's own call, so the player must cope with
        // losing it before Service returns. PlayOut relies on that Service then giving 0.
        void SoundFinished() override {
            ++test.finished;
            test.player.Close();
        }
        PlayerTest& test;
    } host{*this};

    PlayerTest() { player.SetHost(&host); }

    // Rounds down to whole sample frames: 22050 Hz in 16-bit stereo gives 22 frames of 4 bytes, 88
    // in all. The lower bound of one frame keeps a wait from standing still at rates under 1000.
    size_t OneMs() const {
        const WaveFormat& f = device.format;
        return std::max<size_t>(1, f.samplesPerSec / 1000) * f.blockAlign;
    }
    WaveHandle OpenWav(const std::vector<uint8_t>& bytes) {
        WriteAllBytes(dir.file("s.wav"), bytes);
        return player.Open(dir.file("s.wav"));
    }
    // Plays in periods of `period` bytes, servicing after each, until the
    // sound stops or `limit` bytes have played.
    void PlayOut(WaveHandle h, size_t period, size_t limit) {
        // Service comes before Play in each round, so the first one starts the sound before the
        // device is asked to move. The limit makes a sound that never ends fail a test instead of
        // hanging it.
        for (size_t n = 0; n < limit && player.Service(h) != 0; n += period)
            device.Play(period);
    }
};

struct Row {
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;
};

class Streaming : public PlayerTest, public ::testing::WithParamInterface<Row> {
protected:
    WaveFormat format = Pcm(GetParam().rate, GetParam().bits, GetParam().channels);
};

TEST_P(Streaming, ALongSoundPlaysHalfByHalfInOrderFollowedBySilence) {
    // Two and a half halves and three frames more, so the data ends neither at a half's edge nor
    // at the end of a period.
    const std::vector<uint8_t> data =
        Samples(format, (CWavePlayer::kHalfBytes * 5 / 2) / format.blockAlign + 3);
    // What follows the data chunk in the file is never played.
    const std::vector<uint8_t> trailer(64, 0x55);
    // If reading ran on past the data chunk, the 0x55 bytes would turn up where the last check
    // expects silence.
    const WaveHandle h =
        OpenWav(WavBuilder().Format(format).Data(data).Chunk("LIST", trailer).Bytes());
    ASSERT_NE(h, kNoWave);
    player.SetPasses(h, 1);
    PlayOut(h, 4096, 4 * CWavePlayer::kBufferBytes);
    EXPECT_EQ(finished, 1);
    // One write carries the whole sound: the halves are refilled in place while the device goes
    // round the buffer.
    EXPECT_EQ(device.writes, 1);
    EXPECT_EQ(device.loops, 2u); // 2.5 halves need the buffer twice

    // Has to stop the test when too little was played, because the comparison below reads
    // data.size() bytes of `out`.
    ASSERT_GE(device.out.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), device.out.begin()));
    EXPECT_TRUE(AllAre(device.out, data.size(), device.out.size(), format.SilenceByte()));
}

TEST_P(Streaming, DataWithinOneHalfIsQueuedAtOnceAndPlaysThatManyPasses) {
    const std::vector<uint8_t> data = Samples(format, 1000);
    const WaveHandle h = OpenWav(Wav(format, data));
    ASSERT_NE(h, kNoWave);
    player.SetPasses(h, 2);
    ASSERT_EQ(player.Service(h), 1);
    EXPECT_EQ(player.State(), CWavePlayer::kLastQueued);
    PlayOut(h, 256, CWavePlayer::kBufferBytes);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(device.writes, 2); // written again for the second pass

    // The search begins behind the first pass, so it can only find the second. With 1000 bytes of
    // data the pass ends inside the fourth period of 256, and the second must begin by byte 1511.
    const size_t second = Find(device.out, data, data.size());
    ASSERT_NE(second, std::string::npos);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), device.out.begin()));
    EXPECT_TRUE(AllAre(device.out, data.size(), second, format.SilenceByte()));
    EXPECT_LT(second - data.size(), 2 * 256u); // the periods in which the end was seen
    EXPECT_TRUE(AllAre(device.out, second + data.size(), device.out.size(), format.SilenceByte()));
}

// Frames of one, four and two bytes, with 8-bit sound among them because its silence is not zero.
INSTANTIATE_TEST_SUITE_P(Formats, Streaming,
                         ::testing::Values(Row{11025, 8, 1}, Row{44100, 16, 2}, Row{22050, 16, 1}));

TEST_F(PlayerTest, WiderSamplesPlayAsTheirSixteenBitsInOrder) {
    // 16-bit samples that every stored form holds exactly; enough for 2.5 halves.
    const WaveFormat out = Pcm(44100, 16, 2);
    std::vector<uint8_t> expected =
        Samples(out, (CWavePlayer::kHalfBytes * 5 / 2) / out.blockAlign + 3);
    // Samples lie low byte first, so the pair 00 80 is -32768 and becomes 01 80, which is -32767.
    for (size_t i = 1; i < expected.size(); i += 2)
        if (expected[i] == 0x80 && expected[i - 1] == 0)
            expected[i - 1] = 1; // -32768: floats reach only -1.0, -32767
    const size_t n = expected.size() / 2;
    auto sample = [&](size_t i) {
        return static_cast<int16_t>(expected[2 * i] | expected[2 * i + 1] << 8);
    };
    // 24 and 32 are widths of integer samples; 3 picks 32-bit float.
    for (const int form : {24, 32, 3}) {
        std::vector<uint8_t> stored;
        for (size_t i = 0; i < n; ++i) {
            const int16_t v = sample(i);
            if (form == 3) {
                const float f = v / 32767.0f;
                uint8_t bytes[4];
                std::memcpy(bytes, &f, 4);
                stored.insert(stored.end(), bytes, bytes + 4);
            } else {
                // One filler byte for 24 bits, two for 32, stored below the 16 bits that count.
                // They are not zero, so the player has to cut them off: rounding up would change
                // the sample.
                for (int k = 0; k < form / 8 - 2; ++k)
                    stored.push_back(static_cast<uint8_t>(0x5A + i + k)); // bits below 16
                PutU16(stored, static_cast<uint16_t>(v));
            }
        }
        const WaveFormat f =
            form == 3 ? Float32(44100, 2) : Pcm(44100, static_cast<uint16_t>(form), 2);
        // Device and player serve all three forms, so the output and the count of ends must start
        // afresh each time.
        device.out.clear();
        finished = 0;
        const WaveHandle h = OpenWav(WavBuilder().Format(f).Data(stored).Bytes());
        ASSERT_NE(h, kNoWave) << form;
        EXPECT_EQ(device.format.bitsPerSample, 16);
        player.SetPasses(h, 1);
        PlayOut(h, 4096, 4 * CWavePlayer::kBufferBytes);
        EXPECT_EQ(finished, 1) << form;
        ASSERT_GE(device.out.size(), expected.size()) << form;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), device.out.begin())) << form;
        EXPECT_TRUE(AllAre(device.out, expected.size(), device.out.size(), 0)) << form;
    }
}

TEST_F(PlayerTest, AnEndlessSoundAskedToStopEndsWithItsPass) {
    const WaveFormat f = Pcm(22050, 16, 1);
    const std::vector<uint8_t> data = Samples(f, 3000);
    const WaveHandle h = OpenWav(Wav(f, data));
    ASSERT_NE(h, kNoWave);
    player.SetPasses(h, 0);
    // Room for about five passes of 6000 bytes; the silence between passes takes some of it, so
    // only three writes are asked for.
    PlayOut(h, 512, 5 * data.size()); // passes go on
    EXPECT_EQ(finished, 0);
    EXPECT_GE(device.writes, 3);
    // Once the last data of a pass is queued, its write is already counted, so the count taken
    // below must not grow after the request.
    while (player.State() != CWavePlayer::kLastQueued) {
        player.Service(h);
        device.Play(512);
    }
    player.RequestStopAtEnd();
    const int writes = device.writes;
    PlayOut(h, 512, CWavePlayer::kBufferBytes);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(device.writes, writes);
}

TEST_F(PlayerTest, ADeviceThatHasPlayedAllItsRoundsHasEndedTheSound) {
    // Serviced too late, the device stops after its rounds with its
    // position at the buffer's start, inside the last data.
    const WaveFormat f = Pcm(11025, 8, 1);
    const WaveHandle h = OpenWav(Wav(f, Samples(f, 500)));
    ASSERT_NE(h, kNoWave);
    player.SetPasses(h, 1);
    ASSERT_EQ(player.Service(h), 1);
    device.Play(CWavePlayer::kBufferBytes + 100);
    EXPECT_EQ(player.Service(h), 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(PlayerTest, PrefetchWaitsForTheNextHalfAndRefillsTheOneJustPlayed) {
    const WaveFormat f = Pcm(48000, 16, 2); // a millisecond is 192 bytes
    // Three halves: two fill the buffer, and the third is left for Prefetch to read.
    const WaveHandle h = OpenWav(Wav(f, Samples(f, 3 * CWavePlayer::kHalfBytes / f.blockAlign)));
    ASSERT_NE(h, kNoWave);
    player.SetPasses(h, 1);
    player.Service(h); // half 0 read, playing
    player.Service(h); // half 1 read
    // Stops 768 bytes short of the half's end. Four waits of 192 bytes cover exactly that, hence
    // the clock of 4 below.
    device.Play(CWavePlayer::kHalfBytes - 4 * OneMs());
    EXPECT_EQ(player.MsToEndOfPlayingHalf(), 4u);
    player.Prefetch(h);
    EXPECT_EQ(clock, 4u);
    EXPECT_EQ(device.played, CWavePlayer::kHalfBytes); // half 1 has begun
    EXPECT_EQ(player.State(), CWavePlayer::kStreaming);

    // A device that stops moving holds the program no longer than the limit.
    deviceMoves = false;
    player.Prefetch(h);
    EXPECT_EQ(clock, 4u + CWavePlayer::kPrefetchLimitMs);
}

TEST_F(PlayerTest, AFadeLowersEachChannelInThirtyTwoStepsAndRestoresTheVolume) {
    const WaveFormat f = Pcm(22050, 16, 2);
    const WaveHandle h = OpenWav(Wav(f, Samples(f, 22050 * 6)));
    ASSERT_NE(h, kNoWave);
    player.SetPasses(h, 1);
    player.Service(h);
    // The low word is the left channel, the high word the right.
    device.volume = 0x8000FFFF; // right at half volume
    const size_t before = device.volumes.size();
    player.FadeOut(h);
    // Thirty-two steps and one more call that puts the old volume back.
    ASSERT_EQ(device.volumes.size() - before, 33u);
    // Each channel falls by its level divided by 32, rounded down, plus one: 65535 gives 2048 and
    // 32768 gives 1025. The extra one makes step 32 pass zero, so the result is held at 0; at step
    // 31 the channels still have 2047 and 993.
    for (int k = 1; k <= 32; ++k) {
        const uint32_t left = std::max(0, 0xFFFF - 2048 * k);
        const uint32_t right = std::max(0, 0x8000 - 1025 * k);
        EXPECT_EQ(device.volumes[before + k - 1], left | (right << 16)) << "step " << k;
    }
    EXPECT_EQ(device.volumes.back(), 0x8000FFFFu);
    EXPECT_EQ(clock, 32u * CWavePlayer::kFadeStepMs);
    EXPECT_EQ(player.State(), CWavePlayer::kStopped);
    EXPECT_EQ(device.buffer, nullptr); // reset
}

TEST_F(PlayerTest, AVolumeThatCannotBeReadStopsTheSoundWithoutFading) {
    const WaveFormat f = Pcm(22050, 8, 1);
    const WaveHandle h = OpenWav(Wav(f, Samples(f, 22050)));
    player.SetPasses(h, 1);
    player.Service(h);
    device.volumeWorks = false;
    player.FadeOut(h);
    // No volume is set at all, not even to restore one, and the clock below shows that no step was
    // waited for.
    EXPECT_TRUE(device.volumes.empty());
    EXPECT_EQ(clock, 0u);
    EXPECT_EQ(player.State(), CWavePlayer::kStopped);
}

TEST_F(PlayerTest, ADeviceThatCannotOpenGivesItsReasonAndNoSound) {
    const WaveFormat f = Pcm(22050, 8, 1);
    device.openError = "Device or resource busy";
    EXPECT_EQ(OpenWav(Wav(f, Samples(f, 100))), kNoWave);
    EXPECT_EQ(player.DeviceError(), "Device or resource busy");
    EXPECT_FALSE(player.IsOpen());
    // A file that is no WAV never reaches the device.
    device.openError.clear();
    EXPECT_EQ(OpenWav({'R', 'I', 'F', 'F'}), kNoWave);
    EXPECT_TRUE(player.DeviceError().empty());
    // The one open counted is the refused attempt above, so the bad file was turned down before
    // the device was asked. The earlier reason must not linger in DeviceError either.
    EXPECT_EQ(device.opens, 1);
}

} // namespace

// The WAV player: streams one WAV file at a time through the wave output
// device. One buffer of 786,432 bytes is played in a loop by the device as
// two halves; whenever the device enters the half filled last, the other one
// (just played) is refilled from the file. The last data is followed by
// silence; when it has played, the sound stops, or starts again from its
// beginning for as many passes as it has. Nothing runs by itself: the owner
// services the player more often than a half lasts (2.2 s at 44,100 Hz
// 16-bit stereo).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/wave_out.h"
#include "render/wav_reader.h"

// The open file of a sound; kNoWave when none is open.
using WaveHandle = int;
constexpr WaveHandle kNoWave = -1;

// Who is told when a sound has ended by itself.
class IWavePlayerHost {
public:
    virtual ~IWavePlayerHost() = default;
    // The last pass has ended (or a rewind failed): the host closes the player.
    virtual void SoundFinished() = 0;
};

// Where the player waits (the fade-out's steps, prefetching): the clock in
// milliseconds and what to do between two looks at it.
struct WaveClock {
    std::function<uint32_t()> now;
    std::function<void()> pause;
    // The steady clock, with a millisecond's sleep between looks.
    static WaveClock System();
};

class CWavePlayer {
public:
    static constexpr size_t kBufferBytes = 0xC0000;
    static constexpr size_t kHalfBytes = 0x60000;
    static constexpr int kFadeSteps = 32;
    static constexpr uint32_t kFadeStepMs = 93;
    // Prefetching waits for the device at most this long (a device that has
    // stopped moving would hold the program forever).
    static constexpr uint32_t kPrefetchLimitMs = 1000;

    enum State : int32_t { kStopped = -1, kOpened = 0, kStreaming = 1, kLastQueued = 2 };

    explicit CWavePlayer(IWaveOut& device, WaveClock clock = WaveClock::System());
    ~CWavePlayer();
    CWavePlayer(const CWavePlayer&) = delete;
    CWavePlayer& operator=(const CWavePlayer&) = delete;

    void SetHost(IWavePlayerHost* host) { host_ = host; }
    IWaveOut& Device() const { return device_; }

    // Opens the WAV file at the native `path` and the device for its format
    // and makes the buffer; plays nothing yet. kNoWave on failure:
    // LastError() says what was wrong with the file, DeviceError() is the
    // device's own reason when it could not be opened.
    WaveHandle Open(const std::string& path);
    // 1 while the sound is active, 0 once it has stopped. Starts playing on
    // the first call, refills the halves, ends or rewinds at the end.
    int Service(WaveHandle h);
    // Services until a read into the buffer has happened or the sound stopped.
    void Prefetch(WaveHandle h);
    // n passes (0: endless) from the beginning; nothing on a sound opened
    // and not started yet.
    void SetPasses(WaveHandle h, int32_t n);
    // An endless sound stops at the end of its current pass.
    void RequestStopAtEnd() { stopAtEnd_ = 1; }
    // Stops the device at once.
    void Reset();
    // Lowers the volume in 32 steps of 93 ms, servicing all the while, then
    // stops; the volume is set back afterwards.
    void FadeOut(WaveHandle h);
    // Closes the device and the file and frees the buffer.
    void Close();

    // Milliseconds until the device leaves the half it is playing, and of
    // the whole buffer.
    uint32_t MsToEndOfPlayingHalf() const;
    uint32_t MsOfBuffer() const;

    int32_t State() const { return state_; }
    bool IsOpen() const { return open_ != 0; }
    int32_t PassesLeft() const { return passes_; }
    bool StopsAtEnd() const { return stopAtEnd_ != 0; }
    const WavLayout& Layout() const { return layout_; }
    WavError LastError() const { return lastError_; }
    const std::string& DeviceError() const { return deviceError_; }

private:
    bool Position(uint64_t& p) const;
    void ReadInto(int half);
    void FillSilence(int half, size_t from);
    void Rewind();
    void Finished();
    void CloseFile();

    IWaveOut& device_;
    WaveClock clock_;
    IWavePlayerHost* host_ = nullptr;

    int32_t state_ = kStopped;
    int32_t open_ = 0;
    WavLayout layout_;
    int fd_ = kNoWave;
    bool deviceOpen_ = false;
    uint32_t remaining_ = 0;
    std::unique_ptr<uint8_t[]> buffer_;
    std::unique_ptr<uint8_t[]> stored_; // a half's worth of samples wider than the device's
    uint32_t loops_ = 0;
    int current_ = 0;
    int lastDataHalf_ = 0;
    size_t bytesRead_ = 0;
    bool dataRead_ = false;
    int32_t passes_ = 0;
    int32_t stopAtEnd_ = 0;
    WavError lastError_ = WavError::None;
    std::string deviceError_;
};

// The program's one player, over the program's sound device.
CWavePlayer& ProgramWavePlayer();

// The sound of a playback run for a video: a wave output device that plays
// in the run's time instead of a sound card's, and the sound track it plays
// into. The player feeds it exactly as it feeds the program's device (the
// looping buffer, its halves refilled as the position moves, the volume of a
// fade); whatever the device would have sounded is converted to the track's
// 48 kHz stereo at the moment it would have sounded.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "encode/video_encoder.h"
#include "platform/wave_out.h"

class CVirtualClock;

// Stereo float samples at 48 kHz from the start of the run. What has been
// taken is dropped; the rest may still be added to.
class CSoundTrack {
public:
    // Adds `samples` (left, right interleaved) from sample frame `at` on.
    void Mix(int64_t at, const float* samples, size_t frames);
    // The frames [Taken(), end) into `out` (silence where nothing sounded),
    // dropped from the track.
    void Take(int64_t end, std::vector<float>& out);
    int64_t Taken() const { return taken_; }

private:
    int64_t taken_ = 0;
    std::deque<float> samples_; // from frame taken_ on
};

// The sample frame of the track at `us` microseconds.
int64_t TrackFrameAt(int64_t us);

class CCaptureWaveOut final : public IWaveOut {
public:
    CCaptureWaveOut(CVirtualClock& clock, CSoundTrack& track);
    ~CCaptureWaveOut() override;

    bool Open(const WaveFormat& format, std::string& error) override;
    bool Write(const uint8_t* buffer, size_t length, uint32_t loops) override;
    bool GetPosition(uint64_t& bytes) override;
    bool GetVolume(uint32_t& volume) override;
    bool SetVolume(uint32_t volume) override;
    void Reset() override;
    void Close() override;

    // Sounds what falls due until `us`: call before the clock moves past it.
    void PlayUntil(int64_t us);

    // The bytes the device has handed to the track since it was made, as
    // a sound card would have played them (tests compare them).
    const std::vector<uint8_t>* Played() const { return keepPlayed_ ? &played_ : nullptr; }
    void KeepPlayed(bool keep) { keepPlayed_ = keep; }

private:
    // Bytes of the buffer due by `us` since the Write.
    uint64_t DueBytes(int64_t us) const;
    // Ends the current play: what its filter holds goes on the track.
    void EndPlay();

    CVirtualClock& clock_;
    CSoundTrack& track_;
    WaveFormat format_;
    bool open_ = false;
    const uint8_t* buffer_ = nullptr;
    size_t length_ = 0;
    uint64_t total_ = 0;
    int64_t startUs_ = 0;  // when the Write came
    uint64_t sounded_ = 0; // bytes of this play converted
    int64_t trackAt_ = 0;  // where its next samples go on the track
    bool playing_ = false;
    uint32_t volume_ = kFullVolume;
    CPcmResampler resampler_;
    std::vector<uint8_t> chunk_;
    std::vector<float> converted_;
    bool keepPlayed_ = false;
    std::vector<uint8_t> played_;
};

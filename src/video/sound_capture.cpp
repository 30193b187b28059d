/*
 * Stands in for a sound device by reading the player's buffer as simulated time passes and mixing
 * the result into a stereo track. Write starts a play, PlayUntil converts the bytes that are due,
 * and EndPlay flushes the converter. The track accumulates overlapping sounds until Take removes
 * them, after which that stretch is fixed.
 */
#include "video/sound_capture.h"

#include <algorithm>

#include "video/virtual_clock.h"

// Rounds down: 10417 microseconds is frame 500.
int64_t TrackFrameAt(int64_t us) {
    return us * kVideoSampleRate / 1000000;
}

// ---- CSoundTrack ----

void CSoundTrack::Mix(int64_t at, const float* samples, size_t frames) {
    // What was taken already cannot change any more.
    if (at < taken_) {
        // With 1000 frames taken, 300 frames arriving at 900 lose their first 100, and the
        // remaining 200 are mixed at 1000.
        const auto skip = static_cast<size_t>(std::min<int64_t>(taken_ - at, frames));
        samples += skip * 2;
        frames -= skip;
        at = taken_;
    }
    // samples_ starts at frame taken_, with two floats to a frame.
    const size_t from = static_cast<size_t>(at - taken_) * 2;
    const size_t to = from + frames * 2;
    if (samples_.size() < to)
        samples_.resize(to, 0.0f);
    for (size_t i = 0; i < frames * 2; ++i)
        samples_[from + i] += samples[i];
}

// The output covers the full span: from 4800 to 9600 with only 3000 frames mixed, it holds those
// and then 1800 silent ones.
void CSoundTrack::Take(int64_t end, std::vector<float>& out) {
    out.clear();
    if (end <= taken_)
        return;
    const size_t n = static_cast<size_t>(end - taken_) * 2;
    const size_t have = std::min(n, samples_.size());
    out.assign(samples_.begin(), samples_.begin() + static_cast<ptrdiff_t>(have));
    out.resize(n, 0.0f);
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<ptrdiff_t>(have));
    taken_ = end;
}

// ---- CCaptureWaveOut ----

CCaptureWaveOut::CCaptureWaveOut(CVirtualClock& clock, CSoundTrack& track)
    : clock_(clock), track_(track) {}

// Closing may still read the playing buffer and mix into the track, so buffer, clock and track
// must outlive the device.
CCaptureWaveOut::~CCaptureWaveOut() {
    Close();
}

bool CCaptureWaveOut::Open(const WaveFormat& format, std::string& error) {
    Close();
    if (format.blockAlign == 0 || format.samplesPerSec == 0 ||
        !resampler_.Open(static_cast<int>(format.samplesPerSec), format.channels,
                         format.bitsPerSample)) {
        error = "the sound's format cannot be played";
        return false;
    }
    format_ = format;
    open_ = true;
    return true;
}

uint64_t CCaptureWaveOut::DueBytes(int64_t us) const {
    if (!playing_ || us <= startUs_)
        return 0;
    // Whole frames only: at 22050 Hz with 4-byte blocks, half a second is 11025 frames or 44100
    // bytes, capped at the play's total.
    const uint64_t frames = static_cast<uint64_t>(us - startUs_) * format_.samplesPerSec / 1000000;
    return std::min<uint64_t>(frames * format_.blockAlign, total_);
}

void CCaptureWaveOut::PlayUntil(int64_t us) {
    const uint64_t due = DueBytes(us);
    while (sounded_ < due) {
        // The buffer is read where the device would read it now: the player
        // refills only the half already played.
        const size_t at = static_cast<size_t>(sounded_ % length_);
        // Stops at the buffer's end and wraps: with length 8000, going from 6000 to 10000 takes
        // two pieces of 2000 bytes.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(due - sounded_, length_ - at));
        chunk_.assign(buffer_ + at, buffer_ + at + n);
        if (volume_ != kFullVolume)
            ScaleByVolume(format_, chunk_.data(), chunk_.size(), volume_);
        if (keepPlayed_)
            played_.insert(played_.end(), chunk_.begin(), chunk_.end());
        converted_.clear();
        resampler_.Convert(chunk_.data(), chunk_.size(), converted_);
        track_.Mix(trackAt_, converted_.data(), converted_.size() / 2);
        // Advances by the frames actually converted, so successive pieces join without gaps or
        // overlaps.
        trackAt_ += static_cast<int64_t>(converted_.size() / 2);
        sounded_ += n;
    }
}

void CCaptureWaveOut::EndPlay() {
    if (!playing_)
        return;
    PlayUntil(clock_.Now());
    converted_.clear();
    // The null input draws out what the filter still holds.
    resampler_.Convert(nullptr, 0, converted_);
    track_.Mix(trackAt_, converted_.data(), converted_.size() / 2);
    playing_ = false;
    buffer_ = nullptr;
    // The filter starts afresh with the next play.
    resampler_.Open(static_cast<int>(format_.samplesPerSec), format_.channels,
                    format_.bitsPerSample);
}

// The buffer is not copied and must stay valid until the play ends. Zero loops play nothing.
bool CCaptureWaveOut::Write(const uint8_t* buffer, size_t length, uint32_t loops) {
    if (!open_ || !buffer || length == 0)
        return false;
    EndPlay();
    buffer_ = buffer;
    length_ = length;
    total_ = static_cast<uint64_t>(length) * loops;
    startUs_ = clock_.Now();
    sounded_ = 0;
    trackAt_ = TrackFrameAt(startUs_);
    playing_ = true;
    return true;
}

bool CCaptureWaveOut::GetPosition(uint64_t& bytes) {
    if (!open_)
        return false;
    // Catches up first, so the player can refill the part reported as played without changing
    // sound not yet captured.
    PlayUntil(clock_.Now());
    bytes = DueBytes(clock_.Now());
    return true;
}

bool CCaptureWaveOut::GetVolume(uint32_t& volume) {
    volume = volume_;
    return true;
}

bool CCaptureWaveOut::SetVolume(uint32_t volume) {
    // What sounded before the change keeps the volume it had.
    PlayUntil(clock_.Now());
    volume_ = volume;
    return true;
}

void CCaptureWaveOut::Reset() {
    EndPlay();
}

void CCaptureWaveOut::Close() {
    EndPlay();
    open_ = false;
}

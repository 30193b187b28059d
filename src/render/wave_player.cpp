#include "render/wave_player.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/tick_count.h"

WaveClock WaveClock::System() {
    return WaveClock{[] { return GetTickCount(); },
                     [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }};
}

CWavePlayer& ProgramWavePlayer() {
    static CWavePlayer player(ProgramWaveOut());
    return player;
}

CWavePlayer::CWavePlayer(IWaveOut& device, WaveClock clock)
    : device_(device), clock_(std::move(clock)) {
    if (!clock_.now)
        clock_.now = [] { return GetTickCount(); };
}

CWavePlayer::~CWavePlayer() {
    Close();
}

WaveHandle CWavePlayer::Open(const std::string& path) {
    Close();
    state_ = kStopped;
    lastError_ = WavError::None;
    deviceError_.clear();
    // Not blocking: a pipe in place of a file must not hold the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        lastError_ = WavError::Unreadable;
        return kNoWave;
    }
    fd_ = fd;
    open_ = 1;
    struct stat st;
    WavLayout layout;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        lastError_ = WavError::Unreadable;
    else
        lastError_ = ReadWavLayout(fd, static_cast<uint64_t>(st.st_size), layout);
    if (lastError_ != WavError::None) {
        Close();
        return kNoWave;
    }
    layout_ = layout;
    remaining_ = layout.PlayedSize();
    loops_ =
        static_cast<uint32_t>(remaining_ / kBufferBytes + (remaining_ % kBufferBytes != 0 ? 1 : 0));

    std::string error;
    if (!device_.Open(layout.format, error)) {
        deviceError_ = error.empty() ? std::string("the sound device cannot be opened") : error;
        Close();
        return kNoWave;
    }
    deviceOpen_ = true;
    buffer_.reset(new (std::nothrow) uint8_t[kBufferBytes]);
    // Samples of more than 16 bits are read into a half of their own and
    // turned into the device's as they go in.
    if (!layout.Direct())
        stored_.reset(new (std::nothrow)
                          uint8_t[kHalfBytes / layout.format.blockAlign * layout.storedBlockAlign]);
    if (!buffer_ || (!layout.Direct() && !stored_)) {
        Close();
        return kNoWave;
    }
    // A half the data never reaches sounds as nothing, should it ever play.
    std::memset(buffer_.get(), layout.format.SilenceByte(), kBufferBytes);
    return fd;
}

void CWavePlayer::CloseFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = kNoWave;
}

void CWavePlayer::Close() {
    open_ = 0;
    // The device stops reading the buffer before the buffer goes.
    if (deviceOpen_) {
        device_.Reset();
        device_.Close();
        deviceOpen_ = false;
    }
    buffer_.reset();
    stored_.reset();
    CloseFile();
}

bool CWavePlayer::Position(uint64_t& p) const {
    return deviceOpen_ && device_.GetPosition(p);
}

void CWavePlayer::FillSilence(int half, size_t from) {
    if (from < kHalfBytes)
        std::memset(buffer_.get() + static_cast<size_t>(half) * kHalfBytes + from,
                    layout_.format.SilenceByte(), kHalfBytes - from);
}

void CWavePlayer::ReadInto(int half) {
    uint8_t* dst = buffer_.get() + static_cast<size_t>(half) * kHalfBytes;
    size_t wanted = std::min<size_t>(kHalfBytes, remaining_);
    const uint64_t played = layout_.PlayedSize() - remaining_;
    size_t got = 0;
    bool ok = false;
    if (layout_.Direct()) {
        ok = ReadAt(fd_, layout_.dataStart + played, dst, wanted, &got);
    } else {
        // Whole frames: the device's bytes of each stored frame.
        const size_t out = layout_.format.blockAlign, in = layout_.storedBlockAlign;
        wanted -= wanted % out;
        ok = ReadAt(fd_, layout_.dataStart + played / out * in, stored_.get(), wanted / out * in,
                    &got);
        const size_t frames = ok ? got / in : 0;
        ConvertWavSamples(layout_.stored, layout_.format.channels, stored_.get(), frames, dst);
        got = frames * out;
    }
    bytesRead_ = ok ? got : 0;
    if (bytesRead_ < 1) {
        state_ = kStopped;
        return;
    }
    dataRead_ = true;
    // Reads stop at the end of the data: what follows it in the file is
    // never played. A short read leaves silence, not old samples.
    FillSilence(half, bytesRead_);
    if (bytesRead_ < remaining_) {
        remaining_ -= static_cast<uint32_t>(bytesRead_);
    } else {
        remaining_ = 0;
        lastDataHalf_ = half;
    }
}

void CWavePlayer::Rewind() {
    remaining_ = layout_.PlayedSize();
    state_ = kOpened;
}

void CWavePlayer::Finished() {
    if (host_)
        host_->SoundFinished();
}

int CWavePlayer::Service(WaveHandle h) {
    if (h == kNoWave || h != fd_ || !open_)
        return 0;
    switch (state_) {
    case kOpened:
        current_ = 0;
        ReadInto(0);
        if (state_ == kStopped)
            break;
        state_ = remaining_ == 0 ? kLastQueued : kStreaming;
        // The device plays the whole buffer round and round, as many times
        // as the data needs.
        if (!device_.Write(buffer_.get(), kBufferBytes, loops_))
            state_ = kStopped;
        break;
    case kStreaming:
    case kLastQueued: {
        if (state_ == kLastQueued && passes_ == 1)
            dataRead_ = true; // nothing more will be read: no use waiting
        uint64_t pos = 0;
        if (!Position(pos)) {
            state_ = kStopped;
            break;
        }
        // A device that has played all its rounds has stopped, wherever
        // the position points into the buffer.
        const bool deviceDone = pos >= uint64_t{loops_} * kBufferBytes;
        const size_t p = static_cast<size_t>(pos % kBufferBytes);
        if (state_ == kStreaming && !deviceDone) {
            const size_t start = static_cast<size_t>(current_) * kHalfBytes;
            if (p >= start && p < start + kHalfBytes) {
                // The device has entered the half filled last: refill the
                // one it has just played.
                current_ ^= 1;
                if (remaining_ == 0) {
                    FillSilence(current_, 0);
                    state_ = kLastQueued;
                } else {
                    ReadInto(current_);
                }
            }
            break;
        }
        const size_t start = static_cast<size_t>(lastDataHalf_) * kHalfBytes;
        if (!deviceDone && state_ == kLastQueued && p >= start && p < start + bytesRead_)
            return 1; // the last data is still playing
        device_.Reset();
        state_ = kStopped;
        if (passes_ == 0) {
            if (stopAtEnd_)
                Finished();
            else
                Rewind();
        } else {
            --passes_;
            if (passes_ > 0)
                Rewind();
            else
                Finished();
        }
        break;
    }
    default:
        break;
    }
    return state_ != kStopped ? 1 : 0;
}

void CWavePlayer::Prefetch(WaveHandle h) {
    dataRead_ = false;
    const uint32_t began = clock_.now();
    while (Service(h) != 0 && !dataRead_) {
        if (clock_.now() - began >= kPrefetchLimitMs)
            break;
        if (clock_.pause)
            clock_.pause();
    }
}

void CWavePlayer::SetPasses(WaveHandle h, int32_t n) {
    if (h == kNoWave || h != fd_ || !open_ || state_ == kOpened)
        return;
    passes_ = n;
    stopAtEnd_ = 0;
    Rewind();
}

void CWavePlayer::Reset() {
    if (!open_)
        return;
    if (deviceOpen_)
        device_.Reset();
    state_ = kStopped;
}

void CWavePlayer::FadeOut(WaveHandle h) {
    if (h == kNoWave || h != fd_ || !open_ || state_ == kStopped)
        return;
    uint32_t volume = 0;
    if (!device_.GetVolume(volume)) {
        device_.Reset();
        state_ = kStopped;
        return;
    }
    uint32_t left = volume & 0xFFFF;
    uint32_t right = volume >> 16;
    const uint32_t leftStep = left / kFadeSteps + 1;
    const uint32_t rightStep = right / kFadeSteps + 1;
    for (int i = 0; i < kFadeSteps && open_; ++i) {
        left = left > leftStep ? left - leftStep : 0;
        right = right > rightStep ? right - rightStep : 0;
        const uint32_t began = clock_.now();
        // A sound that ends meanwhile has nothing left to fade.
        while (clock_.now() - began < kFadeStepMs && Service(h) != 0)
            if (clock_.pause)
                clock_.pause();
        device_.SetVolume(left | (right << 16));
    }
    if (open_ && deviceOpen_)
        device_.Reset();
    // The next sound plays at the volume this one had.
    device_.SetVolume(volume);
    state_ = kStopped;
}

uint32_t CWavePlayer::MsToEndOfPlayingHalf() const {
    uint64_t pos = 0;
    const uint32_t perSecond = layout_.format.BytesPerSecond();
    if (!open_ || perSecond == 0 || !Position(pos))
        return std::numeric_limits<uint32_t>::max();
    const uint64_t p = pos % kBufferBytes;
    const uint64_t end = (p / kHalfBytes + 1) * kHalfBytes;
    return static_cast<uint32_t>((end - p) * 1000 / perSecond);
}

uint32_t CWavePlayer::MsOfBuffer() const {
    const uint32_t perSecond = layout_.format.BytesPerSecond();
    return perSecond == 0 ? 0 : static_cast<uint32_t>(uint64_t{kBufferBytes} * 1000 / perSecond);
}

/*
 * Plays a caller's PCM buffer through SDL, which pulls bytes from a callback on its own audio
 * thread. Open starts the device on silence, Write hands over a buffer, and each callback copies
 * the next stretch, scales it and advances the played count. Buffer, length and loop total change
 * under the device lock or while no device is open; the counters and volume are atomics, read
 * without it. Without SDL, opening and writing fail, but the volume can still be set.
 */
#include "platform/wave_out.h"

#include <algorithm>
#include <cstring>

#if MOBRA_HAVE_SDL2
#include <SDL.h>
#endif

namespace {

// Frames per period of the output: about 20 ms, a power of two.
uint16_t PeriodFrames(uint32_t rate) {
    // At 44100 Hz a fiftieth of a second is 882 frames, so doubling from 256 stops at 1024, about
    // 23 ms. The cap of 8192 keeps the result within 16 bits.
    uint32_t frames = 256;
    while (frames < rate / 50 && frames < 8192)
        frames *= 2;
    return static_cast<uint16_t>(frames);
}

// A sample scaled by a channel's volume (0xFFFF leaves it as it is).
int32_t Scaled(int32_t sample, uint32_t volume) {
    // The signed 64-bit product matters: multiplied directly by the unsigned volume, a negative
    // sample would become a large positive number.
    return static_cast<int32_t>(static_cast<int64_t>(sample) * volume / 0xFFFF);
}

} // namespace

// Channels are told apart by counting from the start of the bytes, so a stereo block must begin on
// a left sample. Mono uses the left volume.
void ScaleByVolume(const WaveFormat& format, uint8_t* out, size_t len, uint32_t volume) {
    const uint32_t left = volume & 0xFFFF;
    const uint32_t right = volume >> 16;
    const bool stereo = format.channels == 2;
    if (format.bitsPerSample == 8) {
        for (size_t i = 0; i < len; ++i) {
            const uint32_t v = stereo && (i & 1) ? right : left;
            // Scaling works around the midpoint 128: at volume 0x8000 a byte of 28 is -100,
            // becomes -50 and is stored as 78.
            out[i] = static_cast<uint8_t>(Scaled(out[i] - 128, v) + 128);
        }
        return;
    }
    // Samples are put together low byte first whatever the host's order; an odd last byte is left
    // alone.
    for (size_t i = 0; i + 1 < len; i += 2) {
        const uint32_t v = stereo && ((i / 2) & 1) ? right : left;
        const auto s = static_cast<int16_t>(out[i] | (out[i + 1] << 8));
        const auto scaled = static_cast<uint16_t>(static_cast<int16_t>(Scaled(s, v)));
        out[i] = static_cast<uint8_t>(scaled & 0xFF);
        out[i + 1] = static_cast<uint8_t>(scaled >> 8);
    }
}

CSdlWaveOut& ProgramWaveOut() {
    static CSdlWaveOut device;
    return device;
}

CSdlWaveOut::~CSdlWaveOut() {
    // The device must close first, so that no callback runs on a half-destroyed object or a
    // stopped subsystem.
    Close();
#if MOBRA_HAVE_SDL2
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
#endif
}

void CSdlWaveOut::Callback(void* self, uint8_t* stream, int len) {
    static_cast<CSdlWaveOut*>(self)->Fill(stream, len > 0 ? static_cast<size_t>(len) : 0);
}

void CSdlWaveOut::Fill(uint8_t* out, size_t len) {
    size_t done = 0;
    if (playing_ && buffer_ && length_ > 0) {
        uint64_t played = played_.load(std::memory_order_relaxed);
        while (done < len && played < total_) {
            const size_t at = static_cast<size_t>(played % length_);
            // Each copy ends at the request's end, the buffer's end or the last loop's end. With a
            // 1000-byte buffer, 900 bytes played and 512 wanted, it copies 100 from the tail, then
            // 412 from the start.
            const size_t n = static_cast<size_t>(
                std::min<uint64_t>({len - done, length_ - at, total_ - played}));
            std::memcpy(out + done, buffer_ + at, n);
            done += n;
            played += n;
        }
        // Only the copy is scaled, never the caller's buffer, so repeated loops don't grow quieter
        // each time.
        const uint32_t volume = volume_.load(std::memory_order_relaxed);
        if (volume != kFullVolume)
            ScaleByVolume(format_, out, done, volume);
        played_.store(played, std::memory_order_release);
    }
    // Whatever the sound didn't fill becomes silence, and the stream count advances even when
    // nothing plays.
    std::memset(out + done, format_.SilenceByte(), len - done);
    stream_.fetch_add(len, std::memory_order_release);
}

#if MOBRA_HAVE_SDL2

bool CSdlWaveOut::Open(const WaveFormat& format, std::string& error) {
    // With the old device closed, no callback is running, so the fields below can be set without a
    // lock.
    Close();
    if (!subsystem_) {
        // SDL would turn SIGTERM and SIGINT into events that nobody reads:
        // the program handles them itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystem_ = true;
    }
    format_ = format;
    buffer_ = nullptr;
    playing_ = false;
    played_ = 0;
    stream_ = 0;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = static_cast<int>(format.samplesPerSec);
    want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = PeriodFrames(format.samplesPerSec);
    want.callback = &CSdlWaveOut::Callback;
    want.userdata = this;
    // SDL converts to whatever the output takes; the buffer stays as the file has it.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        return false;
    }
    device_ = id;
    SDL_PauseAudioDevice(id, 0); // silence until the first Write
    return true;
}

bool CSdlWaveOut::Write(const uint8_t* buffer, size_t length, uint32_t loops) {
    if (device_ == 0 || !buffer || length == 0)
        return false;
    // The lock keeps the callback from pairing a new buffer with an old length or total. A Write
    // during play replaces the sound and restarts the position; zero loops give silence.
    SDL_LockAudioDevice(device_);
    buffer_ = buffer;
    length_ = length;
    total_ = static_cast<uint64_t>(length) * loops;
    played_ = 0;
    playing_ = true;
    SDL_UnlockAudioDevice(device_);
    return true;
}

void CSdlWaveOut::Reset() {
    if (device_ == 0)
        return;
    // Under the lock: once this returns, the buffer is not read any more.
    SDL_LockAudioDevice(device_);
    // The device stays open and keeps asking for bytes, which are now silence.
    playing_ = false;
    buffer_ = nullptr;
    played_ = 0;
    SDL_UnlockAudioDevice(device_);
}

void CSdlWaveOut::Close() {
    if (device_ == 0)
        return;
    // SDL ends the callback before this returns, so the fields can then be cleared without the
    // lock.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    buffer_ = nullptr;
    playing_ = false;
    played_ = 0;
}

#else // no SDL: no device can be opened

bool CSdlWaveOut::Open(const WaveFormat&, std::string& error) {
    error = "this build has no sound output";
    return false;
}
bool CSdlWaveOut::Write(const uint8_t*, size_t, uint32_t) {
    return false;
}
void CSdlWaveOut::Reset() {}
void CSdlWaveOut::Close() {}

#endif

bool CSdlWaveOut::GetPosition(uint64_t& bytes) {
    if (device_ == 0)
        return false;
    // The count runs on across loops: 2500 with a 1000-byte buffer means offset 500 in the third
    // pass. It moves in steps, once per callback.
    bytes = played_.load(std::memory_order_acquire);
    return true;
}

// The volume belongs to the output, open or not, like a sound card's.
bool CSdlWaveOut::GetVolume(uint32_t& volume) {
    volume = volume_.load();
    return true;
}

bool CSdlWaveOut::SetVolume(uint32_t volume) {
    volume_.store(volume);
    return true;
}

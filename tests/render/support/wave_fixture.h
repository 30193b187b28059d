// WAV files built byte by byte from the RIFF layout, samples that show
// where they came from, and a wave device in software that plays the
// player's buffer the way a sound card does: position by position, in
// periods, scaled by its volume.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/wave_out.h"

namespace wave_fixture {

inline void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutId(std::vector<uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(id[i]));
}

inline WaveFormat Pcm(uint32_t rate, uint16_t bits, uint16_t channels) {
    WaveFormat f;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

inline std::vector<uint8_t> FormatBody(const WaveFormat& f) {
    std::vector<uint8_t> b;
    PutU16(b, f.formatTag);
    PutU16(b, f.channels);
    PutU32(b, f.samplesPerSec);
    PutU32(b, f.avgBytesPerSec);
    PutU16(b, f.blockAlign);
    PutU16(b, f.bitsPerSample);
    return b;
}

inline WaveFormat Float32(uint32_t rate, uint16_t channels) {
    WaveFormat f = Pcm(rate, 32, channels);
    f.formatTag = 3;
    return f;
}

// The extensible format: the plain 16 bytes (tag 0xFFFE), its extension of
// 22 bytes, and the sub-format `tag` (1 PCM, 3 floats) in the standard GUID.
inline std::vector<uint8_t> ExtensibleBody(WaveFormat f, uint16_t tag) {
    f.formatTag = 0xFFFE;
    std::vector<uint8_t> b = FormatBody(f);
    PutU16(b, 22);
    PutU16(b, f.bitsPerSample);
    PutU32(b, f.channels == 2 ? 3 : 4); // front left and right, or centre
    PutU16(b, tag);
    for (uint8_t v :
         {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        b.push_back(v);
    return b;
}

// A RIFF "WAVE" form of the chunks given, each padded to an even length.
class WavBuilder {
public:
    WavBuilder& Chunk(const char* id, const std::vector<uint8_t>& body) {
        PutId(chunks_, id);
        PutU32(chunks_, static_cast<uint32_t>(body.size()));
        chunks_.insert(chunks_.end(), body.begin(), body.end());
        if (body.size() & 1)
            chunks_.push_back(0);
        return *this;
    }
    WavBuilder& Format(const WaveFormat& f) { return Chunk("fmt ", FormatBody(f)); }
    WavBuilder& Data(const std::vector<uint8_t>& samples) { return Chunk("data", samples); }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b;
        PutId(b, "RIFF");
        PutU32(b, static_cast<uint32_t>(4 + chunks_.size()));
        PutId(b, "WAVE");
        b.insert(b.end(), chunks_.begin(), chunks_.end());
        return b;
    }

private:
    std::vector<uint8_t> chunks_;
};

inline std::vector<uint8_t> Wav(const WaveFormat& f, const std::vector<uint8_t>& samples) {
    return WavBuilder().Format(f).Data(samples).Bytes();
}

// `frames` frames whose every sample differs from silence and from its
// neighbours over a long stretch, so that a copy shows where it was taken.
inline std::vector<uint8_t> Samples(const WaveFormat& f, size_t frames, uint32_t seed = 1) {
    std::vector<uint8_t> b;
    const size_t samples = frames * f.channels;
    b.reserve(samples * f.bitsPerSample / 8);
    uint32_t x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < samples; ++i) {
        x = x * 1103515245u + 12345u;
        if (f.bitsPerSample == 8) {
            uint8_t v = static_cast<uint8_t>(x >> 16);
            if (v == 0x80)
                v = 0x81;
            b.push_back(v);
        } else {
            uint16_t v = static_cast<uint16_t>(x >> 12);
            if (v == 0)
                v = 1;
            PutU16(b, v);
        }
    }
    return b;
}

// A square wave of one magnitude, for telling volume levels apart.
inline std::vector<uint8_t> Square(const WaveFormat& f, size_t frames, int16_t magnitude) {
    std::vector<uint8_t> b;
    for (size_t i = 0; i < frames * f.channels; ++i) {
        const int16_t v = (i / f.channels / 16) % 2 ? magnitude : static_cast<int16_t>(-magnitude);
        PutU16(b, static_cast<uint16_t>(v));
    }
    return b;
}

// A sound card in software: Play(n) hands out the next n bytes the way the
// output would, and records them.
class SoftWaveOut : public IWaveOut {
public:
    bool Open(const WaveFormat& f, std::string& error) override {
        ++opens;
        if (!openError.empty()) {
            error = openError;
            return false;
        }
        format = f;
        isOpen = true;
        return true;
    }
    bool Write(const uint8_t* b, size_t length, uint32_t n) override {
        ++writes;
        if (!isOpen)
            return false;
        buffer = b;
        bufferLength = length;
        loops = n;
        played = 0;
        return true;
    }
    bool GetPosition(uint64_t& bytes) override {
        bytes = played;
        return isOpen;
    }
    bool GetVolume(uint32_t& v) override {
        v = volume;
        return volumeWorks;
    }
    bool SetVolume(uint32_t v) override {
        volume = v;
        volumes.push_back(v);
        return true;
    }
    void Reset() override {
        ++resets;
        buffer = nullptr;
        played = 0;
    }
    void Close() override {
        Reset();
        isOpen = false;
    }

    // The next `n` bytes (a whole number of frames) reach the output.
    void Play(size_t n) {
        const uint8_t silence = format.SilenceByte();
        const uint64_t total = uint64_t{bufferLength} * loops;
        for (size_t i = 0; i < n; ++i) {
            if (buffer && played < total)
                out.push_back(buffer[played++ % bufferLength]);
            else
                out.push_back(silence);
        }
    }

    WaveFormat format;
    bool isOpen = false;
    std::string openError;
    bool volumeWorks = true;
    const uint8_t* buffer = nullptr;
    size_t bufferLength = 0;
    uint32_t loops = 0;
    uint64_t played = 0;
    uint32_t volume = kFullVolume;
    std::vector<uint32_t> volumes;
    std::vector<uint8_t> out;
    int opens = 0, writes = 0, resets = 0;
};

// Where `needle` first occurs in `hay` at or after `from`; npos when not.
inline size_t Find(const std::vector<uint8_t>& hay, const std::vector<uint8_t>& needle,
                   size_t from = 0) {
    if (needle.empty() || hay.size() < needle.size() || from > hay.size() - needle.size())
        return std::string::npos;
    const auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(),
                                needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : static_cast<size_t>(it - hay.begin());
}

// True when bytes [from, to) of `b` are all `value`.
inline bool AllAre(const std::vector<uint8_t>& b, size_t from, size_t to, uint8_t value) {
    return std::all_of(b.begin() + static_cast<std::ptrdiff_t>(from),
                       b.begin() + static_cast<std::ptrdiff_t>(to),
                       [value](uint8_t x) { return x == value; });
}

} // namespace wave_fixture

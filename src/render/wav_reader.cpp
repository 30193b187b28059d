#include "render/wav_reader.h"

#include <cstring>

#include "platform/file_io.h"

namespace {

// A file of nothing but tiny chunks is refused before it costs a read each.
constexpr int kMaxChunks = 1024;
constexpr uint32_t kFormatBytes = 16;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool IsId(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

WavError CheckFormat(const WaveFormat& f) {
    if (f.formatTag != 1)
        return WavError::NotPcm;
    if (f.channels != 1 && f.channels != 2)
        return WavError::BadChannels;
    if (f.samplesPerSec < kWavMinRate || f.samplesPerSec > kWavMaxRate)
        return WavError::BadRate;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
        return WavError::BadBits;
    if (f.blockAlign == 0 || f.blockAlign != f.channels * f.bitsPerSample / 8)
        return WavError::BadBlockAlign;
    return WavError::None;
}

WaveFormat ParseFormat(const uint8_t* p) {
    WaveFormat f;
    f.formatTag = U16(p);
    f.channels = U16(p + 2);
    f.samplesPerSec = U32(p + 4);
    f.avgBytesPerSec = U32(p + 8);
    f.blockAlign = U16(p + 12);
    f.bitsPerSample = U16(p + 14);
    return f;
}

} // namespace

WavError ReadWavLayout(int fd, uint64_t fileSize, WavLayout& layout) {
    uint8_t head[12];
    if (fileSize < sizeof head)
        return WavError::NotWave;
    if (!ReadExactlyAt(fd, 0, head, sizeof head))
        return WavError::Unreadable;
    if (!IsId(head, "RIFF") || !IsId(head + 8, "WAVE"))
        return WavError::NotWave;
    const uint64_t formEnd = 8 + uint64_t{U32(head + 4)};
    if (formEnd > fileSize || formEnd < sizeof head)
        return WavError::BadChunk;

    WavLayout found;
    bool haveFormat = false;
    uint64_t pos = sizeof head;
    for (int n = 0; n < kMaxChunks && pos + 8 <= formEnd; ++n) {
        uint8_t chunk[8];
        if (!ReadExactlyAt(fd, pos, chunk, sizeof chunk))
            return WavError::Unreadable;
        const uint32_t size = U32(chunk + 4);
        const uint64_t body = pos + 8;
        if (body + size > formEnd)
            return WavError::BadChunk;
        if (!haveFormat && IsId(chunk, "fmt ")) {
            if (size < kFormatBytes)
                return WavError::ShortFormat;
            uint8_t bytes[kFormatBytes];
            if (!ReadExactlyAt(fd, body, bytes, sizeof bytes))
                return WavError::Unreadable;
            found.format = ParseFormat(bytes);
            if (WavError e = CheckFormat(found.format); e != WavError::None)
                return e;
            haveFormat = true;
        } else if (haveFormat && IsId(chunk, "data")) {
            // The samples come after the format; a "data" chunk before it
            // is passed over like any other chunk.
            if (size < found.format.blockAlign)
                return WavError::EmptyData;
            found.dataStart = body;
            found.dataSize = size;
            layout = found;
            return WavError::None;
        }
        // Chunks are padded to an even length.
        pos = body + size + (size & 1u);
    }
    return haveFormat ? WavError::NoData : WavError::NoFormat;
}

// Our own reader of WAV files: the RIFF "WAVE" form with its "fmt " chunk and
// the "data" chunk after it, PCM of 8 or 16 bits, mono or stereo. Every chunk
// is checked against the RIFF form and the file before it is used, so that a
// player streaming the data never reads past it; a file that fails a check is
// refused as a whole.
#pragma once

#include <cstdint>

#include "platform/wave_out.h"

enum class WavError {
    None,
    Unreadable,    // the file cannot be read
    NotWave,       // no "RIFF" form of type "WAVE"
    BadChunk,      // a chunk (or the form) runs past its parent or the file
    NoFormat,      // no "fmt " chunk
    ShortFormat,   // a "fmt " chunk of fewer than 16 bytes
    NotPcm,        // a format tag other than PCM
    BadChannels,   // neither mono nor stereo
    BadRate,       // samples per second out of range
    BadBits,       // neither 8 nor 16 bits per sample
    BadBlockAlign, // 0, or not the bytes of one frame
    NoData,        // no "data" chunk after the "fmt " chunk
    EmptyData,     // a "data" chunk without one whole frame
};

struct WavLayout {
    WaveFormat format;
    uint64_t dataStart = 0; // file offset of the samples
    uint32_t dataSize = 0;  // their length in bytes
};

constexpr uint32_t kWavMinRate = 1000;
constexpr uint32_t kWavMaxRate = 192000;

// The layout of the WAV file open as `fd`, `fileSize` bytes long; `layout`
// is written only on success.
WavError ReadWavLayout(int fd, uint64_t fileSize, WavLayout& layout);

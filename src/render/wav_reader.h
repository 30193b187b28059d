// Our own reader of WAV files: the RIFF "WAVE" form with its "fmt " chunk and
// the "data" chunk after it; PCM of 8, 16, 24 or 32 bits or 32-bit floating
// point, plain or in the extensible format, mono or stereo. Every chunk is
// checked against the RIFF form and the file before it is used, so that a
// player streaming the data never reads past it; a file that fails a check is
// refused as a whole, with its reason. A RIFF size 8 bytes short of the
// chunks it holds (a common writer's slip) is taken as the file's end.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/wave_out.h"

enum class WavError {
    None,
    Unreadable,  // the file cannot be read
    NotWave,     // no "RIFF" form of type "WAVE"
    BadChunk,    // a chunk (or the form) runs past its parent or the file
    NoFormat,    // no "fmt " chunk
    ShortFormat, // a "fmt " chunk of fewer than 16 bytes
    NotPcm,      // a format tag of compressed samples not named below
    ALaw,        // compressed samples: A-law, mu-law, ADPCM
    MuLaw,
    Adpcm,
    BadChannels,   // neither mono nor stereo
    BadRate,       // samples per second out of range
    BadBits,       // PCM of other than 8, 16, 24 or 32 bits, floats of other than 32
    BadBlockAlign, // 0, or not the bytes of one frame
    NoData,        // no "data" chunk after the "fmt " chunk
    EmptyData,     // a "data" chunk without one whole frame
};

// How the samples lie in the file.
enum class WavSamples { U8, S16, S24, S32, F32 };

struct WavLayout {
    // What the device plays: PCM of 8 bits (for 8-bit files) or 16 bits.
    WaveFormat format;
    WavSamples stored = WavSamples::S16;
    uint16_t storedBlockAlign = 0; // bytes of one frame in the file
    uint64_t dataStart = 0;        // file offset of the samples
    uint32_t dataSize = 0;         // their length in bytes, in the file

    // The samples reach the device as the file holds them.
    bool Direct() const { return stored == WavSamples::U8 || stored == WavSamples::S16; }
    // The bytes the device plays.
    uint32_t PlayedSize() const {
        return Direct() ? dataSize
                        : static_cast<uint32_t>(uint64_t{dataSize} / storedBlockAlign *
                                                format.blockAlign);
    }
};

// Turns `frames` frames of stored samples into the device's 16-bit ones.
void ConvertWavSamples(WavSamples stored, uint16_t channels, const uint8_t* in, size_t frames,
                       uint8_t* out);

constexpr uint32_t kWavMinRate = 1000;
constexpr uint32_t kWavMaxRate = 192000;

// The layout of the WAV file open as `fd`, `fileSize` bytes long; `layout`
// is written only on success.
WavError ReadWavLayout(int fd, uint64_t fileSize, WavLayout& layout);

// Why a file was refused, for the person using the program (translated).
QString WavErrorText(WavError error);

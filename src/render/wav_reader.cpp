/*
 * Finds where the samples of a WAVE file lie and which PCM format the device will be given for
 * them. ReadWavLayout walks the chunks, and the first "fmt " chunk goes through ParseFormat and
 * CheckFormat into a WavLayout, which the next "data" chunk completes. ConvertWavSamples then
 * works on blocks read from that place, using the stored kind and the channels of the layout. No
 * state is kept between calls, and each refusal is a WavError that WavErrorText puts into words.
 */
#include "render/wav_reader.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/file_io.h"

namespace {

// A file of nothing but tiny chunks is refused before it costs a read each.
constexpr int kMaxChunks = 1024;
constexpr uint32_t kFormatBytes = 16;
constexpr uint32_t kExtensibleBytes = 40;

// Built byte by byte, so p needs no alignment and the machine's byte order does not matter: 0x44
// 0xAC gives 0xAC44, 44100.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// The widening comes before the shifts: as an int, a top byte of 0x80 or more would be shifted
// into the sign bit.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool IsId(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The part of the extensible format's sub-format that every standard
// sub-format shares, after its first two bytes (the format tag).
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The format as the device plays it, and how the file stores the samples.
WavError CheckFormat(WaveFormat f, uint16_t tag, WavLayout& out) {
    // For an extensible file, tag is the sub-format's, while f.formatTag still holds 0xFFFE;
    // decide by tag alone.
    switch (tag) {
    case kTagPcm:
    case kTagFloat:
        break;
    case 6:
        return WavError::ALaw;
    case 7:
        return WavError::MuLaw;
    case 2:
    case 0x11:
        return WavError::Adpcm;
    default:
        return WavError::NotPcm;
    }
    if (f.channels != 1 && f.channels != 2)
        return WavError::BadChannels;
    if (f.samplesPerSec < kWavMinRate || f.samplesPerSec > kWavMaxRate)
        return WavError::BadRate;
    const uint16_t bits = f.bitsPerSample;
    if (tag == kTagFloat ? bits != 32 : bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return WavError::BadBits;
    // Reading and PlayedSize() step through the data by this value, so it must be exactly one
    // frame: 24-bit stereo needs 2 * 24 / 8 = 6.
    if (f.blockAlign == 0 || f.blockAlign != f.channels * bits / 8)
        return WavError::BadBlockAlign;
    out.stored = tag == kTagFloat ? WavSamples::F32
                 : bits == 8      ? WavSamples::U8
                 : bits == 16     ? WavSamples::S16
                 : bits == 24     ? WavSamples::S24
                                  : WavSamples::S32;
    // Taken before f.blockAlign is changed below: 24-bit stereo is stored in frames of 6 bytes and
    // played in frames of 4.
    out.storedBlockAlign = f.blockAlign;
    // The device gets 16-bit samples for every file of more than 8 bits.
    f.formatTag = kTagPcm;
    if (bits > 16) {
        f.bitsPerSample = 16;
        f.blockAlign = static_cast<uint16_t>(f.channels * 2);
        f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
    }
    out.format = f;
    return WavError::None;
}

// Needs 16 readable bytes at p; the caller has refused shorter chunks by then.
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

// Channels stay interleaved, as each sample is converted by itself. The caller provides room in
// out for two bytes per sample, or one for U8, and the buffers must not overlap.
void ConvertWavSamples(WavSamples stored, uint16_t channels, const uint8_t* in, size_t frames,
                       uint8_t* out) {
    const size_t n = frames * channels;
    auto put = [&out](int v) {
        *out++ = static_cast<uint8_t>(v);
        *out++ = static_cast<uint8_t>(v >> 8);
    };
    switch (stored) {
    case WavSamples::S24: // the upper two bytes of each sample
        // Dropping the low byte keeps the sign, which sits in the top one: 56 34 12 (hex) is
        // 0x123456 and becomes 0x1234.
        for (size_t i = 0; i < n; ++i, in += 3)
            put(in[1] | in[2] << 8);
        break;
    case WavSamples::S32:
        for (size_t i = 0; i < n; ++i, in += 4)
            put(in[2] | in[3] << 8);
        break;
    case WavSamples::F32:
        for (size_t i = 0; i < n; ++i, in += 4) {
            float v = 0;
            std::memcpy(&v, in, 4); // little-endian, as the machine is
            // NaN is caught first because clamping would let it through and lround has no defined
            // result for it. Infinities end at full scale; -1.0 gives -32767, and 0.5 gives 16384.
            const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
            put(static_cast<int>(std::lround(clamped * 32767.0f)));
        }
        break;
    case WavSamples::U8:
        std::memcpy(out, in, n);
        break;
    case WavSamples::S16:
        std::memcpy(out, in, n * 2);
        break;
    }
}

WavError ReadWavLayout(int fd, uint64_t fileSize, WavLayout& layout) {
    uint8_t head[12];
    if (fileSize < sizeof head)
        return WavError::NotWave;
    if (!ReadExactlyAt(fd, 0, head, sizeof head))
        return WavError::Unreadable;
    if (!IsId(head, "RIFF") || !IsId(head + 8, "WAVE"))
        return WavError::NotWave;
    // The RIFF size does not count its own 8-byte header. The sum is made in 64 bits, so a size
    // near 4 GiB cannot wrap round and pass the check.
    uint64_t formEnd = 8 + uint64_t{U32(head + 4)};
    if (formEnd > fileSize || formEnd < sizeof head)
        return WavError::BadChunk;
    // Writers that leave the chunk headers out of the RIFF size leave it 8
    // bytes short: the chunks may reach that much further, within the file.
    const uint64_t slackEnd = std::min(fileSize, formEnd + 8);

    WavLayout found;
    bool haveFormat = false;
    uint64_t pos = sizeof head;
    // A rest of fewer than 8 bytes cannot hold a chunk header and ends the walk without an error
    // of its own.
    for (int n = 0; n < kMaxChunks && pos + 8 <= formEnd; ++n) {
        uint8_t chunk[8];
        if (!ReadExactlyAt(fd, pos, chunk, sizeof chunk))
            return WavError::Unreadable;
        const uint32_t size = U32(chunk + 4);
        const uint64_t body = pos + 8;
        // Example: a file of 1044 bytes with a RIFF size of 1028 has formEnd 1036 and slackEnd
        // 1044. A data body at 44 of 1000 bytes ends at 1044, so it is accepted and formEnd moves
        // to 1044 for the rest of the walk.
        if (body + size > formEnd) {
            if (body + size > slackEnd)
                return WavError::BadChunk;
            formEnd = slackEnd;
        }
        if (!haveFormat && IsId(chunk, "fmt ")) {
            if (size < kFormatBytes)
                return WavError::ShortFormat;
            uint8_t bytes[kExtensibleBytes] = {};
            // Longer chunks are read only as far as the extensible fields go; the step to the next
            // chunk still uses the full size.
            const size_t want = std::min<size_t>(size, sizeof bytes);
            if (!ReadExactlyAt(fd, body, bytes, want))
                return WavError::Unreadable;
            const WaveFormat format = ParseFormat(bytes);
            uint16_t tag = format.formatTag;
            if (tag == kTagExtensible) {
                // cbSize, valid bits, channel mask, then the sub-format.
                if (want < kExtensibleBytes || U16(bytes + 16) < 22)
                    return WavError::ShortFormat;
                if (std::memcmp(bytes + 26, kSubFormatTail, sizeof kSubFormatTail) != 0)
                    return WavError::NotPcm;
                tag = U16(bytes + 24);
                // Fewer valid bits than the container holds are fine: 24 in 32 is handled as plain
                // 32-bit samples.
                if (U16(bytes + 18) > format.bitsPerSample)
                    return WavError::BadBits;
            }
            if (WavError e = CheckFormat(format, tag, found); e != WavError::None)
                return e;
            haveFormat = true;
        } else if (haveFormat && IsId(chunk, "data")) {
            // The samples come after the format; a "data" chunk before it
            // is passed over like any other chunk.
            if (size < found.storedBlockAlign)
                return WavError::EmptyData;
            found.dataStart = body;
            // This need not be a whole number of frames. For converted samples PlayedSize() drops
            // the rest: 1003 bytes in frames of 6 are 167 frames, or 668 bytes played at 4 each.
            found.dataSize = size;
            layout = found;
            return WavError::None;
        }
        // Chunks are padded to an even length.
        pos = body + size + (size & 1u);
    }
    // Also reached when kMaxChunks runs out, and NoData covers a file whose only "data" chunk
    // precedes its format.
    return haveFormat ? WavError::NoData : WavError::NoFormat;
}

QString WavErrorText(WavError error) {
    // A new WavError needs a case below, or text stays null.
    const char* text = nullptr;
    switch (error) {
    case WavError::None:
        return QString();
    case WavError::Unreadable:
        text = QT_TRANSLATE_NOOP("Mobra", "ファイルを読めません");
        break;
    case WavError::NotWave:
        text = QT_TRANSLATE_NOOP("Mobra", "WAVE 形式のファイルではありません");
        break;
    case WavError::BadChunk:
        text = QT_TRANSLATE_NOOP("Mobra", "ファイルが壊れているか、途中で切れています");
        break;
    case WavError::NoFormat:
    case WavError::ShortFormat:
    case WavError::BadBlockAlign:
        text = QT_TRANSLATE_NOOP("Mobra", "音声の形式の情報が壊れています");
        break;
    case WavError::NotPcm:
        text = QT_TRANSLATE_NOOP("Mobra", "圧縮された音声は再生できません");
        break;
    case WavError::ALaw:
        text = QT_TRANSLATE_NOOP("Mobra", "A-law の音声は再生できません");
        break;
    case WavError::MuLaw:
        text = QT_TRANSLATE_NOOP("Mobra", "μ-law の音声は再生できません");
        break;
    case WavError::Adpcm:
        text = QT_TRANSLATE_NOOP("Mobra", "ADPCM の音声は再生できません");
        break;
    case WavError::BadChannels:
        text = QT_TRANSLATE_NOOP("Mobra", "モノラルとステレオの音声だけが再生できます");
        break;
    case WavError::BadRate:
        text = QT_TRANSLATE_NOOP("Mobra", "サンプリング周波数が範囲外です");
        break;
    case WavError::BadBits:
        text = QT_TRANSLATE_NOOP("Mobra", "このビット数の音声は再生できません");
        break;
    case WavError::NoData:
    case WavError::EmptyData:
        text = QT_TRANSLATE_NOOP("Mobra", "音声のデータがありません");
        break;
    }
    // The macros above only mark the texts for extraction; the lookup happens here, so the context
    // must be the same in both places.
    return QCoreApplication::translate("Mobra", text);
}

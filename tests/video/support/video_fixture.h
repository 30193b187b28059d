// What the tests of the video export share: a small disc of pictures with
// fine detail, albums made in memory, WAV files in the album's sound folder,
// and reading the written files back with ffprobe and ffmpeg.
#pragma once

#include <QImage>
#include <QString>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "album/album_records.h"
#include "imaging/support/disc_fixture.h"
#include "render/support/wave_fixture.h"
#include "support/temp_dir.h"
#include "video/playback_recorder.h"
#include "vkd/vkd_raster.h"

namespace video_fixture {

constexpr int kPageW = 320;
constexpr int kPageH = 240;

// Picture n: stripes one pixel wide whose colours depend on n, so that a
// picture scaled up from the page's pixels shows less of them than one read
// from a finer level.
inline vkd::RgbImage Stripes(int n, int w = 768, int h = 512) {
    vkd::RgbImage img(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < w; ++x) {
            const bool on = ((x / 2) + (y / 2)) % 2 == 0;
            row[3 * x] = static_cast<uint8_t>(on ? 40 * n % 256 : 255 - x * 200 / w);
            row[3 * x + 1] = static_cast<uint8_t>(on ? 200 : y * 255 / h);
            row[3 * x + 2] = static_cast<uint8_t>(on ? 90 : 30 * n % 256);
        }
    }
    return img;
}

// A disc of `pictures` pictures in `root`, the only optical drive while the
// returned object lives.
struct Disc {
    Disc(const std::filesystem::path& root, int pictures) : drives({root.string()}) {
        disc_fixture::DiscLayout layout;
        layout.entries = pictures;
        layout.pictures = pictures;
        layout.topResolution = 3;
        layout.picture = [](int n) { return Stripes(n); };
        disc_fixture::MakeDisc(root, layout);
    }
    disc_fixture::DiscDrives drives;
};

inline MountRecord Mount(COLORREF color, PageEffect effect = kPageEffectNone) {
    MountRecord m;
    m.rect = RECT{0, 0, kPageW, kPageH};
    m.backgroundColor = color;
    m.effect = effect;
    m.soundOn = 0;
    m.soundLoop = 0;
    return m;
}

inline FrameAttributes Frame(RECT r) {
    FrameAttributes f;
    f.rect = r;
    f.frameColor = RGB(255, 255, 255);
    f.frameWidth = kFrameThin;
    f.frameShape = kShapeSquare;
    return f;
}

inline PictureRecord Picture(int16_t n, RECT r) {
    PictureRecord p;
    p.frame = Frame(r);
    p.imageNumber = n;
    return p;
}

inline MountRecord WithSound(MountRecord m, const char* name, bool loop) {
    m.soundFile = AnsiString::Ascii(name);
    m.soundOn = 1;
    m.soundLoop = loop ? 1 : 0;
    return m;
}

// An album of the pages given (page 1 first), the waits in ms, its sound
// folder `soundFolder` (a native folder).
inline VideoAlbum Album(std::vector<std::vector<CObjectRecord>> pages, uint32_t next,
                        uint32_t zoom = 0, uint32_t animation = 0,
                        const std::string& soundFolder = "/nonexistent") {
    VideoAlbum a;
    uint32_t n = 0;
    for (auto& records : pages) {
        CAlbumPage page(++n);
        page.records = std::move(records);
        a.pages.push_back(std::move(page));
    }
    a.pageCount = n;
    a.waitNextPage = next;
    a.waitZoom = zoom;
    a.waitAnimation = animation;
    a.editRect = RECT{0, 0, kPageW, kPageH};
    a.program.soundFolder = AnsiString::Ascii((soundFolder + "/").c_str());
    a.program.albumFolder = AnsiString::Ascii("/");
    return a;
}

// A WAV of `seconds` of 16-bit stereo at `rate` written as `path`.
inline void WriteWav(const std::string& path, double seconds, uint32_t rate = 22050,
                     uint16_t bits = 16, uint16_t channels = 2) {
    const WaveFormat f = wave_fixture::Pcm(rate, bits, channels);
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<uint8_t> samples;
    samples.reserve(frames * f.blockAlign);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double v = 0.4 * std::sin(2 * M_PI * (440.0 + 220 * c) * i / rate) *
                             (0.6 + 0.4 * std::sin(2 * M_PI * 3.0 * i / rate));
            if (bits == 8) {
                samples.push_back(static_cast<uint8_t>(128 + v * 127));
            } else {
                const auto s = static_cast<int16_t>(v * 32767);
                samples.push_back(static_cast<uint8_t>(s & 0xFF));
                samples.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
            }
        }
    }
    disc_fixture::WriteOrFail(path, wave_fixture::Wav(f, samples));
}

// The output of a command.
inline std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// ffprobe's "key=value" lines of the file's streams and format.
inline std::string Probe(const std::string& path) {
    return Run("ffprobe -v error -count_frames -show_entries "
               "stream=codec_name,width,height,nb_read_frames,sample_rate,channels:"
               "format=duration -of default=noprint_wrappers=1 '" +
               path + "'");
}

// Frame `index` of the video decoded by ffmpeg, as 32-bit pixels.
inline QImage DecodeFrame(const std::string& path, int index, int w, int h) {
    const std::string raw =
        Run("ffmpeg -v error -i '" + path + "' -vf \"select=eq(n\\," + std::to_string(index) +
            ")\" -frames:v 1 -f rawvideo -pix_fmt bgra -");
    if (raw.size() != static_cast<size_t>(w) * h * 4)
        return QImage();
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), raw.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<size_t>(w) * 4);
    return image;
}

// The sound track decoded by ffmpeg: stereo floats at 48 kHz.
inline std::vector<float> DecodeSound(const std::string& path) {
    const std::string raw = Run("ffmpeg -v error -i '" + path + "' -f f32le -ac 2 -ar 48000 -");
    std::vector<float> samples(raw.size() / 4);
    std::memcpy(samples.data(), raw.data(), samples.size() * 4);
    return samples;
}

// The peak signal-to-noise ratio of two images of one size, in dB.
inline double Psnr(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d[3] = {qRed(pa[x]) - qRed(pb[x]), qGreen(pa[x]) - qGreen(pb[x]),
                              qBlue(pa[x]) - qBlue(pb[x])};
            sum += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Keeps every frame a recorder gives, and its sound.
class KeepingSink : public IRecordSink {
public:
    bool Frame(const QImage& frame, bool changed) override {
        frames.push_back(frame.copy());
        changes.push_back(changed);
        return true;
    }
    bool Sound(const float* samples, size_t n) override {
        sound.insert(sound.end(), samples, samples + n * 2);
        return true;
    }
    std::vector<QImage> frames;
    std::vector<bool> changes;
    std::vector<float> sound;
};

} // namespace video_fixture

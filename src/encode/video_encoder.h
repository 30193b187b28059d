// Writes a video file with FFmpeg's libraries, in this process: pictures of
// 32-bit pixels (the page's own format) and stereo sound at 48 kHz go in, an
// MP4 (H.264 and AAC) or a WebM (VP9 and Opus) file comes out. Nothing of
// FFmpeg shows in this header: the rest of the program builds without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class VideoContainer { Mp4, WebM };

struct VideoEncodeSettings {
    VideoContainer container = VideoContainer::Mp4;
    int width = 1920;
    int height = 1080;
    int fps = 30;
    // Constant quality; -1: the codec's default (DefaultCrf).
    int crf = -1;
};

// The container a file name asks for: ".mp4" or ".webm" (any case); false
// for any other name.
bool ContainerForPath(const std::string& path, VideoContainer& container);
// The quality used when none is given, and the range the codec takes.
int DefaultCrf(VideoContainer container);
int MaxCrf(VideoContainer container);
// Empty when the encoder takes these settings; else why not (an odd or too
// large size, a frame rate or quality out of range). Checked before any work.
std::string CheckEncodeSettings(const VideoEncodeSettings& settings);

// H.264's settings beyond the quality, for whatever must encode the same way:
// x264's preset and its further options, and the threads it runs.
constexpr const char* kX264Preset = "faster";
constexpr const char* kX264Params = "rc-lookahead=5:sync-lookahead=0";
int EncoderThreads();

// The samples of the sound track: 48,000 a second, two channels.
constexpr int kVideoSampleRate = 48000;

class CVideoEncoder {
public:
    CVideoEncoder();
    ~CVideoEncoder();
    CVideoEncoder(const CVideoEncoder&) = delete;
    CVideoEncoder& operator=(const CVideoEncoder&) = delete;

    // Opens the codecs and writes the file's header to the native `path`
    // (the container is the settings', whatever the name). False with the
    // reason in `error`.
    bool Open(const std::string& path, const VideoEncodeSettings& settings, std::string& error);
    // The next picture: width x height pixels of 0xffRRGGBB, `stride` bytes
    // a row. `unchanged`: the same pixels as the picture before (not
    // converted again).
    bool AddFrame(const uint8_t* pixels, ptrdiff_t stride, bool unchanged, std::string& error);
    // `frames` more sample frames of the sound (left, right interleaved).
    bool AddAudio(const float* samples, size_t frames, std::string& error);
    // Writes what the codecs still hold and the file's index, and closes it.
    bool Finish(std::string& error);

    int64_t FramesWritten() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Turns PCM of a WAV file's layout (8-bit unsigned or 16-bit signed, mono or
// stereo, any rate) into the sound track's stereo float samples at 48 kHz.
class CPcmResampler {
public:
    CPcmResampler();
    ~CPcmResampler();
    CPcmResampler(const CPcmResampler&) = delete;
    CPcmResampler& operator=(const CPcmResampler&) = delete;

    // False when the layout is not one of those.
    bool Open(int sampleRate, int channels, int bitsPerSample);
    // Converts `bytes` (whole sample frames) and appends to `out`; with
    // `bytes` empty, appends what the filter still holds.
    bool Convert(const uint8_t* bytes, size_t length, std::vector<float>& out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

/*
 * Encodes pictures and sound into an MP4 or WebM file through FFmpeg, and converts PCM sound to
 * the track's format. CVideoEncoder is used in the order Open, then AddFrame and AddAudio as
 * material comes, then Finish; the calls after Open refuse to work until the header is written.
 * Pictures pass through the scaler into one reused frame, sound through a queue that cuts it into
 * codec-sized frames, and both reach the file by way of Send and Drain. The FFmpeg objects live in
 * State, whose destructor frees them however far Open got. CPcmResampler stands apart and makes
 * samples in the layout AddAudio takes.
 */
#include "encode/video_encoder.h"

#include <algorithm>
#include <cctype>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// The largest picture taken: 4K UHD.
constexpr int kMaxWidth = 3840;
constexpr int kMaxHeight = 2160;
constexpr int kMinSide = 16;
constexpr int kMaxFps = 60;

std::string AvError(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

std::string Lower(std::string s) {
    // tolower wants the value of an unsigned char; a negative plain char, as in a UTF-8 name,
    // would be outside its range.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
    // The length test comes first: for a name shorter than the ending the subtraction would wrap
    // round.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

bool ContainerForPath(const std::string& path, VideoContainer& container) {
    const std::string name = Lower(path);
    if (EndsWith(name, ".mp4")) {
        container = VideoContainer::Mp4;
        return true;
    }
    if (EndsWith(name, ".webm")) {
        container = VideoContainer::WebM;
        return true;
    }
    // `container` keeps its earlier value here, so the caller has to look at the result first.
    return false;
}

// The two scales differ, so the numbers cannot be compared: lower is better in both, but H.264's
// runs to 51 and VP9's to 63.
int DefaultCrf(VideoContainer container) {
    // Photographs held still: a quality a person does not tell from the page.
    return container == VideoContainer::Mp4 ? 20 : 30;
}

int MaxCrf(VideoContainer container) {
    return container == VideoContainer::Mp4 ? 51 : 63;
}

std::string CheckEncodeSettings(const VideoEncodeSettings& s) {
    if (s.width < kMinSide || s.height < kMinSide)
        return "the size " + std::to_string(s.width) + "x" + std::to_string(s.height) +
               " is too small (at least " + std::to_string(kMinSide) + "x" +
               std::to_string(kMinSide) + ")";
    if (s.width > kMaxWidth || s.height > kMaxHeight)
        return "the size " + std::to_string(s.width) + "x" + std::to_string(s.height) +
               " is beyond 4K (" + std::to_string(kMaxWidth) + "x" + std::to_string(kMaxHeight) +
               ")";
    // 4:2:0 pictures hold one pair of colour samples for each 2x2 block, so both sides have to be
    // even: 1920x1080 passes, 1921x1080 does not.
    if (s.width % 2 != 0 || s.height % 2 != 0)
        return "the size " + std::to_string(s.width) + "x" + std::to_string(s.height) +
               " has an odd number; the encoder takes even widths and heights";
    if (s.fps < 1 || s.fps > kMaxFps)
        return "the frame rate " + std::to_string(s.fps) + " is not between 1 and " +
               std::to_string(kMaxFps);
    // -1 stands for the default. Other negative values are refused here, which lets Open read any
    // crf below 0 as the default.
    if (s.crf != -1 && (s.crf < 0 || s.crf > MaxCrf(s.container)))
        return "the quality " + std::to_string(s.crf) + " is not between 0 and " +
               std::to_string(MaxCrf(s.container));
    return {};
}

int EncoderThreads() {
    // One frame thread for each core this process may use, at most 8: x264's
    // own choice, half as many again, holds more frames for little speed.
    return std::clamp(av_cpu_count(), 1, 8);
}

// ---- CVideoEncoder ----

struct CVideoEncoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* audioConvert = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    AVAudioFifo* fifo = nullptr;
    // Pictures handed to the encoder so far, and so the next picture's pts in units of 1/fps. The
    // codec may still hold some of them.
    int64_t frames = 0;
    // Samples per channel sent to the audio encoder, padding included; the next sound frame's pts
    // in units of 1/kVideoSampleRate.
    int64_t audioSamples = 0;
    // Set as the last step of Open. AddFrame, AddAudio and Finish test it, so a state left by a
    // failed Open is not used.
    bool headerWritten = false;
    // Whether `picture` holds a converted image yet; before that, "unchanged" has nothing to refer
    // to.
    bool converted = false;

    ~State() {
        // The file handle belongs to `format`, so it is closed before the context is freed. After
        // a complete Finish it is already null; without Finish the file is closed with no trailer.
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        sws_freeContext(scaler);
        swr_free(&audioConvert);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        if (fifo)
            av_audio_fifo_free(fifo);
    }

    // Takes every packet `codec` has ready and writes it to `stream`.
    bool Drain(AVCodecContext* codec, AVStream* stream, std::string& error) {
        for (;;) {
            const int got = avcodec_receive_packet(codec, packet);
            // EAGAIN means the codec wants more input first, EOF that it has been flushed dry.
            // Both are the normal end of a round.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0) {
                error = AvError("encoding", got);
                return false;
            }
            // The codec counts in its own time base, and avformat_write_header may have chosen
            // another for the stream. At 30 fps picture 3 has pts 3; in a stream that counts in
            // 1/1000 s this becomes 100.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, ready for the
            // next receive. It may hold packets back until it can put both streams in time order.
            const int written = av_interleaved_write_frame(format, packet);
            if (written < 0) {
                error = AvError("writing the file", written);
                return false;
            }
        }
    }

    // Hands over one frame, or starts the flush when `frame` is null, then empties the codec at
    // once so that the next send finds room. AVERROR_EOF says the codec was flushed before and
    // does not count as a failure.
    bool Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string& error) {
        const int sent = avcodec_send_frame(codec, frame);
        if (sent < 0 && sent != AVERROR_EOF) {
            error = AvError("encoding", sent);
            return false;
        }
        return Drain(codec, stream, error);
    }

    // Encodes whole frames of sound from the queue; with `all` the rest too.
    bool EncodeAudio(bool all, std::string& error) {
        // A frame_size of 0 means the codec sets no fixed length; 1024 then serves as the block,
        // the same fallback Open uses to size the buffers.
        const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
        while (av_audio_fifo_size(fifo) >= size || (all && av_audio_fifo_size(fifo) > 0)) {
            const int n = std::min(size, av_audio_fifo_size(fifo));
            // The codec may still hold a reference to the previous frame's buffers; writing into
            // them would change sound it has not encoded yet.
            if (av_frame_make_writable(sound) < 0) {
                error = "no memory for the sound";
                return false;
            }
            // A short last frame is padded with silence where the codec
            // wants whole frames.
            const bool small = audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
            // With a size of 1024 and 300 samples left, a codec that takes a small last frame gets
            // 300. Another gets 1024, of which the last 724 are the zeros the vector starts with.
            const int samples = n < size && !small ? size : n;
            // The queue holds interleaved floats; the frame wants the codec's layout.
            std::vector<float> interleaved(static_cast<size_t>(samples) * 2, 0.0f);
            void* into[1] = {interleaved.data()};
            av_audio_fifo_read(fifo, into, n);
            sound->nb_samples = samples;
            const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(interleaved.data())};
            // Both sides run at the same rate, so this changes the sample format and layout but
            // not the number of samples.
            if (swr_convert(audioConvert, sound->data, samples, in, samples) < 0) {
                error = "the sound could not be converted";
                return false;
            }
            sound->pts = audioSamples;
            audioSamples += samples;
            if (!Send(audio, audioStream, sound, error))
                return false;
        }
        return true;
    }
};

CVideoEncoder::CVideoEncoder() = default;
CVideoEncoder::~CVideoEncoder() = default;

int64_t CVideoEncoder::FramesWritten() const {
    return state_ ? state_->frames : 0;
}

bool CVideoEncoder::Open(const std::string& path, const VideoEncodeSettings& settings,
                         std::string& error) {
    error = CheckEncodeSettings(settings);
    if (!error.empty())
        return false;
    // The codecs' statistics are no one's business; their errors come back here.
    av_log_set_level(AV_LOG_ERROR);
    // A new state drops whatever an earlier Open left. The failures below simply return: the
    // half-built state is freed by the next Open that gets this far or by the destructor.
    state_ = std::make_unique<State>();
    State& s = *state_;
    const bool mp4 = settings.container == VideoContainer::Mp4;
    const int crf = settings.crf < 0 ? DefaultCrf(settings.container) : settings.crf;

    int made =
        avformat_alloc_output_context2(&s.format, nullptr, mp4 ? "mp4" : "webm", path.c_str());
    if (made < 0 || !s.format) {
        error = AvError("the file format", made);
        return false;
    }

    // ---- pictures ----
    const AVCodec* videoCodec = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
    if (!videoCodec) {
        error = mp4 ? "this FFmpeg has no H.264 encoder (libx264)"
                    : "this FFmpeg has no VP9 encoder (libvpx)";
        return false;
    }
    s.videoStream = avformat_new_stream(s.format, nullptr);
    s.video = avcodec_alloc_context3(videoCodec);
    s.packet = av_packet_alloc();
    if (!s.videoStream || !s.video || !s.packet) {
        error = "no memory for the encoder";
        return false;
    }
    s.video->width = settings.width;
    s.video->height = settings.height;
    s.video->time_base = AVRational{1, settings.fps};
    s.video->framerate = AVRational{settings.fps, 1};
    s.video->pix_fmt = AV_PIX_FMT_YUV420P;
    s.video->gop_size = settings.fps * 5; // a key frame every 5 s for seeking
    // The pictures are converted with the BT.601 matrix in the studio range,
    // and say so.
    s.video->colorspace = AVCOL_SPC_SMPTE170M;
    s.video->color_primaries = AVCOL_PRI_SMPTE170M;
    s.video->color_trc = AVCOL_TRC_SMPTE170M;
    s.video->color_range = AVCOL_RANGE_MPEG;
    s.video->thread_count = EncoderThreads();
    // Containers with this flag keep the codec's headers once in the file's own header instead of
    // in the stream. The codec has to know this before it is opened.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "crf", crf, 0);
    if (mp4) {
        av_dict_set(&options, "preset", kX264Preset, 0);
        // Each frame the encoder looks ahead at holds some 6 MB at 1080p: a
        // short look-ahead, run in the encoding threads, keeps a video of
        // pages held still as sharp at a fraction of the memory.
        av_dict_set(&options, "x264-params", kX264Params, 0);
    } else {
        s.video->bit_rate = 0; // constant quality
        av_dict_set(&options, "deadline", "good", 0);
        av_dict_set(&options, "cpu-used", "5", 0);
        av_dict_set(&options, "row-mt", "1", 0);
    }
    made = avcodec_open2(s.video, videoCodec, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed before the
    // result is looked at, on success and failure alike.
    av_dict_free(&options);
    if (made < 0) {
        error = AvError("the video encoder", made);
        return false;
    }
    // Copied after the codec is opened, since opening fills in the extradata that the file's
    // header needs.
    avcodec_parameters_from_context(s.videoStream->codecpar, s.video);
    s.videoStream->time_base = s.video->time_base;
    s.videoStream->avg_frame_rate = s.video->framerate;

    s.picture = av_frame_alloc();
    if (!s.picture) {
        error = "no memory for the pictures";
        return false;
    }
    s.picture->format = AV_PIX_FMT_YUV420P;
    s.picture->width = settings.width;
    s.picture->height = settings.height;
    s.picture->colorspace = s.video->colorspace;
    s.picture->color_range = s.video->color_range;
    if (av_frame_get_buffer(s.picture, 0) < 0) {
        error = "no memory for the pictures";
        return false;
    }
    // The size is the same on both sides; the pixel format is what changes. A 0xffRRGGBB word lies
    // in little-endian memory as B, G, R, A, hence BGRA.
    s.scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width,
                              settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                              nullptr);
    if (!s.scaler) {
        error = "the pictures cannot be converted";
        return false;
    }

    // ---- sound ----
    const AVCodec* audioCodec = avcodec_find_encoder_by_name(mp4 ? "aac" : "libopus");
    if (!audioCodec) {
        error = mp4 ? "this FFmpeg has no AAC encoder" : "this FFmpeg has no Opus encoder";
        return false;
    }
    s.audioStream = avformat_new_stream(s.format, nullptr);
    s.audio = avcodec_alloc_context3(audioCodec);
    if (!s.audioStream || !s.audio) {
        error = "no memory for the encoder";
        return false;
    }
    av_channel_layout_default(&s.audio->ch_layout, 2);
    s.audio->sample_rate = kVideoSampleRate;
    s.audio->time_base = AVRational{1, kVideoSampleRate};
    s.audio->bit_rate = mp4 ? 192000 : 128000;
    // The codec's own sample format: planar floats for AAC, floats for Opus.
    s.audio->sample_fmt = audioCodec->sample_fmts ? audioCodec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    // Takes the first float format in the codec's list, even when another kind stands before it.
    // With no float in the list, the first entry chosen above stays.
    for (const AVSampleFormat* f = audioCodec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT) {
            s.audio->sample_fmt = *f;
            break;
        }
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    made = avcodec_open2(s.audio, audioCodec, nullptr);
    if (made < 0) {
        error = AvError("the audio encoder", made);
        return false;
    }
    avcodec_parameters_from_context(s.audioStream->codecpar, s.audio);
    s.audioStream->time_base = s.audio->time_base;
    const int frameSize = s.audio->frame_size > 0 ? s.audio->frame_size : 1024;
    s.sound = av_frame_alloc();
    // Room for four codec frames to start with; the queue grows by itself when more is written.
    s.fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLT, 2, frameSize * 4);
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    if (!s.sound || !s.fifo ||
        swr_alloc_set_opts2(&s.audioConvert, &s.audio->ch_layout, s.audio->sample_fmt,
                            kVideoSampleRate, &stereo, AV_SAMPLE_FMT_FLT, kVideoSampleRate, 0,
                            nullptr) < 0 ||
        swr_init(s.audioConvert) < 0) {
        error = "no memory for the sound";
        return false;
    }
    s.sound->format = s.audio->sample_fmt;
    av_channel_layout_copy(&s.sound->ch_layout, &s.audio->ch_layout);
    s.sound->sample_rate = kVideoSampleRate;
    s.sound->nb_samples = frameSize;
    if (av_frame_get_buffer(s.sound, 0) < 0) {
        error = "no memory for the sound";
        return false;
    }

    // ---- the file ----
    made = avio_open(&s.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (made < 0) {
        error = AvError("opening the file", made);
        return false;
    }
    made = avformat_write_header(s.format, nullptr);
    if (made < 0) {
        error = AvError("writing the file", made);
        return false;
    }
    s.headerWritten = true;
    return true;
}

bool CVideoEncoder::AddFrame(const uint8_t* pixels, ptrdiff_t stride, bool unchanged,
                             std::string& error) {
    if (!state_ || !state_->headerWritten) {
        error = "the encoder is not open";
        return false;
    }
    State& s = *state_;
    // The first picture is converted whatever the caller says. A later unchanged one goes out
    // again from the same buffers with a new pts, which saves the conversion.
    if (!unchanged || !s.converted) {
        // The codec keeps references to the pictures it looks ahead at. When the buffers are
        // shared, this gives the frame new ones, so pictures still waiting are not painted over.
        if (av_frame_make_writable(s.picture) < 0) {
            error = "no memory for the pictures";
            return false;
        }
        const uint8_t* src[1] = {pixels};
        const int strides[1] = {static_cast<int>(stride)};
        sws_scale(s.scaler, src, strides, 0, s.video->height, s.picture->data, s.picture->linesize);
        s.converted = true;
    }
    s.picture->pts = s.frames++;
    return s.Send(s.video, s.videoStream, s.picture, error);
}

bool CVideoEncoder::AddAudio(const float* samples, size_t frames, std::string& error) {
    if (!state_ || !state_->headerWritten) {
        error = "the encoder is not open";
        return false;
    }
    State& s = *state_;
    while (frames > 0) {
        // Cuts long input into pieces that fit an int and keep the queue short: 100000 sample
        // frames go as 65536 and 34464. After each piece less than one codec frame stays queued,
        // waiting for the next call or for Finish.
        const int n = static_cast<int>(std::min<size_t>(frames, 1 << 16));
        void* data[1] = {const_cast<float*>(samples)};
        if (av_audio_fifo_write(s.fifo, data, n) < n) {
            error = "no memory for the sound";
            return false;
        }
        samples += static_cast<size_t>(n) * 2;
        frames -= static_cast<size_t>(n);
        if (!s.EncodeAudio(false, error))
            return false;
    }
    return true;
}

bool CVideoEncoder::Finish(std::string& error) {
    if (!state_ || !state_->headerWritten) {
        error = "the encoder is not open";
        return false;
    }
    State& s = *state_;
    // The order matters. The queued rest goes in before the null frame, because a flushed codec
    // takes no more input, and both codecs are emptied before the trailer, after which no packet
    // can follow.
    if (!s.EncodeAudio(true, error) || !s.Send(s.audio, s.audioStream, nullptr, error) ||
        !s.Send(s.video, s.videoStream, nullptr, error))
        return false;
    const int trailer = av_write_trailer(s.format);
    if (trailer < 0) {
        error = AvError("writing the file", trailer);
        return false;
    }
    // Closing writes out the last buffered bytes, so a full disk may show itself first here. It
    // also sets pb to null, which keeps the destructor from closing the file again.
    const int closed = avio_closep(&s.format->pb);
    if (closed < 0) {
        error = AvError("writing the file", closed);
        return false;
    }
    return true;
}

// ---- CPcmResampler ----

struct CPcmResampler::State {
    SwrContext* swr = nullptr;
    // Bytes in one sample frame over all channels: 4 for 16-bit stereo, 1 for 8-bit mono.
    int blockAlign = 0;
    int rate = 0;
    ~State() { swr_free(&swr); }
};

CPcmResampler::CPcmResampler() = default;
CPcmResampler::~CPcmResampler() = default;

bool CPcmResampler::Open(int sampleRate, int channels, int bitsPerSample) {
    // A refused or failed Open leaves the object closed, even when an earlier one succeeded, and
    // Convert then returns false.
    state_.reset();
    if (sampleRate <= 0 || (channels != 1 && channels != 2) ||
        (bitsPerSample != 8 && bitsPerSample != 16))
        return false;
    auto s = std::make_unique<State>();
    AVChannelLayout in;
    AVChannelLayout out;
    av_channel_layout_default(&in, channels);
    av_channel_layout_default(&out, 2);
    if (swr_alloc_set_opts2(&s->swr, &out, AV_SAMPLE_FMT_FLT, kVideoSampleRate, &in,
                            bitsPerSample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16, sampleRate,
                            0, nullptr) < 0)
        return false;
    // A mono sound sounds in both ears at its own level, as a device plays it.
    if (channels == 1) {
        // One weight for each output channel, both taken from the single input. It has to be set
        // before swr_init, which builds the mix from it.
        const double matrix[2] = {1.0, 1.0};
        swr_set_matrix(s->swr, matrix, 1);
    }
    if (swr_init(s->swr) < 0)
        return false;
    s->blockAlign = channels * bitsPerSample / 8;
    s->rate = sampleRate;
    state_ = std::move(s);
    return true;
}

bool CPcmResampler::Convert(const uint8_t* bytes, size_t length, std::vector<float>& out) {
    if (!state_)
        return false;
    State& s = *state_;
    // Bytes after the last whole sample frame are left out: 10 bytes of 16-bit stereo give 2
    // frames.
    const int inFrames = static_cast<int>(length / static_cast<size_t>(s.blockAlign));
    // An upper bound that counts what the filter still holds. `out` grows to it and is then cut to
    // what came: with room for 500 frames and 480 made, 1000 floats are added and 40 taken off
    // again. A failed conversion restores the old length.
    const int room = swr_get_out_samples(s.swr, inFrames);
    if (room < 0)
        return false;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(room) * 2);
    uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(out.data() + at)};
    const uint8_t* src[1] = {bytes};
    // A null source makes the filter give up its tail, which happens whenever no whole frame comes
    // in. The filter carries samples from call to call, so the pieces of one sound have to come in
    // order.
    const int got = swr_convert(s.swr, dst, room, inFrames > 0 ? src : nullptr, inFrames);
    if (got < 0) {
        out.resize(at);
        return false;
    }
    out.resize(at + static_cast<size_t>(got) * 2);
    return true;
}

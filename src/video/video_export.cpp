/*
 * Runs an album's playback into a video encoder and puts the finished file in place. Run checks
 * the settings, opens a temporary file and an encoder on it, then hands control to the recorder,
 * which gives frames and sound to EncoderSink; the sink passes them on and reports progress. When
 * the encoder refuses something, the sink returns false and keeps the reason in its error text for
 * Run to pick up. The temporary file is committed only after the recorder and the encoder have
 * both finished.
 */
#include "video/video_export.h"

#include <chrono>

#include "encode/video_encoder.h"
#include "platform/file_io.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames and sound into the encoder, with the progress told now and then.
class EncoderSink final : public IRecordSink {
public:
    EncoderSink(CVideoEncoder& encoder, int fps, int64_t totalUs,
                const CVideoExport::ProgressFn& progress)
        : encoder_(encoder), fps_(fps), totalUs_(totalUs), progress_(progress),
          start_(Clock::now()) {}

    bool Frame(const QImage& frame, bool changed) override {
        if (!encoder_.AddFrame(frame.constBits(), frame.bytesPerLine(), !changed, error))
            return false;
        Tell(false);
        return true;
    }
    bool Sound(const float* samples, size_t frames) override {
        return encoder_.AddAudio(samples, frames, error);
    }
    // Reports come at least 200 ms apart unless `now` is set, as it is for the first and the last
    // one.
    void Tell(bool now) {
        const auto at = Clock::now();
        if (!progress_ || (!now && at - told_ < std::chrono::milliseconds(200)))
            return;
        told_ = at;
        VideoExportProgress p;
        // 45 frames written at 30 fps make 1,500,000 us.
        p.doneUs = encoder_.FramesWritten() * 1000000 / fps_;
        // The total is an estimate the run may outlast; raising it to what is done keeps the time
        // left from going negative.
        p.totalUs = std::max(totalUs_, p.doneUs);
        p.elapsedSeconds = std::chrono::duration<double>(at - start_).count();
        // Takes the rest to go at the pace so far: 20 s of 60 made in 10 s leaves 20 s. Until
        // there is a frame and half a second to judge by, it stays at -1.
        if (p.doneUs > 0 && p.elapsedSeconds > 0.5)
            p.leftSeconds = p.elapsedSeconds * static_cast<double>(p.totalUs - p.doneUs) /
                            static_cast<double>(p.doneUs);
        progress_(p);
    }
    std::string error;

private:
    CVideoEncoder& encoder_;
    int fps_;
    int64_t totalUs_;
    const CVideoExport::ProgressFn& progress_;
    Clock::time_point start_;
    Clock::time_point told_{};
};

VideoEncodeSettings EncodeSettingsOf(const VideoExportSettings& s, VideoContainer container) {
    VideoEncodeSettings e;
    e.container = container;
    e.width = s.size.width();
    e.height = s.size.height();
    e.fps = s.fps;
    e.crf = s.crf;
    return e;
}

} // namespace

std::string CVideoExport::Check(const VideoExportSettings& settings) {
    VideoContainer container;
    if (!ContainerForPath(settings.path, container))
        return "the file name must end in .mp4 (H.264) or .webm (VP9)";
    return CheckEncodeSettings(EncodeSettingsOf(settings, container));
}

VideoExportResult CVideoExport::Run(const VideoAlbum& album, const VideoExportSettings& settings,
                                    const ProgressFn& progress, const std::atomic<bool>* cancel) {
    error_.clear();
    warnings_.clear();
    durationUs_ = 0;
    error_ = Check(settings);
    if (!error_.empty())
        return VideoExportResult::Failed;
    VideoContainer container = VideoContainer::Mp4;
    // Check has just accepted this path, so the result needs no test.
    ContainerForPath(settings.path, container);

    AtomicFile file(settings.path);
    if (!file.Open(&error_))
        return VideoExportResult::Failed;
    // What an export killed half way left in the folder goes now.
    SweepStaleTemporaryFilesBeside(settings.path);
    // Declared after `file`, so an early return destroys the encoder first.
    CVideoEncoder encoder;
    if (!encoder.Open(file.TempPath(), EncodeSettingsOf(settings, container), error_))
        return VideoExportResult::Failed;

    CPlaybackRecorder recorder(album, settings.size, settings.fps);
    if (!recorder.IsReady()) {
        error_ = "no memory for the page";
        return VideoExportResult::Failed;
    }
    EncoderSink sink(encoder, settings.fps, CPlaybackRecorder::EstimateUs(album), progress);
    sink.Tell(true);
    const bool done = recorder.Run(sink, cancel);
    warnings_ = recorder.Warnings();
    if (!done) {
        // A false from the recorder can mean a stop or a failure; a set flag counts as cancelled
        // even if the sink failed too.
        if (cancel && cancel->load()) {
            error_.clear();
            return VideoExportResult::Cancelled;
        }
        error_ = sink.error.empty() ? "the playback did not come to its end" : sink.error;
        return VideoExportResult::Failed;
    }
    if (!encoder.Finish(error_) || !file.Commit(&error_))
        return VideoExportResult::Failed;
    durationUs_ = recorder.FramesGiven() * 1000000 / settings.fps;
    sink.Tell(true);
    return VideoExportResult::Written;
}

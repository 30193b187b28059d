// The album's automatic playback written as a video file: the playback run
// once through on its own clock (CPlaybackRecorder), its frames and sound
// encoded as they come (CVideoEncoder) into a file that appears whole or not
// at all. It runs on the thread that calls Run, which may be any thread.
#pragma once

#include <QSize>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "video/playback_recorder.h"

struct VideoExportSettings {
    std::string path; // native; ".mp4" or ".webm"
    QSize size{1920, 1080};
    int fps = 30;
    int crf = -1; // the codec's default
};

struct VideoExportProgress {
    int64_t doneUs = 0;  // of the video made so far
    int64_t totalUs = 0; // about how long it will be
    double elapsedSeconds = 0;
    double leftSeconds = -1; // -1: not known yet
};

enum class VideoExportResult { Written, Cancelled, Failed };

class CVideoExport {
public:
    using ProgressFn = std::function<void(const VideoExportProgress&)>;

    // Empty when the settings can be written; else why not (a name that is
    // neither .mp4 nor .webm, a size the encoder cannot take...). Nothing is
    // started for settings that fail it.
    static std::string Check(const VideoExportSettings& settings);

    // Writes the video; `progress` is told now and then, `cancel` is looked
    // at between idle passes. A cancelled or failed export leaves no file and
    // an old file of that name as it was.
    VideoExportResult Run(const VideoAlbum& album, const VideoExportSettings& settings,
                          const ProgressFn& progress = {},
                          const std::atomic<bool>* cancel = nullptr);

    const std::string& Error() const { return error_; }
    const std::vector<VideoWarning>& Warnings() const { return warnings_; }
    int64_t DurationUs() const { return durationUs_; }

private:
    std::string error_;
    std::vector<VideoWarning> warnings_;
    int64_t durationUs_ = 0;
};

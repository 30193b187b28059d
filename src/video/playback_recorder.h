// Automatic playback run once through on a virtual clock, for a video: the
// album's own view with its presenter, effects, playback controller and page
// sound, on the thread that runs it with the program's values, disc state and
// user interface of its own, so that the program's view is never touched.
// Pages are built and refined without time passing (each shows complete),
// and the clock moves as the program's idle passes would let it (one display
// frame at a time) and as effects and the sound wait. The frames at the
// video's rate and the sound track go to a sink as the clock passes them.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "album/album_file.h"
#include "album/album_records.h"
#include "album/program_values.h"
#include "platform/ansi_string.h"

class CDovuView;
class CCaptureWaveOut;

// What a video is made of: the album as the program holds it, with the
// settings it plays by.
struct VideoAlbum {
    std::vector<CAlbumPage> pages;
    uint32_t pageCount = 1;
    uint32_t waitNextPage = 20000;
    uint32_t waitZoom = 10000;
    uint32_t waitAnimation = 0;
    RECT editRect{0, 0, 1024, 768};
    ProgramValues program; // the folders and the disc resolution limit
    AnsiString discDrive;
    AnsiString discIdentity;
};

// The album the view holds now, its shown page stored first (on the view's thread).
VideoAlbum VideoAlbumOfView(CDovuView& view);
// The album file at the native `path`, with the settings opening it sets;
// false with the reason.
bool VideoAlbumOfFile(const std::string& path, VideoAlbum& album, std::string& error);

// Something a video shows otherwise than the album asks: a placeholder for
// a missing disc or picture, silence for a sound that cannot be read.
struct VideoWarning {
    enum Kind { DiscMissing, PictureMissing, BitmapMissing, SoundUnreadable, Message };
    Kind kind;
    uint32_t page = 0; // 0: the whole album
    QString what;      // the disc's identity, the picture, the file, the message
};
// The warning as the person reads it.
QString VideoWarningText(const VideoWarning& warning);

// When things happened on one page of the run (microseconds from the start;
// -1: not on this page).
struct PageTimes {
    uint32_t page = 0;
    int64_t shown = -1;      // the page became current
    int64_t effectFrom = -1; // its effect's first and last copy to the screen
    int64_t effectTo = -1;
    int64_t complete = -1; // built, refined and shown: its waits count from here
    int64_t zoom = -1;     // its zooms started
    int64_t animation = -1;
};

// Where the frames and the sound go; false stops the run.
class IRecordSink {
public:
    virtual ~IRecordSink() = default;
    // The next frame (the video's size); `changed`: not the same as the one before.
    virtual bool Frame(const QImage& frame, bool changed) = 0;
    // More of the sound track: `frames` stereo frames at 48 kHz.
    virtual bool Sound(const float* samples, size_t frames) = 0;
};

class CPlaybackRecorder {
public:
    // Made on the thread that runs it.
    CPlaybackRecorder(const VideoAlbum& album, QSize videoSize, int fps);
    ~CPlaybackRecorder();
    CPlaybackRecorder(const CPlaybackRecorder&) = delete;
    CPlaybackRecorder& operator=(const CPlaybackRecorder&) = delete;

    // False when the view could not be made (out of memory).
    bool IsReady() const;
    // Plays the album once through; false when the sink refused or `stop`
    // was set (checked between idle passes).
    bool Run(IRecordSink& sink, const std::atomic<bool>* stop = nullptr);

    const std::vector<PageTimes>& Timeline() const { return timeline_; }
    const std::vector<VideoWarning>& Warnings() const { return warnings_; }
    // The time the playback ended, and the frames given.
    int64_t EndUs() const { return endUs_; }
    int64_t FramesGiven() const { return frames_; }
    int64_t NowUs() const;
    // About how long the playback lasts, before it runs (for the time left).
    static int64_t EstimateUs(const VideoAlbum& album);

    // ---- for tests ----
    CDovuView& View();
    CCaptureWaveOut& Device();
    const QImage& Frame() const;
    // Called at each frame time before the frame is taken.
    void SetFrameProbe(std::function<void(int64_t index, int64_t us)> probe) {
        probe_ = std::move(probe);
    }

private:
    struct Parts;
    void ScanAlbum(const VideoAlbum& album);
    void Poll(bool afterPass);
    // The clock is about to pass `to`: the frames and sound before it go out.
    void Passing(int64_t to);

    int fps_;
    std::vector<VideoWarning> warnings_;
    std::unique_ptr<Parts> parts_;
    std::vector<PageTimes> timeline_;
    IRecordSink* sink_ = nullptr;
    bool failed_ = false;
    bool ended_ = false;
    int64_t endUs_ = -1;
    int64_t frames_ = 0;
    std::function<void(int64_t, int64_t)> probe_;
    std::vector<float> sound_;
};

// albumtool video ALBUM OUT [--size WxH] [--fps N] [--crf N]:
// the album's automatic playback, once through as `mobra --play ALBUM --once`
// shows it, written as a video file: OUT.mp4 (H.264 and AAC) or OUT.webm
// (VP9 and Opus), 1920x1080 at 30 frames a second unless told otherwise.
// The image disc is found as for the other commands (--disc DIR, MOBRA_DISC).
#include <QGuiApplication>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "albumtool_commands.h"
#include "platform/drive_table.h"
#include "video/video_export.h"

namespace {

// Set by the signal handlers and handed to the export job by address. It is global because a
// signal handler can capture nothing.
std::atomic<bool> g_interrupted{false};

// Accepts plain decimal digits only, so a sign, a space or a fraction is refused; `value` changes
// only on success.
bool ParseNumber(const std::string& text, int& value) {
    // Six digits give at most 999999, which fits an int, so std::stoi below cannot throw.
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// Splits at the first x: "1280x720" gives 1280 and 720. An empty side fails, and so does a second
// x, since "720x2" is not all digits. Zero passes here; `size` is set only when both halves parse.
bool ParseSize(const std::string& text, QSize& size) {
    const size_t x = text.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) ||
        !ParseNumber(text.substr(x + 1), h))
        return false;
    size = QSize(w, h);
    return true;
}

// Rounds to whole seconds before splitting, so 59.6 becomes 60 and shows as 1:00, not 0:60.
// Minutes run on past an hour: 3725 gives 62:05.
std::string Clock(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

// The warning in English, for the terminal.
std::string WarningText(const VideoWarning& w) {
    const std::string what = w.what.toStdString();
    const std::string page = "page " + std::to_string(w.page) + ": ";
    switch (w.kind) {
    case VideoWarning::DiscMissing:
        return "the image disc (" + what + ") was not found: its pictures are placeholders";
    case VideoWarning::PictureMissing:
        return page + "disc picture " + what + " cannot be read: a placeholder";
    case VideoWarning::BitmapMissing:
        return page + "bitmap " + what + " cannot be read: a placeholder";
    case VideoWarning::SoundUnreadable:
        return page + "sound " + what + " cannot be read: silence";
    // A message is already complete text, so it is returned below without the page prefix.
    case VideoWarning::Message:
        break;
    }
    return what;
}

// Checks all arguments before loading the album: bad usage returns kExitUsage, while a failed
// load, a cancelled run or a failed export returns kExitFailure.
int RunVideo(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: albumtool [OPTIONS] video ALBUM OUT [--size WxH] [--fps N] "
                             "[--crf N]\n");
        return albumtool::kExitUsage;
    }
    VideoExportSettings settings;
    settings.path = args[1];
    // Options come in name and value pairs after ALBUM and OUT; a repeated option overrides the
    // earlier one.
    for (size_t i = 2; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) {
            albumtool::ReportError(option, "needs a value");
            return albumtool::kExitUsage;
        }
        const std::string& value = args[i + 1];
        bool ok = true;
        if (option == "--size")
            ok = ParseSize(value, settings.size);
        else if (option == "--fps")
            ok = ParseNumber(value, settings.fps);
        else if (option == "--crf")
            ok = ParseNumber(value, settings.crf);
        else {
            albumtool::ReportError(option, "unknown option");
            return albumtool::kExitUsage;
        }
        if (!ok) {
            albumtool::ReportError(value, "not a value for " + option);
            return albumtool::kExitUsage;
        }
    }
    // A size or rate the encoder cannot take is refused before any work.
    const std::string refused = CVideoExport::Check(settings);
    if (!refused.empty()) {
        albumtool::ReportError(settings.path, refused);
        return albumtool::kExitUsage;
    }
    // Held until the function returns, so that the application object outlives the export job.
    const auto app = albumtool::StartGuiApplication();
    VideoAlbum album;
    std::string error;
    if (!VideoAlbumOfFile(args[0], album, error)) {
        albumtool::ReportError(args[0], error);
        return albumtool::kExitFailure;
    }

    // Ctrl+C stops the work: nothing is left behind.
    std::signal(SIGINT, [](int) { g_interrupted = true; });
    // A termination request takes the same path as Ctrl+C: the handler only sets the flag.
    std::signal(SIGTERM, [](int) { g_interrupted = true; });
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    CVideoExport job;
    const VideoExportResult result = job.Run(
        album, settings,
        [terminal](const VideoExportProgress& p) {
            // The carriage return redraws one line in place, which suits only a terminal;
            // redirected output gets no progress.
            if (!terminal)
                return;
            // The lower bound of 1 avoids dividing by zero. With 45 of 180 seconds done this gives
            // 25; the display stops at 99, leaving completion to the final message.
            const int percent = static_cast<int>(100 * p.doneUs / std::max<int64_t>(p.totalUs, 1));
            // The trailing spaces cover the remains of a longer previous line. A negative
            // leftSeconds drops the time left.
            std::fprintf(stderr, "\rvideo: %3d%%  %s of about %s%s   ", std::min(percent, 99),
                         Clock(p.doneUs / 1e6).c_str(), Clock(p.totalUs / 1e6).c_str(),
                         p.leftSeconds < 0 ? "" : (", " + Clock(p.leftSeconds) + " left").c_str());
            std::fflush(stderr);
        },
        &g_interrupted);
    // Ends the progress line, so that warnings start on a fresh one.
    if (terminal)
        std::fprintf(stderr, "\n");
    for (const VideoWarning& w : job.Warnings())
        std::fprintf(stderr, "albumtool: %s: warning: %s\n", args[0].c_str(),
                     WarningText(w).c_str());
    switch (result) {
    case VideoExportResult::Written:
        std::fprintf(stderr, "albumtool: %s: %s of video written\n", settings.path.c_str(),
                     Clock(job.DurationUs() / 1e6).c_str());
        return albumtool::kExitOk;
    case VideoExportResult::Cancelled:
        albumtool::ReportError(settings.path, "stopped; nothing was written");
        return albumtool::kExitFailure;
    // Leaves the switch for the job's own error text below.
    case VideoExportResult::Failed:
        break;
    }
    albumtool::ReportError(settings.path, job.Error());
    return albumtool::kExitFailure;
}

} // namespace

// At least ALBUM and OUT; the options after them.
ALBUMTOOL_COMMAND(RunVideo, "video", -2, "ALBUM OUT [--size WxH] [--fps N] [--crf N]",
                  "write the album's automatic playback, once through, as a video (.mp4 or .webm)");

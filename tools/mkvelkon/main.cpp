// mkvelkon: makes an image disc folder (velkon/overview.vkd and
// velkon/IMAGES/imgNNNN.vkd) from a folder of photos, lists a disc and
// extracts its pictures as the library decodes them.
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include "discmaker/disc_folder.h"
#include "discmaker/disc_maker.h"
#include "platform/native_path.h"
#include "vkd/vkdlib.h"

namespace {

// Prints to stderr for every caller, so even --help, which exits with 0, leaves stdout to the
// results.
void Usage() {
    std::fprintf(
        stderr, "usage: mkvelkon [--fit pad|crop] [--label TEXT] [--jobs N] [--recursive] [--new]\n"
                "                PHOTOS_DIR DISC_DIR\n"
                "       mkvelkon --info DISC_DIR\n"
                "       mkvelkon --extract DISC_DIR N LEVEL OUT.png [--orientation CODE]\n"
                "                [--adjust v1,...,v7] [--format 11|13]\n");
}

std::string OverviewPath(const std::string& disc) {
    return ChildNoCase(ChildNoCase(disc, "velkon"), "overview.vkd");
}

// Info passes picture numbers from 1 up to the overview's count. Extract builds the path even for
// a number below 1, because its error message prints the path, but it doesn't open such a file.
std::string ImagePath(const std::string& disc, int n) {
    return ChildNoCase(ChildNoCase(ChildNoCase(disc, "velkon"), "IMAGES"),
                       discmaker::PictureFileName(n));
}

// A bar on stderr while it is a terminal.
class ProgressBar {
public:
    // When stderr is redirected to a file or pipe, shown_ is false and Show returns at once, so
    // logs get no carriage returns.
    ProgressBar() : shown_(isatty(STDERR_FILENO) == 1) {}
    void Show(const discmaker::MakeProgress& p) {
        if (!shown_ || p.done == lastDone_)
            return;
        lastDone_ = p.done;
        const int width = 30;
        // Integer division rounds down, so 5 of 20 gives 5 * 30 / 20 = 7 marks and 23 blanks. A
        // total of 0 skips the division and shows a full bar.
        const int filled = p.total ? int(p.done * width / p.total) : width;
        char left[32] = "";
        // A negative secondsLeft means there is no estimate to print. Otherwise it is rounded to
        // whole seconds, so 75.6 becomes 76 and prints as "1:16 left".
        if (p.secondsLeft >= 0 && p.done < p.total) {
            const long s = long(p.secondsLeft + 0.5);
            std::snprintf(left, sizeof left, "  %ld:%02ld left", s / 60, s % 60);
        }
        // The carriage return redraws the same line, and padding the estimate to 14 columns wipes
        // what a longer one left behind. At the end the estimate is empty, so 14 blanks clear the
        // last one.
        std::fprintf(stderr, "\r[%s%s] %zu/%zu%-14s", std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(width - filled), ' ').c_str(), p.done, p.total, left);
        if (p.done == p.total)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    bool shown_;
    // No real count equals SIZE_MAX, so the first report is drawn even when it says 0 done. After
    // that, a repeated count is skipped.
    size_t lastDone_ = SIZE_MAX;
};

// The only link between the signal handler and the run. It is null except while MakeDisc has a
// maker in use, and a signal that finds it null does nothing.
std::atomic<discmaker::CDiscMaker*> running{nullptr};

// Ctrl+C and kill end the run the way a cancel does: nothing half made stays.
void StopRunning(int) {
    if (discmaker::CDiscMaker* maker = running.load())
        maker->Cancel();
}

// Runs one disc build and turns its result into the exit code: 0 for success, 1 when the disc is
// fine but some photos had to be skipped, 2 for failure or no photos, and 130 for a cancelled run.
// The success messages go to stdout, everything else to stderr.
int MakeDisc(const discmaker::MakeOptions& options) {
    discmaker::CDiscMaker maker(options);
    ProgressBar bar;
    maker.SetProgressHandler([&](const discmaker::MakeProgress& p) { bar.Show(p); });
    // Set before the handlers are installed, so the first signal they catch already finds the
    // maker to cancel.
    running = &maker;
    struct sigaction action {};
    action.sa_handler = StopRunning;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
    const discmaker::MakeResult r = maker.Run();
    // The maker is a local object. Clearing the pointer once Run returns keeps a later signal from
    // reaching it after it is destroyed; the handlers themselves stay installed.
    running = nullptr;

    // Skipped photos are reported before the status is looked at, so they are listed for failed
    // and cancelled runs too.
    for (const discmaker::SkippedPhoto& s : r.skipped)
        std::fprintf(stderr, "mkvelkon: cannot use the photo %s: %s\n",
                     (options.photos + "/" + s.photo).c_str(), s.reason.c_str());
    if (r.notPhotos > 0)
        std::fprintf(stderr, "mkvelkon: left out %zu %s\n", r.notPhotos,
                     r.notPhotos == 1 ? "file that is not a photo" : "files that are not photos");
    switch (r.status) {
    case discmaker::MakeStatus::Made:
        if (!r.grownReason.empty())
            std::fprintf(stderr, "mkvelkon: made a new disc in place of the old one: %s\n",
                         r.grownReason.c_str());
        std::printf("%s: %d pictures, identity %s\n", r.disc.c_str(), r.pictures,
                    r.identity.c_str());
        break;
    case discmaker::MakeStatus::Grown:
        std::printf("%s: %d pictures (%d new, %d made again, %d kept), identity %s\n",
                    r.disc.c_str(), r.pictures, r.added, r.changed, r.kept, r.identity.c_str());
        break;
    case discmaker::MakeStatus::Unchanged:
        std::printf("%s: %d pictures, unchanged, identity %s\n", r.disc.c_str(), r.pictures,
                    r.identity.c_str());
        break;
    case discmaker::MakeStatus::Cancelled:
        std::fprintf(stderr, "mkvelkon: stopped; the disc folder is as it was\n");
        // 130 is the shell convention for a program ended by Ctrl+C, 128 plus signal number 2. It
        // is returned for SIGTERM and SIGHUP as well, since all three signals end up as the same
        // cancel.
        return 130;
    case discmaker::MakeStatus::NoPhotos:
    case discmaker::MakeStatus::Failed:
        std::fprintf(stderr, "mkvelkon: %s; the disc folder is as it was\n", r.error.c_str());
        return 2;
    }
    // Only photos that could not be used raise the code to 1. Files counted in notPhotos are
    // mentioned above but leave it at 0.
    return r.skipped.empty() ? 0 : 1;
}

// Bit r - 1 of the mask stands for level r, so a mask of 5 (bits 0 and 2) reads "1,3". Bits past
// VKD_LEVEL_COUNT are ignored, and an empty mask gives an empty string.
std::string LevelText(uint32_t mask) {
    std::string text;
    for (int r = 1; r <= VKD_LEVEL_COUNT; ++r)
        if (mask & (1u << (r - 1))) {
            if (!text.empty())
                text += ',';
            text += std::to_string(r);
        }
    return text;
}

// The overview supplies the count, the identity and the orientations, while each picture file is
// opened to prove it readable and to get its levels. Returns 2 when the overview can't be used, 1
// when at least one picture can't be read, otherwise 0.
int Info(const std::string& disc) {
    char id[35] = {};
    const std::string overviewPath = OverviewPath(disc);
    const int fd = ::open(overviewPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "mkvelkon: cannot open %s\n", overviewPath.c_str());
        return 2;
    }
    HVKDOVERVIEW ov = 0;
    int16_t count = 0;
    VKDSTATUS st = VkdOpenOverview(fd, &ov);
    if (st == VKD_OK)
        st = VkdOverviewCount(ov, &count);
    if (st != VKD_OK) {
        std::fprintf(stderr, "mkvelkon: %s is not a valid overview file (status %d)\n",
                     overviewPath.c_str(), st);
        // The overview may have opened and only the count failed, so the handle can be live here.
        // The descriptor is closed separately, after the handle that was opened on it.
        if (ov)
            VkdCloseOverview(ov);
        ::close(fd);
        return 2;
    }
    // A missing identity does not stop the listing; a question mark is printed in its place.
    if (VkdOverviewGetIdentity(ov, id) != VKD_OK)
        std::snprintf(id, sizeof id, "?");
    int rc = 0;
    // Lines are held back until all pictures have been checked, so the identity and count come out
    // first, after the overview is closed.
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) {
        int32_t listed = 0;
        VkdOverviewSelect(ov, n);
        VkdOverviewGetOrientation(ov, &listed);
        const std::string path = ImagePath(disc, n);
        const int pfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        HVKDIMAGE img = 0;
        uint32_t mask = 0;
        char line[256];
        // The tests run left to right and stop at the first failure, so the library is never
        // handed a bad descriptor or an unopened image. One bad picture only marks its own line
        // and sets rc; the loop goes on.
        if (pfd >= 0 && VkdOpenImage(pfd, &img) == VKD_OK && VkdGetLevels(img, &mask) == VKD_OK) {
            std::snprintf(line, sizeof line, "%5d  levels %-9s  orientation %d", n,
                          LevelText(mask).c_str(), listed);
        } else {
            std::snprintf(line, sizeof line, "%5d  unreadable picture file %s", n, path.c_str());
            rc = 1;
        }
        // Checked apart from the result above, because the image can open and still fail to give
        // its levels.
        if (img)
            VkdCloseImage(img);
        if (pfd >= 0)
            ::close(pfd);
        lines.push_back(line);
    }
    VkdCloseOverview(ov);
    ::close(fd);
    std::printf("identity: %s\npictures: %d\n", id, count);
    for (const std::string& l : lines)
        std::printf("%s\n", l.c_str());
    return rc;
}

// Reads comma-separated numbers into values, which must have room for VKD_ADJUST_COUNT entries.
// Too few are refused: "1,2,3" leaves the loop with n at 3. On failure some entries may already be
// overwritten, which is harmless to Extract because it gives up then.
bool ParseAdjust(const std::string& text, int16_t* values) {
    int n = 0;
    size_t pos = 0;
    while (n < VKD_ADJUST_COUNT) {
        size_t end = text.find(',', pos);
        const std::string part = text.substr(pos, end == std::string::npos ? end : end - pos);
        char* stop = nullptr;
        const long v = std::strtol(part.c_str(), &stop, 10);
        // The empty test is needed because strtol reads "" as 0 with nothing left over. Text after
        // the digits leaves *stop non-zero, and a number too big for long is clamped to its limit,
        // which the range test refuses.
        if (part.empty() || *stop || v < -32768 || v > 32767)
            return false;
        values[n++] = int16_t(v);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return n == VKD_ADJUST_COUNT && text.find(',', pos) == std::string::npos;
}

// Takes the four fixed arguments first and options only after them. Returns 2 for bad arguments, a
// picture that can't be opened or an output that can't be written, and 1 when the library refuses
// or fails.
int Extract(const std::vector<std::string>& args) {
    if (args.size() < 4) {
        Usage();
        return 2;
    }
    const std::string disc = args[0];
    // atoi gives 0 for text that isn't a number, and the number test before the open turns that
    // into a "cannot open" error.
    const int number = std::atoi(args[1].c_str());
    const int level = std::atoi(args[2].c_str());
    const std::string out = args[3];
    int orientation = 0, format = VKD_FORMAT_RGB24;
    // Stays all zero without --adjust and is still passed to the library in that case.
    int16_t adjust[VKD_ADJUST_COUNT] = {};
    for (size_t i = 4; i < args.size(); ++i) {
        // An option given last, without its value, fails the i + 1 test in each branch and ends in
        // the usage text.
        if (args[i] == "--orientation" && i + 1 < args.size())
            orientation = std::atoi(args[++i].c_str());
        else if (args[i] == "--format" && i + 1 < args.size())
            format = std::atoi(args[++i].c_str());
        else if (args[i] == "--adjust" && i + 1 < args.size()) {
            if (!ParseAdjust(args[++i], adjust)) {
                std::fprintf(stderr,
                             "mkvelkon: --adjust needs seven integers separated by commas\n");
                return 2;
            }
        } else {
            Usage();
            return 2;
        }
    }
    const std::string path = ImagePath(disc, number);
    const int fd = number >= 1 ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        std::fprintf(stderr, "mkvelkon: cannot open picture %d (%s)\n", number, path.c_str());
        return 2;
    }
    HVKDIMAGE img = 0;
    HVKDDIB dib = nullptr;
    // Names the call being tried. Each link of the chain below sets it just before its call, and
    // && stops at the first failure, so a refused level is reported as "level failed" with that
    // call's status.
    const char* step = "open";
    VKDSTATUS st = VkdOpenImage(fd, &img);
    if (st == VKD_OK && (step = "format", st = VkdSetFormat(img, format)) == VKD_OK &&
        (step = "level", st = VkdSetResolution(img, level)) == VKD_OK &&
        (step = "orientation", st = VkdSetOrientation(img, orientation)) == VKD_OK &&
        (step = "adjustment", st = VkdSetColorAdjustment(img, adjust)) == VKD_OK)
        step = "read", st = VkdReadImage(img, nullptr, &dib);
    if (img)
        VkdCloseImage(img);
    ::close(fd);
    if (st != VKD_OK) {
        std::fprintf(stderr, "mkvelkon: picture %d: %s failed (status %d)\n", number, step, st);
        return 1;
    }
    VKDBITMAP bm{};
    st = VkdDibToBitmap(dib, nullptr, &bm);
    // Freed before the status is checked, so the failing path releases it too.
    VkdFreeDib(dib);
    if (st != VKD_OK) {
        std::fprintf(stderr, "mkvelkon: conversion failed (status %d)\n", st);
        return 1;
    }
    // This QImage constructor wraps bm.bits without copying them, so the bitmap may be freed only
    // after the save.
    const QImage image(bm.bits, bm.width, bm.height, bm.bytesPerLine, QImage::Format_RGB32);
    const bool saved = image.save(QString::fromStdString(out), "PNG");
    VkdFreeBitmap(&bm);
    if (!saved) {
        std::fprintf(stderr, "mkvelkon: cannot write %s\n", out.c_str());
        return 2;
    }
    return 0;
}

} // namespace

// --info and --extract count only as the first argument; anywhere else they fall into the
// unknown-option branch. In a make run, options and the two folders may be mixed in any order.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--info") {
        if (args.size() != 2) {
            Usage();
            return 2;
        }
        return Info(args[1]);
    }
    if (!args.empty() && args[0] == "--extract")
        return Extract(std::vector<std::string>(args.begin() + 1, args.end()));

    discmaker::MakeOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--fit" && i + 1 < args.size()) {
            const std::string m = args[++i];
            if (m == "pad")
                options.fit = vkd::FitMode::Pad;
            else if (m == "crop")
                options.fit = vkd::FitMode::Crop;
            else {
                Usage();
                return 2;
            }
        } else if (args[i] == "--label" && i + 1 < args.size()) {
            options.label = args[++i];
        } else if (args[i] == "--jobs" && i + 1 < args.size()) {
            char* end = nullptr;
            const long jobs = std::strtol(args[++i].c_str(), &end, 10);
            // Refuses trailing text such as "4x", where end stops at the x. An empty value parses
            // as 0 and fails the lower bound.
            if (*end || jobs < 1 || jobs > 1024) {
                std::fprintf(stderr, "mkvelkon: --jobs needs a number from 1 to 1024\n");
                return 2;
            }
            options.jobs = int(jobs);
        } else if (args[i] == "--recursive") {
            options.recursive = true;
        } else if (args[i] == "--new") {
            options.fresh = true;
        } else if (args[i] == "--help" || args[i] == "-h") {
            Usage();
            return 0;
        } else if (!args[i].empty() && args[i][0] == '-') {
            Usage();
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        Usage();
        return 2;
    }
    options.photos = positional[0];
    options.disc = positional[1];
    return MakeDisc(options);
}

// mkvelkon: makes an image disc folder (velkon/overview.vkd and
// velkon/IMAGES/imgNNNN.vkd) from a folder of photos, lists a disc and
// extracts its pictures as the library decodes them.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <strings.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include "photo/disc_photo.h"
#include "photo/photo_reader.h"
#include "platform/file_io.h"
#include "vkd/crc32.h"
#include "vkd/vkd_writer.h"
#include "vkd/vkdlib.h"

namespace fs = std::filesystem;

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: mkvelkon [--fit pad|crop] [--label TEXT] [--jobs N] PHOTOS_DIR DISC_DIR\n"
                 "       mkvelkon --info DISC_DIR\n"
                 "       mkvelkon --extract DISC_DIR N LEVEL OUT.png [--orientation CODE]\n"
                 "                [--adjust v1,...,v7] [--format 11|13]\n");
}

// `name` inside `dir`, matched without regard to case when the exact name is
// missing (discs copied from case-insensitive media).
std::string ChildNoCase(const std::string& dir, const std::string& name) {
    const std::string exact = dir + "/" + name;
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (strcasecmp(n.c_str(), name.c_str()) == 0)
            return e.path().string();
    }
    return exact;
}

std::string OverviewPath(const std::string& disc) {
    return ChildNoCase(ChildNoCase(disc, "velkon"), "overview.vkd");
}

std::string ImagePath(const std::string& disc, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "img%04d.vkd", n);
    return ChildNoCase(ChildNoCase(ChildNoCase(disc, "velkon"), "IMAGES"), name);
}

// The identity: the label's printable part, then a hash of the pictures.
std::string MakeIdentity(const std::string& label, size_t count, uint64_t hash) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(hash));
    std::string cleaned;
    for (unsigned char c : label)
        cleaned += (c >= 0x20 && c <= 0x7E) ? char(c) : '_';
    while (!cleaned.empty() && cleaned.back() == ' ')
        cleaned.pop_back();
    if (cleaned.empty()) {
        char head[16];
        std::snprintf(head, sizeof head, "DISC-%04zu-", std::min<size_t>(count, 9999));
        return head + std::string(hex);
    }
    return cleaned.substr(0, 34 - 17) + "-" + hex;
}

class Progress {
public:
    explicit Progress(size_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
    void Step() {
        const size_t done = ++done_;
        if (!shown_)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        const int width = 30;
        const int filled = total_ ? int(done * width / total_) : width;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(width - filled), ' ').c_str(), done, total_);
        if (done == total_)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    void Message(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shown_)
            std::fputc('\n', stderr);
        std::fprintf(stderr, "mkvelkon: %s\n", text.c_str());
    }

private:
    size_t total_;
    bool shown_;
    std::atomic<size_t> done_{0};
    std::mutex mutex_;
};

struct Job {
    std::string source;
    std::string temp;
    bool ok = false;
    vkd::OverviewPicture entry;
    uint32_t crc = 0;
    size_t size = 0;
};

int MakeDisc(const std::string& photos, const std::string& disc, vkd::FitMode mode,
             const std::string& label, int jobs) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(photos, ec);
    if (ec) {
        std::fprintf(stderr, "mkvelkon: cannot read the folder %s: %s\n", photos.c_str(),
                     ec.message().c_str());
        return 2;
    }
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        if (IsPhotoFileName(name) && !e.is_directory(ec))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        std::fprintf(stderr, "mkvelkon: no JPEG, PNG, BMP, HEIF, AVIF, WebP or TIFF photos in %s\n",
                     photos.c_str());
        return 2;
    }
    const fs::path images = fs::path(disc) / "velkon" / "IMAGES";
    fs::create_directories(images, ec);
    if (ec) {
        std::fprintf(stderr, "mkvelkon: cannot create %s: %s\n", images.c_str(),
                     ec.message().c_str());
        return 2;
    }

    std::vector<Job> work(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        work[i].source = (fs::path(photos) / names[i]).string();
        work[i].temp = (images / (".new-" + std::to_string(i + 1) + ".vkd")).string();
    }
    Progress progress(work.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < work.size();) {
            Job& job = work[i];
            vkd::RgbImage photo;
            std::string error;
            vkd::EncodedPicture picture;
            if (!LoadPhotoForDisc(job.source, mode, &photo, &error) ||
                !vkd::EncodePhoto(photo, mode, vkd::WriterOptions{}, &picture, &error) ||
                !WriteFileAtomically(job.temp, picture.file, &error)) {
                progress.Message("cannot use the photo " + job.source + ": " + error);
            } else {
                job.ok = true;
                job.entry.orientation = picture.orientation;
                job.entry.thumbnail = std::move(picture.thumbnail);
                job.entry.area = picture.area;
                job.crc = vkd::Crc32(0, picture.file.data(), picture.file.size());
                job.size = picture.file.size();
            }
            progress.Step();
        }
    };
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads =
        std::min<size_t>(work.size(), jobs > 0 ? size_t(jobs) : size_t(std::min(hw, 16u)));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();

    // Number the good photos in name order.
    std::vector<vkd::OverviewPicture> entries;
    uint64_t hash = 14695981039346656037ull;
    int failed = 0;
    for (Job& job : work) {
        if (!job.ok) {
            ++failed;
            continue;
        }
        const int n = int(entries.size()) + 1;
        char name[32];
        std::snprintf(name, sizeof name, "img%04d.vkd", n);
        if (std::rename(job.temp.c_str(), (images / name).c_str()) != 0) {
            std::fprintf(stderr, "mkvelkon: cannot write %s: %s\n", (images / name).c_str(),
                         std::strerror(errno));
            ::unlink(job.temp.c_str());
            ++failed;
            continue;
        }
        for (uint64_t v : {uint64_t(job.crc), uint64_t(job.size), uint64_t(job.entry.orientation)})
            for (int b = 0; b < 8; ++b)
                hash = (hash ^ ((v >> (8 * b)) & 0xFF)) * 1099511628211ull;
        entries.push_back(std::move(job.entry));
    }
    // Nothing has replaced the pictures of an earlier run: that disc stays whole.
    if (entries.empty()) {
        std::fprintf(stderr, "mkvelkon: none of the photos could be used\n");
        return 1;
    }
    // Pictures of an earlier run beyond the new count would be read as part of this disc.
    for (const fs::directory_entry& e : fs::directory_iterator(images, ec)) {
        const std::string n = e.path().filename().string();
        int number = 0;
        char tail = 0;
        if (std::sscanf(n.c_str(), "img%d.vk%c", &number, &tail) == 2 &&
            (number < 1 || size_t(number) > entries.size()))
            fs::remove(e.path(), ec);
    }
    std::vector<uint8_t> overview;
    std::string error;
    const std::string identity = MakeIdentity(label, entries.size(), hash);
    if (!vkd::EncodeOverview(identity, entries, &overview, &error) ||
        !WriteFileAtomically((fs::path(disc) / "velkon" / "overview.vkd").string(), overview,
                             &error)) {
        std::fprintf(stderr, "mkvelkon: %s\n", error.c_str());
        return 2;
    }
    std::printf("%s: %zu pictures, identity %s\n", disc.c_str(), entries.size(), identity.c_str());
    return failed ? 1 : 0;
}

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
        if (ov)
            VkdCloseOverview(ov);
        ::close(fd);
        return 2;
    }
    if (VkdOverviewGetIdentity(ov, id) != VKD_OK)
        std::snprintf(id, sizeof id, "?");
    int rc = 0;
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
        if (pfd >= 0 && VkdOpenImage(pfd, &img) == VKD_OK && VkdGetLevels(img, &mask) == VKD_OK) {
            std::snprintf(line, sizeof line, "%5d  levels %-9s  orientation %d", n,
                          LevelText(mask).c_str(), listed);
        } else {
            std::snprintf(line, sizeof line, "%5d  unreadable picture file %s", n, path.c_str());
            rc = 1;
        }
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

bool ParseAdjust(const std::string& text, int16_t* values) {
    int n = 0;
    size_t pos = 0;
    while (n < VKD_ADJUST_COUNT) {
        size_t end = text.find(',', pos);
        const std::string part = text.substr(pos, end == std::string::npos ? end : end - pos);
        char* stop = nullptr;
        const long v = std::strtol(part.c_str(), &stop, 10);
        if (part.empty() || *stop || v < -32768 || v > 32767)
            return false;
        values[n++] = int16_t(v);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return n == VKD_ADJUST_COUNT && text.find(',', pos) == std::string::npos;
}

int Extract(const std::vector<std::string>& args) {
    if (args.size() < 4) {
        Usage();
        return 2;
    }
    const std::string disc = args[0];
    const int number = std::atoi(args[1].c_str());
    const int level = std::atoi(args[2].c_str());
    const std::string out = args[3];
    int orientation = 0, format = VKD_FORMAT_RGB24;
    int16_t adjust[VKD_ADJUST_COUNT] = {};
    for (size_t i = 4; i < args.size(); ++i) {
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
    VkdFreeDib(dib);
    if (st != VKD_OK) {
        std::fprintf(stderr, "mkvelkon: conversion failed (status %d)\n", st);
        return 1;
    }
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

    vkd::FitMode mode = vkd::FitMode::Pad;
    std::string label;
    int jobs = 0;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--fit" && i + 1 < args.size()) {
            const std::string m = args[++i];
            if (m == "pad")
                mode = vkd::FitMode::Pad;
            else if (m == "crop")
                mode = vkd::FitMode::Crop;
            else {
                Usage();
                return 2;
            }
        } else if (args[i] == "--label" && i + 1 < args.size()) {
            label = args[++i];
        } else if (args[i] == "--jobs" && i + 1 < args.size()) {
            jobs = std::atoi(args[++i].c_str());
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
    return MakeDisc(positional[0], positional[1], mode, label, jobs);
}

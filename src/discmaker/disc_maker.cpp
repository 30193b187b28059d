/*
 * Makes a picture disc from a folder of photos, or grows the disc already there. Run reads the
 * existing disc, lists the photos and gives each a Work record, which carries its state through
 * the later stages. Worker threads compare fingerprints and encode what is new into part files
 * without final numbers. Once they are joined, the calling thread numbers the pictures, writes the
 * overview and sources files and commits the staged folder. A run that fails before the commit, is
 * cancelled or finds nothing new leaves the old disc alone, and the StagedDisc removes its folder
 * on return.
 */
#include "discmaker/disc_maker.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "discmaker/disc_folder.h"
#include "discmaker/disc_sources.h"
#include "discmaker/job_budget.h"
#include "discmaker/photo_source.h"
#include "imaging/known_discs.h"
#include "photo/disc_photo.h"
#include "photo/photo_reader.h"
#include "platform/file_io.h"
#include "platform/native_path.h"
#include "vkd/crc32.h"
#include "vkd/vkd_format.h"
#include "vkd/vkd_writer.h"

namespace fs = std::filesystem;

namespace discmaker {

namespace {

// One photo of the folder and what became of it.
struct Work {
    std::string photo; // relative to the folder
    std::string path;
    int number = 0;                      // its picture on the disc being grown, else 0
    std::optional<Fingerprint> recorded; // what that picture was made from
    bool mustEncode = false;             // its picture is missing from the disc

    // The workers act on Pending records and just count the others as done. Kept means that the
    // photo still has the content its picture was made from; OnDisc means that a photo without a
    // number has the content of some picture on the disc.
    enum class Outcome { Pending, Kept, Encoded, Skipped, OnDisc } outcome = Outcome::Pending;
    std::string reason;
    PhotoFault fault = PhotoFault::None; // the photo's own, when `reason` is one
    Fingerprint fingerprint;
    std::string part; // the encoded picture in the new disc, not yet numbered
    vkd::OverviewPicture entry;
    // Checksum and size of the whole encoded file; with the orientation they go into IdentityHash.
    uint32_t crc = 0;
    size_t size = 0;
    int placed = 0; // the picture that holds it once the disc is numbered
};

// Gives an empty string when the path cannot be resolved, which Run tests for.
std::string Canonical(const std::string& folder) {
    std::error_code ec;
    const fs::path p = fs::canonical(folder, ec);
    return ec ? std::string() : p.string();
}

std::string FitName(vkd::FitMode fit) {
    return fit == vkd::FitMode::Crop ? "crop" : "pad";
}

// Runs FNV-1a over 24 bytes, three numbers of 8 bytes with the low byte first, so the byte order
// of the machine does not matter. The hash passed in is carried on, so the order of the pictures
// counts.
uint64_t IdentityHash(uint64_t hash, const Work& w) {
    for (uint64_t v : {uint64_t(w.crc), uint64_t(w.size), uint64_t(w.entry.orientation)})
        for (int b = 0; b < 8; ++b)
            hash = (hash ^ ((v >> (8 * b)) & 0xFF)) * 1099511628211ull;
    return hash;
}

// The photos of the files and folders `given`, each with the name the disc
// records for it: its path below the disc's photo folder `folder`, or its
// whole path when it lies elsewhere. What cannot be read goes into
// `result` with its reason; files that are not photos are counted there.
std::vector<std::pair<std::string, std::string>> ListAdded(const std::vector<std::string>& given,
                                                           const std::string& folder,
                                                           bool recursive, const std::string& disc,
                                                           MakeResult* result) {
    std::vector<std::pair<std::string, std::string>> photos;
    std::set<std::string> seen;
    auto take = [&](const std::string& path) {
        // The slash in the compared prefix matters: with the folder /photos, /photos/a.jpg becomes
        // a.jpg, while /photos2/a.jpg keeps its whole path.
        const std::string name =
            path.rfind(folder + "/", 0) == 0 ? path.substr(folder.size() + 1) : path;
        // A photo given twice, by itself and through its folder, is taken once, at its first
        // place.
        if (seen.insert(name).second)
            photos.emplace_back(name, path);
    };
    for (const std::string& item : given) {
        std::error_code ec;
        // The path is resolved so that it can be compared with the recorded folder, which Run
        // stores in canonical form.
        const fs::path path = fs::canonical(item, ec);
        if (ec) {
            result->skipped.push_back({item, "cannot read it: " + ec.message()});
            continue;
        }
        if (fs::is_directory(path, ec)) {
            PhotoListing listing;
            std::string error;
            if (!ListPhotos(path.string(), recursive, disc, &listing, &error)) {
                result->skipped.push_back({item + "/", error});
                continue;
            }
            result->notPhotos += listing.notPhotos;
            for (const auto& [sub, why] : listing.unreadable)
                result->skipped.push_back(
                    {(path / sub).string() + "/", "cannot read the folder: " + why});
            for (const std::string& photo : listing.photos)
                take((path / photo).string());
        } else if (IsPhotoFileName(path.filename().string())) {
            take(path.string());
        } else {
            ++result->notPhotos;
        }
    }
    return photos;
}

// Counts the photos for all workers and passes the state to the handler. The handler runs with the
// mutex held, so its calls do not overlap, but one that waits for another worker's progress would
// block. It is kept by reference and must outlive the reporter.
class ProgressReporter {
public:
    ProgressReporter(const std::function<void(const MakeProgress&)>& handler, size_t total)
        : handler_(handler), start_(std::chrono::steady_clock::now()) {
        state_.total = total;
    }
    void Begin(const std::string& photo) {
        std::lock_guard<std::mutex> lock(mutex_);
        state_.current = photo;
        Report();
    }
    void Done() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++state_.done;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // After 20 s with 10 of 40 photos done, a photo takes 2 s on average and the other 30 need
        // 60 s. done is raised first, so the division is not by zero.
        state_.secondsLeft = elapsed / double(state_.done) * double(state_.total - state_.done);
        Report();
    }

private:
    void Report() {
        if (handler_)
            handler_(state_);
    }
    const std::function<void(const MakeProgress&)>& handler_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    MakeProgress state_;
};

} // namespace

std::string MakeIdentity(const std::string& label, size_t count, uint64_t hash) {
    char hex[17];
    // 16 hex digits and the end mark fill the 17 bytes exactly.
    std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(hash));
    std::string cleaned;
    // This goes byte by byte, so a character of two bytes in UTF-8 becomes two underscores.
    for (unsigned char c : label)
        cleaned += (c >= 0x20 && c <= 0x7E) ? char(c) : '_';
    while (!cleaned.empty() && cleaned.back() == ' ')
        cleaned.pop_back();
    // A label that is empty or all spaces is replaced by the count: 12 pictures give "DISC-0012-"
    // and the hash. The cap of 9999 keeps the count at four digits.
    if (cleaned.empty()) {
        char head[16];
        std::snprintf(head, sizeof head, "DISC-%04zu-", std::min<size_t>(count, 9999));
        return head + std::string(hex);
    }
    // 17 characters are set aside for the dash and the 16 hex digits, so a long label is cut and
    // the hash stays whole.
    return cleaned.substr(0, vkd::kMaxIdentityLength - 17) + "-" + hex;
}

CDiscMaker::CDiscMaker(MakeOptions options) : options_(std::move(options)) {
    writer_ = [](const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
        return WriteFileAtomically(path, bytes, error);
    };
}

// Run refers to this handler while it works, so it must not be replaced during a run.
void CDiscMaker::SetProgressHandler(std::function<void(const MakeProgress&)> handler) {
    progress_ = std::move(handler);
}

// Several workers may call the writer at the same time, so a replacement has to allow for that.
void CDiscMaker::SetFileWriter(FileWriter writer) {
    writer_ = std::move(writer);
}

MakeResult CDiscMaker::Run() {
    MakeResult result;
    result.disc = options_.disc;
    // Returns result as filled so far, so a failed run still reports the files and folders skipped
    // before the failure.
    auto fail = [&](std::string error) {
        result.status = MakeStatus::Failed;
        result.error = std::move(error);
        return result;
    };
    const bool adding = !options_.add.empty();
    if ((options_.photos.empty() && !adding) || options_.disc.empty())
        return fail("no photo folder or no disc folder given");
    std::error_code ec;
    // The sweep may put an old disc back under its name, so it has to come before ReadExistingDisc
    // looks for one.
    if (fs::exists(options_.disc, ec))
        SweepStaleStaging(options_.disc);
    const ExistingDisc existing = ReadExistingDisc(options_.disc);

    // The photos of the run: the name the disc records for each, and its file.
    std::string folder;
    std::vector<std::pair<std::string, std::string>> photos;
    std::string error;
    if (adding) {
        if (!existing.present)
            return fail("there is no disc in " + options_.disc);
        if (!existing.hasSources)
            return fail("the disc in " + options_.disc +
                        " does not record what it was made from; make it again from its "
                        "photo folder first");
        // When adding, the recorded folder serves just as the prefix that shortens names, so it
        // need not exist any more.
        folder = existing.sources.folder;
        photos = ListAdded(options_.add, folder, options_.recursive, options_.disc, &result);
    } else {
        folder = Canonical(options_.photos);
        if (folder.empty() || !fs::is_directory(folder))
            return fail("cannot read the folder " + options_.photos + ": no such folder");
        PhotoListing listing;
        if (!ListPhotos(folder, options_.recursive, options_.disc, &listing, &error))
            return fail(error);
        result.notPhotos = listing.notPhotos;
        for (const auto& [sub, why] : listing.unreadable)
            result.skipped.push_back({sub + "/", "cannot read the folder: " + why});
        for (const std::string& photo : listing.photos)
            photos.emplace_back(photo, folder + "/" + photo);
    }
    if (photos.empty()) {
        result.status = MakeStatus::NoPhotos;
        result.error = std::string("no JPEG, PNG, BMP, HEIF, AVIF, WebP or TIFF photos ") +
                       (adding ? "among the files given" : "in " + options_.photos);
        return result;
    }

    // Grow the disc of this folder, or make a new one. Without a fit given, a
    // disc of this folder keeps its own.
    const bool sameFolder =
        existing.hasSources && existing.sources.folder == folder && !options_.fresh;
    const vkd::FitMode fit =
        options_.fit.value_or(sameFolder ? existing.sources.fit : vkd::FitMode::Pad);
    // Adding grows the disc in any case. Otherwise folder, fit and label must agree, where no
    // label given counts as agreeing, and grownReason names the first difference found.
    bool grow = adding;
    if (existing.present && !adding) {
        const DiscSources& s = existing.sources;
        if (options_.fresh)
            result.grownReason = "a new disc was asked for";
        else if (!existing.hasSources)
            result.grownReason = "the disc there does not record what it was made from";
        else if (s.folder != folder)
            result.grownReason = "the disc there was made from " + s.folder;
        else if (s.fit != fit)
            result.grownReason = "the disc there was made with --fit " + FitName(s.fit);
        else if (!options_.label.empty() && options_.label != s.label)
            result.grownReason = "the disc there was made with another label";
        else
            grow = true;
    }
    const std::string images = ChildNoCase(existing.velkon, "IMAGES");

    std::vector<Work> work(photos.size());
    std::map<std::string, size_t> byPhoto;
    for (size_t i = 0; i < work.size(); ++i) {
        work[i].photo = photos[i].first;
        work[i].path = photos[i].second;
        byPhoto[work[i].photo] = i;
    }
    const size_t onDisc = grow ? existing.entries.size() : 0;
    if (grow) {
        // Picture numbers start at 1 while entries and sources are indexed from 0, hence n - 1
        // here and in the numbering below.
        for (size_t n = 1; n <= onDisc; ++n) {
            const PictureSource& source = existing.sources.pictures[n - 1];
            const auto found = byPhoto.find(source.photo);
            const bool pictureThere = fs::exists(ChildNoCase(images, PictureFileName(int(n))), ec);
            // With neither picture nor photo nothing can stand under this number, and leaving it
            // out would shift the later pictures against their overview entries.
            if (found == byPhoto.end()) {
                if (!pictureThere)
                    return fail("the disc lacks picture " + std::to_string(n) + " and its photo " +
                                source.photo + " is no longer in the folder");
                continue; // a photo gone from the folder stays on the disc
            }
            Work& w = work[found->second];
            if (w.number != 0)
                continue; // two pictures of one photo: the first one follows it
            w.number = int(n);
            w.recorded = source.fingerprint;
            // Makes the worker encode the photo even when its fingerprint still matches, since
            // there is no file to adopt.
            w.mustEncode = !pictureThere;
        }
    }
    // Photos added from elsewhere that a picture already holds are not added
    // again.
    std::map<std::pair<uint64_t, uint64_t>, int> byContent;
    // The walk goes from the last picture down, so of two with the same content the lower number
    // stays in the map. Without adding, the map stays empty and no photo becomes OnDisc.
    if (adding)
        for (size_t n = onDisc; n >= 1; --n) {
            const Fingerprint& f = existing.sources.pictures[n - 1].fingerprint;
            byContent[{f.size, f.hash}] = int(n);
        }
    // A disc holds at most so many pictures; the photos beyond stay out.
    size_t room = size_t(vkd::kMaxOverviewEntries) - onDisc;
    // Photos that already have a number need no room. The others take it in list order: with room
    // for 5 and 8 new photos, the last 3 are skipped.
    for (Work& w : work) {
        if (w.number != 0)
            continue;
        if (room == 0) {
            w.outcome = Work::Outcome::Skipped;
            w.reason = "the disc holds no more than " + std::to_string(vkd::kMaxOverviewEntries) +
                       " pictures";
        } else {
            --room;
        }
    }

    StagedDisc staged;
    if (!staged.Create(options_.disc, &error))
        return fail(error);

    const int jobs = JobCount(options_.jobs, work.size(), AllowedCpus(), AvailableMemory());
    jobsUsed_ = jobs;
    ProgressReporter progress(progress_, work.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::string writeError;
    auto worker = [&] {
        // next++ hands out an index at most once, so a Work record belongs to one thread until the
        // join and needs no lock. A cancel or a failed write elsewhere is noticed between photos.
        for (size_t i; !cancelled_ && !failed && (i = next++) < work.size();) {
            Work& w = work[i];
            // Photos left out for lack of room still count as done, so that the progress can reach
            // its total.
            if (w.outcome != Work::Outcome::Pending) {
                progress.Done();
                continue;
            }
            progress.Begin(w.photo);
            std::string why;
            if (!FingerprintPhoto(w.path, &w.fingerprint, &why)) {
                w.outcome = Work::Outcome::Skipped;
                w.reason = why;
            } else if (w.recorded && !w.mustEncode && w.fingerprint.size == w.recorded->size &&
                       w.fingerprint.hash == w.recorded->hash) {
                // Size and hash decide, so a photo that was merely touched keeps its picture.
                w.outcome = Work::Outcome::Kept;
            } else if (const auto same = byContent.find({w.fingerprint.size, w.fingerprint.hash});
                       w.number == 0 && same != byContent.end()) {
                // The map is no longer changed once the workers run, so they can search it without
                // a lock.
                w.outcome = Work::Outcome::OnDisc;
                w.placed = same->second;
            } else {
                vkd::RgbImage photo;
                vkd::EncodedPicture picture;
                if (!LoadPhotoForDisc(w.path, fit, &photo, &why, &w.fault) ||
                    !vkd::EncodePhoto(std::move(photo), fit, vkd::WriterOptions{}, &picture,
                                      &why)) {
                    w.outcome = Work::Outcome::Skipped;
                    w.reason = why;
                } else {
                    // Named after the place in the list, because the final number of a new picture
                    // depends on how many photos before it succeed.
                    w.part = staged.Images() + "/.part-" + std::to_string(i + 1) + ".vkd";
                    // A failed write ends the whole run, while a photo that cannot be decoded is
                    // just skipped. The first thread to set failed records its message and later
                    // ones leave it.
                    if (!writer_(w.part, picture.file, &why)) {
                        std::lock_guard<std::mutex> lock(errorMutex);
                        if (!failed.exchange(true))
                            writeError = why;
                        break;
                    }
                    w.outcome = Work::Outcome::Encoded;
                    // The overview entry, the checksum and the size stay in memory for the
                    // numbering; the encoded file itself is already written and is dropped with
                    // picture.
                    w.entry = vkd::OverviewPicture(picture.orientation,
                                                   std::move(picture.thumbnail), picture.area);
                    w.crc = vkd::Crc32(0, picture.file.data(), picture.file.size());
                    w.size = picture.file.size();
                }
            }
            // With mustEncode there is no earlier picture to keep, so nothing is promised; the
            // numbering then ends the run when AdoptPicture finds no file.
            if (w.outcome == Work::Outcome::Skipped && w.number != 0 && !w.mustEncode)
                w.reason += "; the disc keeps its earlier picture of it";
            progress.Done();
        }
    };
    {
        // The calling thread works too, so jobs - 1 threads are started. They must be joined
        // before the records are read below and before the locals they refer to go away.
        std::vector<std::thread> pool;
        for (int t = 1; t < jobs; ++t)
            pool.emplace_back(worker);
        worker();
        for (std::thread& t : pool)
            t.join();
    }
    // Tested before cancelled_, so a write error is reported even when the run was cancelled as
    // well.
    if (failed)
        return fail(writeError);
    if (cancelled_) {
        result.status = MakeStatus::Cancelled;
        return result;
    }

    // Number the pictures: those of the disc keep theirs, the new ones follow
    // in the order of the folder.
    std::vector<vkd::OverviewPicture> entries;
    DiscSources sources;
    sources.folder = folder;
    sources.fit = fit;
    // Slot 0 stays unused so that the index is the picture number. A null slot is a picture whose
    // photo is not in this run, or a further picture of a photo that already follows an earlier
    // one.
    std::vector<Work*> byNumber(onDisc + 1, nullptr);
    for (Work& w : work)
        if (w.number != 0)
            byNumber[size_t(w.number)] = &w;
    // Entries and sources grow together and in number order: ReadExistingDisc compares their
    // counts and later runs pair them by position. Both callers pass entries.size() + 1 as the
    // number.
    auto place = [&](Work& w, int number) {
        const std::string to = staged.Images() + "/" + PictureFileName(number);
        if (std::rename(w.part.c_str(), to.c_str()) != 0) {
            error = "cannot write " + to + ": " + std::strerror(errno);
            return false;
        }
        entries.push_back(w.entry);
        sources.pictures.push_back({w.photo, w.fingerprint});
        w.placed = number;
        return true;
    };
    for (size_t n = 1; n <= onDisc; ++n) {
        Work* w = byNumber[n];
        if (w && w->outcome == Work::Outcome::Encoded) {
            if (!place(*w, int(n)))
                return fail(error);
            ++result.changed;
            continue;
        }
        // This covers unchanged photos, photos gone from the folder and photos that could not be
        // used this time.
        if (!staged.AdoptPicture(ChildNoCase(images, PictureFileName(int(n))), int(n), &error))
            return fail(error);
        entries.push_back(existing.entries[n - 1]);
        PictureSource source = existing.sources.pictures[n - 1];
        // For a photo that failed, the old fingerprint stays with the old picture, so the next run
        // compares it afresh and tries again if it differs.
        if (w && w->outcome == Work::Outcome::Kept)
            source.fingerprint = w->fingerprint; // a new time for the same content
        if (w)
            w->placed = int(n); // its earlier picture, when it could not be read again
        sources.pictures.push_back(source);
        ++result.kept;
    }
    // The hash takes in the added pictures in number order. It is used for a new disc, where these
    // are all the pictures there are.
    uint64_t hash = 14695981039346656037ull;
    for (Work& w : work) {
        if (w.outcome == Work::Outcome::Skipped)
            result.skipped.push_back({w.photo, w.reason, w.fault});
        result.alreadyOnDisc += w.outcome == Work::Outcome::OnDisc;
        if (w.number != 0 || w.outcome != Work::Outcome::Encoded)
            continue;
        // Numbers go on without gaps: with 12 pictures on the disc and the second of three new
        // photos skipped, the other two become 13 and 14.
        if (!place(w, int(entries.size()) + 1))
            return fail(error);
        hash = IdentityHash(hash, w);
        ++result.added;
    }
    if (entries.empty())
        return fail("none of the photos could be used");
    // This includes photos whose content was already on the disc and failed ones whose earlier
    // picture stays.
    for (const Work& w : work)
        if (w.placed != 0)
            result.placed.push_back({w.path, w.placed});

    // A disc keeps its identity when it grows, so the identity cannot be worked out again from the
    // present pictures.
    if (grow) {
        sources.identity = existing.identity;
        sources.label = existing.sources.label;
    } else {
        sources.identity = MakeIdentity(options_.label, entries.size(), hash);
        sources.label = options_.label;
    }
    result.identity = sources.identity;
    result.pictures = int(entries.size());
    // The sources gathered above are dropped as well, with the new file times in them.
    if (grow && result.added == 0 && result.changed == 0) {
        // Nothing to write: the disc stays as it is, byte for byte.
        result.status = MakeStatus::Unchanged;
        if (options_.remember)
            RememberDiscFolder(options_.disc);
        return result;
    }

    std::vector<uint8_t> overview;
    if (!vkd::EncodeOverview(sources.identity, entries, &overview, &error))
        return fail(error);
    const std::string text = SerializeSources(sources);
    const std::span<const uint8_t> textBytes(reinterpret_cast<const uint8_t*>(text.data()),
                                             text.size());
    // Both files must be in the staged folder before Commit flushes and swaps it. The first step
    // that fails stops the rest and leaves its message in error.
    if (!writer_(staged.Folder() + "/overview.vkd", overview, &error) ||
        !writer_(staged.Folder() + "/" + kSourcesFileName, textBytes, &error) ||
        !staged.Commit(existing.velkon, &error))
        return fail(error);
    result.status = grow ? MakeStatus::Grown : MakeStatus::Made;
    if (options_.remember)
        RememberDiscFolder(options_.disc);
    return result;
}

} // namespace discmaker

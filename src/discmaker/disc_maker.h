// CDiscMaker: makes an image disc from a folder of photos, or grows the disc
// that was made from that folder before. The photos are decoded on worker
// threads (one per allowed CPU, bounded by the memory available); the new
// disc is built beside the old one and takes its place only when it is
// whole, so a cancel, a failure or a killed process leaves the old disc as
// it was (or no disc where there was none).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "photo/photo_reader.h"
#include "vkd/vkd_raster.h"

namespace discmaker {

struct MakeOptions {
    std::string photos; // the photo folder
    std::string disc;   // DISC_DIR: the disc is DISC_DIR/velkon
    // None: the fit of the disc being grown, else pad.
    std::optional<vkd::FitMode> fit;
    std::string label;      // the identity's head; empty: DISC-NNNN (or the grown disc's)
    bool recursive = false; // subfolders too, in name order
    bool fresh = false;     // make a new disc even where this one could grow
    int jobs = 0;           // 0: one per allowed CPU, as memory allows
    // Remembers the disc made among the known discs of the user.
    bool remember = true;
    // Photos to add to the disc in DISC_DIR, whatever folder it was made
    // from (`photos` is not used then): files, and folders whose photos are
    // taken as `recursive` says. Every picture of the disc is kept; a photo
    // it records is kept or made again as in a grown disc, one whose content
    // a picture already holds is not added twice, the rest follow at the end.
    // The disc must record what it was made from.
    std::vector<std::string> add;
};

struct MakeProgress {
    size_t done = 0;         // photos looked at, of
    size_t total = 0;        // all photos of the folder
    std::string current;     // the photo being worked on (relative path)
    double secondsLeft = -1; // estimated; negative until it can be told
};

struct SkippedPhoto {
    std::string photo;  // relative to the folder (an added photo: as given)
    std::string reason; // in English
    // The photo's own fault, when it is one: `reason` begins with its English
    // words (a program shows them in its own language).
    PhotoFault fault = PhotoFault::None;
};

// A photo of the run and the picture that holds it on the disc now.
struct PlacedPhoto {
    std::string path; // the photo file
    int number = 0;   // its picture
};

enum class MakeStatus {
    Made,      // a new disc
    Grown,     // the disc made from this folder, with new or changed photos
    Unchanged, // the disc already held every photo as it is
    NoPhotos,  // the folder holds no photo; nothing was changed
    Cancelled, // nothing was changed
    Failed,    // nothing was changed; `error` says why
};

struct MakeResult {
    MakeStatus status = MakeStatus::Failed;
    std::string error;
    std::string disc;                  // DISC_DIR
    std::string identity;              // of the disc now in DISC_DIR
    int pictures = 0;                  // on the disc now
    int added = 0;                     // new pictures at the end
    int changed = 0;                   // pictures made again from changed photos
    int kept = 0;                      // pictures kept as they were
    std::vector<SkippedPhoto> skipped; // every photo that could not be used, and why
    size_t notPhotos = 0;              // files of the folder that are not photos
    size_t alreadyOnDisc = 0;          // added photos that a picture already held
    // Every photo of the run that the disc holds, in the order of the folder.
    std::vector<PlacedPhoto> placed;
    std::string grownReason; // why a disc there was made anew (empty when grown or none)
    bool Succeeded() const {
        return status == MakeStatus::Made || status == MakeStatus::Grown ||
               status == MakeStatus::Unchanged;
    }
};

// Writes a whole file of the new disc; the default is the atomic writer.
// Tests put a failing one in.
using FileWriter =
    std::function<bool(const std::string& path, std::span<const uint8_t>, std::string* error)>;

class CDiscMaker {
public:
    explicit CDiscMaker(MakeOptions options);

    // Called on the worker threads (one at a time) as photos are done.
    void SetProgressHandler(std::function<void(const MakeProgress&)> handler);
    void SetFileWriter(FileWriter writer);
    // May be called from any thread while Run works; Run then ends with
    // Cancelled soon after (a photo being decoded is finished first).
    void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }

    // Does the work on this thread and its workers; returns when done.
    MakeResult Run();
    // The number of worker threads the last Run used.
    int JobsUsed() const { return jobsUsed_; }

private:
    MakeOptions options_;
    std::function<void(const MakeProgress&)> progress_;
    FileWriter writer_;
    std::atomic<bool> cancelled_{false};
    int jobsUsed_ = 0;
};

// The identity of a new disc: the label's printable part (at most 17
// characters) and a hash of the pictures, or DISC-NNNN- and the hash.
std::string MakeIdentity(const std::string& label, size_t count, uint64_t hash);

} // namespace discmaker

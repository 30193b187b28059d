// The disc folder on the file system: where an existing disc lies and what
// it holds, and the new disc built beside it (DISC_DIR/.velkon-new-PID-XXXXXX)
// that takes its place in one step once it is whole. Until then the old disc
// is not touched; a run that is killed leaves its folder behind, and the next
// run in the same disc folder removes it.
#pragma once

#include <string>
#include <vector>

#include "discmaker/disc_sources.h"
#include "vkd/vkd_writer.h"

namespace discmaker {

// "img0012.vkd" for 12.
std::string PictureFileName(int number);

struct ExistingDisc {
    std::string velkon;   // DISC_DIR/velkon as it is spelt there (it may be missing)
    bool present = false; // an overview file that reads back whole
    std::string identity;
    std::vector<vkd::OverviewPicture> entries;
    bool hasSources = false; // a whole sources file that matches the overview
    DiscSources sources;
};

// What DISC_DIR holds now. Anything that does not read back whole counts as
// no disc (or a disc without sources).
ExistingDisc ReadExistingDisc(const std::string& disc);

// Removes the new discs of runs whose process is gone; where such a run was
// killed between the two renames of a file system without an exchange, it
// puts the old disc back first.
void SweepStaleStaging(const std::string& disc);

class StagedDisc {
public:
    StagedDisc() = default;
    ~StagedDisc() { Discard(); }
    StagedDisc(const StagedDisc&) = delete;
    StagedDisc& operator=(const StagedDisc&) = delete;

    // Makes the folder (and DISC_DIR when it is missing).
    bool Create(const std::string& disc, std::string* error);
    const std::string& Folder() const { return folder_; }
    std::string Images() const { return folder_ + "/IMAGES"; }
    // Puts the picture file `from` of the old disc in as picture `number`
    // without copying where the file system allows (a hard link).
    bool AdoptPicture(const std::string& from, int number, std::string* error);
    // Flushes the folders and puts the new disc in place of `velkon` (an old
    // one is removed afterwards). False leaves the old disc as it was.
    bool Commit(const std::string& velkon, std::string* error);
    // Removes the new disc, and DISC_DIR when it was made for it and is empty.
    void Discard();

private:
    std::string disc_;
    std::string folder_;
    bool madeDisc_ = false;
};

} // namespace discmaker

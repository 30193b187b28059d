/*
 * Fills an album with generated sample content and saves it to OUT, turning the save result into
 * the exit code.
 */
#include "album/album_file.h"
#include "album/album_sample.h"
#include "albumtool_commands.h"

namespace {

int RunSample(const std::vector<std::string>& args) {
    CAlbumFile album;
    BuildSampleAlbum(album);
    return albumtool::SaveAlbum(args[0], album) ? albumtool::kExitOk : albumtool::kExitFailure;
}

} // namespace

ALBUMTOOL_COMMAND(RunSample, "sample", 1, "OUT", "write a generated sample album of three pages");

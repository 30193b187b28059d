/*
 * Loads the IN album and saves it again to OUT; a failed load ends the command before anything is
 * saved to OUT.
 */
#include "album/album_file.h"
#include "albumtool_commands.h"

namespace {

int RunUpgrade(const std::vector<std::string>& args) {
    CAlbumFile album;
    if (!albumtool::LoadAlbum(args[0], album))
        return albumtool::kExitFailure;
    if (!albumtool::SaveAlbum(args[1], album))
        return albumtool::kExitFailure;
    return albumtool::kExitOk;
}

} // namespace

ALBUMTOOL_COMMAND(RunUpgrade, "upgrade", 2, "IN OUT",
                  "read an album of any layout and write it in the current layout");

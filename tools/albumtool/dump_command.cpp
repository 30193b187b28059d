/*
 * Loads one album and writes its text form to standard output; main has already ensured the single
 * argument, and LoadAlbum prints the reason for a failure.
 */
#include <cstdio>

#include "album/album_dump.h"
#include "album/album_file.h"
#include "albumtool_commands.h"

namespace {

int RunDump(const std::vector<std::string>& args) {
    CAlbumFile album;
    if (!albumtool::LoadAlbum(args[0], album))
        return albumtool::kExitFailure;
    const std::string text = DumpAlbum(album);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return albumtool::kExitOk;
}

} // namespace

ALBUMTOOL_COMMAND(RunDump, "dump", 1, "FILE",
                  "print every header field and every record, one per line");

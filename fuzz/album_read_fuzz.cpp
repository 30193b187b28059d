// Album files: read, then dump what was read. Nothing may crash, hang or
// allocate beyond reason, and a failed read leaves the album as it was.
#include <cstdlib>
#include <span>
#include <string>

#include "album/album_dump.h"
#include "album/album_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CAlbumFile album;
    const std::string before = DumpAlbum(album);
    if (album.ReadFromBytes(std::span<const uint8_t>(data, size)) != kLoadOk) {
        if (DumpAlbum(album) != before)
            std::abort();
        return 0;
    }
    DumpAlbum(album);
    return 0;
}

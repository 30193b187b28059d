// Album files: a file that reads must write, and what it writes must read
// back as the same album and write again to the same bytes.
#include <cstdlib>
#include <span>
#include <vector>

#include "album/album_file.h"

namespace {

bool SameAlbum(const CAlbumFile& a, const CAlbumFile& b) {
    if (!(a.Header() == b.Header()) || a.Pages().size() != b.Pages().size())
        return false;
    for (size_t i = 0; i < a.Pages().size(); ++i)
        if (!(*a.Pages()[i] == *b.Pages()[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CAlbumFile album;
    if (album.ReadFromBytes(std::span<const uint8_t>(data, size)) != kLoadOk)
        return 0;
    std::vector<uint8_t> written;
    if (!album.WriteToBytes(written))
        std::abort();
    CAlbumFile back;
    if (back.ReadFromBytes(written) != kLoadOk || !SameAlbum(album, back))
        std::abort();
    std::vector<uint8_t> again;
    if (!back.WriteToBytes(again) || again != written)
        std::abort();
    return 0;
}

// Writes small valid albums to start the album fuzzers from:
// album_fuzz_seeds DIR makes DIR/sample.alb (every kind of record, over disc
// pictures 1 to 9) and DIR/empty.alb (one mount-only page).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "album/album_file.h"
#include "album/album_sample.h"
#include "platform/file_io.h"

namespace {

bool Save(const CAlbumFile& album, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!album.WriteToBytes(bytes) || !WriteFileAtomically(path.string(), bytes, &error)) {
        std::fprintf(stderr, "album_fuzz_seeds: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: album_fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    CAlbumFile sample;
    BuildSampleAlbum(sample);
    CAlbumFile empty;
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord mount;
    mount.rect = RECT{0, 0, 640, 480};
    page->records.emplace_back(mount);
    empty.ReplacePage(std::move(page));
    empty.Header().pageCount = 1;
    return Save(sample, dir / "sample.alb") && Save(empty, dir / "empty.alb") ? 0 : 1;
}

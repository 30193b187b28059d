// Writes small valid files to start the fuzzers from: vkd_fuzz_seeds DIR
// makes DIR/image/seed.vkd and DIR/overview/seed.vkd.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "vkd/vkd_writer.h"

// Encodes a 192 x 128 pattern as a one-level picture, then builds an overview holding its
// thumbnail twice, once with 7 and once with 0. Each file goes into its own folder, created if
// absent. The exit code is 2 for a wrong argument count and 1 for a failed encode or write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vkd_fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir / "image");
    std::filesystem::create_directories(dir / "overview");
    vkd::RgbImage img(192, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 192; ++x) {
            uint8_t* p = img.Row(y) + x * 3;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y * 2);
            p[2] = uint8_t(x ^ y);
        }
    vkd::WriterOptions options;
    options.quality = 50;
    vkd::EncodedPicture pic;
    std::string error;
    std::vector<uint8_t> overview;
    // The steps run left to right and stop at the first failure, so the overview is built only
    // once pic.thumbnail is filled.
    if (!vkd::EncodePicture(img, 1, 7, options, &pic, &error) ||
        !vkd::EncodeOverview("SEED", {{7, pic.thumbnail}, {0, pic.thumbnail}}, &overview, &error) ||
        !WriteFileAtomically((dir / "image" / "seed.vkd").string(), pic.file, &error) ||
        !WriteFileAtomically((dir / "overview" / "seed.vkd").string(), overview, &error)) {
        std::fprintf(stderr, "vkd_fuzz_seeds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

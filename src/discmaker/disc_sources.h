// What a disc was made from, kept on the disc (velkon/sources.txt) so that
// making it again from the same folder grows it: the photo folder, the fit
// and label it was made with, its identity, and for every picture the photo
// it holds with that photo's size, time and content hash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "discmaker/photo_source.h"
#include "vkd/vkd_raster.h"

namespace discmaker {

constexpr char kSourcesFileName[] = "sources.txt";

struct PictureSource {
    std::string photo; // relative to the folder
    Fingerprint fingerprint;
};

struct DiscSources {
    std::string folder; // absolute, as the system resolves it
    vkd::FitMode fit = vkd::FitMode::Pad;
    std::string label;
    std::string identity;
    std::vector<PictureSource> pictures; // picture n at n - 1
};

std::string SerializeSources(const DiscSources& sources);
// False for anything but a whole, well-formed file.
bool ParseSources(const std::string& text, DiscSources* out);

} // namespace discmaker

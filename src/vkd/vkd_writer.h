// Writing picture files and overview files (the side that makes discs).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vkd/vkd_format.h"
#include "vkd/vkd_raster.h"

namespace vkd {

struct WriterOptions {
    int quality = 90;
    // Refinement reads row bands, so tiles are wide and low: a tenth of a
    // level touches at most three tile rows.
    int tileWidth = 1536;
    int tileHeight = 64;
};

struct EncodedPicture {
    std::vector<uint8_t> file;      // the whole picture file
    std::vector<uint8_t> thumbnail; // JPEG of resolution 1 (192x128), for the overview
    int32_t orientation = 0;        // recorded orientation code
    uint32_t levelMask = 0;         // bit n-1 for resolution n
    std::optional<PhotoArea> area;  // where a padded photo lies (EncodePhoto)
};

// Encodes a picture whose largest level is `top` (resolution 4 or 5, at exactly
// that level's size); the smaller levels are made by halving.
bool EncodePicture(const RgbImage& top, int topResolution, int32_t orientation,
                   const WriterOptions& options, EncodedPicture* out, std::string* error);

// A photo of any size, upright: turned landscape when portrait (recorded as
// orientation 7), fitted into 3:2, and encoded with every level it fills
// (resolution 5 only when it needs no enlarging).
bool EncodePhoto(const RgbImage& upright, FitMode mode, const WriterOptions& options,
                 EncodedPicture* out, std::string* error);
// The same, letting go of the photo's pixels as soon as it is fitted (one
// job of the disc maker then holds one large picture at a time).
bool EncodePhoto(RgbImage&& upright, FitMode mode, const WriterOptions& options,
                 EncodedPicture* out, std::string* error);

struct OverviewPicture {
    OverviewPicture() = default;
    OverviewPicture(int32_t orientation, std::vector<uint8_t> thumbnail,
                    std::optional<PhotoArea> area = {})
        : orientation(orientation), thumbnail(std::move(thumbnail)), area(area) {}
    int32_t orientation = 0;
    std::vector<uint8_t> thumbnail; // JPEG, 192x128
    // Where the photo lies in the stored picture, when it is padded; none:
    // not recorded (the whole picture).
    std::optional<PhotoArea> area;
};

// The overview file. The identity must be 1..34 printable ASCII characters.
bool EncodeOverview(const std::string& identity, const std::vector<OverviewPicture>& pictures,
                    std::vector<uint8_t>* out, std::string* error);

} // namespace vkd

// Reads a photo (JPEG, PNG, BMP) into an upright RGB picture for the disc writer.
#pragma once

#include <string>

#include "vkd/vkd_raster.h"

// True for the file names mkvelkon takes as photos (by extension).
bool IsPhotoName(const std::string& name);

// Loads the photo upright (the EXIF orientation of a JPEG applied). JPEGs are
// decoded by TurboJPEG at the smallest scale that still fills the disc's
// largest level under `mode`. On failure `error` says why.
bool LoadPhoto(const std::string& path, vkd::FitMode mode, vkd::RgbImage* out, std::string* error);

// The one place where the disc maker turns a photo file into pixels.
#pragma once

#include <string>

#include "photo/photo_reader.h"
#include "vkd/vkd_raster.h"

namespace discmaker {

// True for the file names taken as photos (by extension, as the photo reader
// reads them).
bool IsPhotoFileName(const std::string& name);

// The photo at `path`, upright, at least as large as the disc's largest level
// needs under `mode` where the file is that large. On failure `error` says why
// and `fault` is the photo's own fault, if it is one.
bool DecodePhotoFile(const std::string& path, vkd::FitMode mode, vkd::RgbImage* out,
                     std::string* error, PhotoFault* fault);

} // namespace discmaker

// A photo read for the image-disc maker: upright, as RGB, reduced while it
// is decoded to no less than the disc's largest level needs.
#pragma once

#include <string>

#include "photo/photo_reader.h"
#include "vkd/vkd_raster.h"

// The photo of `path` upright (its own orientation applied), transparent
// parts over white; JPEGs are decoded at the smallest scale that still fills
// the disc's largest level under `mode`. The size is read and checked before
// any pixel memory is taken. On failure `error` says why, in English, and
// `fault` (when given) is the photo's fault: `error` begins with its English
// words.
bool LoadPhotoForDisc(const std::string& path, vkd::FitMode mode, vkd::RgbImage* out,
                      std::string* error, PhotoFault* fault = nullptr);

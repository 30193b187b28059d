// HEIC/HEIF and AVIF files through libheif, for the photo reader. The
// decoder applies the file's own transforms (its rotation, mirroring and
// cropping), so the picture and the size it reports are upright.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "photo/photo_reader.h"

// HEIF or AVIF, by the brands of the file's first box; None for neither.
PhotoFormat HeifFormatOf(const uint8_t* data, size_t size);
PhotoFault ProbeHeif(const uint8_t* data, size_t size, PhotoInfo& info, std::string* detail);
// The upright primary picture: Format_RGB32, or Format_ARGB32_Premultiplied
// when it has an alpha channel.
PhotoFault DecodeHeif(const uint8_t* data, size_t size, QImage& image, std::string* detail);
// The primary picture's EXIF block (its TIFF structure, the offset in front
// of it skipped); empty when there is none or it cannot be read.
std::vector<uint8_t> HeifExif(const uint8_t* data, size_t size);

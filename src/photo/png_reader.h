// PNG files through libpng, for the photo reader. Before libpng sees a byte,
// the chunks are walked: every chunk's length must fit what is left of the
// file, the header must come first and the file must end with its closing
// chunk, so that no claim of a damaged file makes anything large.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

#include "photo/photo_reader.h"

// The stored size, whether the file can hold transparency, and the EXIF
// orientation of its "eXIf" chunk.
PhotoFault ProbePng(const uint8_t* data, size_t size, PhotoInfo& info, std::string* detail);
// The stored picture (not yet turned by its EXIF orientation): Format_RGB32,
// or Format_ARGB32_Premultiplied for a file that can hold transparency.
PhotoFault DecodePng(const uint8_t* data, size_t size, QImage& image, std::string* detail);

// The one reader of photos, for the bitmap folder, albumtool and the disc
// maker: JPEG (TurboJPEG, reduced while decoding when a smaller picture will
// do; CMYK and YCCK too), PNG (libpng, every bit depth, transparency), BMP (our
// own reader), HEIC/HEIF and AVIF (libheif), WebP and TIFF (Qt's image
// plugins). Pictures come out upright: a JPEG's, PNG's or WebP's EXIF
// orientation and a TIFF's are applied, and a HEIF file's own transforms.
//
// Sizes are read from the headers and checked before any pixel memory is
// taken; every part of a file is checked against what the file holds. A file
// that is refused says why, in words a person can read.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vkd/vkd_raster.h"

enum class PhotoFormat { None, Bmp, Jpeg, Png, Heif, Avif, WebP, Tiff };

enum class PhotoFault {
    None,
    Unreadable,  // the file cannot be opened or read
    NotPhoto,    // not a picture of a format read here
    Damaged,     // damaged or cut short
    TooLarge,    // more pixels, or a longer side, than a picture may have
    Unsupported, // a kind of picture of its format that cannot be decoded here
    NoMemory,
};

// The bounds of a decoded picture (a side and the pixels), and of a JPEG as
// stored: a JPEG is reduced while it is decoded, so a larger one still gives
// a picture within the bounds when a smaller one is asked for.
constexpr int kMaxPhotoSide = 32767;
constexpr int64_t kMaxPhotoPixels = int64_t{1} << 26;
constexpr int64_t kMaxStoredJpegPixels = int64_t{1} << 28;
// A larger file is not read at all.
constexpr uint64_t kMaxPhotoFileBytes = uint64_t{1} << 30;

// What a file's headers say, read without decoding a pixel.
struct PhotoInfo {
    PhotoFormat format = PhotoFormat::None;
    int width = 0; // upright
    int height = 0;
    // The EXIF orientation (1..8) the decode applies. HEIF files are turned
    // by the decoder itself and TIFF files by their reader: 1 for them.
    int exif = 1;
    // The file can hold transparent pixels (an alpha channel, or a PNG's
    // transparent colour).
    bool transparency = false;
};

struct PhotoResult {
    // Upright: Format_RGB32, or Format_ARGB32_Premultiplied for a file that
    // can hold transparent pixels. Null when the file was refused.
    QImage image;
    PhotoInfo info;
    PhotoFault fault = PhotoFault::None;
    // What the decoder said, or the size refused (English, for logs).
    std::string detail;
    bool Ok() const { return fault == PhotoFault::None; }
};

// What the first bytes of a file say it is.
PhotoFormat PhotoFormatOf(const uint8_t* data, size_t size);
// What the extension of a file name says it is (any letter case).
PhotoFormat PhotoFormatOfName(const std::string& name);
// A file name the folders take as a photo: a known extension, not hidden.
bool IsPhotoFileName(const std::string& name);

// The upright size and what else the headers say; no pixel memory is taken.
PhotoFault ProbePhoto(const uint8_t* data, size_t size, PhotoInfo& info,
                      std::string* detail = nullptr);
// The upright picture, at least `atLeast` (upright) where the file is that
// large: a JPEG is reduced by the largest scaling that keeps that size.
PhotoResult DecodePhoto(const uint8_t* data, size_t size, QSize atLeast = QSize());

// A JPEG probed as `info`, decoded as DecodePhoto decodes it but left as the
// file stores it: RGB, not yet turned by its EXIF orientation (the disc maker
// turns it in RGB, without a picture of 32 bits between).
PhotoFault DecodeJpegAsStored(const uint8_t* data, size_t size, const PhotoInfo& info,
                              QSize atLeast, vkd::RgbImage& rgb);

// The same for a file (a native path). The whole file is read, at most
// kMaxPhotoFileBytes; a probe reads only the head of the file where the
// format has its size there (JPEG, PNG, BMP).
PhotoFault ReadPhotoBytes(const std::string& path, std::vector<uint8_t>& bytes,
                          std::string* detail = nullptr);
PhotoFault ProbePhotoFile(const std::string& path, PhotoInfo& info, std::string* detail = nullptr);
PhotoResult DecodePhotoFile(const std::string& path, QSize atLeast = QSize());

// Why a file was refused, for the person using the program (translated), and
// in English for the command-line tools.
QString PhotoFaultText(PhotoFault fault);
const char* PhotoFaultEnglish(PhotoFault fault);
// The name of a format, for messages ("JPEG", "HEIF", ...).
const char* PhotoFormatName(PhotoFormat format);

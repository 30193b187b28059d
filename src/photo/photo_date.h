// When a photo was taken, as its EXIF block says: DateTimeOriginal, else
// DateTimeDigitized, else DateTime. The block is looked for where JPEG
// (APP1), TIFF (the file itself), PNG (eXIf), WebP (EXIF) and HEIF and AVIF
// files (their Exif item) keep it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct PhotoDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend auto operator<=>(const PhotoDate&, const PhotoDate&) = default;
};

// The date of the file's bytes (the whole file, or its head for a JPEG,
// PNG, WebP or TIFF); none when the file has no EXIF date or a malformed one.
std::optional<PhotoDate> ExifDateTaken(const uint8_t* data, size_t size);
// The same for the file at `path`: only its head is read, but the whole of
// a HEIF or AVIF file (at most kMaxPhotoFileBytes).
std::optional<PhotoDate> PhotoDateTaken(const std::string& path);

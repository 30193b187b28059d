/*
 * Finds when a photo was taken by locating the EXIF block in its container and reading the date
 * tags of the TIFF structure inside. ExifDateTaken tells the container by its leading bytes and
 * uses a walker for JPEG, PNG or WebP, HeifExif for HEIF and AVIF, or takes the bytes themselves
 * as a TIFF; a block that is found ends in DateOfTiff. PhotoDateTaken supplies the bytes from a
 * file. Missing, cut or malformed data gives no date rather than an error.
 */
#include "photo/photo_date.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "photo/heif_reader.h"
#include "photo/photo_reader.h"
#include "platform/file_io.h"

namespace {

// Where cameras and phones put their EXIF block, with room to spare.
constexpr size_t kHeadBytes = 512 * 1024;

constexpr uint16_t kTagDateTime = 0x0132;
constexpr uint16_t kTagExifIfd = 0x8769;
constexpr uint16_t kTagDateTimeOriginal = 0x9003;
constexpr uint16_t kTagDateTimeDigitized = 0x9004;

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// A TIFF structure (an EXIF block) of `size` bytes.
class Tiff {
public:
    Tiff(const uint8_t* data, size_t size) : data_(data), size_(size) {
        // The size test must come first, as the letters and U16 read the data at once. The number
        // 42 is stored as 2A 00 after "II" and as 00 2A after "MM".
        ok_ = size >= 8 && ((data[0] == 'I' && data[1] == 'I' && U16(2) == 42) ||
                            (data[0] == 'M' && data[1] == 'M' && U16(2) == 42));
    }
    bool Ok() const { return ok_; }
    // Neither this nor U32 checks its offset; the caller must have made sure that the two or four
    // bytes lie within size_.
    uint16_t U16(size_t at) const {
        const bool le = data_[0] == 'I';
        return le ? uint16_t(data_[at] | data_[at + 1] << 8)
                  : uint16_t(data_[at] << 8 | data_[at + 1]);
    }
    uint32_t U32(size_t at) const { return data_[0] == 'I' ? Le32(data_ + at) : Be32(data_ + at); }
    uint32_t FirstIfd() const { return U32(4); }

    // The 12-byte entry of `tag` in the directory at `ifd`, or 0.
    size_t Find(uint32_t ifd, uint16_t tag) const {
        // A directory cannot begin inside the 8-byte header. Testing size_ < 2 first keeps size_ -
        // 2 from wrapping round.
        if (ifd < 8 || size_ < 2 || ifd > size_ - 2)
            return 0;
        const size_t n = U16(ifd);
        for (size_t i = 0; i < n; ++i) {
            // A two-byte count comes first, then entries of tag (2), type (2), count (4) and value
            // (4). For a directory at 8 the second entry is at 22. As no entry can start at 0,
            // that value is free to mean "not found".
            const size_t e = size_t(ifd) + 2 + i * 12;
            if (e + 12 > size_)
                return 0;
            if (U16(e) == tag)
                return e;
        }
        return 0;
    }
    // An ASCII value of the directory at `ifd`; empty when absent or malformed.
    std::string Ascii(uint32_t ifd, uint16_t tag) const {
        const size_t e = Find(ifd, tag);
        if (e == 0 || U16(e + 2) != 2)
            return {};
        // A date with its closing NUL takes 20 bytes, so 64 is ample and keeps a false count from
        // making a large string.
        const uint32_t count = U32(e + 4);
        if (count == 0 || count > 64)
            return {};
        // Values of up to four bytes sit in the entry itself; longer ones, such as a date, are
        // reached through an offset from the start of the structure.
        const size_t at = count <= 4 ? e + 8 : U32(e + 8);
        if (at > size_ || size_ - at < count)
            return {};
        // Copied by count first and then cut at the first NUL: the string ends itself, so a value
        // without a NUL cannot make strlen run on.
        std::string s(reinterpret_cast<const char*>(data_ + at), count);
        s.resize(std::strlen(s.c_str()));
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    bool ok_ = false;
};

// "YYYY:MM:DD HH:MM:SS"; unknown parts are often blanks or zeros.
std::optional<PhotoDate> ParseDate(const std::string& s) {
    if (s.size() < 10)
        return std::nullopt;
    auto number = [&](size_t at, size_t n, int* out) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (i >= s.size() || s[i] < '0' || s[i] > '9')
                return false;
            v = v * 10 + (s[i] - '0');
        }
        *out = v;
        return true;
    };
    PhotoDate d;
    // Only the digits' places count, not the separators: "2023:07:14" and "2023-07-14" read alike.
    if (!number(0, 4, &d.year) || !number(5, 2, &d.month) || !number(8, 2, &d.day) ||
        d.year < 1800 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        return std::nullopt;
    // Second 60 is let through for leap seconds.
    if (s.size() >= 19 && number(11, 2, &d.hour) && number(14, 2, &d.minute) &&
        number(17, 2, &d.second) && d.hour < 24 && d.minute < 60 && d.second < 61)
        return d;
    // A bad time still leaves a usable date, at midnight. The reset is needed because "12:3x:00"
    // has already set the hour when the minute fails.
    d.hour = d.minute = d.second = 0;
    return d;
}

std::optional<PhotoDate> DateOfTiff(const uint8_t* data, size_t size) {
    const Tiff tiff(data, size);
    if (!tiff.Ok())
        return std::nullopt;
    const uint32_t ifd0 = tiff.FirstIfd();
    // The tag's value is the offset of the EXIF directory. A blank or malformed original date
    // falls through to the digitized one, and then to DateTime in the first directory.
    if (const size_t e = tiff.Find(ifd0, kTagExifIfd)) {
        const uint32_t exif = tiff.U32(e + 8);
        for (uint16_t tag : {kTagDateTimeOriginal, kTagDateTimeDigitized})
            if (std::optional<PhotoDate> d = ParseDate(tiff.Ascii(exif, tag)))
                return d;
    }
    return ParseDate(tiff.Ascii(ifd0, kTagDateTime));
}

// An "Exif\0\0" head in front of the TIFF structure is skipped.
std::optional<PhotoDate> DateOfExifBlock(const uint8_t* data, size_t size) {
    if (size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0)
        return DateOfTiff(data + 6, size - 6);
    return DateOfTiff(data, size);
}

std::optional<PhotoDate> DateOfJpeg(const uint8_t* data, size_t size) {
    size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        const uint8_t marker = data[pos + 1];
        if (marker == 0xDA || marker == 0xD9)
            break;
        // The length counts its own two bytes but not the marker, so the next segment is at pos +
        // 2 + length. The loop stops at 0xDA, behind which compressed data begins.
        const size_t length = size_t(data[pos + 2]) << 8 | data[pos + 3];
        if (length < 2 || pos + 2 + length > size)
            break;
        const uint8_t* seg = data + pos + 4;
        // Needs the 6-byte prefix and an 8-byte TIFF header. For length 100 the payload is 98
        // bytes and the TIFF part 92, hence length - 8. An APP1 segment with other content is
        // passed over.
        if (marker == 0xE1 && length - 2 >= 14 && std::memcmp(seg, "Exif\0\0", 6) == 0)
            return DateOfTiff(seg + 6, length - 8);
        pos += 2 + length;
    }
    return std::nullopt;
}

// PNG chunks: length, type, data, CRC.
std::optional<PhotoDate> DateOfPng(const uint8_t* data, size_t size) {
    for (size_t pos = 8; pos + 12 <= size;) {
        const uint32_t length = Be32(data + pos);
        // The loop condition leaves at least 12 bytes for length, type and CRC, so this
        // subtraction cannot wrap.
        if (length > size - pos - 12)
            break;
        if (std::memcmp(data + pos + 4, "eXIf", 4) == 0)
            return DateOfExifBlock(data + pos + 8, length);
        if (std::memcmp(data + pos + 4, "IDAT", 4) == 0)
            break;
        pos += 12 + size_t(length);
    }
    return std::nullopt;
}

// RIFF chunks after "RIFF" size "WEBP": type, length, data (padded to even).
std::optional<PhotoDate> DateOfWebP(const uint8_t* data, size_t size) {
    for (size_t pos = 12; pos + 8 <= size;) {
        const uint32_t length = Le32(data + pos + 4);
        if (length > size - pos - 8)
            break;
        if (std::memcmp(data + pos, "EXIF", 4) == 0)
            return DateOfExifBlock(data + pos + 8, length);
        pos += 8 + size_t(length) + (length & 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<PhotoDate> ExifDateTaken(const uint8_t* data, size_t size) {
    if (HeifFormatOf(data, size) != PhotoFormat::None) {
        const std::vector<uint8_t> exif = HeifExif(data, size);
        return exif.empty() ? std::nullopt : DateOfExifBlock(exif.data(), exif.size());
    }
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8)
        return DateOfJpeg(data, size);
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return DateOfPng(data, size);
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return DateOfWebP(data, size);
    return DateOfTiff(data, size);
}

std::optional<PhotoDate> PhotoDateTaken(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::vector<uint8_t> head(kHeadBytes);
    size_t got = 0;
    const bool read = ReadAt(fd, 0, head.data(), head.size(), &got);
    ::close(fd);
    if (!read)
        return std::nullopt;
    // A HEIF file's Exif item may lie anywhere in it.
    if (HeifFormatOf(head.data(), got) != PhotoFormat::None) {
        std::vector<uint8_t> whole;
        if (ReadPhotoBytes(path, whole) != PhotoFault::None)
            return std::nullopt;
        return ExifDateTaken(whole.data(), whole.size());
    }
    // `got` bounds the search, since a short file fills only part of the buffer.
    return ExifDateTaken(head.data(), got);
}

// When a photo was taken: the EXIF dates of JPEG, PNG, WebP and TIFF files,
// built byte by byte from the TIFF layout, and every cut of them; the Exif
// item of a HEIC file.
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "photo/photo_date.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// For 0x0132, little-endian writes 32 01 and big-endian 01 32.
void Put16(Bytes& b, uint16_t v, bool le) {
    b.push_back(uint8_t(le ? v : v >> 8));
    b.push_back(uint8_t(le ? v >> 8 : v));
}
// Byte by byte: inserting a list draws a false -Wstringop-overflow from
// optimised builds.
void Append(Bytes& b, std::initializer_list<uint8_t> bytes) {
    for (uint8_t x : bytes)
        b.push_back(x);
}
// Both halves and the bytes within them follow the same order: 8 becomes 08 00 00 00 or 00 00 00
// 08.
void Put32(Bytes& b, uint32_t v, bool le) {
    Put16(b, uint16_t(le ? v : v >> 16), le);
    Put16(b, uint16_t(le ? v >> 16 : v), le);
}

// A TIFF structure: IFD0 with DateTime (when given) and a pointer to an EXIF
// directory with DateTimeOriginal (when given). Strings follow the directories.
Bytes Tiff(const char* dateTime, const char* original, bool le = true) {
    Bytes b = {uint8_t(le ? 'I' : 'M'), uint8_t(le ? 'I' : 'M')};
    Put16(b, 42, le);
    Put32(b, 8, le);
    const uint16_t n0 = uint16_t((dateTime ? 1 : 0) + (original ? 1 : 0));
    // A directory is a 2-byte count, 12 bytes for each entry and a 4-byte link to the next one.
    // With both dates IFD0 takes 30 bytes, so the EXIF directory starts at 38, the strings at 56
    // and the original date at 76. Offsets count from the start of the TIFF data and are fixed
    // before anything is written, so the writes below must keep this order.
    const uint32_t ifd0Size = 2 + 12 * n0 + 4;
    const uint32_t exifAt = 8 + ifd0Size;
    const uint32_t exifSize = original ? 2 + 12 + 4 : 0;
    uint32_t strings = exifAt + exifSize;
    Put16(b, n0, le);
    const uint32_t dateAt = strings;
    if (dateTime) {
        Put16(b, 0x0132, le);
        Put16(b, 2, le);
        // 19 characters and the closing zero. The count stays 20 for shorter strings too, so
        // "20010203", with 9 bytes stored, claims more than the data holds.
        Put32(b, 20, le);
        Put32(b, dateAt, le);
        strings += 20;
    }
    if (original) {
        // Entries must stand in ascending tag order, so this pointer follows 0x0132.
        Put16(b, 0x8769, le);
        Put16(b, 4, le);
        Put32(b, 1, le);
        Put32(b, exifAt, le);
    }
    Put32(b, 0, le);
    if (original) {
        Put16(b, 1, le);
        Put16(b, 0x9003, le);
        Put16(b, 2, le);
        Put32(b, 20, le);
        // By now moved on by 20 if a DateTime string comes first.
        Put32(b, strings, le);
        Put32(b, 0, le);
    }
    for (const char* s : {dateTime, original})
        if (s) {
            b.insert(b.end(), s, s + std::strlen(s));
            b.push_back(0);
        }
    return b;
}

Bytes Jpeg(const Bytes& tiff) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE1};
    // The segment length counts its own two bytes and the six of the Exif mark. It is big-endian
    // whatever the TIFF's order, and 16 bits wide, so the TIFF data may have at most 65527 bytes.
    const size_t length = 2 + 6 + tiff.size();
    b.push_back(uint8_t(length >> 8));
    b.push_back(uint8_t(length));
    Append(b, {'E', 'x', 'i', 'f', 0, 0});
    b.insert(b.end(), tiff.begin(), tiff.end());
    // An empty scan header and the end marker: there is no picture, just enough to end the search
    // for metadata.
    Append(b, {0xFF, 0xDA, 0, 2, 0xFF, 0xD9});
    return b;
}

Bytes Png(const Bytes& tiff) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const Bytes& data) {
        // The length covers the data alone, without the type and the checksum.
        Put32(b, uint32_t(data.size()), false);
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), data.begin(), data.end());
        Put32(b, 0, false); // the CRC is not checked here
    };
    chunk("IHDR", Bytes(13, 0));
    chunk("eXIf", tiff);
    chunk("IDAT", Bytes(4, 0));
    return b;
}

Bytes WebP(const Bytes& tiff) {
    // The RIFF size is left at 0, so the date must be found without relying on it.
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    Append(b, {'V', 'P', '8', 'X'});
    Put32(b, 10, true);
    b.insert(b.end(), 10, 0);
    Append(b, {'E', 'X', 'I', 'F'});
    Put32(b, uint32_t(tiff.size()), true);
    b.insert(b.end(), tiff.begin(), tiff.end());
    return b;
}

std::optional<PhotoDate> Of(const Bytes& b) {
    return ExifDateTaken(b.data(), b.size());
}

} // namespace

TEST(PhotoDate, TheOriginalDateOfEveryKindOfFileIsRead) {
    const PhotoDate original{2023, 7, 14, 9, 30, 5};
    // The two dates differ, so falling back to DateTime would show as 2024.
    const Bytes tiff = Tiff("2024:01:01 00:00:00", "2023:07:14 09:30:05");
    struct Case {
        const char* what;
        Bytes bytes;
    };
    for (const Case& c : {Case{"jpeg", Jpeg(tiff)}, Case{"png", Png(tiff)},
                          Case{"webp", WebP(tiff)}, Case{"tiff", tiff},
                          Case{"big-endian", Jpeg(Tiff(nullptr, "2023:07:14 09:30:05", false))}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Of(c.bytes), original);
    }
}

TEST(PhotoDate, AHeicFileGivesTheDateOfItsExifItem) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const Bytes heic = fixtures::MakeHeif(picture, false, 1, Tiff(nullptr, "2022:12:24 18:30:00"));
    // An empty result means that the file could not be encoded on this machine, so the test is
    // skipped, not failed.
    if (heic.empty())
        GTEST_SKIP() << "no HEVC encoder here";
    EXPECT_EQ(Of(heic), (PhotoDate{2022, 12, 24, 18, 30, 0}));
    TempDir dir;
    WriteAllBytes(dir.file("phone.heic"), heic);
    EXPECT_EQ(PhotoDateTaken(dir.file("phone.heic")), (PhotoDate{2022, 12, 24, 18, 30, 0}));
    EXPECT_EQ(Of(fixtures::MakeHeif(picture, false)), std::nullopt);
}

TEST(PhotoDate, DateTimeStandsInAndMalformedDatesGiveNone) {
    EXPECT_EQ(Of(Jpeg(Tiff("2001:02:03 04:05:06", nullptr))), (PhotoDate{2001, 2, 3, 4, 5, 6}));
    // Only the day known; blanks for the time.
    EXPECT_EQ(Of(Jpeg(Tiff(nullptr, "2001:02:03   :  :  "))), (PhotoDate{2001, 2, 3}));
    // All zero, month 13, all blanks, and a string too short for the layout.
    for (const char* bad :
         {"0000:00:00 00:00:00", "2001:13:03 04:05:06", "    :  :     :  :  ", "20010203"})
        EXPECT_EQ(Of(Jpeg(Tiff(bad, nullptr))), std::nullopt) << bad;
    // An Exif segment with no TIFF data after its mark.
    EXPECT_EQ(Of(Jpeg({})), std::nullopt);
    EXPECT_EQ(Of(Bytes{0xFF, 0xD8, 0xFF, 0xDA}), std::nullopt);
}

TEST(PhotoDate, EveryCutAndFlippedByteOfAFileIsSafe) {
    // Nothing is expected of the results; what counts is that no read leaves the buffer. Each cut
    // is copied into a vector of its own size, so a read past the cut leaves the allocation and
    // the address sanitizer can report it.
    const Bytes whole = Jpeg(Tiff("2024:01:01 00:00:00", "2023:07:14 09:30:05"));
    for (size_t n = 0; n < whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + long(n));
        (void)Of(cut);
    }
    for (size_t i = 0; i < whole.size(); ++i)
        for (uint8_t v : {uint8_t(0x00), uint8_t(0xFF), uint8_t(whole[i] ^ 0x80)}) {
            Bytes b = whole;
            b[i] = v;
            (void)Of(b);
        }
}

/*
 * Recognises photos by their leading bytes, checks their size and decodes them into upright
 * pictures. ProbePhoto sends each format to its own reader and holds the size against the limits;
 * DecodePhoto runs that probe first, decodes, brings the result to one of two 32-bit formats and
 * turns it by the orientation the probe found. The functions taking a path wrap these, and
 * ProbePhotoFile tries to manage with the head of the file. Sizes in PhotoInfo are upright, so the
 * JPEG path turns a wanted size back before it asks the decoder. Faults travel as PhotoFault
 * values, worded by one table.
 */
#include "photo/photo_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <QTransform>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "photo/bmp_reader.h"
#include "photo/heif_reader.h"
#include "photo/png_reader.h"
#include "platform/file_io.h"
#include "vkd/vkd_jpeg.h"

namespace {

// The head of a file that holds the size of a JPEG (behind an EXIF block
// with its thumbnail), a PNG or a BMP; a JPEG whose frame lies further in is
// read whole.
constexpr size_t kProbeBytes = 256 * 1024;

struct FaultWords {
    const char* text; // Japanese, looked up for translation
    const char* english;
};

// Indexed by the numeric value of PhotoFault, so the rows must keep the order of that enum, with
// the empty row for None first. QT_TRANSLATE_NOOP only marks the text for the translation tools;
// PhotoFaultText looks it up under the same context.
constexpr FaultWords kFaultWords[] = {
    {"", ""},
    {QT_TRANSLATE_NOOP("Mobra", "ファイルを読めません"), "the file cannot be read"},
    {QT_TRANSLATE_NOOP("Mobra", "写真の形式ではありません"), "not a picture of a format read here"},
    {QT_TRANSLATE_NOOP("Mobra", "ファイルが壊れているか、途中で切れています"),
     "the file is damaged or cut short"},
    {QT_TRANSLATE_NOOP("Mobra", "画像が大きすぎます"), "the picture is too large"},
    {QT_TRANSLATE_NOOP("Mobra", "この種類の画像は読めません"),
     "this kind of picture cannot be read"},
    {QT_TRANSLATE_NOOP("Mobra", "メモリが不足しています"), "not enough memory to decode it"},
};

// Put together byte by byte, so it works at any alignment and on a machine of either byte order.
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for the negative values
    // that bytes of UTF-8 names can have.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Orientations 5 to 8 contain a quarter turn, so width and height change places.
bool Sideways(int exif) {
    return exif >= 5 && exif <= 8;
}

// The picture stored under EXIF orientation `exif`, turned upright.
QImage Upright(const QImage& stored, int exif) {
    // mirrored() takes the horizontal flip first, then the vertical one, and rotate() turns
    // clockwise. Under orientation 6 a stored 4000 x 3000 picture becomes 3000 x 4000. Orientation
    // 1 and unknown values give the picture back as it is.
    switch (exif) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5: // transposed: a quarter turn clockwise, then mirrored
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7: // transverse: a quarter turn clockwise, then upside down
        return stored.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

// The sides are tested before the product, and in 64 bits: 65535 x 65535 is about 4.29 thousand
// million, too much for a 32-bit int.
bool InBounds(int64_t w, int64_t h, int64_t maxPixels, int64_t maxSide) {
    return w > 0 && h > 0 && w <= maxSide && h <= maxSide && w * h <= maxPixels;
}

PhotoFault TooLarge(int64_t w, int64_t h, std::string* detail) {
    if (detail)
        *detail = std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return PhotoFault::TooLarge;
}

// The EXIF block of a WebP file's "EXIF" chunk (with or without the "Exif"
// prefix some writers put in front of it); its orientation, else 1.
int WebPExif(const uint8_t* data, size_t size) {
    if (size < 12)
        return 1;
    // The RIFF size counts from byte 8. The smaller of the stated and the real end is taken, so
    // neither a false size nor trailing bytes lead the walk astray.
    const uint64_t formEnd = std::min<uint64_t>(size, 8 + uint64_t{Le32(data + 4)});
    for (uint64_t pos = 12; pos + 8 <= formEnd;) {
        const uint32_t length = Le32(data + pos + 4);
        const uint64_t body = pos + 8;
        // Since pos + 8 is at most formEnd, the subtraction cannot wrap; a chunk that runs past
        // the end stops the search.
        if (length > formEnd - body)
            return 1;
        if (std::memcmp(data + pos, "EXIF", 4) == 0) {
            const uint8_t* b = data + body;
            size_t n = length;
            if (n >= 6 && std::memcmp(b, "Exif\0\0", 6) == 0)
                b += 6, n -= 6;
            return vkd::ExifBlockOrientation(b, n);
        }
        // Chunks are padded to an even length: one of 5 bytes is followed by the next header 6
        // bytes after its body began.
        pos = body + length + (length & 1u);
    }
    return 1;
}

// WebP and TIFF through Qt's image plugins.
struct QtSource {
    // The order of the members matters: the reader uses the buffer and the buffer uses the bytes,
    // so they must be built in this order and destroyed in reverse. fromRawData makes no copy, so
    // the caller's data must outlive the whole struct.
    QByteArray bytes;
    QBuffer buffer;
    QImageReader reader;
    QtSource(const uint8_t* data, size_t size, PhotoFormat format)
        : bytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                        static_cast<qsizetype>(size))),
          buffer(&bytes) {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(format == PhotoFormat::WebP ? "webp" : "tiff");
        // A TIFF's orientation is applied by its reader; a WebP's here.
        reader.setAutoTransform(format == PhotoFormat::Tiff);
        // The limit is in megabytes, for four bytes a pixel; the 1 added makes up for the division
        // rounding down.
        reader.setAllocationLimit(static_cast<int>(kMaxPhotoPixels * 4 / (1024 * 1024)) + 1);
    }
};

PhotoFault ProbeWithQt(const uint8_t* data, size_t size, PhotoInfo& info, std::string* detail) {
    QtSource s(data, size, info.format);
    if (!s.reader.canRead()) {
        // canRead() fails both for a missing plugin and for a file the plugin rejects; the list of
        // formats tells the two apart.
        const bool known = QImageReader::supportedImageFormats().contains(s.reader.format());
        if (detail)
            *detail = known ? "the reader refuses the file" : "no reader for this format";
        return known ? PhotoFault::Damaged : PhotoFault::Unsupported;
    }
    const QSize stored = s.reader.size();
    if (!stored.isValid()) {
        if (detail)
            *detail = "no size in the header";
        return PhotoFault::Damaged;
    }
    // A TIFF is reported as 1 because its reader turns the picture itself; passing its orientation
    // on would make DecodePhoto turn it a second time.
    info.exif = info.format == PhotoFormat::WebP ? WebPExif(data, size) : 1;
    // The reader's size() is the stored one even when it will turn the picture. The Rotate90 bit
    // is also set in Qt's values for 270 degrees and for the mirrored quarter turns, so one test
    // finds them all.
    const bool turned = info.format == PhotoFormat::Tiff
                            ? (s.reader.transformation() & QImageIOHandler::TransformationRotate90)
                            : Sideways(info.exif);
    info.width = turned ? stored.height() : stored.width();
    info.height = turned ? stored.width() : stored.height();
    const QImage::Format f = s.reader.imageFormat();
    // The one-pixel image serves only to ask whether the format has alpha. An unknown format
    // counts as transparent until DecodePhoto has seen the real picture.
    info.transparency = f == QImage::Format_Invalid || QImage(1, 1, f).hasAlphaChannel();
    return PhotoFault::None;
}

PhotoFault DecodeWithQt(const uint8_t* data, size_t size, PhotoFormat format, QImage& image,
                        std::string* detail) {
    QtSource s(data, size, format);
    if (!s.reader.read(&image) || image.isNull()) {
        if (detail)
            *detail = s.reader.errorString().toStdString();
        // Drops whatever a failed read may have left, so that a fault comes with a null image.
        image = QImage();
        return s.reader.error() == QImageReader::UnsupportedFormatError ? PhotoFault::Unsupported
                                                                        : PhotoFault::Damaged;
    }
    return PhotoFault::None;
}

PhotoFault ProbeJpeg(const uint8_t* data, size_t size, PhotoInfo& info) {
    int w = 0, h = 0;
    if (!vkd::JpegSize(data, size, &w, &h) || w <= 0 || h <= 0)
        return PhotoFault::Damaged;
    info.exif = vkd::ExifOrientation(data, size);
    // JpegSize gives the stored size. For 4000 x 3000 under orientation 6, info says 3000 x 4000.
    info.width = Sideways(info.exif) ? h : w;
    info.height = Sideways(info.exif) ? w : h;
    info.transparency = false;
    return PhotoFault::None;
}

PhotoFault DecodeJpeg(const uint8_t* data, size_t size, const PhotoInfo& info, QSize atLeast,
                      QImage& image) {
    vkd::RgbImage rgb;
    const PhotoFault f = DecodeJpegAsStored(data, size, info, atLeast, rgb);
    if (f != PhotoFault::None)
        return f;
    // Only widens the pixels to 32 bits; the picture is still as stored, and DecodePhoto turns it.
    image = QImage(rgb.width, rgb.height, QImage::Format_RGB32);
    if (image.isNull())
        return PhotoFault::NoMemory;
    for (int y = 0; y < rgb.height; ++y) {
        const uint8_t* in = rgb.Row(y);
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < rgb.width; ++x, in += 3)
            out[x] = qRgb(in[0], in[1], in[2]);
    }
    return PhotoFault::None;
}

PhotoFault ProbeBmp(const uint8_t* data, size_t size, PhotoInfo& info) {
    BmpInfo bmp;
    // The whole file is in memory here, so its size serves both as the bytes at hand and as the
    // file's length; ProbePhotoFile passes two different values.
    if (ReadBmpHeaders(data, size, size, bmp) != BmpError::None)
        return PhotoFault::Damaged;
    info.width = bmp.width;
    info.height = bmp.height;
    info.transparency = false;
    return PhotoFault::None;
}

} // namespace

PhotoFault DecodeJpegAsStored(const uint8_t* data, size_t size, const PhotoInfo& info,
                              QSize atLeast, vkd::RgbImage& rgb) {
    if (atLeast.width() <= 0 || atLeast.height() <= 0) // the whole picture
        atLeast = QSize(info.width, info.height);
    // The wanted size is upright but the decoder knows only the stored picture: 1080 x 1920 under
    // orientation 6 is asked for as 1920 x 1080.
    if (Sideways(info.exif))
        atLeast.transpose();
    int w = 0, h = 0;
    switch (vkd::DecodeRgbScaled(data, size, std::max(0, atLeast.width()),
                                 std::max(0, atLeast.height()), &rgb.pixels, &w, &h)) {
    case vkd::JpegResult::Ok:
        break;
    case vkd::JpegResult::Memory:
        return PhotoFault::NoMemory;
    case vkd::JpegResult::Unsupported:
        return PhotoFault::Unsupported;
    default:
        return PhotoFault::Damaged;
    }
    // The decoder fills only the pixels, so the size must be set by hand for the image to be
    // consistent.
    rgb.width = w;
    rgb.height = h;
    // The probe lets JPEGs through under limits of their own, because they can shrink while being
    // decoded. What came out must still meet the common limits, or it is dropped.
    if (!InBounds(w, h, kMaxPhotoPixels, kMaxPhotoSide)) {
        rgb = vkd::RgbImage();
        return PhotoFault::TooLarge;
    }
    return PhotoFault::None;
}

PhotoFormat PhotoFormatOf(const uint8_t* data, size_t size) {
    if (!data)
        return PhotoFormat::None;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PhotoFormat::Jpeg;
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1A\n", 8) == 0)
        return PhotoFormat::Png;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return PhotoFormat::Bmp;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return PhotoFormat::WebP;
    if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0))
        return PhotoFormat::Tiff;
    return HeifFormatOf(data, size);
}

PhotoFormat PhotoFormatOfName(const std::string& name) {
    const size_t dot = name.rfind('.');
    // A dot in front of a later slash belongs to a directory: "trip.jpg/readme" has no extension.
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return PhotoFormat::None;
    const std::string ext = Lower(name.substr(dot + 1));
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe")
        return PhotoFormat::Jpeg;
    if (ext == "png")
        return PhotoFormat::Png;
    if (ext == "bmp")
        return PhotoFormat::Bmp;
    if (ext == "heic" || ext == "heif" || ext == "hif")
        return PhotoFormat::Heif;
    if (ext == "avif")
        return PhotoFormat::Avif;
    if (ext == "webp")
        return PhotoFormat::WebP;
    if (ext == "tif" || ext == "tiff")
        return PhotoFormat::Tiff;
    return PhotoFormat::None;
}

bool IsPhotoFileName(const std::string& name) {
    const size_t slash = name.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // Refuses hidden files such as ".cover.jpg", and names that end in a slash, where start equals
    // the size.
    return start < name.size() && name[start] != '.' &&
           PhotoFormatOfName(name) != PhotoFormat::None;
}

PhotoFault ProbePhoto(const uint8_t* data, size_t size, PhotoInfo& info, std::string* detail) {
    info = PhotoInfo{};
    info.format = PhotoFormatOf(data, size);
    PhotoFault f = PhotoFault::NotPhoto;
    switch (info.format) {
    case PhotoFormat::None:
        break;
    case PhotoFormat::Jpeg:
        f = ProbeJpeg(data, size, info);
        break;
    case PhotoFormat::Png:
        f = ProbePng(data, size, info, detail);
        break;
    case PhotoFormat::Bmp:
        f = ProbeBmp(data, size, info);
        break;
    case PhotoFormat::Heif:
    case PhotoFormat::Avif:
        f = ProbeHeif(data, size, info, detail);
        break;
    case PhotoFormat::WebP:
    case PhotoFormat::Tiff:
        f = ProbeWithQt(data, size, info, detail);
        break;
    }
    if (f == PhotoFault::None) {
        const bool jpeg = info.format == PhotoFormat::Jpeg;
        // JPEGs have their own limits as stored; DecodeJpegAsStored holds the scaled result
        // against the common ones.
        if (!InBounds(info.width, info.height, jpeg ? kMaxStoredJpegPixels : kMaxPhotoPixels,
                      jpeg ? 65535 : kMaxPhotoSide))
            f = TooLarge(info.width, info.height, detail);
    }
    if (f != PhotoFault::None) {
        // On a fault only the format survives, so a caller can still tell what kind of file it was
        // without using half-filled sizes.
        const PhotoFormat format = info.format;
        info = PhotoInfo{};
        info.format = format;
    }
    return f;
}

PhotoResult DecodePhoto(const uint8_t* data, size_t size, QSize atLeast) {
    PhotoResult r;
    // Probing first means that an oversized or damaged header is refused before a decoder takes
    // pixel memory, and it supplies the orientation used below.
    r.fault = ProbePhoto(data, size, r.info, &r.detail);
    if (!r.Ok())
        return r;
    QImage stored;
    switch (r.info.format) {
    case PhotoFormat::Jpeg:
        r.fault = DecodeJpeg(data, size, r.info, atLeast, stored);
        break;
    case PhotoFormat::Png:
        r.fault = DecodePng(data, size, stored, &r.detail);
        break;
    case PhotoFormat::Bmp: {
        BmpError error = BmpError::None;
        stored = DecodeBmp(data, size, &error);
        if (stored.isNull())
            r.fault = PhotoFault::Damaged;
        break;
    }
    case PhotoFormat::Heif:
    case PhotoFormat::Avif:
        r.fault = DecodeHeif(data, size, stored, &r.detail);
        break;
    case PhotoFormat::WebP:
    case PhotoFormat::Tiff:
        r.fault = DecodeWithQt(data, size, r.info.format, stored, &r.detail);
        break;
    case PhotoFormat::None:
        r.fault = PhotoFault::NotPhoto;
        break;
    }
    if (r.Ok()) {
        // Callers meet only these two formats, whichever reader was used, so they may take the
        // rows as QRgb.
        const QImage::Format want =
            stored.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        if (stored.format() != want)
            stored = stored.convertToFormat(want);
        // A null picture from the conversion or the turn is reported as lack of memory, since the
        // decoders have already succeeded here.
        r.image = Upright(stored, r.info.exif);
        stored = QImage();
        if (r.image.isNull())
            r.fault = PhotoFault::NoMemory;
    }
    // A fault comes with no image. Otherwise the decoded picture settles the transparency, in
    // place of what the probe took from the header.
    if (!r.Ok())
        r.image = QImage();
    else
        r.info.transparency = r.image.hasAlphaChannel();
    return r;
}

PhotoFault ReadPhotoBytes(const std::string& path, std::vector<uint8_t>& bytes,
                          std::string* detail) {
    bytes.clear();
    // Not blocking: a pipe in place of a file would wait in open() for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (detail)
            *detail = std::strerror(errno);
        return PhotoFault::Unreadable;
    }
    struct stat st {};
    PhotoFault f = PhotoFault::None;
    // The open descriptor is asked, not the path, so the file that is checked is the one that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        f = PhotoFault::Unreadable;
        if (detail)
            *detail = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > kMaxPhotoFileBytes) {
        f = PhotoFault::TooLarge;
        if (detail)
            *detail = std::to_string(st.st_size) + " bytes";
    } else {
        // Caught here so that the descriptor is still closed when the memory runs out. The size
        // limit has been tested before, so resize() never sees a larger one.
        try {
            bytes.resize(static_cast<size_t>(st.st_size));
            if (!ReadExactlyAt(fd, 0, bytes.data(), bytes.size())) {
                f = PhotoFault::Unreadable;
                if (detail)
                    *detail = std::strerror(errno);
            }
        } catch (const std::bad_alloc&) {
            f = PhotoFault::NoMemory;
        }
    }
    ::close(fd);
    if (f != PhotoFault::None)
        bytes.clear();
    return f;
}

PhotoFault ProbePhotoFile(const std::string& path, PhotoInfo& info, std::string* detail) {
    info = PhotoInfo{};
    std::vector<uint8_t> head;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (detail)
            *detail = std::strerror(errno);
        return PhotoFault::Unreadable;
    }
    struct stat st {};
    size_t got = 0;
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (read) {
        head.resize(static_cast<size_t>(std::min<int64_t>(st.st_size, kProbeBytes)));
        // Fewer bytes than fstat promised count as a failure, for instance when the file was cut
        // in between.
        read = ReadAt(fd, 0, head.data(), head.size(), &got) && got == head.size();
    }
    ::close(fd);
    if (!read)
        return PhotoFault::Unreadable;
    const PhotoFormat format = PhotoFormatOf(head.data(), head.size());
    const bool whole = head.size() == static_cast<size_t>(st.st_size);
    // A BMP's size is in its headers; a JPEG's is in the head unless its
    // EXIF block is very large; a PNG's is read from the walk of all its
    // chunks, and the other formats need their whole file.
    if (whole || format == PhotoFormat::Bmp) {
        // The BMP checks compare against the file's length.
        if (format == PhotoFormat::Bmp && !whole) {
            BmpInfo bmp;
            // The file's true length goes in beside the shorter head, so that a picture whose rows
            // lie beyond the head is not taken for a cut one.
            if (ReadBmpHeaders(head.data(), head.size(), static_cast<uint64_t>(st.st_size), bmp) !=
                BmpError::None)
                return PhotoFault::Damaged;
            info.format = format;
            info.width = bmp.width;
            info.height = bmp.height;
            return InBounds(bmp.width, bmp.height, kMaxPhotoPixels, kMaxPhotoSide)
                       ? PhotoFault::None
                       : TooLarge(bmp.width, bmp.height, detail);
        }
        return ProbePhoto(head.data(), head.size(), info, detail);
    }
    // A failure on the head is not final, as the frame header may lie further in; the file is then
    // read whole and probed again. Success ends here without that cost.
    if (format == PhotoFormat::Jpeg &&
        ProbePhoto(head.data(), head.size(), info, detail) == PhotoFault::None)
        return PhotoFault::None;
    std::vector<uint8_t> bytes;
    const PhotoFault f = ReadPhotoBytes(path, bytes, detail);
    if (f != PhotoFault::None)
        return f;
    return ProbePhoto(bytes.data(), bytes.size(), info, detail);
}

PhotoResult DecodePhotoFile(const std::string& path, QSize atLeast) {
    std::vector<uint8_t> bytes;
    PhotoResult r;
    r.fault = ReadPhotoBytes(path, bytes, &r.detail);
    if (!r.Ok())
        return r;
    return DecodePhoto(bytes.data(), bytes.size(), atLeast);
}

QString PhotoFaultText(PhotoFault fault) {
    const size_t i = static_cast<size_t>(fault);
    // None and values beyond the table give an empty text.
    if (i == 0 || i >= std::size(kFaultWords))
        return QString();
    return QCoreApplication::translate("Mobra", kFaultWords[i].text);
}

const char* PhotoFaultEnglish(PhotoFault fault) {
    const size_t i = static_cast<size_t>(fault);
    return i < std::size(kFaultWords) ? kFaultWords[i].english : "";
}

const char* PhotoFormatName(PhotoFormat format) {
    switch (format) {
    case PhotoFormat::Jpeg:
        return "JPEG";
    case PhotoFormat::Png:
        return "PNG";
    case PhotoFormat::Bmp:
        return "BMP";
    case PhotoFormat::Heif:
        return "HEIF";
    case PhotoFormat::Avif:
        return "AVIF";
    case PhotoFormat::WebP:
        return "WebP";
    case PhotoFormat::Tiff:
        return "TIFF";
    case PhotoFormat::None:
        break;
    }
    return "";
}

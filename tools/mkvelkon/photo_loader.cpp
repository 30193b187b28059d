/*
 * Picks photos by file name and decodes them to upright RGB, holding JPEGs to about the size the
 * disc can use. LoadPhoto reads a JPEG's size and EXIF orientation first, works out the smallest
 * useful decode size from them, then decodes and turns the result. Other formats, and JPEGs the
 * main decoder doesn't support, go through Qt instead. Failures return false with a reason in the
 * error string.
 */
#include "photo_loader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <vector>

#include <QImage>
#include <QImageReader>
#include <QString>

#include "vkd/vkd_format.h"
#include "vkd/vkd_jpeg.h"

namespace {

// Takes what follows the last dot, lowercased, so "a.b.JPG" gives "jpg". The cast matters because
// tolower is undefined for negative char values, which non-ASCII names can contain.
std::string Extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool IsJpegName(const std::string& name) {
    const std::string ext = Extension(name);
    return ext == "jpg" || ext == "jpeg" || ext == "jpe";
}

bool LoadWithQt(const std::string& path, vkd::RgbImage* out, std::string* error) {
    QImageReader reader(QString::fromStdString(path));
    // The EXIF orientation is applied by the caller, as for every JPEG.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) {
        *error = "not a readable picture";
        return false;
    }
    image = image.convertToFormat(QImage::Format_RGB888);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        *error = "not a readable picture";
        return false;
    }
    *out = vkd::RgbImage(image.width(), image.height());
    // Copied row by row because QImage pads each row to a multiple of 4 bytes: a row 5 pixels wide
    // holds 15 bytes but takes up 16.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out->Row(y), image.constScanLine(y), size_t(image.width()) * 3);
    return true;
}

} // namespace

// Expects a bare file name, not a path, since a leading dot marks a hidden file and is refused.
bool IsPhotoName(const std::string& name) {
    if (name.empty() || name[0] == '.')
        return false;
    const std::string ext = Extension(name);
    return IsJpegName(name) || ext == "png" || ext == "bmp";
}

bool LoadPhoto(const std::string& path, vkd::FitMode mode, vkd::RgbImage* out, std::string* error) {
    if (!IsJpegName(path))
        return LoadWithQt(path, out, error);

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open the file";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    if (!vkd::JpegSize(bytes.data(), bytes.size(), &w, &h) || w <= 0 || h <= 0)
        return LoadWithQt(path, out, error); // e.g. a PNG named .jpg
    const int exif = vkd::ExifOrientation(bytes.data(), bytes.size());
    // EXIF orientations 5 to 8 include a quarter turn, so the stored width becomes the upright
    // height.
    const bool swapped = exif >= 5;
    // Upright, then landscape, as the writer will lay it.
    int uw = swapped ? h : w, uh = swapped ? w : h;
    const int top = vkd::TopResolutionFor(uw, uh, mode);
    int lw = std::max(uw, uh), lh = std::min(uw, uh);
    const double sx = double(vkd::LevelWidth(top)) / lw, sy = double(vkd::LevelHeight(top)) / lh;
    // Pad needs the photo to fit inside the level, crop needs it to cover it. For a 6000x3000
    // photo and a 1200x800 level, sx is 0.2 and sy about 0.267, so pad takes 0.2 and crop 0.267.
    // The cap of 1.0 keeps small photos from being enlarged.
    const double scale =
        std::min(1.0, mode == vkd::FitMode::Pad ? std::min(sx, sy) : std::max(sx, sy));
    // Uses the stored w and h, because decoding comes before the turn. Rounding up keeps the
    // request from falling a pixel short.
    const int minW = int(std::ceil(w * scale)), minH = int(std::ceil(h * scale));
    std::vector<uint8_t> rgb;
    int dw = 0, dh = 0;
    vkd::RgbImage decoded;
    switch (vkd::DecodeRgbScaled(bytes.data(), bytes.size(), minW, minH, &rgb, &dw, &dh)) {
    case vkd::JpegResult::Ok:
        decoded.width = dw;
        decoded.height = dh;
        decoded.pixels = std::move(rgb);
        break;
    case vkd::JpegResult::Unsupported: // CMYK and YCCK
        // Qt decodes at full size here and leaves the orientation alone, so the picture still goes
        // through the turn below.
        if (!LoadWithQt(path, &decoded, error))
            return false;
        break;
    case vkd::JpegResult::Memory:
        *error = "not enough memory to decode it";
        return false;
    default:
        *error = "the JPEG is damaged or cut short";
        return false;
    }
    *out = exif == 1 ? std::move(decoded) : vkd::ApplyExifOrientation(decoded, exif);
    return true;
}

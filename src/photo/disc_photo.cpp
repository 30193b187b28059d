/*
 * Turns a photo file into the upright RGB raster that the disc maker works on. The bytes are read
 * whole and probed first, and the probed size decides how far the decode may shrink the picture. A
 * JPEG then goes straight into an RgbImage and is turned there; the other formats come back from
 * DecodePhoto as an upright QImage, which is laid over white when it has an alpha channel and
 * copied pixel by pixel. Failures leave through Refuse, which words the error.
 */
#include "photo/disc_photo.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "photo/photo_reader.h"
#include "vkd/vkd_format.h"
#include "vkd/vkd_raster.h"

namespace {

bool Refuse(PhotoFault fault, const std::string& detail, std::string* error, PhotoFault* faultOut) {
    *error = PhotoFaultEnglish(fault);
    if (!detail.empty())
        *error += " (" + detail + ")";
    if (faultOut)
        *faultOut = fault;
    return false;
}

} // namespace

bool LoadPhotoForDisc(const std::string& path, vkd::FitMode mode, vkd::RgbImage* out,
                      std::string* error, PhotoFault* faultOut) {
    std::vector<uint8_t> bytes;
    std::string detail;
    PhotoFault fault = ReadPhotoBytes(path, bytes, &detail);
    PhotoInfo info;
    if (fault == PhotoFault::None)
        fault = ProbePhoto(bytes.data(), bytes.size(), info, &detail);
    if (fault != PhotoFault::None)
        return Refuse(fault, detail, error, faultOut);
    // The scale that still fills the largest level, the photo laid landscape.
    const int top = vkd::TopResolutionFor(info.width, info.height, mode);
    const int lw = std::max(info.width, info.height), lh = std::min(info.width, info.height);
    const double sx = double(vkd::LevelWidth(top)) / lw, sy = double(vkd::LevelHeight(top)) / lh;
    // Pad needs only the tighter side to fit, the other modes must cover both, hence min against
    // max. With sx = 0.5 and sy = 0.6, Pad asks for half size and the others for 0.6; the cap of
    // 1.0 never asks for more than is stored.
    const double scale =
        std::min(1.0, mode == vkd::FitMode::Pad ? std::min(sx, sy) : std::max(sx, sy));
    const QSize atLeast(int(std::ceil(info.width * scale)), int(std::ceil(info.height * scale)));
    if (info.format == PhotoFormat::Jpeg) {
        // Most photos: straight into RGB, turned there when they must be.
        vkd::RgbImage stored;
        fault = DecodeJpegAsStored(bytes.data(), bytes.size(), info, atLeast, stored);
        // Gives the memory back, which clear() would not, before the turn below needs a second
        // raster.
        bytes = std::vector<uint8_t>();
        if (fault != PhotoFault::None)
            return Refuse(fault, std::string(), error, faultOut);
        *out = info.exif == 1 ? std::move(stored) : vkd::ApplyExifOrientation(stored, info.exif);
        return true;
    }
    PhotoResult photo = DecodePhoto(bytes.data(), bytes.size(), atLeast);
    bytes = std::vector<uint8_t>();
    if (!photo.Ok())
        return Refuse(photo.fault, photo.detail, error, faultOut);
    QImage& image = photo.image;
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
        p.end();
        image = flat;
    }
    *out = vkd::RgbImage(image.width(), image.height());
    // The rows can be read as QRgb because DecodePhoto and the flattening above both yield 32-bit
    // formats.
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* o = out->Row(y);
        for (int x = 0; x < image.width(); ++x, o += 3) {
            o[0] = static_cast<uint8_t>(qRed(in[x]));
            o[1] = static_cast<uint8_t>(qGreen(in[x]));
            o[2] = static_cast<uint8_t>(qBlue(in[x]));
        }
    }
    return true;
}

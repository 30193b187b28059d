// Photos of every format the one photo reader takes (JPEG, PNG with its
// chunks, EXIF blocks, BMP, HEIF/AVIF, WebP, TIFF): the probe, then decodes
// at full size and reduced. Nothing may crash, hang or allocate beyond the
// bounds, and a decoded picture has the size its probe gave.
#include <QGuiApplication>
#include <cstdlib>

#include "photo/photo_reader.h"
#include "vkd/vkd_jpeg.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The EXIF block alone, as PNG and WebP files hold it.
    const int exif = vkd::ExifBlockOrientation(data, size);
    if (exif < 1 || exif > 8)
        std::abort();
    PhotoInfo info;
    const PhotoFault probed = ProbePhoto(data, size, info);
    const PhotoResult whole = DecodePhoto(data, size);
    if (whole.Ok() != !whole.image.isNull())
        std::abort();
    if (whole.Ok()) {
        if (probed != PhotoFault::None)
            std::abort();
        // A JPEG is decoded whole; every other format at its own size.
        if (whole.image.width() != info.width || whole.image.height() != info.height)
            std::abort();
        if (int64_t{whole.image.width()} * whole.image.height() > kMaxPhotoPixels)
            std::abort();
    }
    DecodePhoto(data, size, QSize(64, 48));
    return 0;
}

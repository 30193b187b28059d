// Seeds for photo_fuzz: small JPEGs (plain, with EXIF, CMYK), PNGs of several
// kinds, written into the folder given.
//   photo_fuzz_seeds DIR
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <string>
#include <vector>

#include "vkd/vkd_jpeg.h"

namespace {

// Draws one 24 x 16 gradient with varying alpha and saves it in several encodings as starting
// inputs for a fuzzer. The JPEG bytes are encoded once and reused for the EXIF variant, while
// Saved encodes the PNG and BMP files in memory. Save writes each result into the given folder,
// which must already exist.
void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

std::vector<uint8_t> Saved(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: photo_fuzz_seeds DIR\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const std::string dir = argv[1];
    QImage picture(24, 16, QImage::Format_ARGB32);
    // The largest values still fit a byte: red 23 * 10 = 230, green 15 * 15 = 225, alpha (23 + 15)
    // * 6 = 228.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            picture.setPixel(x, y, qRgba(x * 10, y * 15, 128, (x + y) * 6));
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> jpeg;
    vkd::EncodeRgb(rgb.constBits(), rgb.width(), rgb.height(), int(rgb.bytesPerLine()), 80, false,
                   &jpeg);
    Save(dir + "/plain.jpg", jpeg);
    const uint8_t app1[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,    'M', 'M',
                            0x00, 0x2A, 0,    0,    0,   8,   0,   1,   1, 0x12, 0,   3,
                            0,    0,    0,    1,    0,   6,   0,   0,   0, 0,    0,   0};
    std::vector<uint8_t> turned = jpeg;
    // A JPEG opens with its two-byte start marker and the segment has to come after it, hence
    // begin() + 2.
    turned.insert(turned.begin() + 2, std::begin(app1), std::end(app1));
    Save(dir + "/exif.jpg", turned);
    // Skipping 10 of the 36 bytes leaves the 26 from 'M', 'M' on, the bare block without marker,
    // length and "Exif" prefix.
    Save(dir + "/exif.block", std::vector<uint8_t>(std::begin(app1) + 10, std::end(app1)));
    Save(dir + "/alpha.png", Saved(picture, "PNG"));
    Save(dir + "/grey.png", Saved(picture.convertToFormat(QImage::Format_Grayscale8), "PNG"));
    Save(dir + "/palette.png", Saved(picture.convertToFormat(QImage::Format_Indexed8), "PNG"));
    Save(dir + "/rgb.bmp", Saved(rgb, "BMP"));
    return 0;
}

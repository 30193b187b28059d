// The one photo reader: every kind of PNG as libpng writes it, JPEGs reduced,
// turned and in CMYK, HEIC and AVIF upright by their own transforms, WebP and
// TIFF; damaged, cut, hostile and oversized files refused with their reason
// before any pixel memory is taken.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <chrono>
#include <fstream>

#include "photo/disc_photo.h"
#include "photo/photo_reader.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"
#include "vkd/vkd_jpeg.h"

namespace {

// Red and blue lie 210 apart in two channels, far beyond the tolerance of Near, so lossy coding
// cannot make one pass for the other.
constexpr QRgb kRed = qRgb(230, 20, 20);
constexpr QRgb kBlue = qRgb(20, 20, 230);

bool Near(QRgb a, QRgb b, int tolerance = 40) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance &&
           std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// Left half red, right half blue.
QImage Halves(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, x < w / 2 ? kRed : kBlue);
    return img;
}

// Orientation 6 is the one value acted on; any other is written without a transformation. A failed
// write is reported, but the function still returns whatever bytes there are.
std::vector<uint8_t> Saved(const QImage& image, const char* format, int orientation = 1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (orientation == 6)
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image)) << format;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The default QSize() is invalid and asks for no reduction, so the picture comes in full size.
PhotoResult Decode(const std::vector<uint8_t>& bytes, QSize atLeast = QSize()) {
    return DecodePhoto(bytes.data(), bytes.size(), atLeast);
}

// The largest difference of two pictures, premultiplied as they are drawn.
int Difference(const QImage& a, const QImage& b) {
    // Premultiplied, fully transparent pixels compare equal whatever colour they hide.
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Above any possible channel difference, 255, so pictures of unequal size fail every limit.
    if (pa.size() != pb.size())
        return 999;
    int worst = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y), q = pb.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace

TEST(PhotoReader, EveryKindOfPngDecodesToItsPixels) {
    for (const fixtures::PngKind& kind : fixtures::PngKinds()) {
        QImage truth;
        // 37 is no multiple of 8, so a row with less than a byte per pixel would end inside a
        // byte.
        const std::vector<uint8_t> png = fixtures::MakePng(kind, 37, 23, &truth);
        ASSERT_FALSE(png.empty()) << kind.name;
        PhotoInfo info;
        ASSERT_EQ(ProbePhoto(png.data(), png.size(), info), PhotoFault::None) << kind.name;
        EXPECT_EQ(QSize(info.width, info.height), QSize(37, 23));
        const PhotoResult r = Decode(png);
        ASSERT_TRUE(r.Ok()) << kind.name << ": " << r.detail;
        // Transparency comes from an alpha channel or from a colour declared transparent; an
        // opaque kind must not gain an alpha channel.
        const bool transparent = kind.transparentColour || (kind.colourType & PNG_COLOR_MASK_ALPHA);
        EXPECT_EQ(r.image.hasAlphaChannel(), transparent) << kind.name;
        // One step is allowed for rounding when colours are multiplied by alpha.
        EXPECT_LE(Difference(r.image, truth), 1) << kind.name;
    }
}

TEST(PhotoReader, APngTurnsByItsExifChunk) {
    QImage truth;
    std::vector<uint8_t> png = fixtures::MakePng(fixtures::PngKinds()[11], 40, 20, &truth);
    // An "eXIf" chunk before the closing one: orientation 6, a quarter turn clockwise.
    const std::vector<uint8_t> block = fixtures::ExifBlock(6);
    // The length is written into a single byte, so the block must stay below 256 bytes.
    std::vector<uint8_t> chunk = {0, 0, 0, uint8_t(block.size()), 'e', 'X', 'I', 'f'};
    chunk.insert(chunk.end(), block.begin(), block.end());
    chunk.insert(chunk.end(), {0, 0, 0, 0}); // the checksum; ancillary, so only warned of
    // The closing IEND chunk is 12 bytes: length, type and checksum, with no data.
    png.insert(png.end() - 12, chunk.begin(), chunk.end());
    const PhotoResult r = Decode(png);
    ASSERT_TRUE(r.Ok()) << r.detail;
    EXPECT_EQ(r.image.size(), QSize(20, 40));
    // A quarter turn clockwise takes (x, y) to (height - 1 - y, x): with height 20 the first pixel
    // lands at (19, 0). PNG is lossless, so the match is exact.
    EXPECT_EQ(r.image.pixel(19, 0),
              truth.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(0, 0));
}

TEST(PhotoReader, AJpegIsReducedWhileDecodedAndTurnedUpright) {
    const std::vector<uint8_t> plain = fixtures::MakeJpeg(Halves(640, 480));
    PhotoInfo info;
    ASSERT_EQ(ProbePhoto(plain.data(), plain.size(), info), PhotoFault::None);
    EXPECT_EQ(QSize(info.width, info.height), QSize(640, 480));
    // A thumbnail of 64 x 48 needs an eighth of it, never the full picture.
    EXPECT_EQ(Decode(plain, QSize(64, 48)).image.size(), QSize(80, 60));

    // Stored lying on its side (EXIF 6: turn a quarter clockwise to view).
    const std::vector<uint8_t> turned = fixtures::WithExif(plain, 6);
    ASSERT_EQ(ProbePhoto(turned.data(), turned.size(), info), PhotoFault::None);
    EXPECT_EQ(QSize(info.width, info.height), QSize(480, 640));
    // The wanted size is meant for the upright picture, so its sides are swapped as well. The
    // stored 640 x 480 is again reduced to an eighth and then turned to 60 x 80.
    const PhotoResult upright = Decode(turned, QSize(48, 64));
    ASSERT_EQ(upright.image.size(), QSize(60, 80));
    EXPECT_TRUE(Near(upright.image.pixel(30, 10), kRed)); // the stored left is the top
    EXPECT_TRUE(Near(upright.image.pixel(30, 70), kBlue));
}

TEST(PhotoReader, EveryExifOrientationStandsUpright) {
    // A picture with one red corner, stored as a camera lying each way stores it.
    QImage upright(30, 20, QImage::Format_RGB32);
    upright.fill(kBlue);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            upright.setPixel(x, y, kRed);
    // Indexed by the EXIF value; entry 0 just fills the gap. Each transform undoes the turn a
    // viewer applies: value 6 is viewed a quarter clockwise, so it is stored a quarter
    // anticlockwise, and 8 the other way round. The mirrorings and the half turn are their own
    // inverses.
    const QTransform stored[9] = {{},
                                  {},
                                  QTransform(-1, 0, 0, 1, 0, 0),
                                  QTransform().rotate(180),
                                  QTransform(1, 0, 0, -1, 0, 0),
                                  QTransform(0, 1, 1, 0, 0, 0),
                                  QTransform().rotate(-90),
                                  QTransform(0, -1, -1, 0, 0, 0),
                                  QTransform().rotate(90)};
    for (int exif = 1; exif <= 8; ++exif) {
        const QImage s = upright.transformed(stored[exif]);
        const PhotoResult r = Decode(fixtures::WithExif(fixtures::MakeJpeg(s), exif));
        ASSERT_TRUE(r.Ok()) << exif;
        // Values 5 to 8 are stored as 20 x 30, so a missing turn already shows in the size.
        ASSERT_EQ(r.image.size(), upright.size()) << exif;
        // Red must be back in the top left corner and blue in the opposite one. A wrong mirroring
        // keeps the size but moves the red away from here.
        EXPECT_TRUE(Near(r.image.pixel(2, 2), kRed)) << exif;
        EXPECT_TRUE(Near(r.image.pixel(27, 17), kBlue)) << exif;
    }
}

TEST(PhotoReader, CmykJpegsPlainAdobeInvertedAndProgressive) {
    const QImage picture = Halves(64, 32);
    for (const bool inverted : {true, false})
        for (const bool progressive : {false, true}) {
            // All four combinations must give the same colours. The tolerance is 12 instead of 40,
            // so that a slightly wrong conversion from CMYK is noticed too; inks read the wrong
            // way round would be far off.
            const PhotoResult r = Decode(fixtures::MakeJpeg(picture, true, inverted, progressive));
            ASSERT_TRUE(r.Ok()) << inverted << progressive;
            EXPECT_TRUE(Near(r.image.pixel(8, 16), kRed, 12)) << inverted << progressive;
            EXPECT_TRUE(Near(r.image.pixel(56, 16), kBlue, 12)) << inverted << progressive;
        }
}

TEST(PhotoReader, HeicAndAvifStandUprightByTheirOwnTransforms) {
    for (const bool avif : {false, true}) {
        const std::vector<uint8_t> file = fixtures::MakeHeif(Halves(64, 48), avif, 6);
        // Unlike the HEIC date test, a missing encoder fails here instead of skipping.
        ASSERT_FALSE(file.empty()) << avif;
        PhotoInfo info;
        ASSERT_EQ(ProbePhoto(file.data(), file.size(), info), PhotoFault::None) << avif;
        EXPECT_EQ(info.format, avif ? PhotoFormat::Avif : PhotoFormat::Heif);
        // The probe must already report the upright size, 48 x 64 for a stored 64 x 48, so that
        // callers can lay out a picture before decoding it.
        EXPECT_EQ(QSize(info.width, info.height), QSize(48, 64));
        const PhotoResult r = Decode(file);
        ASSERT_TRUE(r.Ok()) << r.detail;
        ASSERT_EQ(r.image.size(), QSize(48, 64));
        EXPECT_TRUE(Near(r.image.pixel(24, 8), kRed)) << avif;
        EXPECT_TRUE(Near(r.image.pixel(24, 56), kBlue)) << avif;
    }
    // Transparency comes through.
    QImage clear(32, 32, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            clear.setPixel(x, y, kRed);
    const PhotoResult r = Decode(fixtures::MakeHeif(clear, true));
    ASSERT_TRUE(r.Ok()) << r.detail;
    EXPECT_TRUE(r.image.hasAlphaChannel());
    // Coding may change alpha slightly, so bounds are tested instead of 255 and 0, at points 12
    // pixels from the border between the halves.
    EXPECT_GT(qAlpha(r.image.pixel(4, 16)), 240);
    EXPECT_LT(qAlpha(r.image.pixel(28, 16)), 16);
}

TEST(PhotoReader, WebPAndTiffThroughTheImagePlugins) {
    const QImage picture = Halves(40, 30);
    for (const char* format : {"webp", "tiff"}) {
        const PhotoResult r = Decode(Saved(picture, format));
        // A missing image plugin ends the test here, with the format and the reader's detail in
        // the message.
        ASSERT_TRUE(r.Ok()) << format << ": " << r.detail;
        EXPECT_EQ(r.info.format,
                  QByteArray(format) == "webp" ? PhotoFormat::WebP : PhotoFormat::Tiff);
        EXPECT_TRUE(Near(r.image.pixel(5, 15), kRed)) << format;
        EXPECT_TRUE(Near(r.image.pixel(35, 15), kBlue)) << format;
    }
    // A TIFF's own orientation.
    const std::vector<uint8_t> turned = Saved(picture, "tiff", 6);
    // The turn is stored in the file as its orientation, so both the probe and the decoder have to
    // apply it: 40 x 30 becomes 30 x 40, with the stored left half on top.
    PhotoInfo info;
    ASSERT_EQ(ProbePhoto(turned.data(), turned.size(), info), PhotoFault::None);
    EXPECT_EQ(QSize(info.width, info.height), QSize(30, 40));
    const PhotoResult r = Decode(turned);
    ASSERT_EQ(r.image.size(), QSize(30, 40));
    EXPECT_TRUE(Near(r.image.pixel(15, 5), kRed));
}

TEST(PhotoReader, DamagedCutAndHostileFilesAreRefusedWithTheirReason) {
    // A valid 1 x 1 picture, then a text chunk that claims 2 GB.
    QImage one;
    std::vector<uint8_t> hostile = fixtures::MakePng(fixtures::PngKinds()[3], 1, 1, &one);
    const std::vector<uint8_t> text = {0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 'a', 0, 'b'};
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 of length, 4 of type, 13 of
    // data and 4 of checksum. The text chunk thus stands before any pixel data, claiming
    // 2147483647 bytes and bringing 3.
    hostile.insert(hostile.begin() + 33, text.begin(), text.end());
    const auto began = std::chrono::steady_clock::now();
    PhotoResult r = Decode(hostile);
    EXPECT_EQ(r.fault, PhotoFault::Damaged);
    // The time limit catches a reader that sets out to allocate or fill the claimed length before
    // it refuses.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(200));

    // A header that claims 40000 x 40000 pixels: refused by its size.
    QImage truth;
    const std::vector<uint8_t> png = fixtures::MakePng(fixtures::PngKinds()[3], 40, 30, &truth);
    std::vector<uint8_t> huge = png;
    // Width and height are big-endian at offsets 16 and 20; 0x9C40 is 40000, and the upper bytes
    // are already zero. The checksum of the header no longer fits, so expecting TooLarge also
    // fixes that the size is judged before the damage.
    huge[18] = 0x9C, huge[19] = 0x40, huge[22] = 0x9C, huge[23] = 0x40;
    PhotoInfo info;
    EXPECT_EQ(ProbePhoto(huge.data(), huge.size(), info), PhotoFault::TooLarge);
    EXPECT_EQ(Decode(huge).fault, PhotoFault::TooLarge);

    // Starts with an empty input and never reaches the full length, so each of these cuts has to
    // be refused.
    for (size_t cut = 0; cut < png.size(); cut += 5)
        EXPECT_FALSE(DecodePhoto(png.data(), cut).Ok()) << cut;
    const std::vector<uint8_t> jpeg = fixtures::MakeJpeg(Halves(64, 48));
    for (size_t cut = 0; cut < jpeg.size(); cut += 7)
        EXPECT_FALSE(DecodePhoto(jpeg.data(), cut).Ok()) << cut;
    for (const std::vector<uint8_t>* file : {&png, static_cast<const std::vector<uint8_t>*>(&jpeg)})
        for (size_t at = 2; at < file->size(); at += 3) {
            std::vector<uint8_t> bad = *file;
            // The mask is not zero, so the byte really changes, and a fresh copy keeps the damage
            // to one byte at a time.
            bad[at] ^= 0x5A;
            const PhotoResult b = Decode(bad); // refused or not: no crash, and a reason
            // Success and a picture must go together, both ways: no picture with a fault, and no
            // success without one.
            EXPECT_EQ(b.Ok(), !b.image.isNull());
        }
    const std::vector<uint8_t> nothing = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(Decode(nothing).fault, PhotoFault::NotPhoto);
    // Each of these reasons needs a text for the user and one in English, or a refusal would show
    // an empty message.
    for (PhotoFault f : {PhotoFault::Unreadable, PhotoFault::NotPhoto, PhotoFault::Damaged,
                         PhotoFault::TooLarge, PhotoFault::Unsupported, PhotoFault::NoMemory}) {
        EXPECT_FALSE(PhotoFaultText(f).isEmpty());
        EXPECT_STRNE(PhotoFaultEnglish(f), "");
    }
}

TEST(PhotoReader, FilesByPathAndForTheDiscMaker) {
    TempDir dir;
    // The stream closes when the lambda ends, so the bytes are on disk before the caller opens the
    // returned path.
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir.path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (dir.path() / name).string();
    };
    // A JPEG whose EXIF block is larger than the head a probe reads.
    std::vector<uint8_t> jpeg = fixtures::WithExif(fixtures::MakeJpeg(Halves(300, 200)), 8);
    // A comment segment of the greatest length: 0xFFFF counts its own two length bytes but not the
    // two of the marker, so each takes 65537 bytes. Six of them, put in right after the two-byte
    // start marker, push the EXIF block back by 393222 bytes.
    std::vector<uint8_t> comment = {0xFF, 0xFE, 0xFF, 0xFF};
    comment.resize(2 + 0xFFFF, 'x');
    for (int i = 0; i < 6; ++i)
        jpeg.insert(jpeg.begin() + 2, comment.begin(), comment.end());
    const std::string path = write("far.jpg", jpeg);
    PhotoInfo info;
    ASSERT_EQ(ProbePhotoFile(path, info), PhotoFault::None);
    // Orientation 8 swaps the sides, so 200 x 300 proves that the probe went on until it found the
    // EXIF block.
    EXPECT_EQ(QSize(info.width, info.height), QSize(200, 300));
    EXPECT_EQ(ProbePhotoFile((dir.path() / "missing.png").string(), info), PhotoFault::Unreadable);

    // The disc maker gets RGB, upright, transparent parts over white.
    QImage truth;
    const std::string png =
        write("a.png", fixtures::MakePng(fixtures::PngKinds()[11], 30, 20, &truth));
    vkd::RgbImage rgb;
    std::string error;
    ASSERT_TRUE(LoadPhotoForDisc(png, vkd::FitMode::Pad, &rgb, &error)) << error;
    EXPECT_EQ(rgb.width, 30);
    const QRgb t = truth.pixel(5, 5);
    const int a = qAlpha(t);
    // Three bytes a pixel, so this is the red of column 5. The formula lays the colour over white:
    // red 100 at alpha 128 gives (12800 + 32385) / 255 = 177, and alpha 0 gives 255. A difference
    // of 2 allows for rounding.
    EXPECT_NEAR(rgb.Row(5)[5 * 3], (qRed(t) * a + 255 * (255 - a)) / 255, 2);
    EXPECT_FALSE(
        LoadPhotoForDisc(write("bad.jpg", {0xFF, 0xD8, 0xFF, 0}), vkd::FitMode::Pad, &rgb, &error));
    // The disc maker gets a text instead of a fault code, so the reason must be readable in it.
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // Extensions match in capitals too, while a name that starts with a dot is refused despite its
    // .jpg.
    EXPECT_TRUE(IsPhotoFileName("IMG_0001.HEIC"));
    EXPECT_TRUE(IsPhotoFileName("scan.tif"));
    EXPECT_FALSE(IsPhotoFileName(".hidden.jpg"));
    EXPECT_FALSE(IsPhotoFileName("notes.txt"));
}

// A refinement's strips put exactly the library's pixels of the finer level
// into the refinement bitmap, whatever the strip direction and tiling.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <string>

#include "imaging/image_object.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"
#include "vkd/vkd_format.h"
#include "vkd/vkd_raster.h"
#include "vkd/vkd_writer.h"
#include "vkd/vkdlib.h"

namespace {

// Detail in every row and column, so that a strip one row or column off shows.
vkd::RgbImage Detailed(int w, int h) {
    vkd::RgbImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.Row(y) + 3 * x;
            p[0] = static_cast<uint8_t>(x * 5 + y);
            p[1] = static_cast<uint8_t>(y * 7 + (x >> 3));
            p[2] = static_cast<uint8_t>((x ^ y) * 3);
        }
    return img;
}

// The whole level as the library converts it.
QImage LibraryLevel(const std::string& path, int resolution, int orientation) {
    QImage out;
    const VKDFILE file = VkdOpenFile(path.c_str());
    HVKDIMAGE image = 0;
    HVKDDIB dib = nullptr;
    VKDBITMAP bitmap{};
    if (VkdOpenImage(file, &image) == VKD_OK && VkdSetResolution(image, resolution) == VKD_OK &&
        VkdSetOrientation(image, orientation) == VKD_OK &&
        VkdReadImage(image, nullptr, &dib) == VKD_OK &&
        VkdDibToBitmap(dib, nullptr, &bitmap) == VKD_OK)
        out = QImage(bitmap.bits, bitmap.width, bitmap.height, bitmap.bytesPerLine,
                     QImage::Format_RGB32)
                  .copy();
    VkdFreeBitmap(&bitmap);
    VkdFreeDib(dib);
    VkdCloseImage(image);
    VkdCloseFile(file);
    return out;
}

// The picture file of a photo of 1536 x 1024 (levels 1 to 4).
std::vector<uint8_t> PictureFile(const vkd::RgbImage& photo) {
    vkd::EncodedPicture encoded;
    std::string error;
    EXPECT_TRUE(vkd::EncodePicture(photo, 4, 0, vkd::WriterOptions{}, &encoded, &error)) << error;
    return encoded.file;
}

// A picture folder holding one file, picture 1.
struct OnePicture {
    TempDir dir;
    std::string path;
    AnsiString folder;
    explicit OnePicture(const std::vector<uint8_t>& file) {
        const std::filesystem::path images = dir.path() / "IMAGES";
        std::filesystem::create_directories(images);
        path = (images / "img0001.vkd").string();
        std::string error;
        EXPECT_TRUE(WriteFileAtomically(path, file, &error)) << error;
        folder = AnsiString::Ascii(images.string() + "/");
    }
};

} // namespace

TEST(RefinementPixels, StripsHoldTheLibrarysPixelsOfTheLevel) {
    const OnePicture disc(PictureFile(Detailed(1536, 1024)));
    const std::string& path = disc.path;
    const AnsiString& folder = disc.folder;

    // Level 2 is one tile, level 3 tiles of 64 rows; orientation 7 refines in
    // columns.
    for (DiscResolution resolution : {2, 3}) {
        for (OrientationCode orientation : {kOrientation0, kOrientation90}) {
            SCOPED_TRACE(testing::Message()
                         << "level " << resolution << " orientation " << orientation);
            CImageObject image;
            const RECT display =
                orientation == kOrientation0 ? RECT{0, 0, 300, 200} : RECT{0, 0, 200, 300};
            ASSERT_EQ(image.Load(nullptr, display, 1, 1, kFormatTrueColour, orientation, Trimming{},
                                 folder),
                      Img::Ok);
            RECT target{};
            ASSERT_EQ(image.GetBitmapRect(target), Img::Ok);
            ASSERT_EQ(image.BeginRefineDecode(nullptr, resolution, target, 3), Img::Ok);
            ImageStatus status = 0;
            while ((status = image.RefineDecodeStep(nullptr)) == 0) {
            }
            ASSERT_EQ(status, 1);
            const QImage want = LibraryLevel(path, resolution, orientation);
            const QImage& got = image.RefinementBitmap();
            ASSERT_EQ(got.size(), want.size());
            const RECT& d = image.DecodedArea();
            ASSERT_FALSE(d.IsEmpty());
            for (int y = d.top; y < d.bottom; ++y)
                for (int x = d.left; x < d.right; ++x)
                    ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
        }
    }
}

namespace {

std::vector<uint8_t> Flat(uint8_t r, uint8_t g, uint8_t b) {
    vkd::RgbImage img(1536, 1024);
    for (size_t i = 0; i < img.pixels.size(); i += 3) {
        img.pixels[i] = r;
        img.pixels[i + 1] = g;
        img.pixels[i + 2] = b;
    }
    return PictureFile(img);
}

// A picture file whose level 1 is red and whose other levels are green, so
// that what a refinement left of the coarse picture shows at once.
std::vector<uint8_t> RedCoarseGreenFine() {
    const std::vector<uint8_t> red = Flat(220, 30, 30);
    std::vector<uint8_t> bytes = Flat(30, 200, 30);
    vkd::ImageLayout redLayout, layout;
    size_t needed = 0;
    EXPECT_EQ(vkd::ParseImageLayout(red.data(), red.size(), red.size(), &redLayout, &needed),
              vkd::ParseResult::Ok);
    EXPECT_EQ(vkd::ParseImageLayout(bytes.data(), bytes.size(), bytes.size(), &layout, &needed),
              vkd::ParseResult::Ok);
    // Level 1 is one tile, the first: the red one goes at the end of the file.
    const vkd::TileRecord from = redLayout.tiles[0];
    vkd::TileRecord& to = layout.tiles[0];
    to.offset = static_cast<uint32_t>(bytes.size());
    to.length = from.length;
    to.crc = from.crc;
    bytes.insert(bytes.end(), red.begin() + from.offset, red.begin() + from.offset + from.length);
    layout.fileLength = static_cast<uint32_t>(bytes.size());
    const std::vector<uint8_t> tables = vkd::SerializeImageLayout(layout);
    std::copy(tables.begin(), tables.end(), bytes.begin());
    return bytes;
}

} // namespace

TEST(RefinementPixels, TrimmedPictureIsRefinedRightUpToItsFarEdges) {
    const OnePicture disc(RedCoarseGreenFine());
    const AnsiString& folder = disc.folder;

    // Trimmed at the top (strips of rows) and at the left (the last columns
    // of the rows); turned, strips of columns.
    const struct {
        Trimming trimming;
        OrientationCode orientation;
    } cases[] = {{{1, 0.668, 1, 1}, kOrientation0},
                 {{0.675, 1, 1, 1}, kOrientation0},
                 {{0.675, 1, 1, 1}, kOrientation90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "trimming " << c.trimming.t0 << " " << c.trimming.t1
                                        << " orientation " << c.orientation);
        CImageObject image;
        const RECT display =
            c.orientation == kOrientation0 ? RECT{0, 0, 300, 200} : RECT{0, 0, 200, 300};
        ASSERT_EQ(image.Load(nullptr, display, 1, 1, kFormatTrueColour, c.orientation, c.trimming,
                             folder),
                  Img::Ok);
        ASSERT_GT(qRed(image.DisplayBitmap().pixel(150, 150)), 150) << "level 1 is red";
        RECT visible{};
        ASSERT_EQ(image.GetBitmapRect(visible), Img::Ok);
        CImageBase::TrimRect(c.trimming, visible);
        ASSERT_EQ(image.BeginRefineDecode(nullptr, 2, visible, 4), Img::Ok);
        ImageStatus status = 0;
        while ((status = image.RefineDecodeStep(nullptr)) == 0) {
        }
        ASSERT_EQ(status, 1);
        ASSERT_EQ(image.FinishRefineDecode(nullptr), Img::Ok);
        // Green everywhere it shows: no red of the coarse picture, no white of
        // undecoded rows.
        const QImage& shown = image.DisplayBitmap();
        for (int y = visible.top; y < visible.bottom; ++y)
            for (int x = visible.left; x < visible.right; ++x) {
                const QRgb p = shown.pixel(x, y);
                ASSERT_TRUE(qGreen(p) > 170 && qRed(p) < 60 && qBlue(p) < 60)
                    << x << "," << y << ": " << qRed(p) << " " << qGreen(p) << " " << qBlue(p);
            }
    }
}

namespace {

// Thin dark lines across a soft texture: what a nearest-pixel stretch breaks up.
vkd::RgbImage LinesOnTexture(int w, int h) {
    vkd::RgbImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.Row(y) + 3 * x;
            const bool line = std::fmod(x * 0.7 + y * 0.3, 13.0) < 1.5;
            const double r = std::hypot(x - w / 2.0, y - h / 2.0);
            p[0] = line ? 20 : static_cast<uint8_t>(128 + 100 * std::sin(r * r / 9000.0));
            p[1] = line ? 20 : static_cast<uint8_t>(128 + 60 * std::cos(x * 0.01));
            p[2] = line ? 30 : static_cast<uint8_t>(200 - y / 8);
        }
    return img;
}

QImage ToImage(const vkd::RgbImage& rgb) {
    QImage out(rgb.width, rgb.height, QImage::Format_RGB32);
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x) {
            const uint8_t* p = rgb.Row(y) + 3 * x;
            out.setPixel(x, y, qRgb(p[0], p[1], p[2]));
        }
    return out;
}

double Psnr(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += d * d;
        }
    return 10 * std::log10(255.0 * 255.0 / (sum / (3.0 * a.width() * a.height())));
}

} // namespace

TEST(RefinementPixels, DecodedLevelsAreScaledSmoothlyToThePicture) {
    const vkd::RgbImage source = LinesOnTexture(1536, 1024);
    const OnePicture disc(PictureFile(source));
    const std::string& path = disc.path;
    const AnsiString& folder = disc.folder;

    // The level that covers the picture, reduced by the first decode, and by
    // a refinement's strips after a quick decode of level 1.
    const struct {
        QSize size;
        DiscResolution load, refine; // refine 0: none
    } cases[] = {{{220, 147}, 2, 0}, {{300, 200}, 1, 2}, {{500, 333}, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " level "
                                        << c.load << " refined at " << c.refine);
        CImageObject image;
        ASSERT_EQ(image.Load(nullptr, RECT{0, 0, c.size.width(), c.size.height()}, 1, c.load,
                             kFormatTrueColour, 0, Trimming{}, folder),
                  Img::Ok);
        const DiscResolution shown = c.refine ? c.refine : c.load;
        if (c.refine) {
            ASSERT_EQ(image.BeginRefineDecode(nullptr, c.refine,
                                              RECT{0, 0, c.size.width(), c.size.height()}, 3),
                      Img::Ok);
            while (image.RefineDecodeStep(nullptr) == 0) {
            }
            ASSERT_EQ(image.FinishRefineDecode(nullptr), Img::Ok);
        }
        // The reference: the photo itself averaged down to the picture's size.
        const QImage reference =
            ToImage(vkd::Resample(source, 0, 0, 1536, 1024, c.size.width(), c.size.height()));
        const QImage nearest = LibraryLevel(path, shown, 0)
                                   .scaled(c.size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const double smooth = Psnr(image.DisplayBitmap(), reference);
        const double plain = Psnr(nearest, reference);
        RecordProperty("psnr_" + std::to_string(c.size.width()) + "x" +
                           std::to_string(c.size.height()) + "_level" + std::to_string(shown),
                       std::to_string(smooth) + " dB against " + std::to_string(plain));
        EXPECT_GT(smooth, plain + 5.0) << smooth << " dB against " << plain << " nearest-pixel";
    }
}

TEST(RefinementPixels, StripsFoldIntoThePictureAsOneStepDoes) {
    // Each strip is resampled as it arrives and the pixels at its edge again
    // with the next one: however many strips, the picture comes out the same.
    const OnePicture disc(PictureFile(Detailed(1536, 1024)));
    for (OrientationCode orientation : {kOrientation0, kOrientation90}) {
        SCOPED_TRACE(orientation);
        const RECT display =
            orientation == kOrientation0 ? RECT{0, 0, 300, 200} : RECT{0, 0, 200, 300};
        QImage once;
        for (int32_t steps : {1, 3, 7}) {
            SCOPED_TRACE(steps);
            CImageObject image;
            ASSERT_EQ(image.Load(nullptr, display, 1, 1, kFormatTrueColour, orientation, Trimming{},
                                 disc.folder),
                      Img::Ok);
            ASSERT_EQ(image.BeginRefineDecode(nullptr, 3, display, steps), Img::Ok);
            while (image.RefineDecodeStep(nullptr) == 0) {
            }
            ASSERT_EQ(image.FinishRefineDecode(nullptr), Img::Ok);
            if (once.isNull())
                once = image.DisplayBitmap().copy();
            else
                EXPECT_EQ(image.DisplayBitmap(), once);
        }
    }
}

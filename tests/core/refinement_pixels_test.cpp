// A refinement's strips put exactly the library's pixels of the finer level
// into the refinement bitmap, whatever the strip direction and tiling.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "imaging/image_object.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"
#include "vkd/vkd_raster.h"
#include "vkd/vkd_writer.h"
#include "vkd/vkdlib.h"

namespace {

// Detail in every row and column, so that a strip one row or column off shows.
vkd::RgbImage Detailed(int w, int h) {
    vkd::RgbImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Three bytes a pixel, wrapping at 256. At x 10, y 3 they are 53, 22 and 27; one row
            // down they are 54, 29 and 42, so neighbouring rows differ in each channel.
            uint8_t* p = img.Row(y) + 3 * x;
            p[0] = static_cast<uint8_t>(x * 5 + y);
            p[1] = static_cast<uint8_t>(y * 7 + (x >> 3));
            p[2] = static_cast<uint8_t>((x ^ y) * 3);
        }
    return img;
}

// The whole level as the library converts it.
QImage LibraryLevel(const std::string& path, int resolution, int orientation) {
    // Stays a null image when a step below fails, which the caller then sees as a size mismatch.
    QImage out;
    const VKDFILE file = VkdOpenFile(path.c_str());
    HVKDIMAGE image = 0;
    HVKDDIB dib = nullptr;
    VKDBITMAP bitmap{};
    // Each step needs the one before, so the chain stops at the first failure. The QImage only
    // wraps the library's pixel memory; copy() gives the result its own before that memory is
    // freed.
    if (VkdOpenImage(file, &image) == VKD_OK && VkdSetResolution(image, resolution) == VKD_OK &&
        VkdSetOrientation(image, orientation) == VKD_OK &&
        VkdReadImage(image, nullptr, &dib) == VKD_OK &&
        VkdDibToBitmap(dib, nullptr, &bitmap) == VKD_OK)
        out = QImage(bitmap.bits, bitmap.width, bitmap.height, bitmap.bytesPerLine,
                     QImage::Format_RGB32)
                  .copy();
    // Runs after a failure too, with handles still at their starting values, and in the reverse of
    // the order in which they were obtained.
    VkdFreeBitmap(&bitmap);
    VkdFreeDib(dib);
    VkdCloseImage(image);
    VkdCloseFile(file);
    return out;
}

} // namespace

TEST(RefinementPixels, StripsHoldTheLibrarysPixelsOfTheLevel) {
    TempDir dir;
    const std::filesystem::path images = dir.path() / "IMAGES";
    std::filesystem::create_directories(images);
    const std::string path = (images / "img0001.vkd").string();
    vkd::EncodedPicture encoded;
    std::string error;
    ASSERT_TRUE(
        vkd::EncodePicture(Detailed(1536, 1024), 4, 0, vkd::WriterOptions{}, &encoded, &error))
        << error;
    ASSERT_TRUE(WriteFileAtomically(path, encoded.file, &error)) << error;
    const AnsiString folder = AnsiString::Ascii(images.string() + "/");

    // Level 2 is one tile, level 3 tiles of 64 rows; orientation 7 refines in
    // columns.
    for (DiscResolution resolution : {2, 3}) {
        for (OrientationCode orientation : {kOrientation0, kOrientation90}) {
            SCOPED_TRACE(testing::Message()
                         << "level " << resolution << " orientation " << orientation);
            CImageObject image;
            // The picture is 3 to 2, so the quarter turn swaps the sides of the display rectangle
            // to match.
            const RECT display =
                orientation == kOrientation0 ? RECT{0, 0, 300, 200} : RECT{0, 0, 200, 300};
            ASSERT_EQ(image.Load(nullptr, display, 1, 1, kFormatTrueColour, orientation, Trimming{},
                                 folder),
                      Img::Ok);
            RECT target{};
            ASSERT_EQ(image.GetBitmapRect(target), Img::Ok);
            ASSERT_EQ(image.BeginRefineDecode(nullptr, resolution, target, 3), Img::Ok);
            ImageStatus status = 0;
            // A step returns 0 while work remains. Any other value ends the loop, an error as
            // well, and the check after it accepts just 1.
            while ((status = image.RefineDecodeStep(nullptr)) == 0) {
            }
            ASSERT_EQ(status, 1);
            const QImage want = LibraryLevel(path, resolution, orientation);
            const QImage& got = image.RefinementBitmap();
            // Equal sizes make the coordinates below valid in both images.
            ASSERT_EQ(got.size(), want.size());
            const RECT& d = image.DecodedArea();
            // With an empty area the loops would compare nothing and the test would pass.
            ASSERT_FALSE(d.IsEmpty());
            for (int y = d.top; y < d.bottom; ++y)
                for (int x = d.left; x < d.right; ++x)
                    ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
        }
    }
}

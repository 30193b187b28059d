// Photos in the bitmap folder: listed after its other files, with their
// upright sizes and thumbnails; a damaged one leaves its place empty.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "imaging/thumbnail_list.h"
#include "support/canned_ui.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"
#include "view/dovu_view.h"
#include "vkd/vkd_jpeg.h"

namespace {

constexpr QRgb kRed = qRgb(230, 20, 20);
constexpr QRgb kBlue = qRgb(20, 20, 230);

// JPEG coding shifts colours a little, so each channel may be off by up to 39; red and blue differ
// by 210 and cannot be confused.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Left half red, right half blue, as the camera stored it.
std::vector<uint8_t> Jpeg(int w, int h, int exif = 0) {
    // Three bytes per pixel without row padding, which is why the encoder below is given w * 3 as
    // its stride. The cast comes first so that the product is formed in size_t, not int.
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = x < w / 2 ? kRed : kBlue;
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(qRed(c));
            p[1] = static_cast<uint8_t>(qGreen(c));
            p[2] = static_cast<uint8_t>(qBlue(c));
        }
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(vkd::EncodeRgb(rgb.data(), w, h, w * 3, 90, true, &jpeg));
    if (exif) {
        // APP1 "Exif": a big-endian TIFF header and one IFD entry, the
        // orientation (0x0112, SHORT).
        const uint8_t app1[] = {
            0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,
            'M',  'M',  0x00, 0x2A, 0,   0,   0,   8,   0, 1,
            0x01, 0x12, 0x00, 0x03, 0,   0,   0,   1,   0, static_cast<uint8_t>(exif),
            0,    0,    0,    0,    0,   0};
        // The segment has to follow the two-byte start marker. Its length 0x22 is 34, the 36 bytes
        // of the array less the marker FF E1. The orientation is a two-byte value at the front of
        // a four-byte field, so exif is the second byte there.
        jpeg.insert(jpeg.begin() + 2, std::begin(app1), std::end(app1));
    }
    return jpeg;
}

std::vector<uint8_t> Png(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

TEST(BitmapFolderPhotos, TheBitmapFolderListsPhotosAfterItsOtherFiles) {
    CannedUi ui;
    TempDir folder;
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder.path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    };
    // Stored 640 by 480, but orientation 8 is a quarter turn, so the upright size expected below
    // is 480 by 640.
    write("b.JPEG", Jpeg(640, 480, 8));
    write("a.jpg", Jpeg(200, 100));
    write("c.png", Png(30, 60));
    write("d.png", {0x89, 'P', 'N', 'G'}); // cut short
    QImage grey(50, 40, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    write("e.heic", fixtures::MakeHeif(grey, false));
    write("f.webp", std::vector<uint8_t>(Png(1, 1).size(), 0)); // not a picture at all
    // The folder is a program-wide setting, kept here to be put back at the end.
    const AnsiString saved = Program().bitmapFolder;
    Program().bitmapFolder = AnsiString::Ascii(folder.path().string() + "/");
    CThumbnailList list;
    ASSERT_EQ(list.BuildList(), 0);
    std::vector<std::string> names;
    // The indices used below follow this order, which is by name and not the order of writing:
    // b.JPEG was written first but is entry 1.
    for (int32_t i = 0; i < list.CountListEntries(); ++i) {
        AnsiString name;
        list.GetName(name, i);
        names.push_back(name.bytes());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"a.jpg", "b.JPEG", "c.png", "d.png", "e.heic", "f.webp"}));
    RECT r{};
    EXPECT_EQ(list.GetNaturalSize(r, 1), 0);
    EXPECT_EQ(r, (RECT{0, 0, 480, 640}));
    EXPECT_EQ(list.GetNaturalSize(r, 2), 0);
    EXPECT_EQ(r, (RECT{0, 0, 30, 60}));
    // The damaged file fails with -2 yet keeps its entry, so the photo after it is still found at
    // index 4.
    EXPECT_EQ(list.GetNaturalSize(r, 3), -2);
    EXPECT_EQ(list.GetNaturalSize(r, 4), 0);
    EXPECT_EQ(r, (RECT{0, 0, 50, 40}));
    EXPECT_EQ(list.GetNaturalSize(r, 5), -2);

    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::black);
    QPainter dc(&page);
    EXPECT_EQ(list.DrawThumbnail(&dc, 0, RECT{0, 0, 64, 48}), 0);
    // A damaged photo reports failure. It is aimed below the first thumbnail, so it could not
    // disturb the pixels read afterwards.
    EXPECT_NE(list.DrawThumbnail(&dc, 3, RECT{0, 50, 64, 98}), 0);
    // The painter has to finish before the image it draws on is read.
    dc.end();
    // Both points are at half the height of the 64 by 48 area, one in each half, so they also show
    // that left and right were not swapped.
    EXPECT_TRUE(Near(page.pixel(10, 24), kRed));
    EXPECT_TRUE(Near(page.pixel(54, 24), kBlue));
    Program().bitmapFolder = saved;
}

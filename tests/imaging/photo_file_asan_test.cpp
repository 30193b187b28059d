// JPEG and PNG photos of the bitmap folder: their upright size, a JPEG
// reduced while it is decoded, the EXIF orientation applied, and damaged,
// cut or oversized files refused without a crash.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "imaging/photo_file.h"
#include "imaging/thumbnail_list.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/dovu_view.h"
#include "vkd/vkd_jpeg.h"

namespace {

constexpr QRgb kRed = qRgb(230, 20, 20);
constexpr QRgb kBlue = qRgb(20, 20, 230);

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Left half red, right half blue, as the camera stored it.
std::vector<uint8_t> Jpeg(int w, int h, int exif = 0) {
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

TEST(PhotoFile, AJpegIsReducedWhileDecodedAndTurnedUpright) {
    const std::vector<uint8_t> plain = Jpeg(640, 480);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PhotoSize(plain.data(), plain.size(), w, h));
    EXPECT_EQ(QSize(w, h), QSize(640, 480));
    // A thumbnail of 64 x 48 needs an eighth of it, never the full picture.
    const QImage small = DecodePhoto(plain.data(), plain.size(), 64, 48);
    EXPECT_EQ(small.size(), QSize(80, 60));

    // Stored lying on its side (EXIF 6: turn a quarter clockwise to view).
    const std::vector<uint8_t> turned = Jpeg(640, 480, 6);
    ASSERT_TRUE(PhotoSize(turned.data(), turned.size(), w, h));
    EXPECT_EQ(QSize(w, h), QSize(480, 640));
    const QImage upright = DecodePhoto(turned.data(), turned.size(), 48, 64);
    ASSERT_EQ(upright.size(), QSize(60, 80));
    EXPECT_TRUE(Near(upright.pixel(30, 10), kRed)); // the stored left is the top
    EXPECT_TRUE(Near(upright.pixel(30, 70), kBlue));
}

TEST(PhotoFile, APngKeepsItsSize) {
    const std::vector<uint8_t> png = Png(300, 200);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PhotoSize(png.data(), png.size(), w, h));
    EXPECT_EQ(QSize(w, h), QSize(300, 200));
    const QImage image = DecodePhoto(png.data(), png.size(), 64, 48);
    ASSERT_EQ(image.size(), QSize(300, 200));
    EXPECT_TRUE(Near(image.pixel(10, 10), kBlue));
}

TEST(PhotoFile, DamagedCutAndOversizedFilesAreRefused) {
    std::vector<uint8_t> png = Png(40, 30);
    // A header that claims 40000 x 40000 pixels.
    png[16] = 0, png[17] = 0, png[18] = 0x9C, png[19] = 0x40;
    png[20] = 0, png[21] = 0, png[22] = 0x9C, png[23] = 0x40;
    int32_t w = 0, h = 0;
    EXPECT_FALSE(PhotoSize(png.data(), png.size(), w, h));
    EXPECT_TRUE(DecodePhoto(png.data(), png.size(), 1, 1).isNull());

    const std::vector<uint8_t> jpeg = Jpeg(64, 48);
    for (size_t cut = 0; cut < jpeg.size(); cut += 7)
        EXPECT_TRUE(DecodePhoto(jpeg.data(), cut, 1, 1).isNull()) << cut;
    const std::vector<uint8_t> goodPng = Png(40, 30);
    // Cut anywhere before its closing chunk (the last 12 bytes).
    for (size_t cut = 0; cut + 12 < goodPng.size(); cut += 5)
        EXPECT_TRUE(DecodePhoto(goodPng.data(), cut, 1, 1).isNull()) << cut;
    for (size_t at = 2; at < jpeg.size(); at += 11) {
        std::vector<uint8_t> bad = jpeg;
        bad[at] ^= 0xFF;
        DecodePhoto(bad.data(), bad.size(), 1, 1); // refused or not: no crash
    }
}

TEST(PhotoFile, TheBitmapFolderListsPhotosAfterItsOtherFiles) {
    CannedUi ui;
    TempDir folder;
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder.path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    };
    write("b.JPEG", Jpeg(640, 480, 8));
    write("a.jpg", Jpeg(200, 100));
    write("c.png", Png(30, 60));
    write("d.png", {0x89, 'P', 'N', 'G'}); // cut short
    const AnsiString saved = Program().bitmapFolder;
    Program().bitmapFolder = AnsiString::Ascii(folder.path().string() + "/");
    CThumbnailList list;
    ASSERT_EQ(list.BuildList(), 0);
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.CountListEntries(); ++i) {
        AnsiString name;
        list.GetName(name, i);
        names.push_back(name.bytes());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.JPEG", "c.png", "d.png"}));
    RECT r{};
    EXPECT_EQ(list.GetNaturalSize(r, 1), 0);
    EXPECT_EQ(r, (RECT{0, 0, 480, 640}));
    EXPECT_EQ(list.GetNaturalSize(r, 2), 0);
    EXPECT_EQ(r, (RECT{0, 0, 30, 60}));
    EXPECT_EQ(list.GetNaturalSize(r, 3), -2);

    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::black);
    QPainter dc(&page);
    EXPECT_EQ(list.DrawThumbnail(&dc, 0, RECT{0, 0, 64, 48}), 0);
    EXPECT_NE(list.DrawThumbnail(&dc, 3, RECT{0, 50, 64, 98}), 0);
    dc.end();
    EXPECT_TRUE(Near(page.pixel(10, 24), kRed));
    EXPECT_TRUE(Near(page.pixel(54, 24), kBlue));
    Program().bitmapFolder = saved;
}

// A disc made by mkvelkon from a folder of photos is found as a drive and its
// overview is read, counted, identified and drawn the right way up.
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include "imaging/disc_access.h"
#include "imaging/disc_services.h"
#include "platform/drive_table.h"
#include "support/temp_dir.h"

namespace {

QImage Photo(int w, int h, QRgb top, QRgb bottom) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(bottom);
    QPainter p(&img);
    p.fillRect(0, 0, w, h / 2, top);
    return img;
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

TEST(DiscFromMkvelkon, IsFoundCountedAndDrawnUpright) {
    TempDir tmp;
    const std::filesystem::path photos = tmp.path() / "photos";
    const std::filesystem::path disc = tmp.path() / "disc";
    std::filesystem::create_directories(photos);
    ASSERT_TRUE(Photo(600, 400, qRgb(220, 0, 0), qRgb(0, 0, 220))
                    .save(QString::fromStdString((photos / "a.png").string())));
    // Portrait: stored landscape, with orientation 7 recorded.
    ASSERT_TRUE(Photo(400, 600, qRgb(0, 200, 0), qRgb(230, 230, 0))
                    .save(QString::fromStdString((photos / "b.png").string())));

    QProcess tool;
    tool.start(QString::fromUtf8(MOBRA_MKVELKON_PATH),
               {QString::fromStdString(photos.string()), QString::fromStdString(disc.string())});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    DriveTable::Instance().SetDiscFolders({disc.string()});
    DiscDrive().clear();
    DiscIdentity().clear();
    CDiscServices services;
    EXPECT_EQ(services.CountDiscPictures(), 2);
    EXPECT_EQ(services.CheckDiscIdentity(), 0);
    EXPECT_FALSE(DiscIdentity().empty());
    EXPECT_EQ(DiscDrive().bytes(), "D:");

    // Entries follow the photos' names; the portrait one is shown turned.
    EXPECT_EQ(services.GetDiscThumbnailOrientation(1), 0);
    const OrientationCode o = services.GetDiscThumbnailOrientation(2);
    EXPECT_EQ(o, 7);
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    ASSERT_EQ(services.DrawDiscThumbnail(&p, 2, RECT{0, 0, 128, 192}, Trimming{}, o), 0);
    ASSERT_EQ(services.DrawDiscThumbnail(&p, 1, RECT{150, 0, 246, 64}, Trimming{}, 0), 0);
    p.end();
    EXPECT_TRUE(Near(page.pixel(64, 30), qRgb(0, 200, 0)));
    EXPECT_TRUE(Near(page.pixel(64, 160), qRgb(230, 230, 0)));
    EXPECT_TRUE(Near(page.pixel(200, 10), qRgb(220, 0, 0)));
    EXPECT_TRUE(Near(page.pixel(200, 55), qRgb(0, 0, 220)));

    // A picture file of the disc opens by the name the system makes for it.
    AnsiString picture;
    CImageBase::MakeImagePath(picture, 2, PictureFolderOf(DiscDrive()));
    HVKDIMAGE image = 0;
    VKDFILE file = VKD_NO_FILE;
    ASSERT_EQ(CImageBase::OpenImageFile(picture, image, file), 0);
    EXPECT_EQ(CImageBase::CloseImageFile(image, file), 0);

    DriveTable::Instance().SetDiscFolders({});
    DiscDrive().clear();
}

} // namespace

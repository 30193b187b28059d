// Photos of other shapes than 3 : 2 are padded on the disc; placed on a page
// they show the photo alone, in its own proportions and upright.
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>

#include "editing/page_editor.h"
#include "platform/drive_table.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/dovu_view.h"

namespace {

// A photo in one bright colour with a darker mark in its top-left corner, so
// that turned or padded placements show.
QImage Photo(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(240, 200, 60));
    QPainter(&img).fillRect(0, 0, w / 4, h / 4, qRgb(40, 90, 220));
    return img;
}

bool Dark(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c) < 120;
}

} // namespace

TEST(PlacedPhoto, APaddedPhotoIsPlacedWithoutItsBandsInItsOwnProportionsAndUpright) {
    CannedUi ui;
    TempDir dir;
    const std::filesystem::path photos = dir.path() / "photos";
    std::filesystem::create_directories(photos);
    struct Shape {
        const char* name;
        int w, h;
    } shapes[] = {
        {"1-four-three.png", 800, 600}, {"2-wide.png", 1280, 720}, {"3-portrait.png", 600, 800}};
    for (const Shape& s : shapes)
        ASSERT_TRUE(Photo(s.w, s.h).save(QString::fromStdString((photos / s.name).string())));
    QProcess mkvelkon;
    mkvelkon.start(QString::fromUtf8(MOBRA_MKVELKON_PATH),
                   {QString::fromStdString(photos.string()),
                    QString::fromStdString((dir.path() / "disc").string())});
    ASSERT_TRUE(mkvelkon.waitForFinished(120000));
    ASSERT_EQ(mkvelkon.exitCode(), 0) << mkvelkon.readAllStandardError().toStdString();
    DriveTable::Instance().SetDiscFolders({(dir.path() / "disc").string()});

    CDovuView view;
    ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
    ASSERT_EQ(view.CountDiscPictures(), 3);
    for (int16_t entry = 1; entry <= 3; ++entry) {
        const Shape& s = shapes[entry - 1];
        view.PrefetchDiscThumbnail(entry);
        const OrientationCode o = view.GetDiscThumbnailOrientation(entry);
        EXPECT_EQ(o, s.h > s.w ? 7 : 0) << s.name;
        // The drag window's rectangle: 192 x 128, turned for a portrait.
        const RECT r = o == 7 ? RECT{100, 100, 228, 292} : RECT{100, 100, 292, 228};
        CPageObject* p = view.Editor().DropDiscPicture(entry, r, 150, 150, o, 0);
        ASSERT_NE(p, nullptr) << s.name;
        const RECT in = p->GetRect(); // frame width 0: the inner rectangle
        EXPECT_NEAR(double(in.Width()) / in.Height(), double(s.w) / s.h, 0.02) << s.name;
        view.ComposeRect(in);
        const QImage& page = view.Compositor().Page();
        // No band at any edge of the picture: every edge pixel is the photo.
        for (int x = in.left + 1; x < in.right - 1; ++x) {
            EXPECT_FALSE(Dark(page.pixel(x, in.top + 1))) << s.name << " top " << x;
            EXPECT_FALSE(Dark(page.pixel(x, in.bottom - 2))) << s.name << " bottom " << x;
        }
        for (int y = in.top + 1; y < in.bottom - 1; ++y) {
            EXPECT_FALSE(Dark(page.pixel(in.left + 1, y))) << s.name << " left " << y;
            EXPECT_FALSE(Dark(page.pixel(in.right - 2, y))) << s.name << " right " << y;
        }
        // Upright: the mark is in the top-left corner.
        EXPECT_LT(qRed(page.pixel(in.left + 3, in.top + 3)), 120) << s.name;
        EXPECT_GT(qRed(page.pixel(in.right - 4, in.bottom - 4)), 200) << s.name;
        view.DeleteObject(p);
    }
    DriveTable::Instance().SetDiscFolders({});
}

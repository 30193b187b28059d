// Photos of other shapes than 3 : 2 are padded on the disc; placed on a page
// they show the photo alone, in its own proportions and upright.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "album/program_values.h"
#include "editing/page_editor.h"
#include "imaging/animation_picture.h"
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

// The disc mkvelkon makes of the photos, as the program's disc drive.
void MakeDisc(const std::filesystem::path& photos, const std::filesystem::path& disc) {
    QProcess mkvelkon;
    mkvelkon.start(QString::fromUtf8(MOBRA_MKVELKON_PATH), {QString::fromStdString(photos.string()),
                                                            QString::fromStdString(disc.string())});
    ASSERT_TRUE(mkvelkon.waitForFinished(120000));
    ASSERT_EQ(mkvelkon.exitCode(), 0) << mkvelkon.readAllStandardError().toStdString();
    DriveTable::Instance().SetDiscFolders({disc.string()});
}

bool Dark(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c) < 120;
}

// No band along any edge of `r` on the page: every edge pixel is the photo.
void ExpectNoBands(const QImage& page, const RECT& r, const std::string& what) {
    for (int x = r.left + 1; x < r.right - 1; ++x) {
        EXPECT_FALSE(Dark(page.pixel(x, r.top + 1))) << what << " top " << x;
        EXPECT_FALSE(Dark(page.pixel(x, r.bottom - 2))) << what << " bottom " << x;
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        EXPECT_FALSE(Dark(page.pixel(r.left + 1, y))) << what << " left " << y;
        EXPECT_FALSE(Dark(page.pixel(r.right - 2, y))) << what << " right " << y;
    }
}

struct Shape {
    const char* name;
    int w, h;
};

// The disc of photos of these shapes (pictures 1, 2, ... in name order) in
// `root`, as the program's disc drive.
void MakeDiscOf(const std::filesystem::path& root, const std::vector<Shape>& shapes) {
    const std::filesystem::path photos = root / "photos";
    std::filesystem::create_directories(photos);
    for (const Shape& s : shapes)
        ASSERT_TRUE(Photo(s.w, s.h).save(QString::fromStdString((photos / s.name).string())));
    MakeDisc(photos, root / "disc");
}

} // namespace

TEST(PlacedPhoto, APaddedPhotoIsPlacedWithoutItsBandsInItsOwnProportionsAndUpright) {
    CannedUi ui;
    TempDir dir;
    const std::vector<Shape> shapes = {
        {"1-four-three.png", 800, 600}, {"2-wide.png", 1280, 720}, {"3-portrait.png", 600, 800}};
    ASSERT_NO_FATAL_FAILURE(MakeDiscOf(dir.path(), shapes));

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
        ExpectNoBands(page, in, s.name);
        // Upright: the mark is in the top-left corner.
        EXPECT_LT(qRed(page.pixel(in.left + 3, in.top + 3)), 120) << s.name;
        EXPECT_GT(qRed(page.pixel(in.right - 4, in.bottom - 4)), 200) << s.name;
        view.DeleteObject(p);
    }
    DriveTable::Instance().SetDiscFolders({});
}

// Records as an album of before holds them: the animation and the zoomed
// copy trimmed 1 1 1 1, padding and all.
TEST(PlacedPhoto, AnimationFramesAndZoomedCopiesOfOtherShapesFillTheirPlaceWithoutBands) {
    CannedUi ui;
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeDiscOf(
        dir.path(),
        {{"1-four-three.png", 800, 600}, {"2-wide.png", 1280, 800}, {"3-even.png", 900, 600}}));

    CDovuView view;
    ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
    uint32_t now = 1000;
    view.SetClock([&] { return now; });
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord mount;
    mount.rect = view.EditRect();
    mount.backgroundColor = RGB(255, 255, 255);
    page->records.emplace_back(mount);
    AnimationRecord animation;
    animation.frame.rect = RECT{100, 100, 400, 300}; // 3 : 2
    animation.imageNumber = 3;
    animation.speed = kSpeedFast;
    animation.frames = {{1, kOrientation0}, {2, kOrientation0}};
    page->records.emplace_back(animation);
    ZoomPictureRecord zoom;
    zoom.frame.rect = RECT{500, 100, 650, 200};
    zoom.imageNumber = 1;
    zoom.zoomSpeed = kSpeedFast;
    zoom.zoomRect = RECT{450, 300, 900, 600}; // 3 : 2
    page->records.emplace_back(zoom);
    const CAlbumPage read = *page;
    view.Document().Album().ReplacePage(std::move(page));
    view.Document().SetPageCount(1);
    view.Document().SetCurrentPage(1);
    view.ShowPage();
    for (int i = 0; i < 1000 && view.IsBusy(); ++i)
        view.IdlePass();
    ASSERT_EQ(view.PageObjects().size(), 3u);
    const QImage& shown = view.Compositor().Page();

    const auto* a = dynamic_cast<CAnimationPicture*>(view.PageObjects()[1]);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->Frames().size(), 2u);
    for (const char* what : {"4:3 frame", "16:10 frame"}) {
        now += 200; // the next frame
        view.IdlePass();
        ASSERT_NE(a->CurrentFrame(), nullptr) << what;
        ExpectNoBands(shown, a->GetInnerRect(), what);
    }

    Program().zoomSwitch = 1;
    CPageObject* z = view.PageObjects()[2];
    for (int i = 0; i < 100 && z->GetZoomPercent() < 100; ++i) {
        now += 20;
        view.IdlePass();
    }
    ASSERT_EQ(z->GetZoomPercent(), 100);
    for (int i = 0; i < 1000 && view.IdleLists().HasIdleWorkers(); ++i)
        view.IdlePass();
    view.ComposeRect(z->GetRect());
    ExpectNoBands(shown, z->GetInnerRect(), "zoomed copy");
    Program().zoomSwitch = 0;

    // Nothing of that is stored: the page gives back its records as read.
    view.StorePage();
    const CAlbumPage* stored = view.Document().Album().FindPage(1);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->records.size(), read.records.size());
    EXPECT_TRUE(stored->records[1] == read.records[1]);
    EXPECT_TRUE(stored->records[2] == read.records[2]);
    DriveTable::Instance().SetDiscFolders({});
}

namespace {

// The mean grey of a row (or a column) of the page, inside [from, to).
double MeanGrey(const QImage& page, int at, int from, int to, bool row) {
    double sum = 0;
    for (int i = from; i < to; ++i) {
        const QRgb c = row ? page.pixel(i, at) : page.pixel(at, i);
        sum += (qRed(c) + qGreen(c) + qBlue(c)) / 3.0;
    }
    return sum / (to - from);
}

// How much the outermost row or column of `r` differs from the next one:
// top, bottom, left, right.
std::array<double, 4> EdgeSteps(const QImage& image, const QRect& r) {
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    return {MeanGrey(image, t, l + 2, rr - 1, true) - MeanGrey(image, t + 1, l + 2, rr - 1, true),
            MeanGrey(image, b, l + 2, rr - 1, true) - MeanGrey(image, b - 1, l + 2, rr - 1, true),
            MeanGrey(image, l, t + 2, b - 1, false) - MeanGrey(image, l + 1, t + 2, b - 1, false),
            MeanGrey(image, rr, t + 2, b - 1, false) -
                MeanGrey(image, rr - 1, t + 2, b - 1, false)};
}

} // namespace

TEST(PlacedPhoto, TheOuterLinesOfAPlacedPhotoAreThePhotoAtEveryLevelAndTrimming) {
    const std::filesystem::path source = "/usr/share/backgrounds/mate/nature";
    if (!std::filesystem::exists(source / "Dune.jpg"))
        GTEST_SKIP() << "no photographs: install the Debian package mate-backgrounds";
    CannedUi ui;
    TempDir dir;
    const std::filesystem::path photos = dir.path() / "photos";
    std::filesystem::create_directories(photos);
    // 16:10, 4:3, 5:4 and, turned by its EXIF orientation, 3:4.
    const char* names[] = {"Dune", "FreshFlower", "GreenMeadow", "Wood"};
    for (int i = 0; i < 4; ++i)
        std::filesystem::copy_file(source / (std::string(names[i]) + ".jpg"),
                                   photos / (std::to_string(i + 1) + ".jpg"));
    {
        QFile wood(QString::fromStdString((photos / "4.jpg").string()));
        ASSERT_TRUE(wood.open(QIODevice::ReadWrite));
        QByteArray bytes = wood.readAll();
        // APP1 "Exif", one IFD entry: orientation 6.
        const char app1[] = "\xFF\xE1\x00\x22"
                            "Exif\x00\x00MM\x00\x2A\x00\x00\x00\x08\x00\x01\x01\x12\x00\x03"
                            "\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00";
        bytes.insert(2, QByteArray(app1, sizeof app1 - 1));
        wood.resize(0);
        wood.seek(0);
        wood.write(bytes);
    }
    ASSERT_NO_FATAL_FAILURE(MakeDisc(photos, dir.path() / "disc"));

    CDovuView view;
    ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
    ASSERT_EQ(view.CountDiscPictures(), 4);
    Program().discResolutionLimit = 4; // every level a page can ask for
    double worst = 0;
    std::string where;
    for (int16_t entry = 1; entry <= 4; ++entry) {
        view.PrefetchDiscThumbnail(entry);
        const OrientationCode o = view.GetDiscThumbnailOrientation(entry);
        // Sizes that are decoded from each level, and a trimming of the
        // person's own inside the photo.
        for (const int size : {90, 170, 330, 650})
            for (const bool trimmed : {false, true}) {
                const int w = o == 7 ? size * 2 / 3 : size, h = o == 7 ? size : size * 2 / 3;
                const RECT r{512 - w / 2, 384 - h / 2, 512 - w / 2 + w, 384 - h / 2 + h};
                CPageObject* p = view.Editor().DropDiscPicture(entry, r, 512, 384, o, 0);
                ASSERT_NE(p, nullptr);
                if (trimmed) {
                    Trimming t = p->GetTrimming();
                    t.t0 -= 0.0731;
                    t.t1 -= 0.0517;
                    p->SetTrimming(t);
                    p->FitToHandle(Hit::Body);
                }
                p->Deselect();
                p->ReleaseImage();
                p->BuildDisplayImage();
                for (int i = 0; i < 400 && view.IdleLists().HasIdleWorkers(); ++i)
                    view.IdlePass();
                const RECT in = p->GetRect();
                view.ComposeRect(in);
                const QImage& page = view.Compositor().Page();
                // The photo's own edges, scaled to the picture's size: real
                // photos are often darker at their edges.
                QImageReader reader(
                    QString::fromStdString((photos / (std::to_string(entry) + ".jpg")).string()));
                reader.setAutoTransform(true);
                const QImage own = reader.read()
                                       .convertToFormat(QImage::Format_RGB32)
                                       .scaled(in.Width(), in.Height(), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation);
                const std::array<double, 4> placed =
                    EdgeSteps(page, QRect(in.left, in.top, in.Width(), in.Height()));
                const std::array<double, 4> photo = EdgeSteps(own, own.rect());
                for (int side = 0; side < 4; ++side) {
                    const double off = std::abs(placed[side]) - std::abs(photo[side]);
                    if (off > worst) {
                        worst = off;
                        where = std::string(names[entry - 1]) + " size " + std::to_string(size) +
                                (trimmed ? " trimmed" : "") + " side " + std::to_string(side);
                    }
                }
                view.DeleteObject(p);
            }
    }
    EXPECT_LE(worst, 4.0) << where;
    DriveTable::Instance().SetDiscFolders({});
}

// Bitmap pictures with transparent parts: the page behind them shows through
// (the mount and the objects behind), on the screen's page and on a sheet, and
// a frame lies only around them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "imaging/bitmap_picture.h"
#include "imaging/thumbnail_list.h"
#include "render/sharp_page.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"
#include "view/support/view_test_support.h"

namespace {

constexpr COLORREF kMount = RGB(40, 120, 200);
constexpr QRgb kBehind = qRgb(20, 180, 60);
constexpr QRgb kRed = qRgb(230, 20, 20);
constexpr COLORREF kYellow = RGB(250, 230, 0);

// The bitmap folder set to a fresh folder while it lives.
struct BitmapFolder {
    TempDir dir;
    AnsiString saved = Program().bitmapFolder;
    BitmapFolder() { Program().bitmapFolder = AnsiString(dir.path().string() + "/"); }
    ~BitmapFolder() { Program().bitmapFolder = saved; }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        WriteAllBytes(dir.file(name), bytes);
    }
};

MountRecord Mount(const RECT& r) {
    MountRecord m;
    m.rect = r;
    m.backgroundColor = kMount;
    return m;
}

BitmapPictureRecord Bitmap(const char* name, const RECT& rect, int w, int h) {
    BitmapPictureRecord r;
    r.frame.rect = rect;
    r.frame.frameWidth = kFrameNone;
    r.path = AnsiString::Ascii(name);
    r.extent = RECT{0, 0, w, h};
    return r;
}

void ShowPage(TestView& tv, std::unique_ptr<CAlbumPage> page) {
    tv.view.Document().Album().ReplacePage(std::move(page));
    tv.view.Document().SetCurrentPage(1);
    tv.view.ShowPage();
    tv.RunUntilBuilt();
    for (int i = 0; i < 100 && tv.view.IdleLists().HasIdleWorkers(); ++i)
        tv.view.IdlePass();
}

// `straight` (straight alpha) laid over `under`, rounded.
QRgb Over(QRgb straight, QRgb under) {
    const double a = qAlpha(straight) / 255.0;
    auto mix = [&](int c, int u) { return static_cast<int>(std::lround(c * a + u * (1 - a))); };
    return qRgb(mix(qRed(straight), qRed(under)), mix(qGreen(straight), qGreen(under)),
                mix(qBlue(straight), qBlue(under)));
}

int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

TEST(TransparentPicture, EveryKindOfPngOnAPageIsItsPixelsOverTheMount) {
    BitmapFolder folder;
    CannedUi ui;
    TestView tv;
    const auto& kinds = fixtures::PngKinds();
    constexpr int kW = 37, kH = 23;
    auto page = std::make_unique<CAlbumPage>(1);
    page->records.emplace_back(Mount(tv.view.EditRect()));
    std::vector<QImage> truths;
    auto place = [](size_t i) { return QPoint(20 + int(i % 6) * 60, 20 + int(i / 6) * 40); };
    for (size_t i = 0; i < kinds.size(); ++i) {
        QImage truth;
        const std::vector<uint8_t> png = fixtures::MakePng(kinds[i], kW, kH, &truth);
        ASSERT_FALSE(png.empty()) << kinds[i].name;
        const std::string name = std::string(kinds[i].name) + ".png";
        folder.Write(name, png);
        // Damaged copies: cut short, and one with its pixel data overwritten.
        folder.Write("cut_" + name,
                     std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2));
        std::vector<uint8_t> flipped = png;
        for (size_t b = flipped.size() / 2; b < flipped.size() - 12; b += 3)
            flipped[b] ^= 0xA5;
        folder.Write("flip_" + name, flipped);
        truths.push_back(truth);
        // Shown at the file's own size, so that no resampling comes between.
        const QPoint at = place(i);
        for (const std::string& file : {name, "cut_" + name, "flip_" + name}) {
            const int dy = file == name ? 0 : file[0] == 'c' ? 300 : 600;
            page->records.emplace_back(Bitmap(
                file.c_str(), RECT{at.x(), at.y() + dy, at.x() + kW, at.y() + dy + kH}, kW, kH));
        }
    }
    ShowPage(tv, std::move(page));
    ASSERT_EQ(tv.view.PageObjects().size(), 1 + 3 * kinds.size());

    const QImage& shown = tv.view.Compositor().Page();
    const QRgb mount = qRgb(40, 120, 200);
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        const auto* picture = dynamic_cast<CBitmapPicture*>(tv.view.PageObjects()[1 + 3 * i]);
        ASSERT_TRUE(picture && picture->HasImage());
        const int allowed = kinds[i].depth == 16 ? 3 : 2;
        int worst = 0;
        const QPoint at = place(i);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                worst = std::max(worst, Distance(shown.pixel(at.x() + x, at.y() + y),
                                                 Over(truths[i].pixel(x, y), mount)));
        EXPECT_LE(worst, allowed);
        // A damaged file is refused: its place shows the placeholder.
        const auto* cut = dynamic_cast<CBitmapPicture*>(tv.view.PageObjects()[2 + 3 * i]);
        ASSERT_TRUE(cut);
        EXPECT_TRUE(cut->Refused());
        EXPECT_FALSE(cut->GetRefusalText().isEmpty());
        const auto* flipped = dynamic_cast<CBitmapPicture*>(tv.view.PageObjects()[3 + 3 * i]);
        ASSERT_TRUE(flipped);
        EXPECT_TRUE(flipped->Refused() || flipped->HasImage());
    }
}

namespace {

// 40 x 30: the left half transparent (its hidden colour magenta), then a
// quarter of red at half opacity, then a quarter of opaque red.
QImage HalfClear() {
    QImage img(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixel(x, y,
                         x < 20   ? qRgba(255, 0, 255, 0)
                         : x < 30 ? qRgba(qRed(kRed), qGreen(kRed), qBlue(kRed), 128)
                                  : kRed);
    return img;
}

std::vector<uint8_t> PngOf(const QImage& img, const TempDir& dir) {
    const std::string path = dir.file("made.png");
    EXPECT_TRUE(img.save(QString::fromStdString(path), "PNG"));
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// A framed picture over the mount and over a picture behind it, enlarged six
// times and turned by half (so its clear half is on the right).
TEST(TransparentPicture, ThePageBehindShowsThroughOnTheScreenAndOnASheet) {
    BitmapFolder folder;
    folder.Write("front.png", PngOf(HalfClear(), folder.dir));
    QImage behind(50, 50, QImage::Format_RGB32);
    behind.fill(kBehind);
    ASSERT_TRUE(behind.save(QString::fromStdString(folder.dir.file("behind.bmp")), "BMP"));
    CannedUi ui;
    TestView tv;
    auto page = std::make_unique<CAlbumPage>(1);
    page->records.emplace_back(Mount(tv.view.EditRect()));
    page->records.emplace_back(Bitmap("behind.bmp", RECT{100, 100, 400, 400}, 50, 50));
    // Inner (150, 150, 390, 330), 240 x 180: turned, its clear half covers x
    // 270 to 390, all of it over the picture behind, as the frame's right
    // edge (390 to 394) is.
    BitmapPictureRecord front = Bitmap("front.png", RECT{146, 146, 394, 334}, 40, 30);
    front.frame.frameWidth = kFrameMedium;
    front.frame.frameColor = kYellow;
    front.orientation = kOrientation180;
    page->records.emplace_back(front);
    // A second one wholly over the mount, at its own size.
    page->records.emplace_back(Bitmap("front.png", RECT{500, 500, 540, 530}, 40, 30));
    ShowPage(tv, std::move(page));
    const auto* picture = dynamic_cast<CBitmapPicture*>(tv.view.PageObjects()[2]);
    ASSERT_TRUE(picture && picture->HasImage());
    EXPECT_TRUE(picture->ShowsThrough());

    const QRgb mount = qRgb(40, 120, 200);
    const QRgb yellow = qRgb(250, 230, 0);
    const QRgb half = Over(qRgba(qRed(kRed), qGreen(kRed), qBlue(kRed), 128), kBehind);
    auto check = [&](const QImage& image, double k) {
        auto at = [&](int x, int y) { return image.pixel(int(x * k), int(y * k)); };
        EXPECT_EQ(at(147, 240), yellow);               // the frame around the picture
        EXPECT_EQ(at(392, 240), yellow);               // and where it lies over the picture behind
        EXPECT_LE(Distance(at(160, 240), kRed), 2);    // opaque red, on the left now
        EXPECT_LE(Distance(at(240, 240), half), 3);    // half red over the picture behind
        EXPECT_LE(Distance(at(330, 240), kBehind), 2); // the clear half: the picture behind
        EXPECT_LE(Distance(at(330, 155), kBehind), 2); // no frame inside, up to the edge
        EXPECT_LE(Distance(at(505, 515), mount), 2);   // over the mount, the mount
        EXPECT_LE(Distance(at(535, 515), kRed), 2);
    };
    {
        SCOPED_TRACE("screen");
        check(tv.view.Compositor().Page(), 1.0);
    }
    {
        // A sheet of twice the page's pixels, as a print, a PDF and albumtool
        // render draw it: every picture read again for its size there.
        SCOPED_TRACE("sheet");
        CSharpPage sheet(tv.view.EditRect());
        sheet.AddAlbumPage(tv.view.Document().Album().FindPage(1));
        const QImage drawn = sheet.Render(QSize(2048, 1536));
        ASSERT_FALSE(drawn.isNull());
        check(drawn, 2.0);
    }
}

TEST(TransparentPicture, AZoomedCopyLetsThePageShowThroughAndIsFramedAroundOnly) {
    BitmapFolder folder;
    folder.Write("front.png", PngOf(HalfClear(), folder.dir));
    CannedUi ui;
    TestView tv;
    uint32_t now = 1000;
    tv.view.SetClock([&] { return now; });
    auto page = std::make_unique<CAlbumPage>(1);
    page->records.emplace_back(Mount(tv.view.EditRect()));
    ZoomBitmapPictureRecord zoom;
    zoom.frame.rect = RECT{96, 96, 144, 130};
    zoom.frame.frameWidth = kFrameMedium;
    zoom.frame.frameColor = kYellow;
    zoom.path = AnsiString::Ascii("front.png");
    zoom.extent = RECT{0, 0, 40, 30};
    zoom.zoomSpeed = kSpeedFast;
    zoom.zoomRect = RECT{296, 296, 544, 484}; // inner (300, 300, 540, 480)
    page->records.emplace_back(zoom);
    ShowPage(tv, std::move(page));
    Program().zoomSwitch = 1;
    CPageObject* z = tv.view.PageObjects()[1];
    for (int i = 0; i < 100 && z->GetZoomPercent() < 100; ++i) {
        now += 20;
        tv.view.IdlePass();
    }
    ASSERT_EQ(z->GetZoomPercent(), 100);
    tv.view.UpdateRect(z->GetRect());
    Program().zoomSwitch = 0;
    const QImage& shown = tv.view.Compositor().Page();
    EXPECT_EQ(shown.pixel(298, 390), qRgb(250, 230, 0));               // the frame
    EXPECT_LE(Distance(shown.pixel(330, 390), qRgb(40, 120, 200)), 2); // the clear half
    EXPECT_LE(Distance(shown.pixel(520, 390), kRed), 2);
}

TEST(TransparentPicture, AThumbnailShowsWhatLiesUnderItThroughItsClearPart) {
    BitmapFolder folder;
    folder.Write("front.png", PngOf(HalfClear(), folder.dir));
    CannedUi ui;
    CThumbnailList list;
    ASSERT_EQ(list.BuildList(), 0);
    QImage strip(64, 48, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter dc(&strip);
    ASSERT_EQ(list.DrawThumbnail(&dc, 0, RECT{0, 0, 64, 48}), 0);
    dc.end();
    EXPECT_EQ(strip.pixel(10, 24), qRgb(255, 255, 255));
    EXPECT_LE(Distance(strip.pixel(60, 24), kRed), 2);
}

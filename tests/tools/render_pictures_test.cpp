// albumtool render of a page of framed pictures from a disc made by mkvelkon:
// each inner rectangle shows the photo as the library decodes it directly
// (scaled, trimmed, turned, tinted), each frame its colour in its shape; an
// animation and a zoom picture at rest.
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegion>
#include <gtest/gtest.h>
#include <memory>

#include "album/album_file.h"
#include "imaging/disc_access.h"
#include "imaging/image_object.h"
#include "imaging/picture_item.h"
#include "objects/frame_shapes.h"
#include "platform/drive_table.h"
#include "platform/native_path.h"
#include "platform/qt_convert.h"
#include "support/temp_dir.h"

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Four quarters of different colours, so that a turn or a trim shows.
QImage Photo(QRgb tl, QRgb tr, QRgb bl, QRgb br) {
    QImage img(600, 400, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 300, 200, tl);
    p.fillRect(300, 0, 300, 200, tr);
    p.fillRect(0, 200, 300, 200, bl);
    p.fillRect(300, 200, 300, 200, br);
    // A band of stripes across the middle.
    for (int x = 0; x < 600; x += 24)
        p.fillRect(x, 180, 12, 40, qRgb(250, 250, 250));
    return img;
}

// One row drives both sides of the test: the record written into the album and the checks on the
// rendered page read the same values, so they cannot drift apart. The inner rectangle is the
// photo's own area; the frame lies wholly outside it.
struct Placed {
    RECT inner;
    int16_t width;
    int16_t shape;
    COLORREF frameColor;
    int16_t image; // 0: the bitmap picture
    int16_t effect;
    Trimming trimming;
    OrientationCode orientation;
};

// The frame grows outward by its width on every side: inner {30, 30, 330, 230} with width 6 gives
// {24, 24, 336, 236}. With width 0 the outer rectangle is the inner one.
RECT Outer(const Placed& p) {
    return RECT{p.inner.left - p.width, p.inner.top - p.width, p.inner.right + p.width,
                p.inner.bottom + p.width};
}

// The record stores the outer rectangle together with the width, so the renderer has to work its
// way back to the inner rectangle that the checks use directly.
FrameAttributes FrameOf(const Placed& p) {
    FrameAttributes f;
    f.rect = Outer(p);
    f.frameColor = p.frameColor;
    f.frameWidth = static_cast<FrameWidth>(p.width);
    f.frameShape = static_cast<FrameShape>(p.shape);
    f.colorEffect = static_cast<ColorEffect>(p.effect);
    f.trimming = p.trimming;
    return f;
}

// A COLORREF keeps red in its lowest byte, a QRgb keeps it in the third. RGB(255, 128, 0) is
// 0x0080FF, which comes apart as 0xFF, 0x80 and 0. qRgb also sets the alpha to 255, which the
// exact comparison with a rendered pixel needs.
QRgb ToRgb(COLORREF c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The mean distance of the three channels, from 0 to 255. Dividing by 3.0 keeps the fraction, so
// the sums taken over thousands of pixels are not rounded down.
double Difference(QRgb a, QRgb b) {
    return (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
            std::abs(qBlue(a) - qBlue(b))) /
           3.0;
}

// The sizes keep the photo's proportions: 300x200 is half of 600x400, the trimmed half of 300x400
// becomes 150x200, and the quarter turn makes 400x600 into about 133x200. No two outer rectangles
// overlap, so each picture can be checked alone.
const Placed kPictures[] = {
    {{30, 30, 330, 230}, 6, kShapeSquare, RGB(255, 0, 255), 1, kEffectColor, {}, 0},
    {{400, 30, 700, 230}, 4, kShapeCircle, RGB(0, 255, 255), 2, kEffectMonochrome, {}, 0},
    // The right half of photo 1.
    {{30, 300, 180, 500},
     2,
     kShapeRounded,
     RGB(255, 128, 0),
     1,
     kEffectColor,
     {0.5, 1.0, 1.0, 1.0},
     0},
    // Photo 3 turned a quarter clockwise, in sepia.
    {{400, 300, 533, 500}, 6, kShapeHeart, RGB(128, 0, 255), 3, kEffectSepia, {}, 7},
    // The bitmap picture, no frame.
    {{750, 30, 900, 130}, 0, kShapeSquare, RGB(0, 0, 0), 0, kEffectColor, {}, 0},
};

const RECT kAnimationRect{750, 300, 900, 400};
const RECT kZoomNormal{750, 450, 900, 550};
// Nothing else on the page lies in this rectangle. The last check of the test relies on that: the
// mount must still be white here, which shows that the picture was not drawn zoomed.
const RECT kZoomRect{600, 580, 1000, 760};

// The page is rendered in a child process from an album file on disk, then compared with photos
// that this process decodes from the same disc. A fault in writing the album, finding the disc or
// drawing therefore shows up as a difference in pixels.
TEST(AlbumtoolRender, DrawsFramedDiscPicturesAndABitmapPicture) {
    TempDir dir;
    const std::filesystem::path photos = dir.path() / "photos";
    const std::filesystem::path disc = dir.path() / "disc";
    const std::filesystem::path bitmaps = dir.path() / "bitmaps";
    std::filesystem::create_directories(photos);
    std::filesystem::create_directories(bitmaps);
    // Kept in a variable because it is used three times: as photo a.png, as the bitmap file, and
    // later as the source of the expected bitmap picture. The photos a, b and c become images 1, 2
    // and 3 of the disc.
    const QImage one =
        Photo(qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(200, 200, 30));
    ASSERT_TRUE(one.save(Q((photos / "a.png").string())));
    ASSERT_TRUE(Photo(qRgb(240, 240, 240), qRgb(20, 20, 20), qRgb(120, 120, 120), qRgb(200, 60, 60))
                    .save(Q((photos / "b.png").string())));
    ASSERT_TRUE(Photo(qRgb(60, 60, 200), qRgb(200, 200, 200), qRgb(60, 160, 60), qRgb(160, 60, 160))
                    .save(Q((photos / "c.png").string())));
    ASSERT_TRUE(one.save(Q((bitmaps / "ONE.BMP").string()), "BMP"));

    QProcess mk;
    mk.start(QString::fromUtf8(MOBRA_MKVELKON_PATH), {Q(photos.string()), Q(disc.string())});
    ASSERT_TRUE(mk.waitForFinished(60000));
    ASSERT_EQ(mk.exitCode(), 0) << mk.readAllStandardError().toStdString();

    CAlbumFile album;
    album.Header().editRect = RECT{0, 0, 1024, 768};
    album.Header().pageCount = 1;
    // The bitmap record below carries only the bare file name, so the folder has to come from the
    // header, with its closing slash.
    album.Header().bitmapFolder = AnsiString(bitmaps.string() + "/");
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord mount;
    mount.rect = RECT{0, 0, 1024, 768};
    mount.backgroundColor = RGB(255, 255, 255);
    mount.pattern = 0;
    // The mount covers the whole page and goes in as the first record, before the pictures. Its
    // white is what the corner and zoom checks look for.
    page->records.emplace_back(mount);
    for (const Placed& p : kPictures) {
        if (p.image) {
            PictureRecord r;
            r.frame = FrameOf(p);
            r.imageNumber = p.image;
            r.orientation = p.orientation;
            page->records.emplace_back(r);
        } else {
            BitmapPictureRecord r;
            r.frame = FrameOf(p);
            r.path = AnsiString::Ascii("ONE.BMP");
            r.extent = RECT{0, 0, 600, 400};
            page->records.emplace_back(r);
        }
    }
    // At rest an animation shows its own image and a zoom picture stands at
    // its normal rectangle.
    AnimationRecord animation;
    animation.frame.rect = kAnimationRect;
    animation.imageNumber = 2;
    // The frames use images 1 and 3 while the picture's own image is 2. A frame shown in place of
    // the picture at rest would put red or blue where the check below expects near white.
    animation.frames = {{1, 0}, {3, 0}};
    page->records.emplace_back(animation);
    ZoomPictureRecord zoom;
    zoom.frame.rect = kZoomNormal;
    zoom.imageNumber = 3;
    zoom.zoomRect = kZoomRect;
    page->records.emplace_back(zoom);
    album.ReplacePage(std::move(page));
    AnsiString albumPath;
    ASSERT_TRUE(NativeToWindowsPath(dir.file("pictures.alb"), albumPath));
    album.SetFilePath(albumPath);
    ASSERT_EQ(album.Write(), 0);

    const std::string out = dir.file("page.png");
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool runs in a process of its own, so the drive table of this process does not reach it;
    // the disc folder is handed over in the environment.
    env.insert("MOBRA_DISC", Q(disc.string()));
    tool.setProcessEnvironment(env);
    tool.start(QString::fromUtf8(MOBRA_ALBUMTOOL_PATH),
               {"render", Q(dir.file("pictures.alb")), "1", Q(out)});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QImage shown(Q(out));
    // A file that could not be loaded gives a null image of size 0x0 and stops the test here,
    // before any pixel is read.
    ASSERT_EQ(shown.size(), QSize(1024, 768));

    // The same photos decoded here directly, at the resolution each needs.
    DriveTable::Instance().SetDiscFolders({disc.string()});
    // The drive is emptied before the search, so that FindDiscDrive has to look through the folder
    // just set and not go by an earlier result.
    DiscDrive().clear();
    AnsiString drive;
    ASSERT_EQ(FindDiscDrive(drive), 0);
    for (const Placed& p : kPictures) {
        SCOPED_TRACE(p.inner.left * 1000 + p.inner.top);
        QImage expected(1024, 768, QImage::Format_RGB32);
        // Any pixel of the photo's area that the direct decode leaves undrawn stays black and
        // counts as a difference.
        expected.fill(Qt::black);
        if (p.image) {
            // This item is never drawn. It only picks the resolution, and it needs the trimming
            // first because a trimmed picture spreads fewer source pixels over its rectangle: the
            // third one shows 300 source columns in 150.
            CPictureItem sizing;
            sizing.SetTrimming(p.trimming);
            const DiscResolution resolution = sizing.ChooseResolution(p.inner);
            CImageObject direct;
            ColorAdjustment adjustment;
            CPictureItem::EffectAdjustment(p.effect, adjustment);
            direct.SetColorAdjustment(adjustment);
            ASSERT_EQ(direct.Load(nullptr, p.inner, p.image, resolution, kFormatTrueColour,
                                  p.orientation, p.trimming, PictureFolderOf(drive)),
                      0);
            // The painter lives only to the end of this branch. It must be finished before the
            // pixels of the expected image are read below.
            QPainter painter(&expected);
            ASSERT_EQ(direct.DrawImage(&painter), 0);
        } else {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(ToQRect(p.inner), one);
        }
        // Inside the inner shape (clear of its border): the photo.
        const RECT core{p.inner.left + 3, p.inner.top + 3, p.inner.right - 3, p.inner.bottom - 3};
        QRegion inner;
        MakeShapeRegion(inner, core, p.shape);
        double sum = 0;
        int n = 0, far = 0;
        for (const QRect& r : inner)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const double d = Difference(shown.pixel(x, y), expected.pixel(x, y));
                    sum += d;
                    // The mean alone could hide a small area that is completely wrong, so pixels
                    // more than 40 off are counted as well. For the 57036 pixels of the first
                    // picture at most 1424 may be.
                    far += d > 40;
                    ++n;
                }
        // An empty or tiny region would make the limits below meaningless and the mean a division
        // by zero.
        ASSERT_GT(n, 1000);
        // A trimmed picture's refinement lands within a pixel of the direct
        // decode (its target edges map to whole pixels of the finer level).
        const bool trimmed = !(p.trimming == Trimming{});
        EXPECT_LT(sum / n, trimmed ? 6.0 : 4.0);
        EXPECT_LT(far, trimmed ? n / 15 : n / 40);
        if (p.effect == kEffectMonochrome) {
            // The middle of the width, 20 pixels below the top, lies inside the circle as well:
            // (550, 53) for the second picture.
            const QRgb c = shown.pixel((core.left + core.right) / 2, core.top + 20);
            EXPECT_LE(std::abs(qRed(c) - qBlue(c)), 6);
        } else if (p.effect == kEffectSepia) {
            // The mid-tones are warm (near white and black the tint fades).
            int mid = 0, warm = 0;
            for (const QRect& r : inner)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) {
                        const QRgb c = shown.pixel(x, y);
                        if (qGray(c) > 70 && qGray(c) < 180) {
                            ++mid;
                            warm += qRed(c) > qBlue(c) + 10;
                        }
                    }
            EXPECT_GT(mid, 1000);
            EXPECT_GT(warm, mid * 9 / 10);
        }
        // Between the outer and the inner shape: the frame's colour.
        if (p.width) {
            QRegion outer, innerFull;
            MakeShapeRegion(outer, Outer(p), p.shape);
            MakeShapeRegion(innerFull, p.inner, p.shape);
            // For the first picture the band is 312x212 less 300x200, or 6144 pixels, of which
            // more than 6021 must have exactly the frame's colour. The rest leaves room for the
            // edges.
            const QRegion band = outer - innerFull;
            int framed = 0, total = 0;
            for (const QRect& r : band)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) {
                        framed += shown.pixel(x, y) == ToRgb(p.frameColor);
                        ++total;
                    }
            ASSERT_GT(total, 100);
            EXPECT_GT(framed, total * 98 / 100);
        }
        // The outer rectangle's corner outside a round shape shows the mount.
        if (p.shape != kShapeSquare) {
            const RECT o = Outer(p);
            EXPECT_EQ(shown.pixel(o.left, o.top), qRgb(255, 255, 255));
        }
    }
    // The sample sits in the top left quarter of the 150x100 picture, which is 75x50, and above
    // the stripes, which begin at about row 45.
    EXPECT_LT(Difference(shown.pixel(kAnimationRect.left + 20, kAnimationRect.top + 15),
                         qRgb(240, 240, 240)),
              12);
    EXPECT_LT(
        Difference(shown.pixel(kZoomNormal.left + 20, kZoomNormal.top + 15), qRgb(60, 60, 200)),
        12);
    EXPECT_EQ(shown.pixel((kZoomRect.left + kZoomRect.right) / 2, kZoomRect.bottom - 20),
              qRgb(255, 255, 255));
    // The drive table is shared by the whole process, so later tests must not find this disc,
    // whose folder goes away with the test.
    DriveTable::Instance().SetDiscFolders({});
    DiscDrive().clear();
}

} // namespace

TEST(AlbumtoolRender, FindsTheAlbumsDiscAmongTheRememberedDiscs) {
    TempDir dir;
    const std::filesystem::path photos = dir.path() / "photos", disc = dir.path() / "disc";
    std::filesystem::create_directories(photos);
    ASSERT_TRUE(Photo(qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(200, 200, 30))
                    .save(Q((photos / "a.png").string())));
    auto run = [&](const QString& program, const QStringList& args, bool withDisc) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A value inherited from the caller's environment would tell the tool where the disc is,
        // and the run that has to find it by itself would prove nothing.
        env.remove("MOBRA_DISC");
        if (withDisc)
            env.insert("MOBRA_DISC", Q(disc.string()));
        p.setProcessEnvironment(env);
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    const QString mkvelkon = QString::fromUtf8(MOBRA_MKVELKON_PATH);
    const QString albumtool = QString::fromUtf8(MOBRA_ALBUMTOOL_PATH);
    // mkvelkon remembers the disc it made (in the run's own data folder).
    run(mkvelkon, {Q(photos.string()), Q(disc.string())}, false);
    run(albumtool, {"demo", Q(disc.string()), Q(dir.file("demo.alb"))}, false);
    run(albumtool, {"render", Q(dir.file("demo.alb")), "1", Q(dir.file("given.png"))}, true);
    run(albumtool, {"render", Q(dir.file("demo.alb")), "1", Q(dir.file("found.png"))}, false);
    const QImage given(Q(dir.file("given.png"))), found(Q(dir.file("found.png")));
    // Two null images compare equal, so without this check two failed renders would pass as the
    // same picture.
    ASSERT_FALSE(given.isNull());
    EXPECT_EQ(found, given);
}

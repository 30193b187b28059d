// mkvelkon run as a user runs it: discs from folders of photos, read back
// through the image-disc library.
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

#include <turbojpeg.h>

#include "support/temp_dir.h"
#include "vkd/crc32.h"
#include "vkd/vkd_jpeg.h"
#include "vkd/vkdlib.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    // Stays -1 unless the tool ends in time and by itself; a tool killed by a signal also gives
    // -1.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The tool's run; with `fileLimit`, its files may grow no larger (a disk that
// is full: a write past the limit fails with EFBIG).
ToolRun Mkvelkon(const QStringList& args, rlim_t fileLimit = RLIM_INFINITY) {
    QProcess p;
    // The modifier runs in the child between fork and exec, so the test's own process keeps its
    // limits. Both the limit and the ignored signal survive the exec. Without ignoring SIGXFSZ,
    // the first write past the limit would kill the tool instead of failing with an error it can
    // report.
    if (fileLimit != RLIM_INFINITY)
        p.setChildProcessModifier([fileLimit] {
            // Sets the soft and the hard limit alike, so the tool cannot raise its own limit again
            // without privileges.
            const rlimit r{fileLimit, fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &r);
            ::signal(SIGXFSZ, SIG_IGN);
        });
    p.start(QString::fromUtf8(MOBRA_MKVELKON_PATH), args);
    ToolRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// A photo with a red top band, a green middle and a blue bottom band.
QImage Bands(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w, h / 3, QColor(230, 20, 20));
    // The middle band takes the rows left over by the division: a height of 400 gives bands of
    // 133, 134 and 133 rows. With 230 against 20 in each colour, the strongest channel stays plain
    // after JPEG coding and scaling.
    p.fillRect(0, h / 3, w, h - 2 * (h / 3), QColor(20, 230, 20));
    p.fillRect(0, h - h / 3, w, h / 3, QColor(20, 20, 230));
    return img;
}

// The JPEG with an EXIF orientation tag (written by hand, as a camera does).
std::vector<uint8_t> WithExif(std::vector<uint8_t> jpeg, int exif) {
    // APP1 "Exif\0\0", big-endian TIFF, one IFD entry: Orientation (0x0112), SHORT, 1.
    const std::vector<uint8_t> app1 = {
        0xFF, 0xE1, 0x00, 0x22, 'E',  'x',           'i',  'f',  0,    0,    'M',  'M',
        0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,          0x00, 0x01, 0x01, 0x12, 0x00, 0x03,
        0x00, 0x00, 0x00, 0x01, 0x00, uint8_t(exif), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Goes in right behind the two-byte start-of-image marker, where readers look for the APP1
    // segment. Its length field, 0x22, is 34: the 36 bytes above less the two of the marker
    // itself.
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

// A JPEG of the picture with an EXIF orientation tag.
std::vector<uint8_t> JpegWithExif(const QImage& picture, int exif) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> jpeg;
    // The row stride is passed on because QImage pads rows to a multiple of four bytes, so it can
    // exceed three times the width. The check is an EXPECT since an ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(vkd::EncodeRgb(rgb.constBits(), rgb.width(), rgb.height(), int(rgb.bytesPerLine()),
                               90, false, &jpeg));
    return WithExif(std::move(jpeg), exif);
}

// A CMYK JPEG of the picture (as Adobe programs write them: inverted, the way
// Qt reads them back) with an EXIF orientation tag. TurboJPEG cannot turn
// these into RGB, so mkvelkon reads them through Qt.
std::vector<uint8_t> CmykJpegWithExif(const QImage& picture, int exif) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> cmyk(size_t(rgb.width()) * rgb.height() * 4);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const uint8_t* in = rgb.constScanLine(y) + 3 * x;
            uint8_t* out = cmyk.data() + (size_t(y) * rgb.width() + x) * 4;
            // In the inverted form 255 means no ink, so red, green and blue serve directly as
            // cyan, magenta and yellow, and 255 in the fourth byte means no black. The red band
            // (230,20,20) becomes little cyan with much magenta and yellow.
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    tjhandle tj = tjInitCompress();
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    // A pitch of 0 tells TurboJPEG that the rows are tightly packed, which matches how `cmyk` is
    // filled. With `buf` null the library allocates the output itself, so the bytes are copied out
    // before tjFree releases them.
    EXPECT_EQ(tjCompress2(tj, cmyk.data(), rgb.width(), 0, rgb.height(), TJPF_CMYK, &buf, &len,
                          TJSAMP_444, 90, 0),
              0);
    std::vector<uint8_t> jpeg(buf, buf + len);
    tjFree(buf);
    tjDestroy(tj);
    return WithExif(std::move(jpeg), exif);
}

// The picture as stored rotated so that EXIF `exif` (6: turn clockwise to show) shows `upright`.
QImage StoredFor(const QImage& upright, int exif) {
    QTransform t;
    // Applies the opposite of the turn a viewer makes. For EXIF 6 an upright 640 x 480 picture is
    // turned a quarter anticlockwise and stored as 480 x 640; the viewer's clockwise quarter turn
    // brings it back. A value other than 3, 6 or 8 leaves the picture as it is.
    t.rotate(exif == 6 ? -90 : exif == 8 ? 90 : exif == 3 ? 180 : 0);
    return upright.transformed(t);
}

// Reads picture `n`, counted from 1, back through the tool into `out` and loads that file. `extra`
// follows the positional arguments. A failed run is recorded but does not stop the caller, so
// callers check the size before they look at pixels.
QImage Extract(const fs::path& disc, int n, int level, const fs::path& out,
               const QStringList& extra = {}) {
    const ToolRun r = Mkvelkon(
        QStringList{"--extract", Q(disc), QString::number(n), QString::number(level), Q(out)} +
        extra);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return QImage(Q(out));
}

// Dominant channel (0 red, 1 green, 2 blue) of a pixel.
int Dominant(const QImage& img, int x, int y) {
    const QColor c = img.pixelColor(x, y);
    // Red has to beat both others outright; a tie between green and blue, and so any grey, counts
    // as blue. The answer means something only for strongly coloured pixels.
    if (c.red() > c.green() && c.red() > c.blue())
        return 0;
    return c.green() > c.blue() ? 1 : 2;
}

// The red, green and blue bands of Bands() from top to bottom.
void ExpectUprightBands(const QImage& img) {
    const int cx = img.width() / 2;
    // Padded photos leave black bars; the bands are measured inside the photo.
    EXPECT_EQ(Dominant(img, cx, img.height() / 2), 1);
    // Skips the black bars from the top and then from the bottom. The limit of 30 lies below the
    // darkest band: blue (20,20,230) has a qGray of 52 and red (230,20,20) one of 92, while a bar
    // stays close to 0.
    int top = 0;
    while (top < img.height() && qGray(img.pixel(cx, top)) < 30)
        ++top;
    int bottom = img.height() - 1;
    while (bottom > 0 && qGray(img.pixel(cx, bottom)) < 30)
        --bottom;
    // Ten rows inside the photo is past the edge, where scaling and compression mix the band with
    // the bar.
    EXPECT_EQ(Dominant(img, cx, top + 10), 0);
    EXPECT_EQ(Dominant(img, cx, bottom - 10), 2);
}

// Peak signal-to-noise ratio in decibels over the three colour channels; higher means more alike.
// Both pictures must have the same size, since `b` is read at the coordinates of `a`. The limit of
// 30 used below allows a mean squared error of about 65, roughly 8 of 255 steps per channel.
double Psnr(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The shifts pick blue, green and red out of a QRgb; alpha is left out.
            for (int s : {0, 8, 16}) {
                const double d = double((p >> s) & 0xFF) - double((q >> s) & 0xFF);
                sum += d * d;
            }
        }
    const double mse = sum / (3.0 * a.width() * a.height());
    // Identical pictures have no error to divide by, so they get a fixed high value.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

TEST(Mkvelkon, MakesADiscFromJpegPngAndBmpInNameOrder) {
    TempDir dir;
    const fs::path photos = dir.path() / "photos", disc = dir.path() / "disc";
    fs::create_directories(photos);
    // a: landscape PNG; b: portrait BMP; c: JPEG stored sideways with EXIF 6;
    // d: a broken JPEG; e: not a photo at all.
    ASSERT_TRUE(Bands(600, 400).save(Q(photos / "a.png")));
    // The one portrait photo that counts as such: it is expected on the disc in landscape form
    // with orientation 7, so it has to be extracted with that turn.
    ASSERT_TRUE(Bands(300, 500).save(Q(photos / "b.bmp")));
    // Stored as 480 x 640 but shown as 640 x 480. The tool must apply the EXIF turn before it
    // decides between portrait and landscape, which is why picture 3 is expected with orientation
    // 0.
    WriteAllBytes((photos / "c.jpg").string(), JpegWithExif(StoredFor(Bands(640, 480), 6), 6));
    WriteAllBytes((photos / "d.jpg").string(), std::vector<uint8_t>(300, 0x42));
    WriteAllBytes((photos / "e.txt").string(), {'h', 'i'});

    const ToolRun r = Mkvelkon({"--label", "Summer", Q(photos), Q(disc)});
    // One unreadable photo makes the exit code nonzero, but the disc is still made from the other
    // three. The text file is no photo and gets no picture.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("d.jpg"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << "no progress bar without a terminal";
    EXPECT_TRUE(fs::exists(disc / "velkon" / "overview.vkd"));
    EXPECT_TRUE(fs::exists(disc / "velkon" / "IMAGES" / "img0003.vkd"));
    EXPECT_FALSE(fs::exists(disc / "velkon" / "IMAGES" / "img0004.vkd"));

    const ToolRun info = Mkvelkon({"--info", Q(disc)});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("identity: Summer-"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("pictures: 3"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("1  levels 1,2,3,4    orientation 0"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("2  levels 1,2,3,4    orientation 7"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("3  levels 1,2,3,4    orientation 0"), std::string::npos) << info.out;

    // Every picture comes out upright when drawn with its recorded orientation.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        // Only the portrait picture needs its recorded turn, which swaps the level 3 size of 768 x
        // 512 to 512 x 768.
        const QStringList turn = n == 2 ? QStringList{"--orientation", "7"} : QStringList{};
        const QImage img = Extract(disc, n, 3, dir.path() / "x.png", turn);
        ASSERT_EQ(img.size(), n == 2 ? QSize(512, 768) : QSize(768, 512));
        ExpectUprightBands(img);
    }

    // The library reads the identity the tool wrote.
    HVKDOVERVIEW ov = 0;
    // The overview is opened on a descriptor that the test owns: the library's handle is closed
    // first, then the descriptor.
    const int fd = ::open((disc / "velkon" / "overview.vkd").c_str(), O_RDONLY);
    ASSERT_EQ(VkdOpenOverview(fd, &ov), VKD_OK);
    // Room for 34 characters and the terminator. Zero filling keeps the string functions below
    // within the array as long as the library writes no more than 34.
    char id[35] = {};
    EXPECT_EQ(VkdOverviewGetIdentity(ov, id), VKD_OK);
    EXPECT_EQ(std::string(id).rfind("Summer-", 0), 0u);
    EXPECT_LE(std::strlen(id), 34u);
    VkdCloseOverview(ov);
    ::close(fd);

    // Made again from the same folder without two photos: the disc keeps the
    // picture of the removed one; --new makes a disc of what is there now.
    fs::remove(photos / "d.jpg");
    fs::remove(photos / "c.jpg");
    // The broken photo is gone, so the exit code is 0 now. The disc still counts three pictures,
    // because a.png and b.bmp are unchanged and the picture of c.jpg is kept.
    const ToolRun again = Mkvelkon({Q(photos), Q(disc)});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("3 pictures, unchanged, identity Summer-"), std::string::npos)
        << again.out;
    const ToolRun fresh = Mkvelkon({"--new", Q(photos), Q(disc)});
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_FALSE(fs::exists(disc / "velkon" / "IMAGES" / "img0003.vkd"));
    const ToolRun info2 = Mkvelkon({"--info", Q(disc)});
    // Without --label the new disc does not take over "Summer"; the default name carries the count
    // of its pictures, here 2.
    EXPECT_NE(info2.out.find("identity: DISC-0002-"), std::string::npos) << info2.out;
}

TEST(Mkvelkon, JpegsThatCannotBeDecodedAreNamedAndLeftOut) {
    TempDir dir;
    const fs::path photos = dir.path() / "photos", disc = dir.path() / "disc";
    fs::create_directories(photos);
    // Detail everywhere, so that the damage falls on coded picture data.
    QImage detail = Bands(900, 600);
    for (int y = 0; y < detail.height(); ++y)
        for (int x = 0; x < detail.width(); ++x)
            if ((x * 7 + y * 13) % 5 == 0)
                detail.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    const std::vector<uint8_t> jpeg = JpegWithExif(detail, 1);
    std::vector<uint8_t> flipped = jpeg;
    // Damages single bytes from a third of the file onwards, a twentieth of its length apart: a
    // file of 60000 bytes is hit 14 times, from 20000 to 59000. XOR with a nonzero value changes
    // the byte whatever it was, and the headers at the front stay whole.
    for (size_t i = jpeg.size() / 3; i < jpeg.size(); i += jpeg.size() / 20)
        flipped[i] ^= 0x5A;
    // Keeps the first 3 percent, 1800 of 60000 bytes, so the file starts as a JPEG and breaks off
    // early.
    const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + jpeg.size() * 3 / 100);
    ASSERT_TRUE(Bands(600, 400).save(Q(photos / "a.png")));
    WriteAllBytes((photos / "flipped.jpg").string(), flipped);
    WriteAllBytes((photos / "cut.jpg").string(), cut);

    const ToolRun r = Mkvelkon({Q(photos), Q(disc)});
    // Exit code 1 means that photos were left out while a disc was still made, here with a.png
    // alone. A failure to write the disc gives 2 in the full-disk test.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("flipped.jpg"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cut.jpg"), std::string::npos) << r.err;
    const ToolRun info = Mkvelkon({"--info", Q(disc)});
    EXPECT_NE(info.out.find("pictures: 1"), std::string::npos) << info.out;
}

TEST(Mkvelkon, CmykJpegIsTurnedByItsExifOrientationToo) {
    TempDir dir;
    const fs::path photos = dir.path() / "photos", disc = dir.path() / "disc";
    fs::create_directories(photos);
    WriteAllBytes((photos / "c.jpg").string(), CmykJpegWithExif(StoredFor(Bands(640, 480), 6), 6));
    const ToolRun r = Mkvelkon({Q(photos), Q(disc)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const ToolRun info = Mkvelkon({"--info", Q(disc)});
    // Had the tag been ignored, the stored 480 x 640 picture would count as portrait and its bands
    // would run from side to side, so both this line and the bands below would fail.
    EXPECT_NE(info.out.find("1  levels 1,2,3,4    orientation 0"), std::string::npos) << info.out;
    const QImage img = Extract(disc, 1, 3, dir.path() / "x.png");
    ASSERT_EQ(img.size(), QSize(768, 512));
    ExpectUprightBands(img);
}

TEST(Mkvelkon, FitPadOrCropAndLargePhotosGetLevelFive) {
    TempDir dir;
    const fs::path photos = dir.path() / "photos";
    fs::create_directories(photos);
    QImage square(2400, 2400, QImage::Format_RGB32);
    square.fill(QColor(200, 200, 200));
    ASSERT_TRUE(square.save(Q(photos / "square.png")));
    for (const char* fit : {"pad", "crop"}) {
        SCOPED_TRACE(fit);
        const fs::path disc = dir.path() / fit;
        const ToolRun r = Mkvelkon({"--fit", fit, Q(photos), Q(disc)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const ToolRun info = Mkvelkon({"--info", Q(disc)});
        // Padded, the square fills a 3600x2400 frame; cropped only 2400x1600.
        EXPECT_NE(
            info.out.find(std::string("levels ") + (fit[0] == 'p' ? "1,2,3,4,5" : "1,2,3,4 ")),
            std::string::npos)
            << info.out;
        const QImage img = Extract(disc, 1, 2, dir.path() / "fit.png");
        ASSERT_EQ(img.size(), QSize(384, 256));
        // At level 2 the padded square is 256 pixels wide in a frame of 384, with bars of 64 on
        // each side. Column 3 therefore lies in the black bar when padded and in the light grey
        // photo when cropped.
        const int edge = qGray(img.pixel(3, 128));
        if (fit[0] == 'p')
            EXPECT_LT(edge, 20);
        else
            EXPECT_GT(edge, 180);
    }
    EXPECT_NE(Mkvelkon({"--fit", "stretch", Q(photos), Q(dir.path() / "x")}).exitCode, 0);
}

TEST(Mkvelkon, ExtractOptionsAndErrors) {
    TempDir dir;
    const fs::path photos = dir.path() / "photos", disc = dir.path() / "disc";
    fs::create_directories(photos);
    ASSERT_TRUE(Bands(900, 600).save(Q(photos / "one.png")));
    ASSERT_EQ(Mkvelkon({Q(photos), Q(disc)}).exitCode, 0);
    // Only the size is checked here: the colour adjustment and the other output format must not
    // change the 192 x 128 of level 1.
    const QImage sepia = Extract(disc, 1, 1, dir.path() / "s.png",
                                 {"--adjust", "0,100,30,0,-200,0,0", "--format", "13"});
    ASSERT_EQ(sepia.size(), QSize(192, 128));
    const QImage grey = Extract(disc, 1, 1, dir.path() / "g.png", {"--adjust", "0,0,0,0,-200,0,0"});
    // Row 20 of 128 lies inside the red band, since 900 x 600 is already 3:2 and gets no bars.
    // Equal channels there can only come from the adjustment having taken the colour out.
    const QColor g = grey.pixelColor(96, 20);
    EXPECT_EQ(g.red(), g.green());
    EXPECT_EQ(g.green(), g.blue());
    // Each of these asks for something that is not there: level 5 of a photo too small to have it,
    // a second picture on a disc of one, an adjustment with two numbers where the calls above give
    // seven, a disc and a photo folder that do not exist.
    EXPECT_NE(Mkvelkon({"--extract", Q(disc), "1", "5", Q(dir.path() / "n.png")}).exitCode, 0);
    EXPECT_NE(Mkvelkon({"--extract", Q(disc), "2", "1", Q(dir.path() / "n.png")}).exitCode, 0);
    EXPECT_NE(Mkvelkon({"--extract", Q(disc), "1", "1", Q(dir.path() / "n.png"), "--adjust", "1,2"})
                  .exitCode,
              0);
    EXPECT_NE(Mkvelkon({"--info", Q(dir.path() / "nothing")}).exitCode, 0);
    EXPECT_NE(Mkvelkon({Q(dir.path() / "no-photos"), Q(disc)}).exitCode, 0);
    // A folder without photos names every kind it would have read.
    fs::create_directories(dir.path() / "empty");
    // Aimed at a disc that already exists, so the error has to come from the empty folder and not
    // from the target.
    const ToolRun empty = Mkvelkon({Q(dir.path() / "empty"), Q(disc)});
    EXPECT_NE(empty.exitCode, 0);
    EXPECT_NE(empty.err.find("HEIF, AVIF, WebP or TIFF"), std::string::npos) << empty.err;
}

TEST(Mkvelkon, ARunWithNoUsablePhotoLeavesTheOldDiscWhole) {
    TempDir dir;
    const fs::path good = dir.path() / "good", bad = dir.path() / "bad", disc = dir.path() / "disc";
    fs::create_directories(good);
    fs::create_directories(bad);
    ASSERT_TRUE(Bands(900, 600).save(Q(good / "a.png")));
    ASSERT_TRUE(Bands(600, 900).save(Q(good / "b.png")));
    ASSERT_EQ(Mkvelkon({Q(good), Q(disc)}).exitCode, 0);
    {
        // The name says JPEG and the contents do not, so the tool takes the file as a photo and
        // fails on decoding it, leaving it with nothing to put on a disc.
        FILE* f = std::fopen((bad / "broken.jpg").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a photo", f);
        std::fclose(f);
    }
    EXPECT_NE(Mkvelkon({Q(bad), Q(disc)}).exitCode, 0);
    // The overview still names two pictures, and both are still there.
    const ToolRun info = Mkvelkon({"--info", Q(disc)});
    EXPECT_EQ(info.exitCode, 0) << info.out << info.err;
    EXPECT_NE(info.out.find("pictures: 2"), std::string::npos) << info.out;
    EXPECT_TRUE(fs::exists(disc / "velkon" / "IMAGES" / "img0001.vkd"));
    EXPECT_TRUE(fs::exists(disc / "velkon" / "IMAGES" / "img0002.vkd"));
}

TEST(Mkvelkon, LevelThreeMatchesRealPhotographs) {
    const fs::path source = "/usr/share/backgrounds/mate/nature";
    if (!fs::exists(source))
        GTEST_SKIP() << "no photographs: install the Debian package mate-backgrounds";
    TempDir dir;
    const fs::path photos = dir.path() / "photos", disc = dir.path() / "disc";
    fs::create_directories(photos);
    std::vector<fs::path> picked;
    for (const char* name : {"Dune.jpg", "LadyBird.jpg", "Storm.jpg", "Wood.jpg"})
        if (fs::exists(source / name)) {
            fs::copy_file(source / name, photos / name);
            picked.push_back(photos / name);
        }
    ASSERT_FALSE(picked.empty());
    // Pictures on the disc are numbered in name order, so after sorting picked[i] is picture i +
    // 1. In another order the comparison would be between different photographs.
    std::sort(picked.begin(), picked.end());
    ASSERT_EQ(Mkvelkon({Q(photos), Q(disc)}).exitCode, 0);
    for (size_t i = 0; i < picked.size(); ++i) {
        SCOPED_TRACE(picked[i].string());
        QImage photo(Q(picked[i]));
        ASSERT_FALSE(photo.isNull());
        ASSERT_GE(photo.width(), photo.height()) << "the chosen photographs are landscape";
        // The reference: the photo padded into 3:2 on black, scaled smoothly to 768x512.
        const int fw = std::max(photo.width(), int(std::lround(photo.height() * 1.5)));
        const int fh = std::max(photo.height(), int(std::lround(photo.width() / 1.5)));
        QImage frame(fw, fh, QImage::Format_RGB32);
        frame.fill(Qt::black);
        // The unnamed painter is destroyed at the end of the statement, so the drawing is finished
        // before the frame is scaled.
        QPainter(&frame).drawImage((fw - photo.width()) / 2, (fh - photo.height()) / 2, photo);
        const QImage ref = frame.scaled(768, 512, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage got = Extract(disc, int(i) + 1, 3, dir.path() / "l3.png")
                               .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(got.size(), QSize(768, 512));
        const double psnr = Psnr(got, ref);
        EXPECT_GT(psnr, 30.0);
        // Puts the measured value into the test report, where a slow loss of quality shows before
        // the limit is reached.
        RecordProperty(picked[i].filename().string(), std::to_string(psnr));
    }
}

TEST(Mkvelkon, ShowsAProgressBarOnATerminal) {
    if (!fs::exists("/usr/bin/script"))
        GTEST_SKIP() << "no script(1) to give the tool a terminal";
    TempDir dir;
    const fs::path photos = dir.path() / "photos";
    fs::create_directories(photos);
    for (const char* name : {"a.png", "b.png"})
        ASSERT_TRUE(Bands(300, 200).save(Q(photos / name)));
    // script(1) runs the tool with its output on a pseudo-terminal.
    QProcess p;
    const QString command =
        QString("'%1' '%2' '%3'")
            .arg(QString::fromUtf8(MOBRA_MKVELKON_PATH), Q(photos), Q(dir.path() / "disc"));
    // Of script's options, q silences its own messages, e hands on the exit code of the command
    // and c names the command. The command goes through a shell, hence the quotes around the
    // paths, and the recording itself is dropped into /dev/null.
    p.start("/usr/bin/script", {"-qec", command, "/dev/null"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const std::string out = p.readAllStandardOutput().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << out;
    // A carriage return before the bracket shows that the bar is redrawn in place. The other tests
    // read the tool through a pipe, where the first one checks that no carriage return appears.
    EXPECT_NE(out.find("\r["), std::string::npos) << out;
    EXPECT_NE(out.find("2/2"), std::string::npos) << out;
}

namespace {

// Every file below `dir` with the size and checksum of its bytes.
std::map<std::string, std::string> Tree(const fs::path& dir) {
    // The keys are paths relative to `dir`, so trees in different places can be compared, and one
    // extra, missing or renamed file makes two maps differ. Empty folders do not show.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) {
            const std::vector<uint8_t> bytes = ReadAllBytes(e.path().string());
            files[fs::relative(e.path(), dir).string()] =
                std::to_string(bytes.size()) + "/" +
                std::to_string(vkd::Crc32(0, bytes.data(), bytes.size()));
        }
    return files;
}

// Writes photos numbered from `from` up to from + count - 1. A later call with higher numbers adds
// to the folder without touching the earlier files.
void Photos(const fs::path& folder, int from, int count) {
    fs::create_directories(folder);
    for (int i = from; i < from + count; ++i) {
        QImage img = Bands(900, 600);
        // One pixel that depends on the number gives photos of the same bands different contents.
        // The number has to stay at 255 or below for its colour to be valid.
        img.setPixel(i, i, qRgb(i, 255 - i, 7));
        ASSERT_TRUE(
            img.save(Q(folder / QString("p%1.png").arg(i, 3, 10, QChar('0')).toStdString())));
    }
}

} // namespace

TEST(Mkvelkon, AFullDiskFailsTheRunAndLeavesTheOldDiscByteForByte) {
    TempDir dir;
    const fs::path photos = dir.path() / "photos", disc = dir.path() / "disc";
    Photos(photos, 1, 4);
    ASSERT_EQ(Mkvelkon({Q(photos), Q(disc)}).exitCode, 0);
    const auto old = Tree(disc);
    // Four more photos give the next runs something to write; with an unchanged folder the tool
    // could finish without reaching the limit.
    Photos(photos, 5, 4);
    for (const char* mode : {"grow", "--new"}) {
        SCOPED_TRACE(mode);
        QStringList args{Q(photos), Q(disc)};
        // "grow" is only a label for the trace and adds no argument; that run extends the old
        // disc, the other replaces it.
        if (mode[0] == '-')
            args.prepend(mode);
        // No file may grow beyond 16 KiB, a limit the new disc's files are expected to pass. It
        // holds for this one child process only.
        const ToolRun r = Mkvelkon(args, 16 * 1024);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err; // EFBIG
        // The comparison covers names as well as contents, so a half-written file left next to the
        // old ones would fail too.
        EXPECT_EQ(Tree(disc), old);
    }
    // A first disc that does not fit leaves no disc folder.
    const ToolRun r = Mkvelkon({Q(photos), Q(dir.path() / "fresh")}, 16 * 1024);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_FALSE(fs::exists(dir.path() / "fresh"));
}

TEST(Mkvelkon, AKilledRunLeavesTheOldDiscAndTheNextRunNoLitter) {
    TempDir dir;
    const fs::path photos = dir.path() / "photos", disc = dir.path() / "disc";
    Photos(photos, 1, 3);
    ASSERT_EQ(Mkvelkon({Q(photos), Q(disc)}).exitCode, 0);
    const auto old = Tree(disc);
    // The loop below changes the disc on purpose, so it needs an untouched copy to go back to.
    fs::copy(disc, dir.path() / "pristine", fs::copy_options::recursive);
    Photos(photos, 4, 6);
    // Killed at moments spread over a run: the old disc, or the whole new one.
    QElapsedTimer clock;
    clock.start();
    // Times a full run over the same nine photos and with the same two jobs, but into another
    // folder, so the disc under test is still the old one.
    ASSERT_EQ(Mkvelkon({"--jobs", "2", Q(photos), Q(dir.path() / "timing")}).exitCode, 0);
    const qint64 run = std::max<qint64>(clock.elapsed(), 20);
    int oldSeen = 0;
    for (int k = 0; k < 8; ++k) {
        QProcess p;
        p.start(QString::fromUtf8(MOBRA_MKVELKON_PATH), {"--jobs", "2", Q(photos), Q(disc)});
        ASSERT_TRUE(p.waitForStarted());
        // Spreads the eight kills evenly: for a run of 800 ms they come after 0, 100 and so on up
        // to 700 ms. The lower bound of 20 ms keeps the moments apart when a run is very short.
        QThread::msleep(unsigned(run * k / 8));
        ::kill(pid_t(p.processId()), SIGKILL);
        // Waits until the killed process is gone, so nothing can still write while the disc is
        // inspected.
        p.waitForFinished();
        const ToolRun info = Mkvelkon({"--info", Q(disc)});
        ASSERT_EQ(info.exitCode, 0) << "damaged after a kill at " << run * k / 8 << " ms";
        // The line break after the number keeps 3 from matching 30 and more. Whichever count is
        // found, it must be the old 3 or the full 9; a number in between would be a half-made
        // disc.
        if (info.out.find("pictures: 3\n") != std::string::npos) {
            ++oldSeen;
            auto now = Tree(disc);
            // A killed tool cannot tidy up, so entries whose names start with ".velkon-" are
            // allowed here and taken out before the comparison. The rest must equal the old disc.
            std::erase_if(now, [](const auto& f) { return f.first.rfind(".velkon-", 0) == 0; });
            EXPECT_EQ(now, old);
        } else {
            EXPECT_NE(info.out.find("pictures: 9\n"), std::string::npos) << info.out;
        }
        // Back to the old disc for the next kill.
        fs::remove_all(disc);
        fs::copy(dir.path() / "pristine", disc, fs::copy_options::recursive);
    }
    // If each kill had come too late, the comparison with the old disc would not have run at all.
    EXPECT_GT(oldSeen, 0);
    // Litter of a killed run goes with the next run.
    QProcess p;
    p.start(QString::fromUtf8(MOBRA_MKVELKON_PATH), {"--jobs", "1", Q(photos), Q(disc)});
    ASSERT_TRUE(p.waitForStarted());
    // A third of the measured time, and with one job instead of two, aims the kill at the middle
    // of the work, when temporary files are likely to be there.
    QThread::msleep(unsigned(run / 3));
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    ASSERT_EQ(Mkvelkon({Q(photos), Q(disc)}).exitCode, 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(disc))
        names.push_back(e.path().filename().string());
    // The directory iterator also reports names that begin with a dot, so a leftover working
    // folder would show up beside "velkon".
    EXPECT_EQ(names, std::vector<std::string>{"velkon"});
}

TEST(Mkvelkon, GrowsTheDiscOfTheSameFolderAndTakesSubfolders) {
    TempDir dir;
    const fs::path photos = dir.path() / "photos", disc = dir.path() / "disc";
    Photos(photos, 1, 2);
    const ToolRun first = Mkvelkon({Q(photos), Q(disc)});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Takes everything from the word to the end of the output, line break included. The second run
    // must therefore print exactly the same identity, not merely one that begins alike.
    const std::string identity = first.out.substr(first.out.find("identity "));
    Photos(photos / "sub", 3, 1);
    WriteAllBytes((photos / "notes.txt").string(), {'x'});
    const ToolRun grown = Mkvelkon({"--recursive", Q(photos), Q(disc)});
    EXPECT_EQ(grown.exitCode, 0) << grown.err;
    // The photo in the subfolder is the one new picture; the two at the top are recognised as
    // unchanged and kept.
    EXPECT_NE(grown.out.find("3 pictures (1 new, 0 made again, 2 kept), " + identity),
              std::string::npos)
        << grown.out;
    EXPECT_NE(grown.err.find("left out 1 file that is not a photo"), std::string::npos)
        << grown.err;
}

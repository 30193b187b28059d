/*
 * Builds small albums with CAlbumFile in a temporary folder, runs the albumtool program on them as
 * a child process, and judges its render command by exit code, error text and the pixels of the
 * PNG it writes. WriteAlbum supplies the two-page album for the drawing and bad-argument tests,
 * which run the tool through Albumtool(). The bitmap-folder test writes its own album and starts
 * the process itself, because its result depends on the working directory. An album has to be
 * written before the tool is started, since the two share nothing but files.
 */
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "album/album_file.h"
#include "objects/caption_item.h"
#include "platform/native_path.h"
#include "support/temp_dir.h"

namespace {

// A tool that does not start, runs past a minute or crashes gives -1, which matches none of the
// exit codes expected here. On the early return `err` keeps whatever text it held before.
int Albumtool(const QStringList& args, std::string* err = nullptr) {
    QProcess p;
    p.start(QString::fromUtf8(MOBRA_ALBUMTOOL_PATH), args);
    if (!p.waitForFinished(60000))
        return -1;
    if (err)
        *err = p.readAllStandardError().toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Page 1: a plain mount; page 2: a white mount with a pattern and a boxed caption.
void WriteAlbum(const std::string& path) {
    // The function returns void because the ASSERT macros below leave it with a plain return.
    CAlbumFile album;
    album.Header().editRect = RECT{0, 0, 800, 600};
    album.Header().pageCount = 2;
    auto one = std::make_unique<CAlbumPage>(1);
    MountRecord plain;
    plain.rect = RECT{0, 0, 800, 600};
    plain.backgroundColor = RGB(12, 34, 56);
    plain.pattern = 0;
    one->records.emplace_back(plain);
    album.ReplacePage(std::move(one));

    auto two = std::make_unique<CAlbumPage>(2);
    MountRecord white = plain;
    white.backgroundColor = RGB(255, 255, 255);
    white.pattern = 7;
    two->records.emplace_back(white);
    CaptionRecord caption;
    // Only the corner matters here: right and bottom are 0, yet the test finds the box at
    // (100,100) and the text to the right of and below it.
    caption.rect = RECT{100, 100, 0, 0};
    caption.text = AnsiString::Ascii("Hello");
    caption.textColor = RGB(0, 0, 0);
    caption.backgroundColor = RGB(255, 0, 0);
    caption.backgroundOn = 1;
    caption.font = CCaptionItem::DefaultFont(36);
    two->records.emplace_back(caption);
    album.ReplacePage(std::move(two));

    AnsiString albumPath;
    ASSERT_TRUE(NativeToWindowsPath(path, albumPath));
    album.SetFilePath(albumPath);
    ASSERT_EQ(album.Write(), 0);
}

TEST(AlbumtoolRender, WritesThePageAsComposed) {
    TempDir dir;
    const std::string album = dir.file("render.alb");
    WriteAlbum(album);

    const std::string out1 = dir.file("one.png");
    ASSERT_EQ(Albumtool({"render", Q(album), "1", Q(out1)}), 0);
    const QImage one(Q(out1));
    ASSERT_EQ(one.size(), QSize(800, 600)); // the album's page size
    // Samples 67 rows by 73 columns, 4891 points; the odd steps keep the samples from lining up
    // with a regular pattern of even period.
    for (int y = 0; y < 600; y += 9)
        for (int x = 0; x < 800; x += 11)
            ASSERT_EQ(one.pixel(x, y), qRgb(12, 34, 56)) << x << "," << y;

    const std::string out2 = dir.file("two.png");
    ASSERT_EQ(Albumtool({"render", Q(album), "2", Q(out2)}), 0);
    const QImage two(Q(out2));
    ASSERT_EQ(two.size(), QSize(800, 600));
    EXPECT_EQ(two.pixel(700, 500), qRgb(255, 255, 255)); // a white mount stays plain white
    EXPECT_EQ(two.pixel(100, 100), qRgb(255, 0, 0));     // the caption's box
    // Counts exact black only, so smoothed letter edges mixed with the red box are left out; more
    // than 30 of the 9000 pixels searched must be text.
    int black = 0;
    for (int y = 100; y < 160; ++y)
        for (int x = 100; x < 250; ++x)
            black += two.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(black, 30);
}

// An album named without a folder: its ".\Image\" folder is the one beside it,
// not one at the root of the file system.
TEST(AlbumtoolRender, BitmapFolderOfAnAlbumNamedWithoutFolder) {
    TempDir dir;
    QDir().mkpath(Q(dir.file("Image")));
    QImage bmp(40, 30, QImage::Format_RGB32);
    bmp.fill(qRgb(0, 200, 0));
    ASSERT_TRUE(bmp.save(Q(dir.file("Image/pic.bmp")), "BMP"));

    CAlbumFile album;
    album.Header().editRect = RECT{0, 0, 400, 300};
    album.Header().bitmapFolder = AnsiString::Ascii(".\\Image\\");
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord mount;
    mount.rect = RECT{0, 0, 400, 300};
    mount.backgroundColor = RGB(255, 255, 255);
    page->records.emplace_back(mount);
    BitmapPictureRecord picture;
    // The frame is 80 x 60, twice the 40 x 30 bitmap in each direction, and the pixel read at the
    // end, (140,130), is its centre.
    picture.frame.rect = RECT{100, 100, 180, 160};
    picture.path = AnsiString::Ascii("pic.bmp");
    picture.extent = RECT{0, 0, 40, 30};
    page->records.emplace_back(picture);
    album.ReplacePage(std::move(page));
    AnsiString albumPath;
    ASSERT_TRUE(NativeToWindowsPath(dir.file("render.alb"), albumPath));
    album.SetFilePath(albumPath);
    ASSERT_EQ(album.Write(), 0);

    QProcess p;
    // Running inside the album's folder lets the album be named as plain "render.alb", with no
    // folder part to take the picture folder from.
    p.setWorkingDirectory(Q(dir.path().string()));
    p.start(QString::fromUtf8(MOBRA_ALBUMTOOL_PATH), {"render", "render.alb", "1", "out.png"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage out(Q(dir.file("out.png")));
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.pixel(140, 130), qRgb(0, 200, 0));
}

TEST(AlbumtoolRender, ReportsBadArguments) {
    TempDir dir;
    const std::string album = dir.file("render.alb");
    WriteAlbum(album);
    std::string err;
    // Exit code 2 stands for a well-formed command that fails on its files or pages, 1 for
    // arguments that are wrong in themselves, such as "zero" for a page number.
    EXPECT_EQ(Albumtool({"render", Q(album), "9", Q(dir.file("x.png"))}, &err), 2);
    EXPECT_NE(err.find("no page 9"), std::string::npos) << err;
    EXPECT_EQ(Albumtool({"render", Q(album), "zero", Q(dir.file("x.png"))}), 1);
    EXPECT_EQ(Albumtool({"render", Q(dir.file("missing.alb")), "1", Q(dir.file("x.png"))}), 2);
    EXPECT_EQ(Albumtool({"render", Q(album), "1"}), 1);
    // The picture goes through the atomic writer: no folder, no file, and why.
    const std::string nowhere = dir.file("no/dir/x.png");
    EXPECT_EQ(Albumtool({"render", Q(album), "1", Q(nowhere)}, &err), 2);
    EXPECT_NE(err.find("albumtool: " + nowhere + ": "), std::string::npos) << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    EXPECT_FALSE(QDir(Q(dir.file("no"))).exists());
}

} // namespace

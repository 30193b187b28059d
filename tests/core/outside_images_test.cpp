// Images from outside the album: copied into its bitmap folder under a name
// that overwrites nothing, and image files dropped on the page as bitmap
// pictures, one undo step a drop; files that are not images named.
#include <QImage>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "album/program_values.h"
#include "objects/page_object.h"
#include "support/temp_dir.h"
#include "view/outside_images.h"
#include "view_test_support.h"

namespace fs = std::filesystem;

namespace {

// Exercises the path of an image from bytes or a file on disk into the album's bitmap folder, and
// from there onto the page. The helpers make text bytes and image files and point the program's
// global bitmap folder at a temporary one. The first two tests call the copying functions
// directly; the last two drop files on a real view and check the folder, the pictures, the message
// boxes and undo. The folder setting must be in place before a copy or drop.
std::vector<uint8_t> Bytes(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// The file name's extension picks the format. A failed save is reported, but the assertion leaves
// just this helper, and the calling test runs on.
void SaveImage(const fs::path& path, int w, int h, QColor colour = Qt::darkCyan) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(QString::fromStdString(path.string())));
}

// The album's bitmap folder is `folder` while it lives.
class BitmapFolderIs {
public:
    // The old value is taken in the initialiser, before the body overwrites it. The setting is
    // global to the program, so the destructor has to put it back even when a failed assertion
    // leaves the test early.
    explicit BitmapFolderIs(const fs::path& folder) : old_(Program().bitmapFolder) {
        Program().bitmapFolder = AnsiString(folder.string() + "/");
    }
    ~BitmapFolderIs() { Program().bitmapFolder = old_; }

private:
    AnsiString old_;
};

// Keeps the order of the view's objects. The pointers belong to the view, so the list is fetched
// again after an undo has rebuilt the page.
std::vector<const CPageObject*> Bitmaps(CDovuView& view) {
    std::vector<const CPageObject*> out;
    for (const CPageObject* o : view.PageObjects())
        if (o->GetKind() == kObjectBitmapPicture)
            out.push_back(o);
    return out;
}

} // namespace

TEST(OutsideImages, ACopyNeverOverwritesAndTheSameBytesAreNotCopiedTwice) {
    TempDir dir;
    const fs::path folder = dir.path() / "album" / "Image"; // made when missing
    BitmapFolderIs bitmaps(folder);
    AnsiString a, b, c, d;
    std::string error;
    ASSERT_TRUE(PutImageIntoBitmapFolder(Bytes("one"), "paste.png", a, error)) << error;
    ASSERT_TRUE(PutImageIntoBitmapFolder(Bytes("two"), "paste.png", b, error)) << error;
    // The same bytes under the same name as the first call: the existing paste.png is reported
    // again, and no paste-3.png appears.
    ASSERT_TRUE(PutImageIntoBitmapFolder(Bytes("one"), "paste.png", c, error)) << error;
    // A name the album's texts cannot hold, and separators, become '_'.
    ASSERT_TRUE(
        PutImageIntoBitmapFolder(Bytes("three"), QStringLiteral("a/b:\U0001F600.png"), d, error))
        << error;
    // Four calls leave three files. In the last name the slash, the colon and the emoji each turn
    // into one underscore, though the emoji takes two UTF-16 units.
    EXPECT_EQ(a.bytes(), "paste.png");
    EXPECT_EQ(b.bytes(), "paste-2.png");
    EXPECT_EQ(c.bytes(), "paste.png");
    EXPECT_EQ(d.bytes(), "a_b__.png");
    EXPECT_EQ(EntryNames(folder),
              (std::vector<std::string>{"a_b__.png", "paste-2.png", "paste.png"}));
    EXPECT_EQ(ReadAllBytes((folder / "paste.png").string()), Bytes("one"));

    // A file of the folder is taken as it is; one from elsewhere is copied.
    SaveImage(folder / "own.png", 10, 10);
    // A different width gives different bytes under the same name, so this file needs a new name,
    // own-2.png, and cannot pass for the one already there.
    SaveImage(dir.path() / "own.png", 12, 10);
    AnsiString own, outside;
    ASSERT_TRUE(PutImageFileIntoBitmapFolder((folder / "own.png").string(), own, error));
    ASSERT_TRUE(PutImageFileIntoBitmapFolder((dir.path() / "own.png").string(), outside, error));
    EXPECT_EQ(own.bytes(), "own.png");
    EXPECT_EQ(outside.bytes(), "own-2.png");
}

TEST(OutsideImages, ACopyThatFillsTheDiskLeavesNothingBehind) {
    TempDir dir;
    const fs::path folder = dir.path() / "Image";
    fs::create_directories(folder);
    BitmapFolderIs bitmaps(folder);
    // A file-size limit makes the write fail part way, like a full disk.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Just the soft limit is lowered, so the process may raise it again. 200 bytes against a limit
    // of 64 cannot be written whole.
    small.rlim_cur = 64;
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that the
    // code can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    AnsiString name;
    std::string error;
    // The result is kept and checked later, because the limit holds for the whole process and must
    // be lifted before an assertion can leave the test.
    const bool put = PutImageIntoBitmapFolder(std::vector<uint8_t>(200, 7), "big.png", name, error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(put);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(EntryNames(folder).empty());
}

TEST(OutsideImages, DroppedImagesBecomePicturesWhereTheyAreDroppedInOneUndoStep) {
    TempDir dir;
    const fs::path folder = dir.path() / "Image";
    BitmapFolderIs bitmaps(folder);
    SaveImage(dir.path() / "wide.png", 400, 200);
    SaveImage(dir.path() / "tall.jpg", 150, 300);
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    tv.MakeMountAlbum(1, 1, [](uint32_t) { return RGB(200, 200, 200); });

    const int made = DropImageFiles(
        view, {(dir.path() / "wide.png").string(), (dir.path() / "tall.jpg").string()},
        POINT{300, 250});
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(ui.boxes.empty());
    // The folder listing is sorted by name, while the pictures below come in the order of the
    // drop, so wide.png is pictures[0].
    EXPECT_EQ(EntryNames(folder), (std::vector<std::string>{"tall.jpg", "wide.png"}));
    const std::vector<const CPageObject*> pictures = Bitmaps(view);
    ASSERT_EQ(pictures.size(), 2u);
    // The first centred on the drop, in its file's proportions.
    const RECT r = pictures[0]->GetRect();
    // Two units of tolerance for integer rounding of the edges; 400 by 200 gives the ratio 2.0.
    EXPECT_NEAR((r.left + r.right) / 2, 300, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, 250, 2);
    EXPECT_NEAR(double(r.Width()) / r.Height(), 2.0, 0.05);
    EXPECT_EQ(pictures[0]->GetFileName().bytes(), "wide.png");
    EXPECT_TRUE(view.IsModified());
    // One step takes the whole drop back.
    view.Undo();
    // The undo has the page built again, so the objects are looked at after that has finished.
    tv.RunUntilBuilt();
    EXPECT_TRUE(Bitmaps(view).empty());
    EXPECT_FALSE(view.IsModified());
}

TEST(OutsideImages, FilesThatAreNotImagesAreNamedAndNothingIsLeftOfThem) {
    TempDir dir;
    const fs::path folder = dir.path() / "Image";
    BitmapFolderIs bitmaps(folder);
    WriteAllBytes((dir.path() / "notes.txt").string(), Bytes("hello"));
    WriteAllBytes((dir.path() / "broken.jpg").string(), Bytes("not a jpeg at all"));
    fs::create_directories(dir.path() / "a folder");
    SaveImage(dir.path() / "fine.bmp", 40, 30);
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    tv.MakeMountAlbum(1, 1, [](uint32_t) { return RGB(200, 200, 200); });

    // Four ways to fail: plain text, an image name with other content, a directory and a missing
    // path. The good file comes last, which shows that earlier failures do not end the drop.
    const int made =
        DropImageFiles(view,
                       {(dir.path() / "notes.txt").string(), (dir.path() / "broken.jpg").string(),
                        (dir.path() / "a folder").string(), (dir.path() / "gone.png").string(),
                        (dir.path() / "fine.bmp").string()},
                       POINT{100, 100});
    EXPECT_EQ(made, 1);
    // One box for the whole drop, naming all four failures, rather than a box for each file.
    ASSERT_EQ(ui.boxes.size(), 1u);
    for (const char* name : {"notes.txt", "broken.jpg", "a folder", "gone.png"})
        EXPECT_TRUE(ui.boxes[0].text.contains(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(ui.boxes[0].text.contains(QStringLiteral("fine.bmp")));
    EXPECT_EQ(EntryNames(folder), std::vector<std::string>{"fine.bmp"});
    EXPECT_EQ(Bitmaps(view).size(), 1u);
}

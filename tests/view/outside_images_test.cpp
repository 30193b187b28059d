// Image files dropped on the page: copied into the album's bitmap folder
// under a name that overwrites nothing (a file of the folder taken as it is),
// placed where they land in one undo step; files that are not images named.
#include <QImage>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "album/program_values.h"
#include "objects/page_object.h"
#include "support/temp_dir.h"
#include "view/album_clipboard.h"
#include "view/outside_images.h"
#include "view/support/view_test_support.h"

namespace fs = std::filesystem;

namespace {

// The terminating zero is left out, so "hello" becomes five bytes.
std::vector<uint8_t> Bytes(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// Qt picks the file format from the suffix of the path, so this one helper writes the PNG, JPEG
// and BMP sources. A failed ASSERT here returns from the helper only; the calling test goes on.
void SaveImage(const fs::path& path, int w, int h, QColor colour = Qt::darkCyan) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(QString::fromStdString(path.string())));
}

// The album's bitmap folder is `folder` while it lives.
class BitmapFolderIs {
public:
    // The old value is copied in the initialiser, before the body overwrites the program-wide
    // setting, and the destructor puts it back even when an ASSERT leaves the test early.
    explicit BitmapFolderIs(const fs::path& folder) : old_(Program().bitmapFolder) {
        Program().bitmapFolder = AnsiString(folder.string() + "/");
    }
    ~BitmapFolderIs() { Program().bitmapFolder = old_; }

private:
    AnsiString old_;
};

// The pointers are borrowed from the view's current objects. Call this again after an undo or a
// rebuild instead of keeping an earlier list.
std::vector<const CPageObject*> Bitmaps(CDovuView& view) {
    std::vector<const CPageObject*> out;
    for (const CPageObject* o : view.PageObjects())
        if (o->GetKind() == kObjectBitmapPicture)
            out.push_back(o);
    return out;
}

} // namespace

TEST(OutsideImages, ACopyThatFillsTheDiskLeavesNothingBehind) {
    TempDir dir;
    const fs::path folder = dir.path() / "Image";
    fs::create_directories(folder);
    BitmapFolderIs bitmaps(folder);
    // Saved before the limit is lowered, because the limit applies to every file this process
    // writes.
    SaveImage(dir.path() / "big.png", 200, 200);
    CannedUi ui;
    TestView tv;
    tv.MakeMountAlbum(1, 1, [](uint32_t) { return RGB(200, 200, 200); });
    // A file-size limit makes the write fail part way, like a full disk.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is changed. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    struct rlimit small = old;
    small.rlim_cur = 64;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write call fails with an error instead, which is the case wanted here.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are restored, so
    // that the checks and their output do not run under a limit of 64 bytes.
    const int made = DropImageFiles(tv.view, {(dir.path() / "big.png").string()}, POINT{50, 50});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(ui.Count(clip_msg::kImageNotSaved), 1);
    // Neither a truncated copy nor an empty file may remain, and the album must not count as
    // changed by a drop that made nothing.
    EXPECT_TRUE(EntryNames(folder).empty());
    EXPECT_FALSE(tv.view.IsModified());
}

TEST(OutsideImages, DroppedImagesBecomePicturesWhereTheyAreDroppedInOneUndoStep) {
    TempDir dir;
    // Nothing in this test creates the folder, so the drop itself has to make it before it copies.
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
    EXPECT_EQ(EntryNames(folder), (std::vector<std::string>{"tall.jpg", "wide.png"}));
    const std::vector<const CPageObject*> pictures = Bitmaps(view);
    ASSERT_EQ(pictures.size(), 2u);
    // The first centred on the drop, in its file's proportions.
    const RECT r = pictures[0]->GetRect();
    EXPECT_NEAR((r.left + r.right) / 2, 300, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, 250, 2);
    // The source is 400 x 200, a ratio of 2.0, and the tolerance leaves room for whole-pixel
    // rounding: 200 x 98 gives about 2.04 and passes, 200 x 97 gives about 2.06 and fails.
    EXPECT_NEAR(double(r.Width()) / r.Height(), 2.0, 0.05);
    EXPECT_EQ(pictures[0]->GetFileName().bytes(), "wide.png");
    EXPECT_TRUE(view.IsModified());
    // One step takes the whole drop back.
    view.Undo();
    // The page has to finish building before its objects are counted, or an unfinished page could
    // pass for an empty one.
    tv.RunUntilBuilt();
    EXPECT_TRUE(Bitmaps(view).empty());
    // Undoing the only step returns to the unmodified state, so the flag goes back as well.
    EXPECT_FALSE(view.IsModified());
}

TEST(OutsideImages, FilesThatAreNotImagesAreNamedAndNothingIsLeftOfThem) {
    TempDir dir;
    const fs::path folder = dir.path() / "Image";
    BitmapFolderIs bitmaps(folder);
    WriteAllBytes((dir.path() / "notes.txt").string(), Bytes("hello"));
    // The suffix is that of an image but the content is not, so a check of the name alone would
    // let this file through.
    WriteAllBytes((dir.path() / "broken.jpg").string(), Bytes("not a jpeg at all"));
    fs::create_directories(dir.path() / "a folder");
    SaveImage(dir.path() / "fine.bmp", 40, 30);
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    tv.MakeMountAlbum(1, 1, [](uint32_t) { return RGB(200, 200, 200); });

    // Four files fail in different ways: plain text, a damaged image, a folder and a missing path.
    // The good one comes last, which shows that a refusal does not end the drop.
    const int made =
        DropImageFiles(view,
                       {(dir.path() / "notes.txt").string(), (dir.path() / "broken.jpg").string(),
                        (dir.path() / "a folder").string(), (dir.path() / "gone.png").string(),
                        (dir.path() / "fine.bmp").string()},
                       POINT{100, 100});
    EXPECT_EQ(made, 1);
    // All four refusals share a single message box. This is an ASSERT because the lines below read
    // the first box.
    ASSERT_EQ(ui.boxes.size(), 1u);
    for (const char* name : {"notes.txt", "broken.jpg", "a folder", "gone.png"})
        EXPECT_TRUE(ui.boxes[0].text.contains(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(ui.boxes[0].text.contains(QStringLiteral("fine.bmp")));
    EXPECT_EQ(EntryNames(folder), std::vector<std::string>{"fine.bmp"});
    EXPECT_EQ(Bitmaps(view).size(), 1u);

    // A file of the bitmap folder is taken as it is: no copy.
    EXPECT_EQ(DropImageFiles(view, {(folder / "fine.bmp").string()}, POINT{300, 300}), 1);
    EXPECT_EQ(EntryNames(folder), std::vector<std::string>{"fine.bmp"});
}

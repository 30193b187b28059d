/*
 * Runs CThumbnailList on real files in a temporary folder, from listing and rebuilding to drawing,
 * turning and loading. The fixture points Program().bitmapFolder at that folder; a test writes its
 * files, calls BuildList, and may then alter the folder to see HasChanged react. The drawn
 * pictures consist of four coloured quarters from QuartersOf, so one sample per quarter shows both
 * which file was drawn and which way round. page_ is the surface they are drawn on.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "imaging/support/bmp_builder.h"
#include "imaging/support/disc_fixture.h"
#include "imaging/thumbnail_list.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/dovu_view.h"

namespace {

using disc_fixture::Near;
using disc_fixture::Quarters;
using disc_fixture::QuartersOf;

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Binary mode matters on Windows, where text mode would put an extra byte before each 0x0A in
    // the picture data.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> QuarterBmp(int w, int h, const Quarters& q) {
    return bmp_builder::Rgb24(w, h, [&](int x, int y) {
        return y < h / 2 ? (x < w / 2 ? q.tl : q.tr) : (x < w / 2 ? q.bl : q.br);
    });
}

void ExpectQuarters(const QImage& image, const QRect& area, const Quarters& q) {
    // Samples the middle of each quarter, away from the borders where scaling and JPEG coding mix
    // the colours. A 64 x 48 area gives qx = 16 and qy = 12, so x is 16 or 48 and y is 12 or 36.
    const int qx = area.width() / 4, qy = area.height() / 4;
    EXPECT_TRUE(Near(image.pixel(area.left() + qx, area.top() + qy), q.tl));
    EXPECT_TRUE(Near(image.pixel(area.left() + 3 * qx, area.top() + qy), q.tr));
    EXPECT_TRUE(Near(image.pixel(area.left() + qx, area.top() + 3 * qy), q.bl));
    EXPECT_TRUE(Near(image.pixel(area.left() + 3 * qx, area.top() + 3 * qy), q.br));
}

// A disc picture file shared by the suite, and a bitmap folder per test that
// the program's bitmap folder points at.
class ThumbnailListTest : public ::testing::Test {
protected:
    // Writes the disc once for the whole suite. Tests only copy its picture file into their own
    // folder, so they can share it without affecting each other.
    static void SetUpTestSuite() {
        disc_ = new TempDir();
        disc_fixture::DiscLayout layout;
        layout.entries = 1;
        layout.pictures = 1;
        disc_fixture::MakeDisc(disc_->path(), layout);
    }
    static void TearDownTestSuite() {
        delete disc_;
        disc_ = nullptr;
    }
    void SetUp() override {
        // The bitmap folder is program-wide state. It is kept here and put back in TearDown, which
        // also covers tests that set another folder themselves; otherwise later tests would
        // inherit a path of this one.
        saved_ = Program().bitmapFolder;
        Program().bitmapFolder = AnsiString::Ascii(folder_.path().string() + "/");
    }
    void TearDown() override { Program().bitmapFolder = saved_; }

    void CopyPicture(const std::string& name) {
        std::filesystem::copy_file(disc_->path() / "velkon" / "IMAGES" / "img0001.vkd",
                                   folder_.path() / name);
    }
    void Bmp(const std::string& name, int w = 32, int h = 24, int entry = 2) {
        WriteBytes(folder_.path() / name, QuarterBmp(w, h, QuartersOf(entry)));
    }
    std::vector<std::string> Names(const CThumbnailList& list) {
        std::vector<std::string> out;
        // CountListEntries stops at the first gap, so names behind a removed entry do not appear
        // in the result.
        for (int32_t i = 0; i < list.CountListEntries(); ++i) {
            AnsiString name;
            list.GetName(name, i);
            out.push_back(name.bytes());
        }
        return out;
    }

    static TempDir* disc_;
    TempDir folder_;
    AnsiString saved_;
    QImage page_{QImage(200, 200, QImage::Format_RGB32)};
};
TempDir* ThumbnailListTest::disc_ = nullptr;

TEST_F(ThumbnailListTest, EmptyFolderGivesAnEmptyList) {
    CThumbnailList list;
    EXPECT_EQ(list.BuildList(), 0);
    EXPECT_EQ(list.EntryCount(), 0);
    EXPECT_EQ(list.HasChanged(), 0);
}

TEST_F(ThumbnailListTest, MissingFolderIsASearchFailure) {
    Program().bitmapFolder = AnsiString::Ascii(folder_.path().string() + "/gone/");
    CThumbnailList list;
    EXPECT_EQ(list.BuildList(), -1);
    EXPECT_EQ(list.EntryCount(), 0);
}

TEST_F(ThumbnailListTest, ListsDiscFormatFilesFirstAndOnlyPictureFiles) {
    Bmp("b.BMP");
    // Written after b.BMP but expected before it, so the order within a kind must come from the
    // names and not from the time of writing.
    Bmp("a.bmp", 40, 30);
    CopyPicture("c.VkD");
    WriteBytes(folder_.path() / "notes.txt", {1, 2, 3});
    // A file named like the extension but without a dot, and below a folder that ends in .bmp:
    // neither may be listed.
    WriteBytes(folder_.path() / "bmp", {1, 2, 3});
    std::filesystem::create_directory(folder_.path() / "sub.bmp");
    CThumbnailList list;
    ASSERT_EQ(list.BuildList(), 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c.VkD", "a.bmp", "b.BMP"}));
    EXPECT_EQ(list.EntryCount(), 3);

    int32_t at = -1;
    EXPECT_EQ(list.FindByName(AnsiString::Ascii("a.bmp"), at), 1);
    EXPECT_EQ(at, 1);
    // Names are compared with regard to case, although the extension is recognised in any case
    // when the list is built.
    EXPECT_EQ(list.FindByName(AnsiString::Ascii("A.BMP"), at), 0);

    RECT r{};
    EXPECT_EQ(list.GetNaturalSize(r, 0), 0);
    // The size of the thumbnail, not of the 1536 x 1024 picture stored in the file.
    EXPECT_EQ(r, (RECT{0, 0, 192, 128}));
    EXPECT_EQ(list.GetNaturalSize(r, 1), 0);
    EXPECT_EQ(r, (RECT{0, 0, 40, 30}));
    // Two failures are kept apart: -2 for an index inside the table of 100 that has no entry, -1
    // for an index outside 0 to 99, as in the loop below.
    EXPECT_EQ(list.GetNaturalSize(r, 3), -2);
    // A top-down file stores its height negated; its size is still positive.
    bmp_builder::Bmp topDown;
    topDown.width = 8;
    topDown.height = -6;
    // Rows needs the positive height because it sizes its buffer from it; only the header carries
    // the minus sign.
    topDown.pixels = bmp_builder::Rows(8, 6, 24, true, [](int, int) { return 0u; });
    WriteBytes(folder_.path() / "d.bmp", topDown.Build());
    ASSERT_EQ(list.BuildList(), 0);
    EXPECT_EQ(list.GetNaturalSize(r, 3), 0);
    EXPECT_EQ(r, (RECT{0, 0, 8, 6}));
    EXPECT_EQ(list.GetNaturalSize(r, 4), -2);
    for (int32_t bad : {100, -1, 1000}) {
        AnsiString name;
        EXPECT_EQ(list.GetName(name, bad), -1);
        EXPECT_EQ(list.GetNaturalSize(r, bad), -1);
        EXPECT_EQ(list.SelectThumbnail(nullptr, bad), -1);
        EXPECT_EQ(list.RemoveEntry(bad), -1);
    }
}

TEST_F(ThumbnailListTest, NoticesChangesAndPacksTheListWhenRebuilt) {
    Bmp("a.bmp");
    Bmp("b.bmp");
    Bmp("c.bmp");
    CThumbnailList list;
    ASSERT_EQ(list.BuildList(), 0);
    EXPECT_EQ(list.HasChanged(), 0);
    // A thumbnail made before the rebuild moves with its entry.
    page_.fill(Qt::black);
    {
        QPainter dc(&page_);
        ASSERT_EQ(list.DrawThumbnail(&dc, 2, RECT{0, 0, 64, 48}), 0);
    }
    std::filesystem::remove(folder_.path() / "b.bmp");
    EXPECT_EQ(list.HasChanged(), 1);
    ASSERT_EQ(list.BuildList(), 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a.bmp", "c.bmp"}));
    // c.bmp was drawn as entry 2 and is now entry 1. Nothing has been drawn since the rebuild, so
    // its thumbnail must have moved along; a.bmp at 0 never had one.
    EXPECT_TRUE(list.HasThumbnail(1));
    EXPECT_FALSE(list.HasThumbnail(0));
    EXPECT_EQ(list.HasChanged(), 0);
    Bmp("d.bmp");
    EXPECT_EQ(list.HasChanged(), 1);
    ASSERT_EQ(list.BuildList(), 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a.bmp", "c.bmp", "d.bmp"}));

    // Removing an entry leaves a gap: the list ends there.
    EXPECT_EQ(list.RemoveEntry(1), 0);
    // EntryCount still counts a.bmp and d.bmp, while CountListEntries stops at the empty place 1
    // and gives 1.
    EXPECT_EQ(list.EntryCount(), 2);
    EXPECT_EQ(list.CountListEntries(), 1);
    EXPECT_EQ(list.ClearList(), 0);
    EXPECT_EQ(list.EntryCount(), 0);
    EXPECT_EQ(list.CountListEntries(), 0);
}

TEST_F(ThumbnailListTest, ListsAtMostAHundredFilesDiscFormatFirst) {
    CopyPicture("x1.vkd");
    CopyPicture("x2.VKD");
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.bmp", i);
        Bmp(name, 4, 4);
    }
    CThumbnailList list;
    ASSERT_EQ(list.BuildList(), 0);
    EXPECT_EQ(list.EntryCount(), 100);
    const std::vector<std::string> names = Names(list);
    EXPECT_EQ(names[0], "x1.vkd");
    EXPECT_EQ(names[1], "x2.VKD");
    // The two disc files leave 98 places, filled by p000 to p097; p098 and p099 are left out.
    EXPECT_EQ(names[99], "p097.bmp");
    // No room for the files left out: nothing counts as changed.
    EXPECT_EQ(list.HasChanged(), 0);
}

TEST_F(ThumbnailListTest, DrawsThumbnailsOfBothKindsPlainAndTurned) {
    CopyPicture("c.vkd");
    Bmp("a.bmp", 64, 48, 5);
    CThumbnailList list;
    ASSERT_EQ(list.BuildList(), 0);
    EXPECT_EQ(list.BlockSize(), 4u * 64 * 48 + 24);

    page_.fill(Qt::black);
    {
        // The inner block ends the painter before page_ is read, and before it is filled again for
        // the turned drawing.
        QPainter dc(&page_);
        ASSERT_EQ(list.DrawThumbnail(&dc, 0, RECT{0, 0, 128, 96}), 0);
        ASSERT_EQ(list.DrawThumbnail(&dc, 1, RECT{0, 100, 64, 148}), 0);
    }
    ExpectQuarters(page_, QRect(0, 0, 128, 96), QuartersOf(1));
    // RECT holds right and bottom edges, QRect a width and height: the bottom of 148 above is a
    // height of 48 here.
    ExpectQuarters(page_, QRect(0, 100, 64, 48), QuartersOf(5));
    EXPECT_EQ(list.CurrentEntry(), 1);
    EXPECT_EQ(list.CurrentName(), AnsiString::Ascii("a.bmp"));
    EXPECT_EQ(list.CurrentBitmap().size(), QSize(64, 48));

    page_.fill(Qt::black);
    {
        QPainter dc(&page_);
        ASSERT_EQ(list.DrawThumbnailTurned(&dc, 1, RECT{0, 0, 48, 64}, kOrientation90), 0);
    }
    const Quarters q = QuartersOf(5);
    // A quarter turn clockwise: bottom left moves to top left and top left to top right. The
    // target is 48 x 64, the sides of the 64 x 48 picture swapped.
    ExpectQuarters(page_, QRect(0, 0, 48, 64), Quarters{q.bl, q.tl, q.br, q.tr});
}

TEST_F(ThumbnailListTest, UndecodableFileHasNoThumbnail) {
    WriteBytes(folder_.path() / "bad.vkd", std::vector<uint8_t>(300, 7));
    WriteBytes(folder_.path() / "bad.bmp", {'B', 'M', 0, 0});
    CThumbnailList list;
    ASSERT_EQ(list.BuildList(), 0);
    // Both files are listed although neither can be decoded, since the contents only matter when a
    // thumbnail is drawn.
    ASSERT_EQ(list.EntryCount(), 2);
    QPainter dc(&page_);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(list.DrawThumbnail(&dc, i, RECT{0, 0, 64, 48}), -2);
        // The failed load must leave no current bitmap, or the picture of an earlier entry could
        // be taken for this one.
        EXPECT_TRUE(list.CurrentBitmap().isNull());
        EXPECT_FALSE(list.HasThumbnail(i));
    }
    EXPECT_EQ(list.SelectThumbnail(&dc, 5), -2); // an entry without name
}

// Records the sound service and the wait cursor that loading asks for.
class SoundView : public CDovuView {
public:
    void ServiceSound(int ms) override { sound.push_back(ms); }
    std::vector<int> sound;
};
TEST_F(ThumbnailListTest, LoadingKeepsTheSoundFedUnderTheWaitCursor) {
    CopyPicture("c.vkd");
    Bmp("a.bmp");
    // Declared before the list, so that it outlives the list that calls it through the owner
    // pointer.
    SoundView view;
    CannedUi ui;
    CThumbnailList list;
    list.SetOwner(&view); // the view that owns the list feeds the sound
    ASSERT_EQ(list.BuildList(), 0);
    QPainter dc(&page_);
    ASSERT_EQ(list.DrawThumbnail(&dc, 0, RECT{0, 0, 64, 48}), 0);
    ASSERT_EQ(list.DrawThumbnail(&dc, 1, RECT{0, 0, 64, 48}), 0);
    // Lower bounds for the two loads together, so loading may feed the sound more often without
    // failing the test. The last check is exact: the wait cursor must be off again at the end.
    EXPECT_GE(view.sound.size(), 3u);
    EXPECT_GE(ui.waitCursorOns, 3);
    EXPECT_FALSE(ui.waitCursor);
}

} // namespace

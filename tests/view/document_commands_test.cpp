/*
 * Takes a view through opening, saving, replacing and closing albums, with real files in a
 * temporary folder and the person's answers queued beforehand. Album files are written with the
 * program's own writer and opened through the view. The results are then read from the document,
 * from the boxes and dialogs the canned interface recorded, and from a second reading of the file.
 * Page objects are built in steps after an open, so a test that looks at them lets the building
 * finish first. Program settings, the current folder and the disc in use are reached through
 * globals, not handed to the view.
 */
#include <cstring>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

#include "album/album_folders.h"
#include "imaging/disc_access.h"
#include "imaging/known_discs.h"
#include "imaging/support/disc_fixture.h"
#include "objects/caption_item.h"
#include "objects/page_mount.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/document_commands.h"
#include "view/page_operations.h"
#include "view/support/view_test_support.h"

namespace {

namespace fs = std::filesystem;

// The rectangle equals the edit area the test albums put in their headers, so the mount covers the
// page. The colour serves as a mark by which a test can tell which page is shown.
MountRecord MountOf(COLORREF color) {
    MountRecord m;
    m.rect = RECT{0, 0, 1024, 768};
    m.backgroundColor = color;
    m.pattern = 0;
    return m;
}

// The box is computed by the caption's own layout from the same text, font and size 24. It must
// stay so: a box that differs from the layout is tidied when the page is shown, and the record
// stored back would no longer equal the one in the file.
CaptionRecord CaptionAt(int32_t left, int32_t top) {
    CaptionRecord c;
    c.text = CCaptionItem::DefaultText();
    c.font = CCaptionItem::DefaultFont(24);
    c.textColor = RGB(0, 0, 128);
    c.backgroundColor = RGB(255, 255, 0);
    c.backgroundOn = 1;
    c.rect = CCaptionItem::LayoutBox(c.text, c.font, 24, left, top);
    return c;
}

// An empty disc identity makes an album that opens without a disc check. The default folders begin
// with a dot, so they are resolved against the folder the album is in.
struct AlbumSpec {
    int pages = 2;
    std::string discIdentity;
    std::string soundFolder = ".\\Sound\\";
    std::string bitmapFolder = ".\\Image\\";
};

// The bitmap folder is left at its default, so a test that changes the sound folder can check in
// the same album that a relative folder is kept.
AlbumSpec Spec(int pages, const std::string& disc = "",
               const std::string& soundFolder = ".\\Sound\\") {
    AlbumSpec spec;
    spec.pages = pages;
    spec.discIdentity = disc;
    spec.soundFolder = soundFolder;
    return spec;
}

// Writes an album file with the program's own writer.
void WriteAlbum(const std::string& nativePath, const AlbumSpec& spec) {
    // The path is taken over as ASCII without conversion, so callers may pass native paths as well
    // as drive paths as long as they hold ASCII characters.
    CAlbumFile album;
    AlbumSettingsSnapshot s;
    s.soundFolder = AnsiString::Ascii(spec.soundFolder);
    s.bitmapFolder = AnsiString::Ascii(spec.bitmapFolder);
    s.discIdentity = AnsiString::Ascii(spec.discIdentity);
    s.editRect = RECT{0, 0, 1024, 768};
    // The header's page count and the page records are written separately and have to agree here.
    // Other tests write a count without records on purpose.
    album.BuildHeader(static_cast<uint32_t>(spec.pages), s);
    for (int n = 1; n <= spec.pages; ++n) {
        auto page = std::make_unique<CAlbumPage>(static_cast<uint32_t>(n));
        // The mount goes in first, as record 0, where the tests look for it. Page 1 gets RGB(10,
        // 50, 90) and page 3 RGB(30, 50, 90), so pages differ in colour and, by the next line, in
        // caption position.
        page->records.emplace_back(MountOf(RGB(n * 10, 50, 90)));
        page->records.emplace_back(CaptionAt(40 * n, 60));
        album.ReplacePage(std::move(page));
    }
    album.SetFilePath(AnsiString::Ascii(nativePath));
    // A fatal assertion in a helper leaves the helper, not the test that called it. After a failed
    // write the test runs on, and its later failures follow from this one.
    ASSERT_EQ(album.Write(), 0);
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The order of the members matters, since they are constructed from top to bottom and destroyed in
// reverse. The current folder is changed before the view exists, so the program's start folder is
// the temporary one, and the canned interface and the drives are in place before the view can use
// them.
struct DocTest : ::testing::Test {
    // A question about unsaved changes that a test did not expect is answered with Cancel, so it
    // stops the command instead of quietly dropping the album.
    DocTest() { ui.saveChoice = SaveChoice::Cancel; }
    TempDir tmp;
    InFolder cwd{tmp.path()};
    CannedUi ui;
    // No drive is present at first. Tests that need a disc or a drive letter set the folders
    // themselves; in the order given they become D:, E: and so on.
    disc_fixture::DiscDrives drives{std::vector<std::string>{}};
    TestView tv;
    CDovuView& view = tv.view;
    CDovuDoc& doc = view.Document();

    // Queues the path as the answer to one file dialog and returns when the page is built, so live
    // objects can be checked at once. A refused or cancelled open comes back the same way, with
    // the earlier album still shown.
    void OpenByDialog(const std::string& nativePath) {
        ui.openPaths.push_back(Q(nativePath));
        view.OpenAlbum();
        tv.RunUntilBuilt();
    }
    // RGB leaves the top byte zero, so the value returned for a page without a mount cannot equal
    // a colour any test expects.
    COLORREF LiveMountColor() { return view.Mount() ? view.Mount()->GetColor() : 0xFFFFFFFF; }
};

TEST(ResolveFolderTest, FoldersByTheirBeginning) {
    const AnsiString album = AnsiString::Ascii("C:\\ALBUMS\\");
    const struct {
        const char* folder;
        const char* resolved;
    } cases[] = {
        {".\\Sound\\", "C:\\ALBUMS\\Sound\\"},
        {".", "C:\\ALBUMS\\"},
        {"..\\Sound\\", "..\\Sound\\"},
        {"D:\\SOUND\\", "D:\\SOUND\\"},
        {"\\SOUND\\", "\\SOUND\\"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveFolder(AnsiString::Ascii(c.folder), album).bytes(), c.resolved)
            << c.folder;
}

TEST(ResolveFolderTest, AlbumDriveGoesInFrontOfFoldersWithoutOne) {
    const AnsiString path = AnsiString::Ascii("E:\\ALBUM\\A.ALB");
    const struct {
        const char* folder;
        const char* result;
    } cases[] = {
        {"\\ALBUM\\SOUND\\", "E:\\ALBUM\\SOUND\\"},
        {".\\Sound\\", ".\\Sound\\"},
        {"C:\\SOUND\\", "C:\\SOUND\\"},
        {"z:\\SOUND\\", "z:\\SOUND\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithAlbumDrive(AnsiString::Ascii(c.folder), path).bytes(), c.result) << c.folder;
}

TEST_F(DocTest, StartsAsANewAlbumInTheStartFolder) {
    EXPECT_EQ(doc.Title(), "Mobra");
    // A new album carries a path although it has no file name of its own. HasFileName tells the
    // two states apart, so a Save must go by it and not by whether the path is empty.
    EXPECT_EQ(doc.AlbumPath().bytes(), "NEWALBUM.ALB");
    EXPECT_FALSE(doc.HasFileName());
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(ToNativePath(Program().startFolder), tmp.path().string() + "/");
    EXPECT_EQ(Program().albumFolder, Program().startFolder);
}

TEST_F(DocTest, OpensAnAlbumWithoutDiscIdentityWithoutADiscCheck) {
    const std::string path = tmp.file("A.ALB");
    WriteAlbum(path, {});
    OpenByDialog(path);

    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(doc.Title(), "A.ALB");
    EXPECT_TRUE(doc.HasFileName());
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(doc.PageCount(), 2u);
    EXPECT_EQ(doc.CurrentPage(), 1u);
    // Red is 10 times the page number in WriteAlbum, so 10 shows that page 1 is on the screen. The
    // two objects are its mount and its caption.
    EXPECT_EQ(LiveMountColor(), RGB(10, 50, 90));
    EXPECT_EQ(view.PageObjects().size(), 2u);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].initialName, "*.alb");
    // The string holds several parts separated by bars, and the dialog is expected to get the
    // first one.
    EXPECT_EQ(ui.fileDialogs[0].filter, LoadString(3002).section('|', 0, 0));
    // The current folder is given back after the dialog.
    EXPECT_EQ(fs::current_path(), tmp.path());
}

TEST_F(DocTest, FileWithAnotherExtensionIsRefusedAndTheAlbumStays) {
    const std::string album = tmp.file("A.ALB");
    WriteAlbum(album, {});
    OpenByDialog(album);
    const AnsiString folderBefore = Program().albumFolder;
    // The refused file lies in a folder of its own. Beside the album it could not show whether the
    // refusal had moved the album folder.
    fs::create_directories(tmp.path() / "other");
    const std::string text = (tmp.path() / "other" / "X.TXT").string();
    WriteAllBytes(text, {'h', 'i'});

    OpenByDialog(text);
    EXPECT_EQ(ui.Count(2017), 1);
    EXPECT_EQ(ui.boxes.back().icon, MsgIcon::None);
    EXPECT_EQ(doc.Title(), "A.ALB");
    EXPECT_EQ(ToNativePath(doc.AlbumPath()), album);
    EXPECT_EQ(Program().albumFolder, folderBefore);
    EXPECT_EQ(doc.PageCount(), 2u);
    // A Save now goes to the album's own file, never to the refused one.
    EXPECT_TRUE(view.SaveAlbum());
    // Still the two bytes written above, so the save did not land here.
    EXPECT_EQ(ReadAllBytes(text).size(), 2u);
}

TEST_F(DocTest, AFileThatCannotBeReadLeavesTheAlbumAsItWas) {
    const std::string album = tmp.file("A.ALB");
    WriteAlbum(album, Spec(3));
    const std::vector<uint8_t> whole = ReadAllBytes(album);
    // Half of a real album begins properly and then ends too soon, which gives 2018. Text and an
    // empty file are not recognised as albums at all and give 2034 with the exclamation icon.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int message;
        MsgIcon icon;
    } cases[] = {
        {"CUT.ALB", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2), 2018,
         MsgIcon::None},
        {"TEXT.ALB",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
         2034,
         MsgIcon::Exclamation},
        {"EMPTY.ALB", {}, 2034, MsgIcon::Exclamation},
    };
    OpenByDialog(album);
    view.AppendPage(); // a modified album of four pages, the fourth shown
    const AnsiString folder = Program().albumFolder;
    for (const auto& c : cases) {
        ui.boxes.clear();
        WriteAllBytes(tmp.file(c.name), c.bytes);
        OpenByDialog(tmp.file(c.name));
        ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
        EXPECT_EQ(ui.boxes[0].text, LoadString(c.message)) << c.name;
        EXPECT_EQ(ui.boxes[0].icon, c.icon) << c.name;
        EXPECT_EQ(ui.saveQuestions, 0) << c.name; // nothing read, nothing to decide
        EXPECT_EQ(doc.Title(), "A.ALB") << c.name;
        EXPECT_EQ(ToNativePath(doc.AlbumPath()), album) << c.name;
        EXPECT_EQ(Program().albumFolder, folder) << c.name;
        EXPECT_TRUE(view.IsModified()) << c.name;
        EXPECT_EQ(doc.PageCount(), 4u) << c.name;
        EXPECT_EQ(doc.CurrentPage(), 4u) << c.name;
        // The appended page has the default mount colour, unlike the pages from WriteAlbum, so
        // this shows that the fourth page is still the live one after the failed open.
        EXPECT_EQ(LiveMountColor(), CPageMount::kDefaultColor) << c.name;
    }
    // Save still writes the album under its own name, the new page with it.
    ASSERT_TRUE(view.SaveAlbum());
    CAlbumFile saved;
    saved.SetFilePath(AnsiString::Ascii(album));
    ASSERT_EQ(saved.Read(), kLoadOk);
    EXPECT_EQ(saved.PageRecordCount(), 4u);
}

TEST_F(DocTest, SaveAsStoresTheShownPageFirst) {
    const struct {
        const char* name;
        int pages; // of the album opened first; 0: a new album
        std::function<void(CDovuView&)> edit;
    } cases[] = {
        {"new album", 0, [](CDovuView&) {}},
        {"page just changed", 3, [](CDovuView& v) { v.PageCommands().MountSettings(); }},
        {"page just appended", 7, [](CDovuView& v) { v.AppendPage(); }},
        {"page just inserted", 3, [](CDovuView& v) { v.InsertPage(); }},
    };
    ui.mountAnswer = 5;
    ui.saveChoice = SaveChoice::Discard;
    for (const auto& c : cases) {
        if (c.pages > 0) {
            WriteAlbum(tmp.file("OPEN.ALB"), Spec(c.pages));
            view.OpenAlbumFile(AnsiString::Ascii(tmp.file("OPEN.ALB")));
        } else {
            view.NewAlbum();
        }
        tv.RunUntilBuilt();
        // The page is not run until built after the edit. The save below has to store it in
        // whatever state the command left it.
        c.edit(view);

        const std::string saved = tmp.file("SAVED.ALB");
        ui.savePaths.push_back(Q(saved));
        ASSERT_TRUE(view.SaveAlbumAs(true)) << c.name;
        EXPECT_FALSE(view.IsModified()) << c.name;
        // Nothing of the shown page was left out of the file.
        view.StorePage();
        EXPECT_FALSE(view.IsModified()) << c.name;
        CAlbumFile file;
        file.SetFilePath(AnsiString::Ascii(saved));
        ASSERT_EQ(file.Read(), kLoadOk) << c.name;
        // The count in the header and the number of page records are checked apart, because a file
        // can claim more pages than it holds.
        EXPECT_EQ(file.Header().pageCount, doc.PageCount()) << c.name;
        EXPECT_EQ(file.PageRecordCount(), doc.PageCount()) << c.name;
        for (uint32_t n = 1; n <= doc.PageCount(); ++n) {
            const CAlbumPage* inFile = file.FindPage(n);
            const CAlbumPage* inMemory = doc.Album().FindPage(n);
            ASSERT_TRUE(inFile && inMemory) << c.name << ", page " << n;
            EXPECT_EQ(*inFile, *inMemory) << c.name << ", page " << n;
        }
    }
}

TEST_F(DocTest, AnAlbumWithoutPagesOpensOnAPageWithItsMount) {
    // The headers count no pages or two, and the file holds no page record in either case. A count
    // of 0 still opens as one page, while 2 stays 2.
    for (const uint32_t count : {0u, 2u}) {
        const std::string path = tmp.file("BARE.ALB");
        CAlbumFile album;
        AlbumSettingsSnapshot s;
        s.editRect = RECT{0, 0, 1024, 768};
        album.BuildHeader(count, s);
        album.SetFilePath(AnsiString::Ascii(path));
        ASSERT_EQ(album.Write(), 0);
        view.OpenAlbumFile(AnsiString::Ascii(path));
        tv.RunUntilBuilt();
        ASSERT_NE(view.Mount(), nullptr) << count;
        EXPECT_EQ(doc.PageCount(), std::max(count, 1u)) << count;
        EXPECT_FALSE(view.IsModified()) << count;
        // A store keeps the mount at the head of the page.
        view.FirstPage();
        tv.RunUntilBuilt();
        const CAlbumPage* first = doc.Album().FindPage(1);
        ASSERT_NE(first, nullptr) << count;
        ASSERT_FALSE(first->records.empty()) << count;
        EXPECT_NE(first->records[0].Get<MountRecord>(), nullptr) << count;
    }
}

TEST_F(DocTest, WhatIsPutOnAPageTheFileHoldsNoRecordForIsStoredWithAMount) {
    const std::string path = tmp.file("SHORT.ALB");
    CAlbumFile album;
    AlbumSettingsSnapshot s;
    s.editRect = RECT{0, 0, 1024, 768};
    album.BuildHeader(2, s); // two pages counted, none in the file
    album.SetFilePath(AnsiString::Ascii(path));
    ASSERT_EQ(album.Write(), 0);
    view.OpenAlbumFile(AnsiString::Ascii(path));
    tv.RunUntilBuilt();
    view.NextPage();
    tv.RunUntilBuilt();
    // Showing a page the file has no record for does not create one. The record must come from the
    // store below, which also has to supply the mount ahead of the caption.
    ASSERT_EQ(doc.Album().FindPage(2), nullptr);
    auto caption = std::make_unique<CCaptionItem>();
    caption->SetRect(RECT{100, 100, 300, 150});
    ASSERT_NE(view.ObjectList().AddObject(std::move(caption)), nullptr);
    view.StorePage();
    const CAlbumPage* second = doc.Album().FindPage(2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->records.size(), 2u);
    EXPECT_NE(second->records[0].Get<MountRecord>(), nullptr);
    EXPECT_NE(second->records[1].Get<CaptionRecord>(), nullptr);
}

TEST_F(DocTest, MissingDiscAndCancelLeaveANewAlbum) {
    const std::string path = tmp.file("DISC.ALB");
    WriteAlbum(path, Spec(3, "TESTDISC-0001"));
    OpenByDialog(path);

    EXPECT_EQ(ui.Count(2006), 1);
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
    // Giving up on the disc leaves nothing of the album just read: no title, no pages and no file
    // name, so a later Save cannot write over DISC.ALB.
    EXPECT_EQ(doc.Title(), "Mobra");
    EXPECT_FALSE(doc.HasFileName());
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(doc.PageCount(), 1u);
    EXPECT_EQ(doc.Album().PageRecordCount(), 0u); // the empty page is not stored yet
    EXPECT_EQ(LiveMountColor(), CPageMount::kDefaultColor);
}

TEST_F(DocTest, DiscInsertedAfterRetryLetsTheAlbumOpen) {
    const fs::path disc = tmp.path() / "disc";
    fs::create_directories(disc);
    // The drive is there from the start but holds no disc yet, so the album's first check fails
    // and the box appears.
    drives.Set({disc.string()});
    const std::string path = tmp.file("DISC.ALB");
    WriteAlbum(path, Spec(2, "TESTDISC-0001"));
    // The disc arrives while the program waits for it.
    uint32_t now = 0;
    // The test supplies both the clock and the wait, so no real time passes. Each wait adds 500,
    // and the second one reaches 1000 and makes the disc. A wait that did not move the clock could
    // keep the program waiting for good.
    view.DiscServices().SetClock([&] { return now; },
                                 [&] {
                                     now += 500;
                                     if (now == 1000)
                                         disc_fixture::MakeDisc(disc, {});
                                 });
    // One Retry is queued and one box is expected, so the disc has to be found while the program
    // waits after that answer, without a second question.
    ui.answers = {MsgResult::Retry};
    OpenByDialog(path);

    EXPECT_EQ(ui.Count(2006), 1);
    EXPECT_EQ(ui.Count(2014), 0);
    EXPECT_EQ(doc.Title(), "DISC.ALB");
    EXPECT_EQ(doc.PageCount(), 2u);
    EXPECT_EQ(DiscIdentity().bytes(), "TESTDISC-0001");
}

TEST_F(DocTest, OtherDiscWarnsOnceAndTheAlbumStays) {
    const fs::path disc = tmp.path() / "disc";
    disc_fixture::DiscLayout other;
    other.identity = "OTHERDISC-0002";
    disc_fixture::MakeDisc(disc, other);
    drives.Set({disc.string()});
    const std::string path = tmp.file("DISC.ALB");
    WriteAlbum(path, Spec(2, "TESTDISC-0001"));
    OpenByDialog(path);

    EXPECT_EQ(ui.Count(2014), 1);
    EXPECT_EQ(ui.boxes.back().icon, MsgIcon::None);
    EXPECT_EQ(ui.Count(2006), 0);
    EXPECT_EQ(doc.Title(), "DISC.ALB");
    EXPECT_EQ(doc.PageCount(), 2u);
    // The warning does not change the disc: the one in the drive stays in use although the album
    // names another.
    EXPECT_EQ(DiscIdentity().bytes(), "OTHERDISC-0002");
}

TEST_F(DocTest, TheAlbumsDiscIsFoundAmongTheRememberedDiscs) {
    const fs::path other = tmp.path() / "other", own = tmp.path() / "own";
    disc_fixture::DiscLayout otherLayout;
    otherLayout.identity = "OTHERDISC-0002";
    disc_fixture::MakeDisc(other, otherLayout);
    disc_fixture::DiscLayout ownLayout;
    // The number of entries marks this disc: a count of 3 after the open means the pictures are
    // counted on it and not on the other one.
    ownLayout.entries = 3;
    disc_fixture::MakeDisc(own, ownLayout);
    ASSERT_TRUE(RememberDiscFolder(own.string()));
    // Just the other disc is in a drive, as D:. The album's own disc is known from the remembered
    // list alone and gets the next letter, E:, when the open finds it.
    drives.Set({other.string()});
    // The disc window showed the other disc before the album was opened.
    ASSERT_EQ(view.PrefetchDiscThumbnail(1), 0);
    const std::string path = tmp.file("DISC.ALB");
    WriteAlbum(path, Spec(2, "TESTDISC-0001"));
    OpenByDialog(path);

    EXPECT_EQ(ui.Count(2014), 0);
    EXPECT_EQ(ui.Count(2006), 0);
    EXPECT_EQ(DiscIdentity().bytes(), "TESTDISC-0001");
    EXPECT_EQ(DiscDrive().bytes(), "E:");
    EXPECT_EQ(view.CountDiscPicturesNow(), 3);
    // Thumbnails were already fetched from the other disc, so what was kept from it has to be
    // dropped on the change. The overview path beginning with E: shows that it was.
    ASSERT_EQ(view.PrefetchDiscThumbnail(1), 0);
    EXPECT_EQ(view.GetOverview().OverviewPath().bytes().substr(0, 2), "E:");
}

TEST_F(DocTest, FoldersWithoutDriveGetTheAlbumsDrive) {
    const fs::path d = tmp.path() / "d";
    const fs::path e = tmp.path() / "e";
    fs::create_directories(d);
    fs::create_directories(e);
    drives.Set({d.string(), e.string()});
    WriteAlbum((e / "A.ALB").string(), Spec(2, "", "\\ALBUM\\SOUND\\"));
    view.OpenAlbumFile(AnsiString::Ascii("E:\\A.ALB"));

    // The drive is put in front when the album is opened, and the setting itself changes. The
    // relative bitmap folder is kept as written and gets its drive when it is resolved against the
    // album folder.
    EXPECT_EQ(Program().soundFolder.bytes(), "E:\\ALBUM\\SOUND\\");
    EXPECT_EQ(Program().bitmapFolder.bytes(), ".\\Image\\");
    EXPECT_EQ(Program().albumFolder.bytes(), "E:\\");
    EXPECT_EQ(ResolveFolder(Program().bitmapFolder).bytes(), "E:\\Image\\");

    // New gives the StartFolder back as the AlbumFolder.
    view.NewAlbum();
    EXPECT_EQ(Program().albumFolder, Program().startFolder);
    EXPECT_EQ(Program().soundFolder.bytes(), ".\\Sound\\");
}

TEST_F(DocTest, SaveAsThenReopenGivesTheSamePages) {
    const std::string first = tmp.file("A.ALB");
    WriteAlbum(first, Spec(3));
    view.OpenAlbumFile(AnsiString::Ascii(first));
    tv.RunUntilBuilt();
    view.InsertPage(); // a new empty page 1, the old ones follow
    // The inserted page needs a record before the loop below, which dereferences the result of
    // FindPage for every page number.
    view.StorePage();
    std::vector<CAlbumPage> before;
    for (uint32_t n = 1; n <= doc.PageCount(); ++n)
        before.push_back(*doc.Album().FindPage(n));

    const std::string second = tmp.file("B.ALB");
    ui.savePaths.push_back(Q(second));
    EXPECT_TRUE(view.SaveAlbumAs(true));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].initialName, Q(first)); // the current name is offered
    EXPECT_TRUE(ui.fileDialogs[0].save);
    EXPECT_EQ(doc.Title(), "B.ALB");
    EXPECT_FALSE(view.IsModified());

    // Clears the pages from memory, so the ones compared below can come from B.ALB alone.
    view.NewAlbum();
    view.OpenAlbumFile(AnsiString::Ascii(second));
    tv.RunUntilBuilt();
    ASSERT_EQ(doc.PageCount(), 4u);
    for (uint32_t n = 1; n <= 4; ++n) {
        ASSERT_NE(doc.Album().FindPage(n), nullptr);
        // Pages count from 1 and the vector from 0, so page 4 is compared with before[3].
        EXPECT_EQ(*doc.Album().FindPage(n), before[n - 1]) << "page " << n;
    }
    // Storing the page just shown changes nothing and is no edit.
    view.StorePage();
    EXPECT_FALSE(view.IsModified());
}

TEST_F(DocTest, PagesOfEveryKindStoreBackUnchanged) {
    // Viewing an opened album (First page stores always) is no edit.
    const std::string path = tmp.file("KINDS.ALB");
    {
        CAlbumFile album;
        AlbumSettingsSnapshot s;
        s.editRect = RECT{0, 0, 1024, 768};
        album.BuildHeader(1, s);
        auto page = std::make_unique<CAlbumPage>(1);
        page->records.emplace_back(MountOf(RGB(9, 9, 9)));
        PictureRecord picture;
        picture.frame.rect = RECT{100, 100, 400, 300};
        picture.frame.frameWidth = kFrameThin;
        picture.frame.trimming = Trimming{0.9, 0.8, 0.9, 1.0};
        // No drive holds a disc in this test, and the bitmap named further down does not exist
        // either. The records must survive being shown and stored even though neither image can be
        // loaded.
        picture.imageNumber = 3;
        picture.orientation = kOrientation90;
        page->records.emplace_back(picture);
        BitmapPictureRecord bitmap;
        bitmap.frame.rect = RECT{500, 100, 700, 250};
        bitmap.path = AnsiString::Ascii("MISSING.BMP");
        bitmap.extent = RECT{0, 0, 400, 300};
        page->records.emplace_back(bitmap);
        page->records.emplace_back(CaptionAt(50, 500));
        album.ReplacePage(std::move(page));
        album.SetFilePath(AnsiString::Ascii(path));
        ASSERT_EQ(album.Write(), 0);
    }
    view.OpenAlbumFile(AnsiString::Ascii(path));
    tv.RunUntilBuilt();
    // A copy and not a reference, because the store done by FirstPage may replace the page in the
    // album.
    const CAlbumPage read = *doc.Album().FindPage(1);
    view.FirstPage();
    tv.RunUntilBuilt();
    EXPECT_EQ(*doc.Album().FindPage(1), read);
    EXPECT_FALSE(view.IsModified());
}

TEST_F(DocTest, ObjectsThatTidyTheirRecordsWhenShownAreNoEdit) {
    // Made elsewhere: the caption's box is not the one its text lays out to.
    const std::string path = tmp.file("TIDY.ALB");
    {
        CAlbumFile album;
        AlbumSettingsSnapshot s;
        s.editRect = RECT{0, 0, 1024, 768};
        album.BuildHeader(2, s);
        for (uint32_t n = 1; n <= 2; ++n) {
            auto page = std::make_unique<CAlbumPage>(n);
            page->records.emplace_back(MountOf(RGB(9, 9, 9)));
            CaptionRecord c = CaptionAt(50, 500);
            // Makes the box 37 wider than the layout gives, so showing the caption changes its
            // rectangle without any edit by the person.
            c.rect.right += 37;
            page->records.emplace_back(c);
            album.ReplacePage(std::move(page));
        }
        album.SetFilePath(AnsiString::Ascii(path));
        ASSERT_EQ(album.Write(), 0);
    }
    view.OpenAlbumFile(AnsiString::Ascii(path));
    tv.RunUntilBuilt();
    // Going to page 2 and back leaves both pages once after they were shown, so the tidied
    // captions have a chance to reach the album before the modified state is checked.
    view.NextPage();
    tv.RunUntilBuilt();
    view.PrevPage();
    tv.RunUntilBuilt();
    EXPECT_FALSE(view.IsModified());
    EXPECT_TRUE(view.CanCloseAlbum());
    EXPECT_EQ(ui.saveQuestions, 0);

    // A real change after the page was shown still counts.
    view.Mount()->SetColor(RGB(1, 2, 3));
    // The colour was set on the live object. The question comes up because CanCloseAlbum stores
    // the shown page first and finds it different.
    EXPECT_FALSE(view.CanCloseAlbum()); // asked, and cancelled
    EXPECT_TRUE(view.IsModified());
}

TEST_F(DocTest, DiscResolutionLimitOfADamagedHeaderIsHeldToItsRange) {
    // Values below the range become 1 and values above it become 5: 0 and -7 give 1, 99 gives 5,
    // and 4 lies inside and is kept.
    for (const auto& [stored, used] :
         {std::pair{0, 1}, std::pair{-7, 1}, std::pair{99, 5}, std::pair{4, 4}}) {
        const std::string path = tmp.file("LIMIT.ALB");
        CAlbumFile album;
        AlbumSettingsSnapshot s;
        s.editRect = RECT{0, 0, 1024, 768};
        s.discResolutionLimit = stored;
        album.BuildHeader(1, s);
        auto page = std::make_unique<CAlbumPage>(1);
        page->records.emplace_back(MountOf(RGB(9, 9, 9)));
        album.ReplacePage(std::move(page));
        album.SetFilePath(AnsiString::Ascii(path));
        ASSERT_EQ(album.Write(), 0);
        view.OpenAlbumFile(AnsiString::Ascii(path));
        tv.RunUntilBuilt();
        EXPECT_EQ(Program().discResolutionLimit, used) << stored;
    }
}

TEST_F(DocTest, SaveOfANeverSavedAlbumAsksForAName) {
    view.AppendPage();
    EXPECT_TRUE(view.IsModified());
    // No save path is queued, so the dialog counts as cancelled. Save then has to return false and
    // leave the album modified, or a caller about to close it would lose the work.
    EXPECT_FALSE(view.SaveAlbum()); // the dialog is cancelled
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].initialName, "*.alb");
    EXPECT_TRUE(view.IsModified());

    ui.savePaths.push_back(Q(tmp.file("NEW.ALB")));
    EXPECT_TRUE(view.SaveAlbum());
    EXPECT_FALSE(view.IsModified());
    EXPECT_TRUE(fs::exists(tmp.file("NEW.ALB")));
}

TEST_F(DocTest, FailedWritesKeepTheAlbumModifiedAndItsName) {
    const fs::path gone = tmp.path() / "gone";
    fs::create_directories(gone);
    const std::string path = (gone / "A.ALB").string();
    WriteAlbum(path, {});
    view.OpenAlbumFile(AnsiString::Ascii(path));
    tv.RunUntilBuilt();
    view.AppendPage();
    // The folder goes after the album was opened, so its name is still valid but writing there
    // fails with ENOENT, the reason looked for in the box.
    fs::remove_all(gone);

    // Save under the current name fails: 3004, then Save As offering the
    // name, here cancelled.
    EXPECT_FALSE(view.SaveAlbum());
    EXPECT_EQ(ui.Count(3004), 1);
    // The system's reason travels with the message.
    EXPECT_TRUE(ui.boxes.back().text.contains(QString::fromLocal8Bit(std::strerror(ENOENT))))
        << ui.boxes.back().text.toStdString();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].initialName, Q(path));
    EXPECT_TRUE(view.IsModified());

    // Save As into a folder that does not exist: 3003, the name stays.
    ui.savePaths.push_back(Q((tmp.path() / "none" / "B.ALB").string()));
    EXPECT_FALSE(view.SaveAlbumAs(true));
    EXPECT_EQ(ui.Count(3003), 1);
    EXPECT_EQ(doc.Title(), "A.ALB");
    // The new name may be taken over only once the write succeeded; otherwise the next Save would
    // go to a file that was never made.
    EXPECT_EQ(ToNativePath(doc.AlbumPath()), path);
    EXPECT_TRUE(view.IsModified());
}

TEST_F(DocTest, ModifiedAlbumAsksBeforeItIsDiscarded) {
    const std::string path = tmp.file("A.ALB");
    WriteAlbum(path, {});

    // Unmodified: nothing to ask.
    EXPECT_TRUE(view.CanCloseAlbum());
    EXPECT_EQ(ui.saveQuestions, 0);

    view.AppendPage();
    ui.saveChoice = SaveChoice::Cancel;
    EXPECT_FALSE(view.NewAlbum());
    ui.openPaths.push_back(Q(path));
    view.OpenAlbum(); // asked once the file was read: cancelled, the album stays
    EXPECT_FALSE(view.CanCloseAlbum());
    // One question each from New, Open and the close check. Just the Open also showed a file
    // dialog, hence the single entry below.
    EXPECT_EQ(ui.saveQuestions, 3);
    EXPECT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(doc.Title(), "Mobra");
    EXPECT_EQ(doc.PageCount(), 2u);
    EXPECT_TRUE(view.IsModified());

    // Save: the never-saved album asks for its name and is written first.
    ui.saveChoice = SaveChoice::Save;
    ui.savePaths.push_back(Q(tmp.file("KEPT.ALB")));
    // Two answers are used in turn: Save to the question, then the path to the dialog. The new
    // album may start only after that write succeeded.
    EXPECT_TRUE(view.NewAlbum());
    EXPECT_TRUE(fs::exists(tmp.file("KEPT.ALB")));
    EXPECT_EQ(doc.PageCount(), 1u);

    // Discard: the open goes on.
    view.AppendPage();
    ui.saveChoice = SaveChoice::Discard;
    ui.openPaths.push_back(Q(path));
    view.OpenAlbum();
    tv.RunUntilBuilt();
    EXPECT_EQ(doc.Title(), "A.ALB");
    EXPECT_FALSE(view.IsModified());
}

TEST_F(DocTest, EditThatReachesThePageRecordCountsAsAChange) {
    // The untouched first page is no change, even once the page area moved.
    doc.SetEditRect(RECT{0, 0, 800, 600});
    EXPECT_TRUE(view.CanCloseAlbum());
    EXPECT_EQ(ui.saveQuestions, 0);
    // Drops the stored pages, so the change below has to be noticed without an earlier record of
    // the page in the album.
    doc.Album().ClearPages();

    // A live change that no command flagged is caught when the page is stored.
    view.Mount()->SetColor(RGB(1, 2, 3));
    // Changing a live object sets no flag by itself. Code that needs to know about unsaved work
    // must store the page first, as CanCloseAlbum does, and not rely on IsModified alone.
    EXPECT_FALSE(view.IsModified());
    EXPECT_FALSE(view.CanCloseAlbum()); // asked, and cancelled
    EXPECT_EQ(ui.saveQuestions, 1);
    EXPECT_TRUE(view.IsModified());
}

} // namespace

// The preferences of an album: the sheet is preset from the album, its rules
// hold the waits and the edit size, its folders are tested against the
// album's folder, and every OK is one undo step that marks the album modified.
#include <gtest/gtest.h>

#include <filesystem>

#include "album/album_folders.h"
#include "album/program_values.h"
#include "platform/native_path.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/preferences.h"
#include "view/support/view_test_support.h"

namespace {

namespace fs = std::filesystem;

// An album in a folder of its own that holds its Sound and Image folders.
struct PreferencesTest : ::testing::Test {
    PreferencesTest() { saved = Program(); }
    ~PreferencesTest() override { Program() = saved; }

    ProgramValues saved;
    TempDir dir;
    bool made =
        fs::create_directory(dir.path() / "Sound") && fs::create_directory(dir.path() / "Image");
    InFolder in{dir.path()};
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    CDovuDoc& doc = view.Document();

    void SetUp() override {
        ASSERT_TRUE(made);
        tv.MakeMountAlbum(2, 1, [](uint32_t) { return RGB(10, 20, 30); });
        doc.ResetUndo();
    }
    // OK on the sheet after `edit` changed its values (every opening the same).
    void Ok(std::function<void(PreferenceValues&)> edit) {
        ui.preferencesAnswer = [edit](PreferenceValues& v) {
            edit(v);
            return true;
        };
        view.EditPreferences();
    }
    AnsiString AlbumFolder() const { return Program().albumFolder; }
    // The folder resolves to the album's own on disk (its separators may differ).
    bool IsAlbumFolder(const AnsiString& folder) const {
        std::error_code ec;
        return fs::equivalent(ToNativePath(ResolveFolder(folder)), ToNativePath(AlbumFolder()), ec);
    }
};

TEST_F(PreferencesTest, TheSheetShowsTheAlbumsSettings) {
    Program().discResolutionLimit = 4;
    doc.Waits().nextPage = 30500;
    doc.Waits().zoom = 12000;
    doc.Waits().animation = 999;
    doc.SetEditRect(RECT{0, 0, 800, 600});
    view.EditPreferences(); // cancelled
    ASSERT_EQ(ui.offeredPreferences.size(), 1u);
    const PreferenceValues& v = ui.offeredPreferences[0];
    EXPECT_EQ(v.resolutionIndex, 3);
    EXPECT_EQ(v.soundFolder, QStringLiteral(".\\Sound\\"));
    EXPECT_EQ(v.waitNextPage, 30); // seconds, rounded down
    EXPECT_EQ(v.waitZoom, 12);
    EXPECT_EQ(v.waitAnimation, 0);
    EXPECT_EQ(v.sizeChoice, 1); // 800x600
    EXPECT_FALSE(view.IsModified());

    doc.SetEditRect(RECT{0, 0, 700, 500});
    Program().discResolutionLimit = 5;
    view.EditPreferences();
    EXPECT_EQ(ui.offeredPreferences[1].sizeChoice, prefs::kAnySize);
    EXPECT_EQ(ui.offeredPreferences[1].width, 700);
    EXPECT_EQ(ui.offeredPreferences[1].resolutionIndex, prefs::kNoResolutionChecked);
}

TEST_F(PreferencesTest, AnAlbumOf800x600OpensWithThatSizeChosen) {
    TempDir other;
    CAlbumFile album;
    album.Header().editRect = RECT{0, 0, 800, 600};
    album.Header().pageCount = 1;
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord m;
    m.rect = album.Header().editRect;
    page->records.emplace_back(m);
    album.ReplacePage(std::move(page));
    AnsiString path;
    ASSERT_TRUE(NativeToWindowsPath(other.file("SIZE.ALB"), path));
    album.SetFilePath(path);
    ASSERT_EQ(album.Write(), 0);
    view.OpenAlbumFile(path);
    view.EditPreferences();
    ASSERT_EQ(ui.offeredPreferences.size(), 1u);
    EXPECT_EQ(ui.offeredPreferences[0].sizeChoice, 1);
}

TEST_F(PreferencesTest, TheRulesOfThePages) {
    // The next-page wait at 20 lowers a zoom wait of 60 to it.
    PreferenceValues w;
    w.waitNextPage = 20;
    w.waitZoom = 60;
    w.waitAnimation = 25;
    prefs::HoldWaits(w);
    EXPECT_EQ(w.waitZoom, 20);
    EXPECT_EQ(w.waitAnimation, 20);
    w.waitNextPage = 500;
    prefs::HoldWaits(w);
    EXPECT_EQ(w.waitNextPage, 180);

    const struct {
        const char* text;
        int lo, hi, value;
    } texts[] = {{"12", 0, 180, 12},     {"abc", 0, 180, 0},  {"1x", 0, 20, 0},
                 {"999", 0, 180, 180},   {"-5", 0, 180, 0},   {"1200", 640, 1024, 1024},
                 {"300", 400, 768, 400}, {"", 640, 1024, 640}};
    for (const auto& t : texts)
        EXPECT_EQ(prefs::NumberFromText(QString::fromUtf8(t.text), t.lo, t.hi), t.value) << t.text;
}

TEST_F(PreferencesTest, OkAppliesTheValuesWithTheWaitsHeld) {
    Ok([](PreferenceValues& v) {
        v.resolutionIndex = 0;
        v.waitNextPage = 20;
        v.waitZoom = 60;
        v.waitAnimation = 7;
        v.sizeChoice = prefs::kAnySize;
        v.width = 1200;
        v.height = 300;
    });
    EXPECT_EQ(Program().discResolutionLimit, 1);
    EXPECT_EQ(doc.Waits().nextPage, 20000u);
    EXPECT_EQ(doc.Waits().zoom, 20000u);
    EXPECT_EQ(doc.Waits().animation, 7000u);
    EXPECT_EQ(view.EditRect(), (RECT{0, 0, 1024, 400}));
    // The page is built again over the new area: its mount covers it.
    tv.RunUntilBuilt();
    EXPECT_EQ(view.Mount()->GetRect(), (RECT{0, 0, 1024, 400}));
}

TEST_F(PreferencesTest, EmptyAndDotFoldersBecomeTheAlbumsFolder) {
    for (const char* text : {"", "."}) {
        Ok([text](PreferenceValues& v) {
            v.soundFolder = QString::fromUtf8(text);
            v.bitmapFolder = QString::fromUtf8(text);
        });
        EXPECT_TRUE(IsAlbumFolder(Program().soundFolder)) << text;
        EXPECT_TRUE(IsAlbumFolder(Program().bitmapFolder)) << text;
        EXPECT_TRUE(ui.boxes.empty()) << text;
    }
    // A relative folder that is found stays relative, with its separator.
    Ok([](PreferenceValues& v) { v.soundFolder = QStringLiteral(".\\Sound"); });
    EXPECT_EQ(Program().soundFolder.bytes(), ".\\Sound\\");
    // An album opened by a relative path: its folders are found below it.
    ASSERT_TRUE(fs::create_directories(dir.path() / "sub" / "Tunes"));
    Program().albumFolder = AnsiString::Ascii("sub\\");
    Ok([](PreferenceValues& v) { v.soundFolder = QStringLiteral(".\\Tunes\\"); });
    EXPECT_EQ(Program().soundFolder.bytes(), ".\\Tunes\\");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PreferencesTest, AFolderNotFoundOpensTheSheetAgainWithTheOldFolder) {
    const struct {
        QString sound, bitmap;
        int message;
    } cases[] = {
        {QStringLiteral(".\\NoSuch"), QStringLiteral(".\\Image\\"), 2009},
        {QStringLiteral(".\\Sound\\"), QStringLiteral("/no/such/folder"), 2010},
        {QString(300, u'a'), QStringLiteral(".\\Image\\"), 2009}, // longer than the edit takes
        {QStringLiteral(".\\Sound\\"), QStringLiteral("./写真\u00e9"), 3013},
    };
    for (const auto& c : cases) {
        ui.boxes.clear();
        ui.offeredPreferences.clear();
        int openings = 0;
        ui.preferencesAnswer = [&](PreferenceValues& v) {
            if (++openings > 1)
                return false; // the second time: cancel
            v.soundFolder = c.sound;
            v.bitmapFolder = c.bitmap;
            v.waitNextPage = 33;
            return true;
        };
        view.EditPreferences();
        ASSERT_EQ(ui.offeredPreferences.size(), 2u) << c.message;
        ASSERT_EQ(ui.boxes.size(), 1u) << c.message;
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Exclamation);
        const PreferenceValues& again = ui.offeredPreferences[1];
        if (c.message == 3013)
            EXPECT_EQ(ui.boxes[0].text,
                      QStringLiteral("「\u00e9」はフォルダ名に使えない文字です。"));
        else
            EXPECT_TRUE(ui.Has(c.message)) << c.message;
        // The failing folder is the old one again, the rest as typed.
        if (c.message == 2010) {
            EXPECT_EQ(again.bitmapFolder, QStringLiteral(".\\Image\\"));
        } else {
            EXPECT_EQ(again.soundFolder, QStringLiteral(".\\Sound\\"));
        }
        EXPECT_EQ(again.waitNextPage, 33);
        // Cancelled: nothing changed.
        EXPECT_EQ(doc.Waits().nextPage, 20000u);
        EXPECT_FALSE(view.IsModified());
    }
}

TEST_F(PreferencesTest, OkWithoutAChangeIsStillAnEditThatUndoes) {
    const AlbumSettingsSnapshot before = doc.SettingsSnapshot();
    Ok([](PreferenceValues&) {});
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(doc.Undo().count(), 1);
    EXPECT_EQ(doc.Undo().undoText(), QStringLiteral("環境設定"));

    Ok([](PreferenceValues& v) {
        v.waitNextPage = 90;
        v.sizeChoice = 0;
    });
    EXPECT_EQ(view.EditRect(), (RECT{0, 0, 640, 480}));
    view.Undo();
    view.Undo();
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(doc.Waits().nextPage, before.waitNextPage);
    EXPECT_EQ(view.EditRect(), before.editRect);
    view.Redo();
    view.Redo();
    EXPECT_EQ(doc.Waits().nextPage, 90000u);
    EXPECT_EQ(view.EditRect(), (RECT{0, 0, 640, 480}));
}

} // namespace

// The settings kept between runs: their text forms, the order in which start-up
// reads them, and the round trip through a closing and a reopened main frame.
#include <QMainWindow>
#include <QSettings>
#include <gtest/gtest.h>

#include "shell/app_settings.h"
#include "shell/main_frame.h"
#include "support/temp_dir.h"
#include "ui/command_ids.h"

namespace {

// Checks what the program keeps in its INI profile from one run to the next. Some tests plant
// single entries with Write and see what CAppSettings makes of them; others let a CMainFrame live
// through a run, close it, and then look at the file or at a second frame built on it. Closing the
// frame is what saves, so each earlier run ends with close() and sits in a scope of its own, gone
// before the next begins. A frame restores its toolbars in CreateBars, which must therefore come
// before any check of them.
QString Ini(const TempDir& dir) {
    return QString::fromStdString(dir.file("profile.ini"));
}

// The part of the key before the slash is the INI section. The QSettings object writes its changes
// out when it is destroyed on return, so the entry is in the file for whatever reads it next.
void Write(const QString& ini, const QString& key, const QString& value) {
    QSettings s(ini, QSettings::IniFormat);
    s.setValue(key, value);
}

} // namespace

TEST(WindowPosTest, ParsesExactlyTenNumbers) {
    // Blanks around a number are allowed. The text ending in a colon does have ten fields, but the
    // tenth is empty and must be refused as no number.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"2:3:-1:-1:-8:-8:10:20:810:620", true},
        {" 0 : 1 :-1:-1:-1:-1:0:0:640:480", true},
        {"0:1:-1:-1:-1:-1:0:0:640", false},       // nine
        {"0:1:-1:-1:-1:-1:0:0:640:480:5", false}, // eleven
        {"0:1:-1:-1:-1:-1:0:0:640:x", false},
        {"0:1:-1:-1:-1:-1:0:0:640:", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseWindowPos(QString::fromLatin1(c.text)).has_value(), c.ok) << c.text;

    // All ten numbers differ, so two fields swapped in parsing would show. The last four are edges
    // and not a size: 10 to 810 is a width of 800.
    const WindowPlacement p = *ParseWindowPos("2:3:-1:-2:-8:-9:10:20:810:620");
    EXPECT_EQ(p.flags, 2);
    EXPECT_EQ(p.showCmd, 3);
    EXPECT_EQ(p.minPosition, (POINT{-1, -2}));
    EXPECT_EQ(p.maxPosition, (POINT{-8, -9}));
    EXPECT_EQ(p.normal, (RECT{10, 20, 810, 620}));
    EXPECT_EQ(FormatWindowPos(p), "2:3:-1:-2:-8:-9:10:20:810:620");
}

TEST(AppSettingsTest, StartReadingStopsAtTheFirstMissingOrBadEntry) {
    const QString good = "0:1:-1:-1:-1:-1:10:10:650:490";
    // The entries are read in the order of these columns, and a bad one leaves everything after it
    // at false. A size of "0" is a valid answer, so the version is still read; "small" is not, so
    // the version stays false although its File ID is right.
    const struct {
        const char* name;
        const char* windowPos; // nullptr: absent
        const char* toolBarSize;
        const char* fileId;
        bool placement, small, version;
    } cases[] = {
        {"all good", "x", "1", "2.00", true, true, true},
        {"no WindowPos", nullptr, "1", "2.00", false, false, false},
        {"bad WindowPos", "1:2:3", "1", "2.00", false, false, false},
        {"empty WindowPos", "", "1", "2.00", false, false, false},
        {"no ToolBar Size", "x", nullptr, "2.00", true, false, false},
        {"bad ToolBar Size", "x", "small", "2.00", true, false, false},
        {"large icons", "x", "0", "2.00", true, false, true},
        {"other File ID", "x", "1", "1.00", true, true, false},
        {"no File ID", "x", "1", nullptr, true, true, false},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so no entry of the case before can stand in for an absent
        // one.
        TempDir dir;
        const QString ini = Ini(dir);
        // The test is on the pointer and not on the text: an empty string is still written, which
        // makes an empty entry differ from an absent one. "x" stands for the valid placement
        // above.
        if (c.windowPos)
            Write(ini, "Settings/WindowPos",
                  QString::fromLatin1(c.windowPos) == "x" ? good : QString(c.windowPos));
        if (c.toolBarSize)
            Write(ini, "Settings/ToolBar Size", c.toolBarSize);
        if (c.fileId)
            Write(ini, "Ver/File ID", c.fileId);
        CAppSettings settings(ini);
        const StartSettings s = settings.ReadStart();
        EXPECT_EQ(s.placement.has_value(), c.placement) << c.name;
        EXPECT_EQ(s.smallIcons, c.small) << c.name;
        EXPECT_EQ(s.settingsVersion, c.version) << c.name;
    }
}

TEST(AppSettingsTest, ClosingWritesTheEntriesInTheirFormats) {
    TempDir dir;
    {
        CAppSettings settings(Ini(dir));
        CMainFrame f(settings);
        f.CreateBars();
        // A new profile starts with large icons, so the command switches them off.
        f.DispatchCommand(cmd::LargeIcons); // small icons in use
        f.setGeometry(40, 50, 700, 500);
        f.show();
        f.close();
    }
    QSettings s(Ini(dir), QSettings::IniFormat);
    const std::optional<WindowPlacement> p =
        ParseWindowPos(s.value("Settings/WindowPos").toString());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->flags & kPlacementRestoreToMaximized, 0);
    EXPECT_EQ(p->showCmd, kShowNormal);
    EXPECT_EQ(p->normal.Width(), 700);
    EXPECT_EQ(p->normal.Height(), 500);
    EXPECT_EQ(s.value("Settings/ToolBar Size").toString(), "1");
    EXPECT_EQ(s.value("Ver/File ID").toString(), "2.00");
    EXPECT_EQ(s.value("General-Summary/Bars").toString(), "4");

    // The next start takes the small pair and the size.
    CAppSettings settings(Ini(dir));
    CMainFrame f(settings);
    f.CreateBars();
    EXPECT_TRUE(f.SmallIcons());
    // Each toolbar exists in a large and a small form, and only the one in use may be visible.
    EXPECT_TRUE(f.ToolBarById(bar::StandardSmall)->IsBarVisible());
    EXPECT_FALSE(f.ToolBarById(bar::StandardLarge)->IsBarVisible());
    EXPECT_EQ(f.geometry().size(), QSize(700, 500));
}

TEST(AppSettingsTest, MaximisedWindowReopensMaximised) {
    TempDir dir;
    {
        CAppSettings settings(Ini(dir));
        CMainFrame f(settings);
        // The size to return to has to be set before the window is maximised; it must be saved
        // beside the maximised flag for showNormal to bring it back at the end.
        f.setGeometry(30, 30, 640, 480);
        f.show();
        f.showMaximized();
        f.close();
    }
    {
        QSettings s(Ini(dir), QSettings::IniFormat);
        const std::optional<WindowPlacement> p =
            ParseWindowPos(s.value("Settings/WindowPos").toString());
        ASSERT_TRUE(p);
        EXPECT_NE(p->flags & kPlacementRestoreToMaximized, 0);
    }
    CAppSettings settings(Ini(dir));
    CMainFrame f(settings);
    f.show();
    EXPECT_TRUE(f.isMaximized());
    f.showNormal();
    EXPECT_EQ(f.geometry().size(), QSize(640, 480));
}

TEST(AppSettingsTest, ClosingBeforeTheBarsExistKeepsTheSavedLayout) {
    TempDir dir;
    {
        CAppSettings settings(Ini(dir));
        CMainFrame f(settings);
        f.CreateBars();
        f.show();
        f.close();
    }
    {
        CAppSettings settings(Ini(dir));
        // CreateBars is left out on purpose: with no bars to describe, closing must leave the
        // layout of the first run in the file.
        CMainFrame f(settings);
        f.show();
        f.close();
    }
    CAppSettings settings(Ini(dir));
    EXPECT_TRUE(settings.HasSavedBarLayout());
}

class BarLayoutTest : public ::testing::Test {
protected:
    // One run that docks the editing toolbar on the left and hides the
    // standard one.
    void SaveMovedLayout() {
        CAppSettings settings(Ini(dir));
        CMainFrame f(settings);
        f.CreateBars();
        // Qt moves a toolbar that the window already holds, so the editing bar leaves the top area
        // and does not appear twice.
        f.addToolBar(Qt::LeftToolBarArea, f.ToolBarById(bar::EditingLarge));
        f.DispatchCommand(cmd::StandardToolBar);
        f.show();
        f.close();
    }
    // Shared by all runs within one test, and new for each test, since every test gets its own
    // fixture object.
    TempDir dir;
};

TEST_F(BarLayoutTest, SavedLayoutIsRestoredForVersion200) {
    SaveMovedLayout();
    CAppSettings settings(Ini(dir));
    CMainFrame f(settings);
    f.CreateBars();
    EXPECT_EQ(f.toolBarArea(f.ToolBarById(bar::EditingLarge)), Qt::LeftToolBarArea);
    EXPECT_FALSE(f.ToolBarById(bar::StandardLarge)->IsBarVisible());
    // The small forms must stay hidden too: restoring the layout may not bring back bars of the
    // icon size not in use.
    EXPECT_FALSE(f.ToolBarById(bar::StandardSmall)->IsBarVisible());
    EXPECT_FALSE(f.ToolBarById(bar::EditingSmall)->IsBarVisible());
}

TEST_F(BarLayoutTest, OtherFileIdDocksTheBarsAtTheirDefaultPlaces) {
    SaveMovedLayout();
    // Only the version changes; the moved layout is still in the file and has to be ignored.
    Write(Ini(dir), "Ver/File ID", "1.00");
    CAppSettings settings(Ini(dir));
    CMainFrame f(settings);
    f.CreateBars();
    EXPECT_FALSE(f.SettingsVersionOk());
    for (int id : {bar::StandardLarge, bar::EditingLarge})
        EXPECT_EQ(f.toolBarArea(f.ToolBarById(id)), Qt::TopToolBarArea) << id;
    // The saved run had hidden this bar, so seeing it proves that visibility falls back to the
    // default as well as the place.
    EXPECT_TRUE(f.ToolBarById(bar::StandardLarge)->IsBarVisible());
    EXPECT_TRUE(f.ToolBarById(bar::EditingLarge)->IsBarVisible());
}

TEST_F(BarLayoutTest, NoBarsMeansNoSavedLayout) {
    SaveMovedLayout();
    // The File ID is still the right one, so the bar count of zero alone makes the layout count as
    // not saved.
    Write(Ini(dir), "General-Summary/Bars", "0");
    CAppSettings settings(Ini(dir));
    EXPECT_FALSE(settings.HasSavedBarLayout());
    CMainFrame f(settings);
    f.CreateBars();
    EXPECT_EQ(f.toolBarArea(f.ToolBarById(bar::EditingLarge)), Qt::TopToolBarArea);
}

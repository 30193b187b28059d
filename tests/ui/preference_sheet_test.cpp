// The preferences sheet's pages as a person uses them: the waits follow the
// next-page wait, the size edits hold their ranges and follow the choice, the
// folder page is not left with a folder that is not there, and the sheet
// comes back through the widget services with what the pages hold.
#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "album/program_values.h"
#include "platform/string_table.h"
#include "support/answer_dialog.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "ui/preference_sheet.h"
#include "ui/widget_ui_services.h"
#include "view/preferences.h"

namespace {

// Replaces a number edit's text as typed and leaves the edit.
void TypeOver(CNumberSpin* spin, const QString& text) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    spin->interpretText();
    spin->editingFinished();
}

PreferenceValues Preset() {
    PreferenceValues v;
    v.waitNextPage = 90;
    v.waitAnimation = 30;
    v.waitZoom = 60;
    v.sizeChoice = 1;
    v.width = 800;
    v.height = 600;
    return v;
}

TEST(PreferenceSheet, FourPagesInOrderOnTheFirst) {
    CPreferenceSheet sheet(Preset());
    QTabWidget* tabs = sheet.Tabs();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Velkon"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("フォルダ"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("自動再生"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("編集サイズ"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("環境設定"));
    // OK and Cancel, no Apply.
    QStringList buttons;
    for (const QPushButton* b : sheet.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, QStringList({"OK", "ｷｬﾝｾﾙ"}));
}

TEST(PreferenceSheet, WaitsFollowTheNextPageWaitOnceItIsTyped) {
    CPreferenceSheet sheet(Preset());
    sheet.show();
    CAutoplayProperty* page = sheet.AutoplayPage();
    TypeOver(page->NextPage(), QStringLiteral("20"));
    EXPECT_EQ(page->Zoom()->value(), 20);      // 60 lowered
    EXPECT_EQ(page->Animation()->value(), 20); // 30 lowered
    EXPECT_EQ(page->Zoom()->maximum(), 20);
    // Typed one digit at a time, "12" does not leave the others at 1.
    TypeOver(page->NextPage(), QStringLiteral("12"));
    EXPECT_EQ(page->Zoom()->value(), 12);
    // Beyond the ranges or no number: the nearest limit.
    TypeOver(page->NextPage(), QStringLiteral("999"));
    EXPECT_EQ(page->NextPage()->value(), 180);
    TypeOver(page->Zoom(), QStringLiteral("200"));
    EXPECT_EQ(page->Zoom()->value(), 180);
    TypeOver(page->Animation(), QStringLiteral("ab"));
    EXPECT_EQ(page->Animation()->value(), 0);
    const PreferenceValues v = sheet.Values();
    EXPECT_EQ(v.waitNextPage, 180);
    EXPECT_EQ(v.waitZoom, 180);
}

TEST(PreferenceSheet, SizeEditsFollowTheChoiceAndHoldTheirRanges) {
    CPreferenceSheet sheet(Preset());
    sheet.show();
    CScreenSizeProperty* page = sheet.ScreenSizePage();
    EXPECT_EQ(page->Choice(), 1); // 800 x 600
    EXPECT_FALSE(page->Width()->isEnabled());
    page->Buttons()->button(prefs::kAnySize)->click();
    EXPECT_TRUE(page->Width()->isEnabled());
    TypeOver(page->Width(), QStringLiteral("1200"));
    TypeOver(page->Height(), QStringLiteral("300"));
    const PreferenceValues v = sheet.Values();
    EXPECT_EQ(v.sizeChoice, prefs::kAnySize);
    EXPECT_EQ(v.width, 1024);
    EXPECT_EQ(v.height, 400);
}

// The sheet over an album in a folder of its own, with the program's
// values as they were afterwards.
class FolderPageTest : public ::testing::Test {
protected:
    FolderPageTest() { Program().albumFolder = AnsiString(dir.path().string() + "/"); }
    ~FolderPageTest() override { Program() = saved_; }
    bool Exists(const char* name) const { return std::filesystem::is_directory(dir.path() / name); }
    int Questions() const {
        int n = 0;
        for (const CannedUi::Box& b : ui.boxes)
            n += b.buttons == MsgButtons::YesNo;
        return n;
    }

    TempDir dir;
    CannedUi ui;

private:
    ProgramValues saved_ = Program();
};

TEST_F(FolderPageTest, AMissingFolderIsOfferedToBeMadeAndThePageKeepsItUntilItIs) {
    PreferenceValues preset = Preset();
    preset.soundFolder = QStringLiteral(".");
    preset.bitmapFolder = QStringLiteral("");
    CPreferenceSheet sheet(preset);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(1);
    sheet.DirectoryPage()->BitmapEdit()->setText(QStringLiteral(".\\NoSuch"));
    // Declined, on leaving the page and on OK: the page stays and nothing is made.
    ui.answers = {MsgResult::No, MsgResult::No};
    sheet.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Rejected); // still open
    ASSERT_EQ(Questions(), 2);
    EXPECT_TRUE(ui.boxes[0].text.contains(QString::fromStdString((dir.path() / "NoSuch").string())))
        << ui.boxes[0].text.toStdString();
    EXPECT_EQ(ui.Count(prefs::kBitmapFolderMessage), 0); // the question said it
    EXPECT_FALSE(Exists("NoSuch"));
    // Taken: made, and the page may be left.
    sheet.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
    EXPECT_TRUE(Exists("NoSuch"));
    // A folder on a drive that is not there cannot be made: the message.
    sheet.Tabs()->setCurrentIndex(1);
    sheet.DirectoryPage()->BitmapEdit()->setText(QStringLiteral("Q:\\PHOTO"));
    sheet.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
    EXPECT_EQ(ui.Count(prefs::kBitmapFolderMessage), 1);
    EXPECT_EQ(Questions(), 3);
}

TEST_F(FolderPageTest, OkOnAnyPageOffersTheMissingFoldersOfANewAlbum) {
    PreferenceValues preset = Preset();
    preset.soundFolder = QStringLiteral(".\\Sound\\");
    preset.bitmapFolder = QStringLiteral(".\\Image\\");
    CPreferenceSheet sheet(preset);
    sheet.show();
    ASSERT_EQ(sheet.Tabs()->currentIndex(), 0);
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(Questions(), 2);
    EXPECT_TRUE(Exists("Sound"));
    EXPECT_TRUE(Exists("Image"));
    EXPECT_EQ(sheet.Values().soundFolder, QStringLiteral(".\\Sound\\"));
}

TEST_F(FolderPageTest, AFolderThatCannotBeMadeIsReportedWithItsReason) {
    std::ofstream(dir.file("taken")) << "a file";
    PreferenceValues preset = Preset();
    preset.soundFolder = QStringLiteral(".\\taken\\Sound");
    preset.bitmapFolder = QStringLiteral(".");
    CPreferenceSheet sheet(preset);
    sheet.show();
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(ui.boxes[1].text.startsWith(LoadString(prefs::kMakeFolderFailedMessage) + "\n\n("))
        << ui.boxes[1].text.toStdString();
}

TEST_F(FolderPageTest, BrowseTakesTheFolderChosenWithinTheAlbumsFolderRelativeToIt) {
    std::filesystem::create_directories(dir.path() / "Tunes" / "Old");
    const std::filesystem::path elsewhere = dir.path().parent_path(); // outside the album's
    PreferenceValues preset = Preset();
    preset.soundFolder = QStringLiteral(".");
    preset.bitmapFolder = QStringLiteral(".");
    CPreferenceSheet sheet(preset);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(1);
    CDirectoryProperty* page = sheet.DirectoryPage();
    struct Case {
        QPushButton* button;
        QLineEdit* edit;
        std::filesystem::path chosen;
        QString shown;
    } cases[] = {
        {page->SoundBrowse(), page->SoundEdit(), dir.path() / "Tunes" / "Old",
         QStringLiteral(".\\Tunes\\Old\\")},
        {page->BitmapBrowse(), page->BitmapEdit(), dir.path(), QStringLiteral(".\\")},
        {page->BitmapBrowse(), page->BitmapEdit(), elsewhere,
         QString::fromStdString(elsewhere.string() + "/")},
    };
    for (const Case& c : cases) {
        ui.openPaths.push_back(QString::fromStdString(c.chosen.string()));
        c.button->click();
        EXPECT_EQ(c.edit->text(), c.shown);
    }
    // A cancelled dialog leaves the edit as it was.
    ui.openPaths.push_back(QString());
    page->SoundBrowse()->click();
    EXPECT_EQ(page->SoundEdit()->text(), QStringLiteral(".\\Tunes\\Old\\"));
    ASSERT_EQ(ui.fileDialogs.size(), 4u);
    EXPECT_TRUE(ui.fileDialogs[0].chooseFolder);
    // Each opens in the folder its edit names.
    auto openedIn = [&](size_t i) { return ui.fileDialogs[i].folder.toStdString(); };
    EXPECT_TRUE(std::filesystem::equivalent(openedIn(0), dir.path()));
    EXPECT_TRUE(std::filesystem::equivalent(openedIn(3), dir.path() / "Tunes" / "Old"));
    // The folders chosen are found: the sheet is confirmed.
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(FolderPageTest, TheSheetComesBackThroughTheWidgetServices) {
    CWidgetUiServices services;
    PreferenceValues values = Preset();
    values.soundFolder = values.bitmapFolder = QStringLiteral(".");
    AnswerNextDialog<CPreferenceSheet>([](CPreferenceSheet& s) { s.VelkonPage()->SetIndex(0); },
                                       true);
    ASSERT_TRUE(services.PreferencesDialog(values));
    EXPECT_EQ(values.resolutionIndex, 0);
    EXPECT_EQ(values.waitZoom, 60);

    AnswerNextDialog<CPreferenceSheet>([](CPreferenceSheet& s) { s.VelkonPage()->SetIndex(3); },
                                       false);
    EXPECT_FALSE(services.PreferencesDialog(values));
    EXPECT_EQ(values.resolutionIndex, 0);
}

} // namespace

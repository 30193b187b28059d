// The preferences sheet's pages as a person uses them: the waits follow the
// next-page wait, the size edits hold their ranges and follow the choice, the
// folder page is not left with a folder that is not there, and the sheet
// comes back through the widget services with what the pages hold.
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "album/program_values.h"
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
    for (const QPushButton* b : sheet.findChildren<QPushButton*>())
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

TEST(PreferenceSheet, TheFolderPageKeepsAFolderThatIsNotThere) {
    TempDir dir;
    const ProgramValues saved = Program();
    Program().albumFolder = AnsiString(dir.path().string() + "/");
    CannedUi ui;
    PreferenceValues preset = Preset();
    preset.soundFolder = QStringLiteral(".");
    preset.bitmapFolder = QStringLiteral("");
    CPreferenceSheet sheet(preset);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(1);
    sheet.DirectoryPage()->BitmapEdit()->setText(QStringLiteral(".\\NoSuch"));
    sheet.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
    EXPECT_EQ(ui.Count(prefs::kBitmapFolderMessage), 1);
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Rejected); // still open
    sheet.DirectoryPage()->BitmapEdit()->setText(QString());
    sheet.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
    Program() = saved;
}

TEST(PreferenceSheet, ThroughTheWidgetServices) {
    CWidgetUiServices services;
    PreferenceValues values = Preset();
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

// The page-sound dialog: its limits, the browse button over the album's
// sound folder, and the widget services that run it.
#include <QCheckBox>
#include <QLineEdit>
#include <filesystem>
#include <gtest/gtest.h>

#include "album/program_values.h"
#include "platform/native_path.h"
#include "platform/win_path.h"
#include "shell/dovu_app.h"
#include "shell/main_frame.h"
#include "support/answer_dialog.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "ui/command_ids.h"
#include "ui/sound_dialog.h"
#include "ui/widget_ui_services.h"
#include "view/dovu_view.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder with Sound and Other in it and points the program-wide values
// at that folder. Those values and the current folder are shared by the whole process, so both are
// put back at the end.
struct SoundDialogTest : ::testing::Test {
    CannedUi ui;
    TempDir dir;
    // Copied while the members are initialised, before the constructor body overwrites the
    // folders, so it holds what was there before the test.
    ProgramValues saved = Program();
    AnsiString cwd = GetCurrentFolder();

    SoundDialogTest() {
        fs::create_directories(dir.path() / "Sound");
        fs::create_directories(dir.path() / "Other");
        AnsiString album;
        // The slash at the end stays in the album folder; the relative-folder test has to strip it
        // before making that folder current.
        EXPECT_TRUE(NativeToWindowsPath(dir.path().string() + "/", album));
        Program().albumFolder = album;
        // Spelt otherwise than the folder on disk.
        Program().soundFolder = AnsiString::Ascii(".\\SOUND\\");
    }
    // This body runs before the members are destroyed, so the current folder has moved back out of
    // the temporary one before dir goes.
    ~SoundDialogTest() override {
        SetCurrentFolder(cwd);
        Program() = saved;
    }
    QString Native(const char* name) const { return QString::fromStdString(dir.file(name)); }
};

TEST_F(SoundDialogTest, ThePresetShowsAndOkTakesTheBoxes) {
    CSoundDialog d;
    // The values are file, sound on, loop: 1 and 0 must show as a ticked and an empty box.
    d.SetValues({AnsiString::Ascii("Bell"), 1, 0});
    EXPECT_EQ(d.objectName(), QStringLiteral("dialog-198"));
    EXPECT_EQ(d.FileEdit()->text(), QStringLiteral("Bell"));
    EXPECT_TRUE(d.SoundOnBox()->isChecked());
    EXPECT_FALSE(d.LoopBox()->isChecked());
    EXPECT_EQ(d.SoundOnBox()->text(), QStringLiteral("サウンドをつける(&Sｻ)"));
    d.FileEdit()->setText(QStringLiteral("鐘"));
    d.LoopBox()->setChecked(true);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Values().file, AnsiString::Literal("鐘"));
    EXPECT_EQ(d.Values().loop, 1);
}

TEST_F(SoundDialogTest, TheNameTakesAtMost255BytesAndOnlyWhatCp932Holds) {
    CSoundDialog d;
    d.SetValues({});
    // The limit counts bytes, the size checks count characters: 253 letters and one two-byte
    // character make 255 bytes but 254 characters. One more letter would be byte 256, so the text
    // stays as it was.
    d.FileEdit()->setText(QString(253, u'a'));
    d.FileEdit()->end(false);
    d.FileEdit()->insert(QStringLiteral("鐘")); // two bytes: 255
    EXPECT_EQ(d.FileEdit()->text().size(), 254);
    d.FileEdit()->insert(QStringLiteral("b"));
    EXPECT_EQ(d.FileEdit()->text().size(), 254);

    // The edit box accepts a character outside code page 932; it is OK that refuses it, with one
    // message, and the dialog is not accepted.
    d.FileEdit()->setText(QStringLiteral("\U0001F3B5"));
    d.accept();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(ui.Count(3011), 1);
}

TEST_F(SoundDialogTest, BrowseStoresABareNameInTheSoundFolderAndAFolderElsewhere) {
    WriteAllBytes(dir.file("Sound/Bell.wav"), {0});
    // The upper-case extension must be cut off as well: the name expected below ends in Gong.
    WriteAllBytes(dir.file("Other/Gong.WAV"), {0});
    CSoundDialog d;
    d.SetValues({AnsiString::Ascii("Old"), 1, 1});

    ui.openPaths = {Native("Sound/Bell.wav")};
    d.Browse();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].title, QStringLiteral("サウンドファイルの選択"));
    // The chooser starts in the folder as the disk spells it, though the setting is relative to
    // the album and in capitals.
    EXPECT_EQ(ui.fileDialogs[0].folder, Native("Sound"));
    EXPECT_EQ(ui.fileDialogs[0].filter, QStringLiteral("サウンド (*.wav)"));
    EXPECT_EQ(d.FileEdit()->text(), QStringLiteral("Bell"));
    EXPECT_EQ(GetCurrentFolder(), cwd);

    ui.openPaths = {Native("Other/Gong.WAV")};
    d.Browse();
    EXPECT_EQ(d.FileEdit()->text(), Native("Other/Gong"));
    // A cancelled chooser leaves the name and the current folder.
    d.Browse();
    EXPECT_EQ(d.FileEdit()->text(), Native("Other/Gong"));
    EXPECT_EQ(GetCurrentFolder(), cwd);
    d.accept();
    EXPECT_EQ(d.Values().file.ToQString(), Native("Other/Gong"));
}

// An album opened by a relative name (from the command line) has a relative
// folder: a file chosen in its sound folder is still stored bare.
TEST_F(SoundDialogTest, BrowseStoresABareNameAlsoUnderARelativeAlbumFolder) {
    WriteAllBytes(dir.file("Sound/Bell.wav"), {0});
    // Goes into the album folder and up to its parent, from where the folder's last name alone,
    // set next, is a valid relative path.
    ASSERT_TRUE(SetCurrentFolder(WithoutTrailingSeparator(Program().albumFolder)));
    ASSERT_TRUE(SetCurrentFolder(AnsiString::Ascii("..")));
    Program().albumFolder = AnsiString::Ascii(dir.path().filename().string() + "/");
    // Taken after both moves, since the fixture's cwd is no longer the folder that Browse has to
    // leave unchanged.
    const AnsiString here = GetCurrentFolder();
    CSoundDialog d;
    ui.openPaths = {Native("Sound/Bell.wav")};
    d.Browse();
    EXPECT_EQ(d.FileEdit()->text(), QStringLiteral("Bell"));
    EXPECT_EQ(GetCurrentFolder(), here);
}

TEST_F(SoundDialogTest, ServicesHandBackTheValuesAndNothingOnCancel) {
    CWidgetUiServices widgets;
    SoundDialogValues v{AnsiString::Ascii("Bell"), 0, 1};
    // The answer is set up before the call because SoundDialog returns only once the dialog is
    // closed; the last argument chooses OK or Cancel.
    AnswerNextDialog<CSoundDialog>([](CSoundDialog& d) { d.SoundOnBox()->setChecked(true); }, true);
    ASSERT_TRUE(widgets.SoundDialog(v));
    EXPECT_EQ(v.soundOn, 1);
    EXPECT_EQ(v.file, AnsiString::Ascii("Bell"));

    AnswerNextDialog<CSoundDialog>(
        [](CSoundDialog& d) { d.FileEdit()->setText(QStringLiteral("X")); }, false);
    EXPECT_FALSE(widgets.SoundDialog(v));
    EXPECT_EQ(v.file, AnsiString::Ascii("Bell"));
}

TEST_F(SoundDialogTest, TheSoundSettingsCommandEditsThePagesMountFromMenuAndToolbar) {
    AppOptions o;
    o.skipSplashWaits = true;
    o.settingsPath = QString::fromStdString(dir.file("profile.ini"));
    // Keeps the fixture's canned services in place, so that soundAnswer below answers the command
    // instead of a real dialog.
    o.installUi = false;
    o.assumeInFront = true;
    CDovuApp app(o);
    app.InitInstance();
    app.RunUntilIdle();
    // The menu entry and the standard bars' buttons.
    EXPECT_GE(app.Frame()->CommandActions(cmd::SoundSettings).size(), 2u);
    EXPECT_EQ(app.Frame()->MenuAction(cmd::SoundSettings)->text(),
              QStringLiteral("サウンド設定(&Sﾄ)..."));
    ASSERT_TRUE(app.Frame()->QueryCommand(cmd::SoundSettings).enabled);
    ui.soundAnswer = [](SoundDialogValues& v) {
        v.file = AnsiString::Ascii("Bell");
        v.soundOn = 0;
        return true;
    };
    ASSERT_TRUE(app.Frame()->DispatchCommand(cmd::SoundSettings));
    EXPECT_EQ(ui.soundDialogs, 1);
    EXPECT_EQ(app.View()->Mount()->GetSoundFile(), AnsiString::Ascii("Bell"));
    EXPECT_TRUE(app.View()->IsModified());

    Program().playback = 1;
    EXPECT_FALSE(app.Frame()->QueryCommand(cmd::SoundSettings).enabled);
    // Cleared here because app is destroyed at the end of the test, before the fixture restores
    // the program values.
    Program().playback = 0;
}

} // namespace

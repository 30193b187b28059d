// The main frame: menus, toolbars, the command table, the status panes and
// the colour command.
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qt_convert.h"
#include "shell/help.h"
#include "shell/main_frame.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "ui/bitmap_push_button.h"
#include "ui/command_ids.h"
#include "view/dovu_view.h"

namespace {

// Builds a real CMainFrame on a throwaway profile and drives it through its actions and commands,
// comparing menus, toolbars, panes, colours and help pages with what a user should meet. The menus
// exist as soon as the frame is built, but toolbars and status bar come only with CreateBars, so
// tests call it first when they need them. A command's enabled and checked state comes from a rule
// that QueryCommand, DispatchCommand and UpdateCommandUi consult. Colours, the playback flag and
// the help opener live outside the frame, so they are reset in SetUp or by the test that changes
// them. Modal dialogs are answered by zero timers queued before the dialog opens.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The paint colour and the custom colours are static in CColorToolBar and outlive a frame.
        // Setting both to white keeps the colours of one test out of the next.
        CColorToolBar::SetPaintColor(RGB(255, 255, 255));
        std::array<COLORREF, 16> white;
        white.fill(RGB(255, 255, 255));
        CColorToolBar::SetCustomColors(white);
    }
    TempDir dir;
    // Must stay below dir: members are initialised in order of declaration and this one asks dir
    // for a path. It also goes away before the folder does, and after any frame a test body has
    // built on it.
    CAppSettings settings{QString::fromStdString(dir.file("profile.ini"))};
};

// A separator becomes "-", so a comparison checks the grouping as well as the order. A submenu
// gives only its own title; its entries need a call of their own.
QStringList EntryTexts(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// The index counts titles in the menu bar from 0, so 4 is the view menu, 5 the editing tools and 6
// help.
QMenu* TopMenu(CMainFrame& f, int index) {
    return f.menuBar()->actions().at(index)->menu();
}

} // namespace

TEST_F(MainFrameTest, MenuBarTitlesCarryTheirMnemonics) {
    CMainFrame f(settings);
    QStringList titles;
    for (const QAction* a : f.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"ﾌｧｲﾙ(&Fﾌ)", "ページ(&Pﾍ)", "ｴﾌｪｸﾄ(&Cｿ)", "動作ﾓｰﾄﾞ(&Mﾓ)",
                                   "表示(&Vﾋ)", "編集ﾂｰﾙ(&Tｶ)", "ﾍﾙﾌﾟ(&Hｸ)"}));
}

TEST_F(MainFrameTest, MenuEntriesInOrderWithSeparatorsAndSubmenus) {
    CMainFrame f(settings);
    EXPECT_EQ(EntryTexts(TopMenu(f, 0)), QStringList({"新規作成(&Nｼ)",
                                                      "写真から新しいアルバム(&Lｼ)...",
                                                      "開く(&Oﾋ)...",
                                                      "上書き保存(&Sｳ)",
                                                      "名前を付けて保存(&Aﾅ)...",
                                                      "-",
                                                      "写真からディスクを作る(&Mｼ)...",
                                                      "ディスクを開く(&Dﾃﾞ)...",
                                                      "最近のディスク(&Uｻ)",
                                                      "ディスクに写真を追加(&Hﾃﾞ)...",
                                                      "-",
                                                      "印刷(&Pｲ)...",
                                                      "印刷プレビュー(&Vﾌ)",
                                                      "プリンタの設定(&Rｾ)...",
                                                      "PDFに書き出し(&Eﾋﾟ)...",
                                                      "ビデオとして書き出す...",
                                                      "-",
                                                      "環境設定(&Fｶ)...",
                                                      "-",
                                                      "終了(&Xﾘ)"}));
    EXPECT_EQ(EntryTexts(TopMenu(f, 4)),
              QStringList({"Velkon(&Pｾ)", "ビットマップ(&Bｺ)", "目次(&Cｿ)", "すべてを閉じる", "-",
                           "標準ツール(&Sｽ)", "編集ツール(&Tﾂ)", "情報(&Iｼ)", "大きいアイコン"}));
    const QMenu* tools = TopMenu(f, 5);
    const QStringList texts = EntryTexts(tools);
    // An ASSERT, because the lines below index into the list. The count includes separators, and
    // so do the positions: entries 9 and 10 are counted past the separators at 2 and 6.
    ASSERT_EQ(texts.size(), 21);
    // Undo and redo first, the clipboard, then the tools.
    EXPECT_EQ(texts.mid(0, 7), QStringList({"元に戻す(&Uﾓ)", "やり直し(&Rﾔ)", "-", "切り取り(&Tｷ)",
                                            "コピー(&Cｺ)", "貼り付け(&Pﾊ)", "-"}));
    EXPECT_EQ(texts[9], "ピクチャー枠形状");
    EXPECT_EQ(EntryTexts(tools->actions()[9]->menu()),
              QStringList({"四角", "角丸", "丸", "ハート"}));
    EXPECT_EQ(EntryTexts(tools->actions()[10]->menu()),
              QStringList({"枠なし", "細枠", "中太枠", "太枠"}));
    EXPECT_EQ(texts.last(), "削除");
    EXPECT_EQ(EntryTexts(TopMenu(f, 6)),
              QStringList({"目次(&Cｿ)", "キーワードで検索(&Sﾄ)...", "ヘルプの使い方(&Hｸ)", "-",
                           "バージョン情報(&Iﾆ)..."}));
}

TEST_F(MainFrameTest, ShortcutKeys) {
    CMainFrame f(settings);
    const struct {
        int id;
        const char* key;
    } cases[] = {
        {cmd::FileNew, "Ctrl+N"},        {cmd::FileOpen, "Ctrl+O"},   {cmd::FileSave, "Ctrl+S"},
        {cmd::PrevPage, "Ctrl+B"},       {cmd::NextPage, "Ctrl+F"},   {cmd::FirstPage, "Ctrl+T"},
        {cmd::LastPage, "Ctrl+E"},       {cmd::GoToPage, "Ctrl+J"},   {cmd::InsertPage, "Ctrl+I"},
        {cmd::StartPlayback, "Ctrl+R"},  {cmd::DiscWindow, "Ctrl+P"}, {cmd::BitmapWindow, "Ctrl+G"},
        {cmd::ContentsWindow, "Ctrl+D"}, {cmd::HelpContents, "F1"},   {cmd::StopPlayback, "Ctrl+Q"},
        {cmd::ToolSelect, "Space"},      {cmd::Cut, "Ctrl+X"},        {cmd::Copy, "Ctrl+C"},
        {cmd::Paste, "Ctrl+V"},
    };
    // A command can have several actions and the key may sit on just one of them, so the keys are
    // collected first. PortableText keeps the names as "Ctrl+N" whatever the locale.
    for (const auto& c : cases) {
        QStringList keys;
        for (const QAction* a : f.CommandActions(c.id))
            if (!a->shortcut().isEmpty())
                keys << a->shortcut().toString(QKeySequence::PortableText);
        EXPECT_TRUE(keys.contains(c.key)) << c.id << " " << c.key;
    }
    // Each key issues exactly one command.
    QMap<QString, int> seen;
    // A key not met before starts at 0 in the map and the increment returns the old count, so a
    // second action with the same key yields 1 and fails. Qt treats a key shared by two active
    // actions as ambiguous and triggers neither.
    for (QAction* a : f.findChildren<QAction*>()) {
        if (!a->shortcut().isEmpty()) {
            EXPECT_EQ(seen[a->shortcut().toString()]++, 0)
                << a->shortcut().toString().toStdString();
        }
    }
}

TEST_F(MainFrameTest, EveryCommandHasItsStatusText) {
    CMainFrame f(settings);
    // With the bars created, the search below reaches the toolbar buttons as well as the menu
    // entries.
    f.CreateBars();
    for (QAction* a : f.findChildren<QAction*>()) {
        // Separators and submenu titles are no commands, and an action without an id in its data
        // reads as 0.
        if (a->isSeparator() || a->menu() || a->data().toInt() == 0)
            continue;
        EXPECT_FALSE(a->statusTip().isEmpty()) << a->data().toInt();
    }
}

TEST_F(MainFrameTest, ToolbarButtonsInOrderWithTheirTexts) {
    CMainFrame f(settings);
    f.CreateBars();
    // The order of the ids is the order of the buttons. Both sizes of a bar are held against the
    // same list, so a button added to one size alone fails here.
    const std::vector<int> standard = {57600, 57601, 57603, 57607, 57609, 32814, 32815, 32805,
                                       32797, 32804, 32799, 32801, 32812, 32829, 32838, 32827};
    const std::vector<int> editing = {32774, 32795, 32781, 32782, 32783, 32784, 32789,
                                      32790, 32791, 32792, 32798, 32800, 32785, 32786,
                                      32776, 32777, 32787, 32788, 32828, 32775};
    const struct {
        int bar;
        const std::vector<int>* ids;
        int size;
        const char* title;
    } bars[] = {{bar::StandardSmall, &standard, 16, "標準"},
                {bar::StandardLarge, &standard, 24, "標準"},
                {bar::EditingSmall, &editing, 16, "編集"},
                {bar::EditingLarge, &editing, 24, "編集"}};
    for (const auto& b : bars) {
        CColorToolBar* tb = f.ToolBarById(b.bar);
        ASSERT_NE(tb, nullptr);
        EXPECT_EQ(tb->ButtonIds(), *b.ids) << b.bar;
        EXPECT_EQ(tb->iconSize(), QSize(b.size, b.size));
        EXPECT_EQ(tb->windowTitle(), QString::fromUtf8(b.title));
        // A null pixmap means that the button has no image to show at this bar's size.
        for (QAction* a : tb->actions())
            EXPECT_FALSE(a->icon().pixmap(b.size).isNull()) << a->data().toInt();
    }
    // Counted from 0, place 17 of the editing list is 32788. The standard bar has no colour button
    // and answers -1.
    EXPECT_EQ(f.ToolBarById(bar::EditingSmall)->ColorButton(), 17);
    EXPECT_EQ(f.ToolBarById(bar::StandardSmall)->ColorButton(), -1);
    // Actions stand in the same order as the ids, so place 2 is the third id, 32781. Inserting a
    // button before it moves this index and the 17 used for the colour button.
    const QAction* square = f.ToolBarById(bar::EditingLarge)->actions().at(2);
    EXPECT_EQ(square->toolTip(), "ピクチャー枠形状　四角");
    EXPECT_EQ(square->statusTip(), "ピクチャーの枠を四角にします");
}

TEST_F(MainFrameTest, StandInCommandsStandDisabledUntilRegistered) {
    CMainFrame f(settings);
    f.CreateBars();
    // A bare frame has no handlers for these commands. Their entries must still exist but stay
    // grey, and dispatching one must report false instead of doing nothing silently.
    for (int id : {cmd::FileNew, cmd::Print, cmd::ToolHeart, cmd::StartPlayback, cmd::About,
                   cmd::Preferences, cmd::DiscWindow, cmd::StopPlayback}) {
        for (const QAction* a : f.CommandActions(id))
            EXPECT_FALSE(a->isEnabled()) << id;
        EXPECT_FALSE(f.DispatchCommand(id));
    }

    int runs = 0;
    bool enabled = true;
    int tool = 0;
    // The first function runs the command, the second is the rule that gives its state. The rule
    // reads the locals each time it is asked, so the test steers the command by changing enabled
    // and tool.
    f.RegisterCommand(
        cmd::ToolHeart, [&] { ++runs, tool = 7; },
        [&] {
            return CommandState{enabled, tool == 7};
        });
    const std::vector<QAction*> heart = f.CommandActions(cmd::ToolHeart);
    ASSERT_EQ(heart.size(), 3u); // the menu entry and one button per editing bar
    for (const QAction* a : heart)
        EXPECT_TRUE(a->isEnabled() && !a->isChecked());

    // Triggering one button must refresh the other two actions as well: the test checks all three
    // without calling UpdateCommandUi itself.
    heart.back()->trigger(); // a toolbar button
    EXPECT_EQ(runs, 1);
    for (const QAction* a : heart)
        EXPECT_TRUE(a->isChecked());

    // A click flips a checkable button by itself; the rule puts it back.
    enabled = false;
    // Changing the local tells the frame nothing; the new state reaches the actions when the rule
    // is asked again. Since tool is still 7, they end up disabled but checked, and the refused
    // dispatch leaves runs at 1.
    f.UpdateCommandUi();
    EXPECT_FALSE(f.DispatchCommand(cmd::ToolHeart));
    EXPECT_EQ(runs, 1);
    for (const QAction* a : heart)
        EXPECT_TRUE(!a->isEnabled() && a->isChecked());

    // Both registered functions hold references to locals declared after f, which are gone before
    // f is destroyed. Unregistering ends their use in time.
    f.UnregisterCommand(cmd::ToolHeart);
    for (const QAction* a : heart)
        EXPECT_FALSE(a->isEnabled());
}

TEST_F(MainFrameTest, LargeIconsSwitchesPairs) {
    CMainFrame f(settings);
    f.CreateBars();
    // The frame is not shown in this test, so QWidget::isVisible would be false for every bar.
    // IsBarVisible has to answer without a window on screen.
    auto visible = [&](int id) { return f.ToolBarById(id)->IsBarVisible(); };
    // A fresh profile: the large pair.
    EXPECT_FALSE(f.SmallIcons());
    EXPECT_TRUE(visible(bar::StandardLarge) && visible(bar::EditingLarge));
    EXPECT_FALSE(visible(bar::StandardSmall) || visible(bar::EditingSmall));
    EXPECT_TRUE(f.QueryCommand(cmd::LargeIcons).checked);

    // The command is a toggle whose check mark means large, so checked is the opposite of
    // SmallIcons. Exactly one pair is visible after each switch.
    f.DispatchCommand(cmd::LargeIcons);
    EXPECT_TRUE(f.SmallIcons());
    EXPECT_TRUE(visible(bar::StandardSmall) && visible(bar::EditingSmall));
    EXPECT_FALSE(visible(bar::StandardLarge) || visible(bar::EditingLarge));
    EXPECT_FALSE(f.QueryCommand(cmd::LargeIcons).checked);

    f.DispatchCommand(cmd::LargeIcons);
    EXPECT_TRUE(visible(bar::StandardLarge) && visible(bar::EditingLarge));
    EXPECT_FALSE(visible(bar::StandardSmall) || visible(bar::EditingSmall));
}

TEST_F(MainFrameTest, HiddenEditingBarComesBackInTheOtherSize) {
    CMainFrame f(settings);
    f.CreateBars();
    f.DispatchCommand(cmd::EditingToolBar);
    EXPECT_FALSE(f.ToolBarById(bar::EditingLarge)->IsBarVisible());
    EXPECT_FALSE(f.QueryCommand(cmd::EditingToolBar).checked);
    EXPECT_TRUE(f.QueryCommand(cmd::StandardToolBar).checked);

    // Switching the size shows both bars of the other pair. The hidden state of the large editing
    // bar is not carried over, so its command is checked again.
    f.DispatchCommand(cmd::LargeIcons);
    EXPECT_TRUE(f.ToolBarById(bar::EditingSmall)->IsBarVisible());
    EXPECT_TRUE(f.ToolBarById(bar::StandardSmall)->IsBarVisible());
    EXPECT_FALSE(f.ToolBarById(bar::EditingLarge)->IsBarVisible());
    EXPECT_TRUE(f.QueryCommand(cmd::EditingToolBar).checked);

    // The standard toolbar command acts on the pair in use.
    f.DispatchCommand(cmd::StandardToolBar);
    // The small pair is in use now, so the small bar is hidden. The large one must not appear in
    // its place.
    EXPECT_FALSE(f.ToolBarById(bar::StandardSmall)->IsBarVisible());
    EXPECT_FALSE(f.ToolBarById(bar::StandardLarge)->IsBarVisible());
}

TEST_F(MainFrameTest, PlaybackDisablesToolbarShowHideAndTheColourCommand) {
    CMainFrame f(settings);
    f.CreateBars();
    // This flag belongs to the program, not the frame, so it has to be back at 0 before the test
    // ends or later tests would start in playback.
    Program().playback = 1;
    f.UpdateCommandUi(); // as the periodic refresh does
    EXPECT_FALSE(f.QueryCommand(cmd::StandardToolBar).enabled);
    EXPECT_FALSE(f.QueryCommand(cmd::EditingToolBar).enabled);
    EXPECT_FALSE(f.MenuAction(cmd::EditingToolBar)->isEnabled());
    // The refusal must hold in the dispatch too, not just in the grey menu entry, because a
    // command can arrive by other ways. The bar therefore stays visible.
    EXPECT_FALSE(f.DispatchCommand(cmd::EditingToolBar));
    EXPECT_TRUE(f.ToolBarById(bar::EditingLarge)->IsBarVisible());
    EXPECT_TRUE(f.QueryCommand(cmd::StatusBar).enabled);

    // The colour command is ignored: no dialog appears.
    bool dialogSeen = false;
    // If a dialog did open, its own event loop would run this timer and reject it, so the test
    // fails instead of hanging. If none opens, processEvents below runs the timer while dialogSeen
    // still exists.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            dialogSeen = true;
            static_cast<QDialog*>(w)->reject();
        }
    });
    f.OnColor();
    QApplication::processEvents();
    EXPECT_FALSE(dialogSeen);

    Program().playback = 0;
    f.UpdateCommandUi();
    EXPECT_TRUE(f.MenuAction(cmd::EditingToolBar)->isEnabled());
}

TEST_F(MainFrameTest, BarCommandsWaitForTheBars) {
    CMainFrame f(settings);
    // Before CreateBars there is nothing to show or hide, so the bar commands are disabled rather
    // than failing when used.
    EXPECT_FALSE(f.QueryCommand(cmd::StandardToolBar).enabled);
    EXPECT_FALSE(f.QueryCommand(cmd::StatusBar).enabled);
    f.CreateBars();
    EXPECT_TRUE(f.QueryCommand(cmd::StatusBar).enabled);
    EXPECT_TRUE(f.QueryCommand(cmd::StatusBar).checked);
    f.DispatchCommand(cmd::StatusBar);
    EXPECT_FALSE(f.QueryCommand(cmd::StatusBar).checked);
}

TEST_F(MainFrameTest, StatusPanes) {
    CMainFrame f(settings);
    f.SetPagePane(3, 12); // before the bars exist: kept for them
    f.CreateBars();
    EXPECT_EQ(f.PaneText(pane::Page), " 3 / 12 ");
    const QList<QLabel*> labels = f.statusBar()->findChildren<QLabel*>();
    bool shown = false;
    // PaneText is the frame's own answer; this looks for the same text in a label, which is what
    // the user reads. One matching label is enough.
    for (const QLabel* l : labels)
        shown |= l->text() == " 3 / 12 ";
    EXPECT_TRUE(shown);

    const struct {
        int code;
        const char* name;
    } effects[] = {{0, "効果なし"},         {1, "左から描き直す"},
                   {2, "右から描き直す"},   {3, "左から消して浮上"},
                   {4, "右から消して浮上"}, {5, "フェイドイン"},
                   {kPageEffectCount, ""},  {-1, ""}};
    // The last two codes, kPageEffectCount and -1, lie just outside the valid range at either end
    // and must give an empty pane, not a wrong name or a read past the table.
    for (const auto& e : effects) {
        f.SetEffectPane(e.code);
        EXPECT_EQ(f.PaneText(pane::Effect), QString::fromUtf8(e.name)) << e.code;
    }

    const struct {
        const char* path;
        const char* shown;
    } sounds[] = {{"E:\\ALBUM\\SOUND\\BIRD.WAV", "BIRD.WAV"},
                  {".\\Sound\\rain.wav", "rain.wav"},
                  {"/home/u/sea.wav", "sea.wav"},
                  {"", ""}};
    // Only the file name is shown, and both kinds of slash must count as separators: Qt's own path
    // functions do not split at a backslash on Unix. An empty path clears the pane.
    for (const auto& s : sounds) {
        f.SetSoundPane(QString::fromUtf8(s.path));
        EXPECT_EQ(f.PaneText(pane::Sound), QString::fromUtf8(s.shown)) << s.path;
    }
}

TEST_F(MainFrameTest, ColourButtonShowsThePaintColour) {
    CMainFrame f(settings);
    f.CreateBars();
    f.SetPaintColor(RGB(200, 10, 30));
    for (int id : {bar::EditingSmall, bar::EditingLarge}) {
        CColorToolBar* tb = f.ToolBarById(id);
        const int size = tb->ButtonImageSize();
        const QAction* paint = tb->actions().at(17);
        // An icon can hold separate pixmaps for the unchecked and the checked state, so a new
        // colour has to be painted into both.
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            // The sampled point scales with the image: (8, 13) at size 16, and (12, 19) at size
            // 24, where 24 * 13 / 16 = 19.5 is cut to 19.
            const QImage img = paint->icon().pixmap(size, QIcon::Normal, state).toImage();
            // The middle of the swatch along the bottom.
            EXPECT_EQ(QColor(img.pixel(size / 2, size * 13 / 16)), QColor(200, 10, 30))
                << id << " " << state;
        }
    }
}

TEST_F(MainFrameTest, ColourDialogOkSetsColourAndCustomColours) {
    CMainFrame f(settings);
    f.CreateBars();
    std::array<COLORREF, 16> custom;
    // Gives each entry its own red value so that a shifted index shows. Entry 5 is RGB(50, 0, 0),
    // the one looked up in the dialog and again afterwards.
    for (int i = 0; i < 16; ++i)
        custom[i] = RGB(i * 10, 0, 0);
    f.SetCustomColors(custom);
    f.SetPaintColor(RGB(1, 2, 3));
    COLORREF told = 0;
    f.SetPaintColorListener([&](COLORREF c) { told = c; });

    QColor initial;
    QColor loadedCustom;
    int nested = 0;
    // Queued before the command because DispatchCommand does not return until the dialog closes;
    // the timer fires inside the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        initial = dlg->currentColor();
        loadedCustom = QColorDialog::customColor(5);
        // Returns -1 at once. If it opened a second dialog instead, it would block here and the
        // first one would never be answered.
        nested = CColorToolBar::RunColorDialog(&f); // a second one is refused
        // QColorDialog keeps custom colours in static storage, not per dialog. The frame has to
        // load its own before opening and read them back after closing, which entries 0 and 5
        // check below.
        QColorDialog::setCustomColor(0, QColor(9, 8, 7));
        dlg->setCurrentColor(QColor(0, 128, 255));
        dlg->accept();
    });
    f.DispatchCommand(cmd::Color);
    EXPECT_EQ(initial, QColor(1, 2, 3));
    EXPECT_EQ(loadedCustom, QColor(50, 0, 0));
    EXPECT_EQ(nested, -1);
    EXPECT_EQ(f.PaintColor(), RGB(0, 128, 255));
    EXPECT_EQ(told, RGB(0, 128, 255));
    EXPECT_EQ(f.CustomColors()[0], RGB(9, 8, 7));
    EXPECT_EQ(f.CustomColors()[5], RGB(50, 0, 0));
    EXPECT_FALSE(CColorToolBar::ColorDialogOpen());
}

TEST_F(MainFrameTest, ColourDialogCancelKeepsColourButTakesCustomColours) {
    CMainFrame f(settings);
    f.SetPaintColor(RGB(1, 2, 3));
    bool told = false;
    f.SetPaintColorListener([&](COLORREF) { told = true; });
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Custom colours are taken over even on Cancel, while the colour chosen next is dropped
        // and the listener is not called.
        QColorDialog::setCustomColor(15, QColor(4, 5, 6));
        dlg->setCurrentColor(QColor(0, 128, 255));
        dlg->reject();
    });
    // CreateBars was not called in this test: the colour command works without any toolbar.
    f.OnColor();
    EXPECT_EQ(f.PaintColor(), RGB(1, 2, 3));
    EXPECT_FALSE(told);
    EXPECT_EQ(f.CustomColors()[15], RGB(4, 5, 6));
}

TEST_F(MainFrameTest, CloseHandlerCanKeepTheWindowOpen) {
    {
        CMainFrame f(settings);
        f.show();
        bool allow = false;
        int asked = 0;
        // The handler's result decides whether the window may close. The comma expression counts
        // the question and then returns allow.
        f.SetCloseHandler([&] { return ++asked, allow; });
        EXPECT_FALSE(f.close());
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(f.isVisible());
        // A refused close must not save the window position, as the window is still in use.
        EXPECT_FALSE(settings.Profile().contains("Settings/WindowPos"));
        allow = true;
        EXPECT_TRUE(f.close());
    }
    // Read after the block, when the frame has been destroyed; settings belongs to the fixture and
    // is still there.
    EXPECT_TRUE(settings.Profile().contains("Settings/WindowPos"));
}

TEST_F(MainFrameTest, FitToWorkArea) {
    const QRect work(0, 0, 1000, 700);
    const struct {
        QRect in, out;
    } cases[] = {
        {{10, 10, 400, 300}, {10, 10, 400, 300}},     // inside: unchanged
        {{800, 600, 400, 300}, {600, 400, 400, 300}}, // moved back in
        {{-50, -20, 400, 300}, {0, 0, 400, 300}},
        {{100, 50, 1200, 900}, {0, 0, 1000, 700}}, // sized down
    };
    // The size is cut to the work area first, then the position moved. In the second case 800 +
    // 400 passes 1000, so x becomes 1000 - 400 = 600, and y becomes 700 - 300 = 400.
    for (const auto& c : cases)
        EXPECT_EQ(CMainFrame::FitToWorkArea(c.in, work), c.out) << c.in.x() << "," << c.in.y();
}

TEST_F(MainFrameTest, BitmapButtonShowsImageOfItsState) {
    CBitmapPushButton b;
    QPixmap n(8, 8), fo(8, 8), p(8, 8);
    n.fill(Qt::red);
    fo.fill(Qt::green);
    p.fill(Qt::blue);
    // The order is normal, focused, pressed. The different fills tell which one is current, and
    // the size hint follows the 8 by 8 images.
    b.SetBitmaps(n, fo, p);
    EXPECT_EQ(b.sizeHint(), QSize(8, 8));
    EXPECT_EQ(b.CurrentBitmap().toImage().pixel(0, 0), QColor(Qt::red).rgb());
    b.setDown(true);
    EXPECT_EQ(b.CurrentBitmap().toImage().pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_FALSE(b.LoadBitmaps(":/missing_a.png", ":/missing_b.png", ":/missing_c.png"));
}

// The help window on screen, or nullptr.
QWidget* ShownHelpWindow() {
    // Closed windows may still be in this list, so visibility is tested as well as the name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "help-window" && w->isVisible())
            return w;
    return nullptr;
}

TEST_F(MainFrameTest, HelpShowsItsPagesInAWindowOfItsOwnAndOffersTheBrowser) {
    CannedUi ui;
    CMainFrame f(settings);
    QList<QUrl> opened;
    // No web browser on this machine.
    SetHelpOpener([&](const QUrl& url) { return opened << url, false; });
    const struct {
        int command;
        const char* page;
    } cases[] = {
        {cmd::HelpContents, "index.html"},
        {cmd::HelpKeyword, "keywords.html"},
        {cmd::HelpUsing, "using_help.html"},
    };
    for (const auto& c : cases) {
        f.DispatchCommand(c.command);
        QWidget* window = ShownHelpWindow();
        ASSERT_NE(window, nullptr) << c.page;
        const QTextBrowser* browser = window->findChild<QTextBrowser*>();
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(QFileInfo(browser->source().toLocalFile()).fileName(), c.page);
        EXPECT_FALSE(browser->toPlainText().isEmpty()) << c.page;
    }
    // Showing the pages needs neither a message box nor the browser; both come into play only with
    // the button below.
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(opened.isEmpty());

    // The page shown goes to the browser on request; here there is none.
    QAction* toBrowser = ShownHelpWindow()->findChild<QAction*>("help-browser");
    ASSERT_NE(toBrowser, nullptr);
    toBrowser->trigger();
    // The opener holds a reference to the local list, so it is removed before the ASSERT below can
    // leave the test early.
    SetHelpOpener({});
    ASSERT_EQ(opened.size(), 1);
    // The loop ended on the third command, so its page is the one handed over. The failed opening
    // is then reported in one message box.
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).fileName(), "using_help.html");
    EXPECT_EQ(ui.boxes.size(), 1u);
    // ShownHelpWindow finds any visible help window, so one left open would be mistaken for the
    // next test's own.
    ShownHelpWindow()->close();
}

TEST_F(MainFrameTest, TheHelpWindowOpensOverTheMainWindowAndEscapeOrCtrlWClosesIt) {
    CannedUi ui;
    CMainFrame f(settings);
    f.setGeometry(40, 100, 700, 600);
    f.show();
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence("Ctrl+W")}) {
        f.DispatchCommand(cmd::HelpContents);
        QWidget* help = ShownHelpWindow();
        ASSERT_NE(help, nullptr);
        // Allows one pixel per axis, since the centre of a rectangle with an even side falls
        // between two pixels and is rounded.
        EXPECT_LE((help->frameGeometry().center() - f.frameGeometry().center()).manhattanLength(),
                  2);
        // Without an active window there may be no focus widget, and the key below would have
        // nowhere to go.
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QTest::keySequence(QApplication::focusWidget(), key);
        EXPECT_EQ(ShownHelpWindow(), nullptr) << key.toString().toStdString();
        // The keys go to the main window again.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f, 1000));
    }
}

namespace {

// The Japanese pages and the English ones (the same names in "en").
std::vector<QDir> HelpFolders() {
    // The order matters: callers take the first folder as Japanese and the second as English.
    const QDir japanese(HelpFolder());
    return {japanese, QDir(japanese.filePath("en"))};
}

QString ReadPage(const QDir& folder, const QString& name) {
    QFile file(folder.filePath(name));
    // A page that cannot be opened reads as empty text, so the checks on its content fail rather
    // than pass unnoticed.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST_F(MainFrameTest, HelpPagesLinkOnlyToPagesAndAnchorsThatExist) {
    const std::vector<QDir> folders = HelpFolders();
    for (const QDir& help : folders)
        ASSERT_TRUE(help.exists()) << help.path().toStdString();
    // Each page in both languages.
    EXPECT_EQ(folders[0].entryList({"*.html"}), folders[1].entryList({"*.html"}));
    // The first group is the file, the second the optional anchor: "keys.html#top" gives
    // "keys.html" and "top", while "#top" leaves the first group empty and means the page itself.
    const QRegularExpression link(R"(href="([^"#]*)(?:#([^"]*))?")");
    for (const QDir& help : folders) {
        for (const QString& name : help.entryList({"*.html"})) {
            const QString text = ReadPage(help, name);
            for (const QRegularExpressionMatch& m : link.globalMatch(text)) {
                const QString target = m.captured(1).isEmpty() ? name : m.captured(1);
                const std::string from = help.filePath(name).toStdString();
                // Targets are resolved from the folder of the linking page, so an English page
                // must find its target relative to "en". The ASSERT comes before the target is
                // read for its anchor.
                ASSERT_TRUE(QFileInfo(help.filePath(target)).isFile())
                    << from << " -> " << target.toStdString();
                const QString anchor = m.captured(2);
                if (!anchor.isEmpty()) {
                    // Only an id attribute in double quotes counts as an anchor.
                    EXPECT_TRUE(ReadPage(help, target).contains("id=\"" + anchor + "\""))
                        << from << " -> " << target.toStdString() << "#" << anchor.toStdString();
                }
            }
        }
    }
}

TEST_F(MainFrameTest, TheKeyPageNamesEveryShortcutInBothLanguages) {
    CMainFrame f(settings);
    for (const QDir& help : HelpFolders()) {
        const QString keys = ReadPage(help, "keys.html");
        ASSERT_FALSE(keys.isEmpty()) << help.path().toStdString();
        for (const QAction* a : f.findChildren<QAction*>()) {
            const QString key = a->shortcut().toString(QKeySequence::PortableText);
            // Actions without a shortcut give an empty key and pass. Otherwise the page must hold
            // the whole key in one kbd element, spelled as in PortableText, so adding a shortcut
            // means editing the key page in both languages.
            EXPECT_TRUE(key.isEmpty() || keys.contains("<kbd>" + key + "</kbd>"))
                << help.path().toStdString() << ": " << key.toStdString();
        }
    }
}

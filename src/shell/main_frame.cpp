/*
 * Builds the main window and routes its commands. Menu entries, toolbar buttons and accelerator
 * keys are all made by MakeAction, which files them in actions_ under their command id and sends a
 * trigger to DispatchCommand. That looks the id up in commands_, the table of handlers and update
 * rules, while UpdateCommandUi carries the state given by the rules back to the actions. The
 * constructor builds menus and keys, and CreateBars adds the bars later, so code that uses a bar
 * has to cope with a null pointer until then. Placement and bar layout are read from the settings
 * at the start and written back on closing.
 */
#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "platform/qt_convert.h"
#include "platform/string_table.h"
#include "render/page_effects.h"
#include "shell/help.h"
#include "ui/command_ids.h"
#include "view/dovu_view.h"

namespace {

// These three values share the id field with the commands in the menu table, so no command there
// may have the id 0, -1 or -2.
constexpr int kSeparator = 0;
constexpr int kSubmenu = -1;
constexpr int kEndSubmenu = -2;

struct MenuEntry {
    int id;           // command id, kSeparator, kSubmenu or kEndSubmenu
    const char* text; // Qt form: the mnemonic marked with '&'
    const char* key;  // portable QKeySequence text, or nullptr
};

} // namespace

// The untranslated text serves as the key: BuildMenuBar files the submenu under it and Submenu()
// finds it again by the same text, whatever the language of the interface. The table gives this
// submenu no entries, so it starts empty.
const char* const kRecentDiscsMenu = QT_TRANSLATE_NOOP("Mobra", "最近のディスク(&Uｻ)");

namespace {

struct TopMenu {
    const char* title;
    std::vector<MenuEntry> entries;
};

// Menu resource 2.
const std::vector<TopMenu>& MenuResource() {
    // The table holds the source texts. QT_TRANSLATE_NOOP only marks them for the translation
    // tools, and BuildMenuBar looks up the translation once, while it creates the menus. The
    // language therefore has to be installed before the frame is constructed. Entries between
    // kSubmenu and kEndSubmenu go into the submenu, and the ones after it return to the top menu.
    static const std::vector<TopMenu> menus = {
        {QT_TRANSLATE_NOOP("Mobra", "ﾌｧｲﾙ(&Fﾌ)"),
         {{cmd::FileNew, QT_TRANSLATE_NOOP("Mobra", "新規作成(&Nｼ)"), "Ctrl+N"},
          {cmd::NewAlbumFromPhotos, QT_TRANSLATE_NOOP("Mobra", "写真から新しいアルバム(&Lｼ)..."),
           nullptr},
          {cmd::FileOpen, QT_TRANSLATE_NOOP("Mobra", "開く(&Oﾋ)..."), "Ctrl+O"},
          {cmd::FileSave, QT_TRANSLATE_NOOP("Mobra", "上書き保存(&Sｳ)"), "Ctrl+S"},
          {cmd::FileSaveAs, QT_TRANSLATE_NOOP("Mobra", "名前を付けて保存(&Aﾅ)..."), nullptr},
          {kSeparator, nullptr, nullptr},
          {cmd::MakeDisc, QT_TRANSLATE_NOOP("Mobra", "写真からディスクを作る(&Mｼ)..."), nullptr},
          {cmd::OpenDisc, QT_TRANSLATE_NOOP("Mobra", "ディスクを開く(&Dﾃﾞ)..."), nullptr},
          {kSubmenu, kRecentDiscsMenu, nullptr},
          {kEndSubmenu, nullptr, nullptr},
          {cmd::AddPhotosToDisc, QT_TRANSLATE_NOOP("Mobra", "ディスクに写真を追加(&Hﾃﾞ)..."),
           nullptr},
          {kSeparator, nullptr, nullptr},
          {cmd::Print, QT_TRANSLATE_NOOP("Mobra", "印刷(&Pｲ)..."), nullptr},
          {cmd::PrintPreview, QT_TRANSLATE_NOOP("Mobra", "印刷プレビュー(&Vﾌ)"), nullptr},
          {cmd::PrintSetup, QT_TRANSLATE_NOOP("Mobra", "プリンタの設定(&Rｾ)..."), nullptr},
          {cmd::ExportPdf, QT_TRANSLATE_NOOP("Mobra", "PDFに書き出し(&Eﾋﾟ)..."), nullptr},
          {cmd::ExportVideo, QT_TRANSLATE_NOOP("Mobra", "ビデオとして書き出す..."), nullptr},
          {kSeparator, nullptr, nullptr},
          {cmd::Preferences, QT_TRANSLATE_NOOP("Mobra", "環境設定(&Fｶ)..."), nullptr},
          {kSeparator, nullptr, nullptr},
          {cmd::Exit, QT_TRANSLATE_NOOP("Mobra", "終了(&Xﾘ)"), nullptr}}},
        {QT_TRANSLATE_NOOP("Mobra", "ページ(&Pﾍ)"),
         {{cmd::PrevPage, QT_TRANSLATE_NOOP("Mobra", "前ページ(&Bﾏ)"), "Ctrl+B"},
          {cmd::NextPage, QT_TRANSLATE_NOOP("Mobra", "次ページ(&Fﾂ)"), "Ctrl+F"},
          {cmd::FirstPage, QT_TRANSLATE_NOOP("Mobra", "先頭ページ(&Tｾ)"), "Ctrl+T"},
          {cmd::LastPage, QT_TRANSLATE_NOOP("Mobra", "最終ページ(&Eｻ)"), "Ctrl+E"},
          {cmd::GoToPage, QT_TRANSLATE_NOOP("Mobra", "指定ページ(&Jｼ)..."), "Ctrl+J"},
          {kSeparator, nullptr, nullptr},
          {cmd::NewPage, QT_TRANSLATE_NOOP("Mobra", "新規ページ(&Nｼ)"), nullptr},
          {cmd::InsertPage, QT_TRANSLATE_NOOP("Mobra", "ページ挿入(&Iｿ)"), "Ctrl+I"},
          {cmd::DuplicatePage, QT_TRANSLATE_NOOP("Mobra", "ページ複製(&Cﾌ)"), nullptr},
          {cmd::DeletePage, QT_TRANSLATE_NOOP("Mobra", "ページ削除(&Dｻ)"), nullptr}}},
        {QT_TRANSLATE_NOOP("Mobra", "ｴﾌｪｸﾄ(&Cｿ)"),
         {{cmd::SoundSettings, QT_TRANSLATE_NOOP("Mobra", "サウンド設定(&Sﾄ)..."), nullptr},
          {cmd::PageEffectSettings, QT_TRANSLATE_NOOP("Mobra", "改ページ効果設定(&Eｲ)..."),
           nullptr}}},
        {QT_TRANSLATE_NOOP("Mobra", "動作ﾓｰﾄﾞ(&Mﾓ)"),
         {{cmd::AnimationSwitch, QT_TRANSLATE_NOOP("Mobra", "アニメーション(&Aﾁ)"), nullptr},
          {cmd::ZoomSwitch, QT_TRANSLATE_NOOP("Mobra", "ズーム(&Zﾂ)"), nullptr},
          {cmd::SoundSwitch, QT_TRANSLATE_NOOP("Mobra", "サウンド(&Sｻ)"), nullptr},
          {cmd::PageEffectsSwitch, QT_TRANSLATE_NOOP("Mobra", "改ページ効果(&Eｴ)"), nullptr},
          {kSeparator, nullptr, nullptr},
          {cmd::StartPlayback, QT_TRANSLATE_NOOP("Mobra", "自動再生(&Rｽ)"), "Ctrl+R"}}},
        {QT_TRANSLATE_NOOP("Mobra", "表示(&Vﾋ)"),
         {{cmd::DiscWindow, QT_TRANSLATE_NOOP("Mobra", "Velkon(&Pｾ)"), "Ctrl+P"},
          {cmd::BitmapWindow, QT_TRANSLATE_NOOP("Mobra", "ビットマップ(&Bｺ)"), "Ctrl+G"},
          {cmd::ContentsWindow, QT_TRANSLATE_NOOP("Mobra", "目次(&Cｿ)"), "Ctrl+D"},
          {cmd::HideSideWindows, QT_TRANSLATE_NOOP("Mobra", "すべてを閉じる"), nullptr},
          {kSeparator, nullptr, nullptr},
          {cmd::StandardToolBar, QT_TRANSLATE_NOOP("Mobra", "標準ツール(&Sｽ)"), nullptr},
          {cmd::EditingToolBar, QT_TRANSLATE_NOOP("Mobra", "編集ツール(&Tﾂ)"), nullptr},
          {cmd::StatusBar, QT_TRANSLATE_NOOP("Mobra", "情報(&Iｼ)"), nullptr},
          {cmd::LargeIcons, QT_TRANSLATE_NOOP("Mobra", "大きいアイコン"), nullptr}}},
        {QT_TRANSLATE_NOOP("Mobra", "編集ﾂｰﾙ(&Tｶ)"),
         {{cmd::Undo, QT_TRANSLATE_NOOP("Mobra", "元に戻す(&Uﾓ)"), "Ctrl+Z"},
          {cmd::Redo, QT_TRANSLATE_NOOP("Mobra", "やり直し(&Rﾔ)"), "Ctrl+Y"},
          {kSeparator, nullptr, nullptr},
          {cmd::Cut, QT_TRANSLATE_NOOP("Mobra", "切り取り(&Tｷ)"), "Ctrl+X"},
          {cmd::Copy, QT_TRANSLATE_NOOP("Mobra", "コピー(&Cｺ)"), "Ctrl+C"},
          {cmd::Paste, QT_TRANSLATE_NOOP("Mobra", "貼り付け(&Pﾊ)"), "Ctrl+V"},
          {kSeparator, nullptr, nullptr},
          {cmd::ToolSelect, QT_TRANSLATE_NOOP("Mobra", "ピクチャー選択"), nullptr},
          {cmd::ToolCaption, QT_TRANSLATE_NOOP("Mobra", "キャプション入力"), nullptr},
          {kSubmenu, QT_TRANSLATE_NOOP("Mobra", "ピクチャー枠形状"), nullptr},
          {cmd::ToolSquare, QT_TRANSLATE_NOOP("Mobra", "四角"), nullptr},
          {cmd::ToolRounded, QT_TRANSLATE_NOOP("Mobra", "角丸"), nullptr},
          {cmd::ToolCircle, QT_TRANSLATE_NOOP("Mobra", "丸"), nullptr},
          {cmd::ToolHeart, QT_TRANSLATE_NOOP("Mobra", "ハート"), nullptr},
          {kEndSubmenu, nullptr, nullptr},
          {kSubmenu, QT_TRANSLATE_NOOP("Mobra", "枠の太さ"), nullptr},
          {cmd::ToolNoFrame, QT_TRANSLATE_NOOP("Mobra", "枠なし"), nullptr},
          {cmd::ToolThinFrame, QT_TRANSLATE_NOOP("Mobra", "細枠"), nullptr},
          {cmd::ToolMediumFrame, QT_TRANSLATE_NOOP("Mobra", "中太枠"), nullptr},
          {cmd::ToolThickFrame, QT_TRANSLATE_NOOP("Mobra", "太枠"), nullptr},
          {kEndSubmenu, nullptr, nullptr},
          {cmd::ToolAnimation, QT_TRANSLATE_NOOP("Mobra", "アニメーション設定"), nullptr},
          {cmd::ToolZoom, QT_TRANSLATE_NOOP("Mobra", "ズーム設定"), nullptr},
          {cmd::ToolRotate, QT_TRANSLATE_NOOP("Mobra", "ピクチャー回転"), nullptr},
          {cmd::ToolPictureEffect, QT_TRANSLATE_NOOP("Mobra", "ピクチャー効果"), nullptr},
          {cmd::ToolToFront, QT_TRANSLATE_NOOP("Mobra", "一番手前に"), nullptr},
          {cmd::ToolToBack, QT_TRANSLATE_NOOP("Mobra", "一番後ろに"), nullptr},
          {cmd::Color, QT_TRANSLATE_NOOP("Mobra", "色の設定..."), nullptr},
          {cmd::ToolPaint, QT_TRANSLATE_NOOP("Mobra", "ペイント"), nullptr},
          {cmd::MountSettings, QT_TRANSLATE_NOOP("Mobra", "台紙設定..."), nullptr},
          {cmd::ToolDelete, QT_TRANSLATE_NOOP("Mobra", "削除"), nullptr}}},
        {QT_TRANSLATE_NOOP("Mobra", "ﾍﾙﾌﾟ(&Hｸ)"),
         {{cmd::HelpContents, QT_TRANSLATE_NOOP("Mobra", "目次(&Cｿ)"), "F1"},
          {cmd::HelpKeyword, QT_TRANSLATE_NOOP("Mobra", "キーワードで検索(&Sﾄ)..."), nullptr},
          {cmd::HelpUsing, QT_TRANSLATE_NOOP("Mobra", "ヘルプの使い方(&Hｸ)"), nullptr},
          {kSeparator, nullptr, nullptr},
          {cmd::About, QT_TRANSLATE_NOOP("Mobra", "バージョン情報(&Iﾆ)..."), nullptr}}},
    };
    return menus;
}

// Keys of the accelerator table that have no menu entry of their own.
struct Accelerator {
    int id;
    const char* key;
};
constexpr Accelerator kAccelerators[] = {
    {cmd::ToolSelect, "Space"},
    {cmd::StopPlayback, "Ctrl+Q"},
};

// Commands whose menu entries and buttons can show a check mark.
bool IsCheckable(int id) {
    // ApplyState ignores the checked part of a state for an action that is not checkable. A
    // command whose rule is to show a check mark must therefore be listed here as well.
    switch (id) {
    case cmd::ToolSelect:
    case cmd::ToolDelete:
    case cmd::ToolToFront:
    case cmd::ToolToBack:
    case cmd::ToolSquare:
    case cmd::ToolRounded:
    case cmd::ToolCircle:
    case cmd::ToolHeart:
    case cmd::ToolRotate:
    case cmd::ToolPictureEffect:
    case cmd::ToolPaint:
    case cmd::ToolNoFrame:
    case cmd::ToolThinFrame:
    case cmd::ToolMediumFrame:
    case cmd::ToolThickFrame:
    case cmd::ToolCaption:
    case cmd::ToolAnimation:
    case cmd::ToolZoom:
    case cmd::AnimationSwitch:
    case cmd::ZoomSwitch:
    case cmd::SoundSwitch:
    case cmd::PageEffectsSwitch:
    case cmd::DiscWindow:
    case cmd::BitmapWindow:
    case cmd::ContentsWindow:
    case cmd::StandardToolBar:
    case cmd::EditingToolBar:
    case cmd::StatusBar:
    case cmd::LargeIcons:
        return true;
    default:
        return false;
    }
}

// Position of the colour button on the editing bars. CreateBars passes it on only for bars that
// have a colour overlay, so it has to follow a change in the order of their buttons.
constexpr int kColorButtonIndex = 17;

constexpr int kCommandUiInterval = 250; // ms between command-state refreshes
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;

// The tooltip and the status text of a command's string ("status\ntooltip").
QString StatusText(int id) {
    // "Saves the album\nSave" has its line break at index 15, so this gives the first 15
    // characters, "Saves the album", and ToolTipText gives the text from index 16, "Save". Without
    // a line break the whole string is the status text and the tooltip is empty.
    const QString s = LoadString(id);
    const qsizetype nl = s.indexOf('\n');
    return nl < 0 ? s : s.left(nl);
}
QString ToolTipText(int id) {
    const QString s = LoadString(id);
    const qsizetype nl = s.indexOf('\n');
    return nl < 0 ? QString() : s.mid(nl + 1);
}

// Pane 1: a swatch of the paint colour, inset one pixel.
class ColorPane : public QWidget {
public:
    explicit ColorPane(QWidget* parent) : QWidget(parent) {
        // The width is that of the pane's string in the current font, plus one pixel on each side
        // for the inset that paintEvent leaves.
        const int w = fontMetrics().horizontalAdvance(LoadString(pane::Color));
        setFixedSize(w + 2, fontMetrics().height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The colour is read from CColorToolBar at each paint and no copy is kept here, so after a
        // change of colour an update() of the pane is enough.
        p.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(CColorToolBar::PaintColor()));
    }
};

} // namespace

// ---------------------------------------------------------------------------
// CMainFrame

CMainFrame::CMainFrame(CAppSettings& settings, QWidget* parent)
    : QMainWindow(parent), settings_(settings) {
    InitUiResources();
    setWindowTitle(QCoreApplication::translate("Mobra", "モブラ"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // The icon size and the settings version are kept for CreateBars, which needs them to choose
    // the pair of bars and to decide whether a saved layout is restored.
    const StartSettings start = settings_.ReadStart();
    smallIcons_ = start.smallIcons;
    settingsVersion_ = start.settingsVersion;
    ApplyStartPlacement(start);

    // Menus come first because MakeButtonAction later takes the names of the buttons from the menu
    // actions. Commands are registered last, and each registration refreshes the actions that
    // exist by then.
    BuildMenuBar();
    BuildAccelerators();
    RegisterFrameCommands();

    // The rules read states, such as playback, that do not announce their changes to the frame.
    // The timer asks them again at a fixed interval so that buttons and check marks follow.
    auto* timer = new QTimer(this);
    timer->setInterval(kCommandUiInterval);
    connect(timer, &QTimer::timeout, this, &CMainFrame::UpdateCommandUi);
    timer->start();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &CMainFrame::OnWorkAreaChanged);
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() = default;

// Without a saved placement the window keeps its default geometry. The saved rectangle is the one
// of the normal state, and it is set even when the window is then maximised, so that restoring it
// has a size to return to.
void CMainFrame::ApplyStartPlacement(const StartSettings& start) {
    if (!start.placement)
        return;
    const RECT& r = start.placement->normal;
    QRect normal = ToQRect(r);
    // Only the side that is too short grows, and the top left corner stays: a saved size of 200 x
    // 300 becomes 320 x 300. This comes before the fit to the screen, which may have to move the
    // enlarged window.
    if (normal.width() < kMinimumWidth || normal.height() < kMinimumHeight)
        normal.setSize(normal.size().expandedTo(QSize(kMinimumWidth, kMinimumHeight)));
    // A placement saved on a larger or removed screen is brought back onto
    // this one.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        normal = FitToWorkArea(normal, screen->availableGeometry());
    setGeometry(normal);
    // The start's own show command applies, except that a window closed
    // maximised reopens maximised.
    if (start.placement->flags & kPlacementRestoreToMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Makes an action for a command and files it in actions_, where one id can have several. The table
// keeps plain pointers that are used at each refresh and never removed here, so `owner` must keep
// the action alive as long as the frame refreshes.
QAction* CMainFrame::MakeAction(int id, const QString& text, QObject* owner) {
    auto* a = new QAction(text, owner);
    a->setData(id);
    a->setCheckable(IsCheckable(id));
    a->setStatusTip(StatusText(id));
    const QString tip = ToolTipText(id);
    // With no tooltip set, Qt derives one from the action's text.
    if (!tip.isEmpty())
        a->setToolTip(tip);
    // Only the id is captured. The handler is looked up when the action is triggered, so commands
    // can be registered, replaced or removed after their actions are made.
    connect(a, &QAction::triggered, this, [this, id] { DispatchCommand(id); });
    actions_.emplace(id, a);
    return a;
}

QAction* CMainFrame::MakeButtonAction(int id) {
    // The menu entry's text without the mnemonic names the button for
    // accessibility; the tooltip comes from the command's string.
    QString text;
    if (QAction* m = MenuAction(id))
        text = m->text();
    text.remove('&');
    QAction* a = MakeAction(id, text, this);
    // The button starts in the present state of its command instead of waiting for the next
    // refresh. It has no "menuText" property, so ApplyState leaves its text alone.
    ApplyState(a, QueryCommand(id));
    return a;
}

void CMainFrame::BuildMenuBar() {
    QMenuBar* bar = menuBar();
    for (const TopMenu& top : MenuResource()) {
        QMenu* menu = bar->addMenu(QCoreApplication::translate("Mobra", top.title));
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
        // `target` is the menu that receives the entries: the top menu, or a submenu between its
        // two markers. A submenu is added to `menu` itself and its end returns there, so the table
        // can nest one level deep.
        QMenu* target = menu;
        for (const MenuEntry& e : top.entries) {
            if (e.id == kSeparator) {
                target->addSeparator();
            } else if (e.id == kSubmenu) {
                target = menu->addMenu(QCoreApplication::translate("Mobra", e.text));
                connect(target, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
                submenus_.emplace(e.text, target);
            } else if (e.id == kEndSubmenu) {
                target = menu;
            } else {
                const QString text = QCoreApplication::translate("Mobra", e.text);
                QAction* a = MakeAction(e.id, text, target);
                // The plain text is kept because ApplyState may append a detail to the visible
                // one. Each refresh starts again from this property, so details do not pile up.
                a->setProperty("menuText", text);
                if (e.key) {
                    a->setShortcut(QKeySequence(QString::fromLatin1(e.key)));
                    a->setShortcutContext(Qt::WindowShortcut);
                }
                target->addAction(a);
                menuActions_.emplace(e.id, a); // keeps the first of two
            }
        }
    }
}

void CMainFrame::BuildAccelerators() {
    for (const Accelerator& acc : kAccelerators) {
        QAction* a = MakeAction(acc.id, QString(), this);
        // MakeAction makes ToolSelect checkable, but this action only carries a key. As a plain
        // action it does not flip a check mark of its own when the key is pressed.
        a->setCheckable(false);
        a->setShortcut(QKeySequence(QString::fromLatin1(acc.key)));
        a->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only when its action belongs to a widget. These actions are in no menu,
        // so the frame itself takes them.
        addAction(a);
    }
}

void CMainFrame::RegisterFrameCommands() {
    // The rule asks for the bar in use at each call, so it follows a change of icon size. Before
    // CreateBars the bar is null and the command is disabled and unchecked; during playback it is
    // disabled but still shows whether the bar is visible.
    RegisterCommand(
        cmd::StandardToolBar, [this] { ToggleStandardToolBar(); },
        [this] {
            CColorToolBar* b = StandardToolBarInUse();
            return CommandState{b && !IsPlaying(), b && b->IsBarVisible()};
        });
    RegisterCommand(
        cmd::EditingToolBar, [this] { ToggleEditingToolBar(); },
        [this] {
            CColorToolBar* b = EditingToolBarInUse();
            return CommandState{b && !IsPlaying(), b && b->IsBarVisible()};
        });
    // This command is enabled even before the bars exist: SwitchIconSize then only changes the
    // flag, and CreateBars shows the pair that the flag asks for.
    RegisterCommand(
        cmd::LargeIcons, [this] { SwitchIconSize(); },
        [this] {
            return CommandState{true, !smallIcons_};
        });
    RegisterCommand(
        cmd::StatusBar, [this] { ToggleStatusBar(); },
        [this] {
            return CommandState{statusBar_ != nullptr, statusBar_ && statusBar_->isVisibleTo(this)};
        });
    RegisterCommand(cmd::Color, [this] { OnColor(); });
    // Exit goes through close() and so through closeEvent, where the close handler can refuse and
    // the settings are saved.
    RegisterCommand(cmd::Exit, [this] { close(); });
    RegisterCommand(cmd::HelpContents, [this] { OpenHelp(HelpCommand::Contents, this); });
    RegisterCommand(cmd::HelpKeyword, [this] { OpenHelp(HelpCommand::KeywordSearch, this); });
    RegisterCommand(cmd::HelpUsing, [this] { OpenHelp(HelpCommand::UsingHelp, this); });
}

// ---- commands ----

void CMainFrame::RegisterCommand(int id, Handler handler, UpdateRule rule) {
    commands_[id] = Command{std::move(handler), std::move(rule)};
    UpdateCommandUi();
}

// The actions of the command stay in the menus and bars, but QueryCommand now reports it as
// disabled. An id that was not registered does no harm.
void CMainFrame::UnregisterCommand(int id) {
    commands_.erase(id);
    UpdateCommandUi();
}

bool CMainFrame::HasHandler(int id) const {
    auto it = commands_.find(id);
    return it != commands_.end() && it->second.handler;
}

CommandState CMainFrame::QueryCommand(int id) const {
    auto it = commands_.find(id);
    if (it == commands_.end() || !it->second.handler)
        return CommandState{false, false};
    // A command with a handler but no rule gets the default state.
    return it->second.rule ? it->second.rule() : CommandState{};
}

bool CMainFrame::DispatchCommand(int id) {
    auto it = commands_.find(id);
    bool ran = false;
    // The rule is asked again here because the state shown by the action can be as old as the last
    // refresh. A command disabled since then does not run, and false is returned.
    if (it != commands_.end() && it->second.handler && QueryCommand(id).enabled) {
        // The handler may replace the table's entry; run a copy.
        const Handler handler = it->second.handler;
        handler();
        ran = true;
    }
    // A checkable action flips itself when triggered; the rule decides.
    UpdateCommandUi();
    return ran;
}

// Brings one action in line with a state. Only differences are written, since this runs for each
// action at every refresh and Qt passes changes on to the menus and buttons.
void CMainFrame::ApplyState(QAction* action, const CommandState& state) {
    if (action->isEnabled() != state.enabled)
        action->setEnabled(state.enabled);
    const QVariant base = action->property("menuText");
    // Only menu entries have this property. A detail follows the base text after a separator,
    // which is itself translated, and an empty detail brings back the plain text.
    if (base.isValid()) {
        const QString text =
            state.detail.isEmpty()
                ? base.toString()
                : base.toString() + QCoreApplication::translate("Mobra", "　") + state.detail;
        if (action->text() != text)
            action->setText(text);
    }
    // setChecked emits toggled but not triggered, so a correction made here does not dispatch the
    // command again.
    if (action->isCheckable() && action->isChecked() != state.checked)
        action->setChecked(state.checked);
}

void CMainFrame::UpdateCommandUi() {
    // Actions of the same id lie next to each other in actions_, so the rule runs once per id. A
    // command with a menu entry and two buttons is queried for the first of them and the same
    // state goes to all three. No action has the id -1, so the first one always causes a query.
    int lastId = -1;
    CommandState state;
    for (const auto& [id, action] : actions_) {
        if (id != lastId) {
            state = QueryCommand(id);
            lastId = id;
        }
        ApplyState(action, state);
    }
}

QMenu* CMainFrame::Submenu(const char* text) const {
    auto it = submenus_.find(text);
    return it == submenus_.end() ? nullptr : it->second;
}

QAction* CMainFrame::MenuAction(int id) const {
    auto it = menuActions_.find(id);
    return it == menuActions_.end() ? nullptr : it->second;
}

// Gives the actions of a command from menus, bars and accelerator keys alike; the list is empty
// for an id that has none.
std::vector<QAction*> CMainFrame::CommandActions(int id) const {
    std::vector<QAction*> out;
    auto [first, last] = actions_.equal_range(id);
    for (auto it = first; it != last; ++it)
        out.push_back(it->second);
    return out;
}

// ---- bars ----

void CMainFrame::CreateBars() {
    // A second call must not add another set of bars and panes.
    if (barsCreated_)
        return;
    barsCreated_ = true;

    // `member` is the frame's pointer that receives the finished bar. An `overlay` of 0 marks a
    // bar without a colour button.
    struct BarDef {
        CColorToolBar** member;
        int buttons;
        int imageSize;
        int checked;
        int overlay;
        int barId;
        const char* title;
    };
    const BarDef defs[] = {
        {&standardSmall_, res::StandardSmallButtons, 16, res::StandardSmallChecked, 0,
         bar::StandardSmall, QT_TRANSLATE_NOOP("Mobra", "標準")},
        {&standardLarge_, res::StandardLargeButtons, 24, res::StandardLargeChecked, 0,
         bar::StandardLarge, QT_TRANSLATE_NOOP("Mobra", "標準")},
        {&editingSmall_, res::EditingSmallButtons, 16, res::EditingSmallChecked,
         res::EditingSmallColorOverlay, bar::EditingSmall, QT_TRANSLATE_NOOP("Mobra", "編集")},
        {&editingLarge_, res::EditingLargeButtons, 24, res::EditingLargeChecked,
         res::EditingLargeColorOverlay, bar::EditingLarge, QT_TRANSLATE_NOOP("Mobra", "編集")},
    };
    for (const BarDef& s : defs) {
        auto* tb = new CColorToolBar(QCoreApplication::translate("Mobra", s.title), s.barId, this);
        tb->SetButtonImageSize(s.imageSize);
        // The callback makes the buttons through MakeButtonAction, so they are filed in actions_
        // and refreshed together with the menu entries.
        tb->LoadToolBar(s.buttons, [this](int id) { return MakeButtonAction(id); });
        tb->SetCheckedImages(s.checked);
        if (s.overlay) {
            tb->SetColorOverlay(s.overlay);
            tb->SetColorButton(kColorButtonIndex);
        }
        *s.member = tb;
    }

    statusBar_ = new QStatusBar(this);
    // toUpper applies to the whole string, so the name starts with "BAR-", followed by the id in
    // hexadecimal, padded to four places.
    statusBar_->setObjectName(QStringLiteral("bar-%1").arg(bar::Status, 4, 16).toUpper());
    colorPane_ = new ColorPane(statusBar_);
    // The labels start with texts that the pane setters may have stored before the bars existed.
    soundPane_ = new QLabel(soundText_, statusBar_);
    effectPane_ = new QLabel(effectText_, statusBar_);
    pagePane_ = new QLabel(pageText_, statusBar_);
    statusBar_->addPermanentWidget(colorPane_);
    statusBar_->addPermanentWidget(soundPane_);
    statusBar_->addPermanentWidget(effectPane_);
    statusBar_->addPermanentWidget(pagePane_);
    setStatusBar(statusBar_);

    // Default docking first: all four along the top, the editing bars in a
    // row of their own, so that the large pair fits a window of the page's
    // width without buttons behind the extension arrow.
    addToolBar(Qt::TopToolBarArea, standardSmall_);
    addToolBar(Qt::TopToolBarArea, standardLarge_);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, editingSmall_);
    addToolBar(Qt::TopToolBarArea, editingLarge_);
    // On a window already on screen the layout would show new bars only
    // later; show them now so that the saved layout and the pair rule decide.
    for (QToolBar* b : {standardSmall_, editingSmall_, standardLarge_, editingLarge_})
        b->setVisible(true);
    // restoreState finds the bars by their object names, so they must have been added to the
    // window already. It is called with the same default version number as saveState in
    // SaveSettings; with different numbers Qt would reject the layout.
    if (settingsVersion_ && settings_.HasSavedBarLayout())
        restoreState(settings_.LoadBarLayout());

    // Hide the pair not in use.
    SetBarShown(standardSmall_, smallIcons_ && !standardSmall_->isHidden());
    // The second condition keeps a bar hidden that the restored layout had hidden. With small
    // icons and a hidden editing bar the result is false, and the bar is not brought back merely
    // because its pair is in use.
    SetBarShown(editingSmall_, smallIcons_ && !editingSmall_->isHidden());
    SetBarShown(standardLarge_, !smallIcons_ && !standardLarge_->isHidden());
    SetBarShown(editingLarge_, !smallIcons_ && !editingLarge_->isHidden());
    UpdateCommandUi();
}

CColorToolBar* CMainFrame::ToolBarById(int barId) const {
    for (CColorToolBar* b : {standardSmall_, editingSmall_, standardLarge_, editingLarge_})
        if (b && b->BarId() == barId)
            return b;
    return nullptr;
}

// Null until CreateBars has run; the same holds for EditingToolBarInUse.
CColorToolBar* CMainFrame::StandardToolBarInUse() const {
    return smallIcons_ ? standardSmall_ : standardLarge_;
}

CColorToolBar* CMainFrame::EditingToolBarInUse() const {
    return smallIcons_ ? editingSmall_ : editingLarge_;
}

void CMainFrame::SetBarShown(QToolBar* bar, bool shown) {
    // isHidden tells whether the bar itself was hidden, whereas isVisible would also be false
    // while the frame is not on screen yet. The two values are equal exactly when something has to
    // change: a hidden bar to be shown, or a shown one to be hidden.
    if (bar && bar->isHidden() == shown)
        bar->setVisible(shown);
}

// A bar of the new pair is shown even if it had been switched off before.
void CMainFrame::SwitchIconSize() {
    smallIcons_ = !smallIcons_;
    if (barsCreated_) {
        // The pair now in use is shown whole; the other is hidden.
        SetBarShown(standardSmall_, smallIcons_);
        SetBarShown(editingSmall_, smallIcons_);
        SetBarShown(standardLarge_, !smallIcons_);
        SetBarShown(editingLarge_, !smallIcons_);
    }
    UpdateCommandUi();
}

void CMainFrame::ToggleStandardToolBar() {
    if (CColorToolBar* b = StandardToolBarInUse())
        SetBarShown(b, !b->IsBarVisible());
}

void CMainFrame::ToggleEditingToolBar() {
    if (CColorToolBar* b = EditingToolBarInUse())
        SetBarShown(b, !b->IsBarVisible());
}

void CMainFrame::ToggleStatusBar() {
    // isVisibleTo leaves the frame's own visibility out, so the toggle also works while the window
    // is hidden.
    if (statusBar_)
        statusBar_->setVisible(!statusBar_->isVisibleTo(this));
}

// ---- status bar ----

void CMainFrame::SetSoundPane(const QString& soundPath) {
    // The later of the two kinds of separator ends the folder part. In "D:\SOUND\wave.wav" the
    // last backslash is at 8 and there is no slash (-1), so the name starts at 9: "wave.wav". With
    // neither, the cut is -1 and the whole text is kept.
    const qsizetype cut = std::max(soundPath.lastIndexOf('\\'), soundPath.lastIndexOf('/'));
    soundText_ = soundPath.mid(cut + 1);
    if (soundPane_)
        soundPane_->setText(soundText_);
}

void CMainFrame::SetEffectPane(int effect) {
    // An effect that is not in the table empties the pane.
    const PageEffectRow* row = FindPageEffect(effect);
    effectText_ = row ? LoadString(row->nameId) : QString();
    if (effectPane_)
        effectPane_->setText(effectText_);
}

void CMainFrame::SetPagePane(unsigned current, unsigned count) {
    // Page 3 of 12 gives " 3 / 12 ", with a space at both ends.
    pageText_ = QString::asprintf(" %u / %u ", current, count);
    if (pagePane_)
        pagePane_->setText(pageText_);
}

// Answers from the stored texts, not the labels, so it also works before the bars exist. The
// colour pane has no text and gives an empty string, as does an unknown id.
QString CMainFrame::PaneText(int paneId) const {
    switch (paneId) {
    case pane::Sound:
        return soundText_;
    case pane::Effect:
        return effectText_;
    case pane::Page:
        return pageText_;
    default:
        return QString();
    }
}

void CMainFrame::RepaintColorPane() {
    if (colorPane_)
        colorPane_->update();
}

// ---- paint colour ----

void CMainFrame::SetPaintColor(COLORREF color) {
    // The colour is held by CColorToolBar for both editing bars, so one call sets it and the rest
    // only redraws. The listener is not called from here; only a choice in the colour dialog
    // reaches it.
    CColorToolBar::SetPaintColor(color);
    for (CColorToolBar* b : {editingSmall_, editingLarge_})
        if (b)
            b->RedrawColorButton();
    RepaintColorPane();
}

void CMainFrame::SetCustomColors(const std::array<COLORREF, 16>& colors) {
    CColorToolBar::SetCustomColors(colors);
}

void CMainFrame::OnColor() {
    // The colour command has no update rule that would disable it during playback, so the handler
    // checks for itself.
    if (IsPlaying())
        return;
    const int result = CColorToolBar::RunColorDialog(this);
    if (result < 0)
        return;
    // A negative result has left already. Of the others only 1 is reported to the listener, but
    // each leads to a redraw.
    if (result == 1 && paintColorListener_)
        paintColorListener_(PaintColor());
    SetPaintColor(PaintColor()); // redraws both colour buttons and the pane
}

void CMainFrame::SetPaintColorListener(std::function<void(COLORREF)> listener) {
    paintColorListener_ = std::move(listener);
}

// ---- hooks ----

void CMainFrame::SetPlaybackQuery(std::function<bool()> isPlaying) {
    isPlaying_ = std::move(isPlaying);
    // The refresh can call the new query at once, so it must be ready to answer.
    UpdateCommandUi();
}

bool CMainFrame::IsPlaying() const {
    // Without a query set, the program's own playback state decides.
    return isPlaying_ ? isPlaying_() : Program().playback != 0;
}

void CMainFrame::SetCloseHandler(std::function<bool()> handler) {
    closeHandler_ = std::move(handler);
}

void CMainFrame::SetView(QWidget* view) {
    // The main window takes ownership of the view, and Qt deletes a previous central widget when
    // another one is set.
    setCentralWidget(view);
}

// ---- placement ----

WindowPlacement CMainFrame::CurrentPlacement() const {
    WindowPlacement p;
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        p.showCmd = kShowMinimized;
    else if (state & Qt::WindowMaximized)
        p.showCmd = kShowMaximized;
    else
        p.showCmd = kShowNormal;
    // Kept apart from showCmd because a window can be minimised and maximised at once. It is then
    // stored as minimised with this flag, and ApplyStartPlacement reopens it maximised.
    if (state & Qt::WindowMaximized)
        p.flags |= kPlacementRestoreToMaximized;
    // While the window is maximised, minimised or full screen, geometry() is not the size to
    // return to, so normalGeometry() is stored, provided it is valid.
    const QRect normal =
        (state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) &&
                normalGeometry().isValid()
            ? normalGeometry()
            : geometry();
    p.normal = ToRECT(normal);
    return p;
}

void CMainFrame::SaveSettings() {
    // Until the bars exist there is no layout of this run; keep the stored one.
    if (barsCreated_)
        settings_.SaveBarLayout(saveState(), 4);
    // Placement and icon size are written even when the bars were never created. Sync comes last
    // so that it covers both writes.
    settings_.WriteClosing(CurrentPlacement(), smallIcons_);
    settings_.Sync();
}

QRect CMainFrame::FitToWorkArea(const QRect& window, const QRect& workArea) {
    if (!workArea.isValid())
        return window;
    // The size is cut first, so that the window fits and moving it cannot push the opposite edge
    // out. A window of 800 x 600 at (1500, 100) on a work area of 1280 x 1024 at (0, 0) keeps its
    // size; its right edge moves from 2299 to 1279, which puts it at (480, 100).
    QRect r = window;
    r.setWidth(std::min(r.width(), workArea.width()));
    r.setHeight(std::min(r.height(), workArea.height()));
    if (r.right() > workArea.right())
        r.moveRight(workArea.right());
    if (r.bottom() > workArea.bottom())
        r.moveBottom(workArea.bottom());
    if (r.left() < workArea.left())
        r.moveLeft(workArea.left());
    if (r.top() < workArea.top())
        r.moveTop(workArea.top());
    return r;
}

void CMainFrame::OnWorkAreaChanged() {
    // In these states the window system sets the geometry, and a setGeometry call would interfere
    // with it.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    // The window is fitted to the screen it is on, which need not be the primary one.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect fitted = FitToWorkArea(geometry(), s->availableGeometry());
    if (fitted != geometry())
        setGeometry(fitted);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The handler is asked before anything is saved. If it returns false the window stays open and
    // the stored settings are untouched; without a handler the window closes.
    if (closeHandler_ && !closeHandler_()) {
        event->ignore();
        return;
    }
    SaveSettings();
    event->accept();
}

// The program's main window: menu bar, the standard and editing toolbars in a
// small and a large form, the status bar, and the one place through which
// every menu, toolbar and accelerator command is dispatched.
#pragma once

#include <QAbstractButton>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "shell/app_settings.h"

class QLabel;
class QMenu;

// The File menu's submenu of the remembered discs (its untranslated title).
extern const char* const kRecentDiscsMenu;

// What a command's update rule reports for its menu entries and buttons.
struct CommandState {
    CommandState(bool enabled = true, bool checked = false, QString detail = {})
        : enabled(enabled), checked(checked), detail(std::move(detail)) {}
    bool enabled;
    bool checked;
    // Shown after the menu's own text: what the command would act on now
    // (the step that Undo takes back); empty: the menu's text alone.
    QString detail;
};

// Path of a toolbar bitmap resource in the compiled-in resources, or an empty
// string for an unknown id.
QString ToolBarBitmapPath(int resourceId);
// The command ids of a toolbar button list resource, in button order.
std::vector<int> ToolBarButtons(int buttonListResource);

// A toolbar that shows checked buttons with their own images and can have one
// paint-colour button. The paint colour and the 16 custom colours it reads and
// sets are the program-wide ones (Program()).
class CColorToolBar : public QToolBar {
    Q_OBJECT
public:
    CColorToolBar(const QString& title, int barId, QWidget* parent = nullptr);

    int BarId() const { return barId_; }

    void SetButtonImageSize(int pixels);
    int ButtonImageSize() const { return imageSize_; }
    // Adds one action per button of `buttonListResource` (made by `makeAction`)
    // with the images of that resource's strip.
    void LoadToolBar(int buttonListResource, const std::function<QAction*(int id)>& makeAction);
    void SetCheckedImages(int resourceId);
    void SetColorOverlay(int resourceId);
    // Marks button `index` as the colour button; -1 for none.
    void SetColorButton(int index);
    int ColorButton() const { return colorIndex_; }
    // The button images of the bar, redrawn from the strips and the colour.
    void RedrawButtons();
    void RedrawColorButton();
    bool IsBarVisible() const;
    std::vector<int> ButtonIds() const;

    static COLORREF PaintColor();
    static void SetPaintColor(COLORREF color);
    static std::array<COLORREF, 16> CustomColors();
    static void SetCustomColors(const std::array<COLORREF, 16>& colors);
    // The colour dialog with the paint colour selected and the custom colours
    // loaded; the custom colours come back whether OK or Cancel is chosen.
    // 1 when a colour was chosen, 0 on cancel, -1 when a colour dialog is
    // already open.
    static int RunColorDialog(QWidget* parent);
    static bool ColorDialogOpen();

protected:
    void changeEvent(QEvent* event) override;

private:
    QPixmap StripImage(int resourceId, int position) const;
    QPixmap ColorButtonImage(const QPixmap& face) const;

    int barId_;
    int imageSize_ = 16;
    int buttonList_ = 0;
    int checkedImages_ = 0;
    int colorOverlay_ = 0;
    int colorIndex_ = -1;
};

// An owner-drawn push button with three images: pushed while pressed, else
// focused while it has the focus, else normal.
class CBitmapPushButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CBitmapPushButton(QWidget* parent = nullptr);
    // Resource paths (or file names) of the three images; false when one is
    // missing.
    bool LoadBitmaps(const QString& normal, const QString& focused, const QString& pushed);
    void SetBitmaps(const QPixmap& normal, const QPixmap& focused, const QPixmap& pushed);
    // The image that the button shows in its present state.
    const QPixmap& CurrentBitmap() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap normal_, focused_, pushed_;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<CommandState()>;

    // Reads the placement, toolbar size and settings version from `settings`
    // (not owned, must outlive the frame) and builds the menu bar. The bars
    // are made later by CreateBars.
    explicit CMainFrame(CAppSettings& settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // ---- commands ----
    // A command without a handler stands disabled. Registering again replaces
    // the handler; an empty rule means enabled and not checked.
    void RegisterCommand(int id, Handler handler, UpdateRule rule = {});
    void UnregisterCommand(int id);
    bool HasHandler(int id) const;
    CommandState QueryCommand(int id) const;
    // Runs the command when it has a handler and its rule enables it.
    bool DispatchCommand(int id);
    // Brings every menu entry, button and accelerator up to date.
    void UpdateCommandUi();
    // The menu bar's entry of `id` (the first, for ids in two menus), or null.
    QAction* MenuAction(int id) const;
    // The submenu of that (untranslated) title, or null; its entries may be
    // made as it opens.
    QMenu* Submenu(const char* text) const;
    // Every action that issues `id`: menu entries, buttons, accelerators.
    std::vector<QAction*> CommandActions(int id) const;

    // ---- bars ----
    // Makes the four toolbars and the status bar, applies the saved layout
    // and hides the pair not in use. Runs once; later calls do nothing.
    void CreateBars();
    bool BarsCreated() const { return barsCreated_; }
    CColorToolBar* ToolBarById(int barId) const;
    CColorToolBar* StandardToolBarInUse() const;
    CColorToolBar* EditingToolBarInUse() const;
    bool SmallIcons() const { return smallIcons_; }
    bool SettingsVersionOk() const { return settingsVersion_; }
    // The large-icons command: switch to the other pair of toolbars.
    void SwitchIconSize();
    void ToggleStandardToolBar();
    void ToggleEditingToolBar();
    void ToggleStatusBar();

    // ---- status bar ----
    // The sound pane shows the file name with extension of `soundPath`
    // (Windows or POSIX form); empty clears it.
    void SetSoundPane(const QString& soundPath);
    // The name of page-turn effect `effect` (0 to 5); other codes clear it.
    void SetEffectPane(int effect);
    void SetPagePane(unsigned current, unsigned count);
    QString PaneText(int paneId) const;
    void RepaintColorPane();

    // ---- paint colour ----
    COLORREF PaintColor() const { return CColorToolBar::PaintColor(); }
    void SetPaintColor(COLORREF color);
    std::array<COLORREF, 16> CustomColors() const { return CColorToolBar::CustomColors(); }
    void SetCustomColors(const std::array<COLORREF, 16>& colors);
    // The colour command: ignored during playback; otherwise the colour
    // dialog, then the colour buttons are redrawn.
    void OnColor();
    // Told the new paint colour after the colour dialog's OK.
    void SetPaintColorListener(std::function<void(COLORREF)> listener);

    // ---- hooks for the view ----
    // Without a query, the program-wide playback flag decides.
    void SetPlaybackQuery(std::function<bool()> isPlaying);
    bool IsPlaying() const;
    // Asked first when the window is to close; false keeps it open. The view
    // stops the page sound and frees its live objects here.
    void SetCloseHandler(std::function<bool()> handler);
    void SetView(QWidget* view);

    // ---- placement ----
    WindowPlacement CurrentPlacement() const;
    // Writes the bar layout, placement, toolbar size and settings version.
    void SaveSettings();
    // A window rectangle moved and sized to lie in `workArea`, keeping its
    // top-left corner where possible.
    static QRect FitToWorkArea(const QRect& window, const QRect& workArea);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Command {
        Handler handler;
        UpdateRule rule;
    };

    void BuildMenuBar();
    void BuildAccelerators();
    void RegisterFrameCommands();
    QAction* MakeAction(int id, const QString& text, QObject* owner);
    QAction* MakeButtonAction(int id);
    void ApplyState(QAction* action, const CommandState& state);
    void ApplyStartPlacement(const StartSettings& start);
    void SetBarShown(QToolBar* bar, bool shown);
    void OnWorkAreaChanged();

    CAppSettings& settings_;
    // Members in the order the frame keeps them.
    QStatusBar* statusBar_ = nullptr;
    CColorToolBar* standardSmall_ = nullptr;
    CColorToolBar* editingSmall_ = nullptr;
    CColorToolBar* standardLarge_ = nullptr;
    CColorToolBar* editingLarge_ = nullptr;
    bool smallIcons_ = false;
    bool settingsVersion_ = false;

    bool barsCreated_ = false;
    std::map<int, Command> commands_;
    std::multimap<int, QAction*> actions_;
    std::map<int, QAction*> menuActions_;
    std::map<std::string, QMenu*> submenus_;
    std::function<bool()> isPlaying_;
    std::function<bool()> closeHandler_;
    std::function<void(COLORREF)> paintColorListener_;
    QWidget* colorPane_ = nullptr;
    QLabel* soundPane_ = nullptr;
    QLabel* effectPane_ = nullptr;
    QLabel* pagePane_ = nullptr;
    QString soundText_, effectText_, pageText_;
};

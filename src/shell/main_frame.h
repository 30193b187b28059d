// The program's main window: menu bar, the standard and editing toolbars in a
// small and a large form, the status bar, and the one place through which
// every menu, toolbar and accelerator command is dispatched.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "shell/app_settings.h"
#include "ui/color_tool_bar.h"
#include "ui/command_table.h"

class QLabel;
class QMenu;

// The File menu's submenu of the remembered discs (its untranslated title).
extern const char* const kRecentDiscsMenu;

class CMainFrame : public QMainWindow, public ICommandTable {
    Q_OBJECT
public:
    // Reads the placement, toolbar size and settings version from `settings`
    // (not owned, must outlive the frame) and builds the menu bar. The bars
    // are made later by CreateBars.
    explicit CMainFrame(CAppSettings& settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // ---- commands ----
    void RegisterCommand(int id, Handler handler, UpdateRule rule = {}) override;
    void UnregisterCommand(int id);
    bool HasHandler(int id) const;
    CommandState QueryCommand(int id) const;
    // Runs the command when it has a handler and its rule enables it.
    bool DispatchCommand(int id);
    void UpdateCommandUi() override;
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

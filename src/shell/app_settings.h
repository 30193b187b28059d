// The settings kept between runs: the main window's placement, the toolbar
// size, the settings version and the toolbar layout. Everything else belongs
// to the album and lives in its header.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "platform/win_types.h"

class QSettings;

// The main window's placement as "WindowPos" stores it.
struct WindowPlacement {
    int flags = 0;
    int showCmd = 1;
    POINT minPosition{-1, -1};
    POINT maxPosition{-1, -1};
    RECT normal{};
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// Flag added to WindowPlacement::flags when the window closes maximised.
constexpr int kPlacementRestoreToMaximized = 2;
// Show commands of WindowPlacement::showCmd.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

// "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i": flags, show command, minimised x and y,
// maximised x and y, normal left, top, right, bottom.
QString FormatWindowPos(const WindowPlacement& placement);
// Exactly ten integers separated by ':' (blanks around them allowed);
// anything else gives nothing.
std::optional<WindowPlacement> ParseWindowPos(const QString& text);

// What start-up takes from the profile. The entries are read in the order
// "WindowPos", "ToolBar Size", "File ID" and reading stops at the first that
// is missing or does not parse; what was not read keeps its default.
struct StartSettings {
    std::optional<WindowPlacement> placement;
    bool smallIcons = false;      // "ToolBar Size" 1
    bool settingsVersion = false; // "File ID" is "2.00"
};

class CAppSettings {
public:
    // The user's profile.
    CAppSettings();
    // An explicit ini file (tests, or a portable profile).
    explicit CAppSettings(const QString& iniPath);
    ~CAppSettings();
    CAppSettings(const CAppSettings&) = delete;
    CAppSettings& operator=(const CAppSettings&) = delete;

    static const char* const kSettingsVersion; // "2.00"
    static const char* const kBarLayoutName;   // "General"

    StartSettings ReadStart() const;

    // A saved bar layout exists when "Bars" of the layout's summary section
    // is not 0.
    bool HasSavedBarLayout(const QString& name = kBarLayoutName) const;
    QByteArray LoadBarLayout(const QString& name = kBarLayoutName) const;
    void SaveBarLayout(const QByteArray& state, int bars, const QString& name = kBarLayoutName);

    // Written when the main window closes: placement, toolbar size and the
    // settings version.
    void WriteClosing(const WindowPlacement& placement, bool smallIcons);

    void Sync();
    QSettings& Profile() { return *settings_; }

private:
    std::unique_ptr<QSettings> settings_;
};

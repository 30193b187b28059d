// Holds the desktop's screen saver off while playback runs, through the
// org.freedesktop.ScreenSaver service on the session bus. The inhibit belongs
// to this program's bus connection: should the program end without letting
// go (a crash), the service drops it with the connection. Without a session
// bus or the service, nothing is held and playback runs regardless.
#pragma once

#include <QString>
#include <cstdint>

#include "view/playback_controller.h"

class CScreenSaverHold : public IScreenSaverHold {
public:
    static constexpr const char* kService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kPath = "/org/freedesktop/ScreenSaver";

    ~CScreenSaverHold() override { Release(); }

    bool Hold() override;
    void Release() override;
    bool IsHeld() const override { return held_; }
    // Why the last Hold failed (empty when it did not).
    const QString& LastError() const { return error_; }

private:
    bool held_ = false;
    uint32_t cookie_ = 0;
    QString error_;
};

/*
 * Asks the desktop's screen saver service over D-Bus to stay off, and later lets it go. Hold keeps
 * the cookie the service answers with and Release hands the same one back, with held_ pairing the
 * two calls so that repeating either does nothing. In a build without MOBRA_HAVE_DBUS, Hold always
 * fails and leaves the reason in error_.
 */
#include "ui/screen_saver_hold.h"

#ifdef MOBRA_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

// A bus that does not answer must not hold up the start of playback.
constexpr int kCallTimeoutMs = 1000;

QDBusMessage Call(const char* method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(CScreenSaverHold::kService),
                                          QString::fromLatin1(CScreenSaverHold::kPath),
                                          QString::fromLatin1(CScreenSaverHold::kService),
                                          QString::fromLatin1(method));
}

} // namespace

bool CScreenSaverHold::Hold() {
    if (held_)
        return true;
    error_.clear();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error_ = QStringLiteral("no session bus");
        return false;
    }
    QDBusMessage inhibit = Call("Inhibit");
    inhibit << QStringLiteral("mobra") << QStringLiteral("automatic playback");
    // Blocks the calling thread for at most a second. An error or a timeout makes the reply
    // invalid, and held_ stays false.
    const QDBusReply<uint32_t> reply = bus.call(inhibit, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) {
        error_ = reply.error().message();
        return false;
    }
    cookie_ = reply.value();
    held_ = true;
    return true;
}

void CScreenSaverHold::Release() {
    if (!held_)
        return;
    // Cleared before the bus is tried, so that even with the bus gone the next Hold sends a new
    // inhibit.
    held_ = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage uninhibit = Call("UnInhibit");
    uninhibit << cookie_;
    bus.call(uninhibit, QDBus::Block, kCallTimeoutMs);
}

#else

bool CScreenSaverHold::Hold() {
    error_ = QStringLiteral("built without D-Bus");
    return false;
}

void CScreenSaverHold::Release() {
    held_ = false;
}

#endif

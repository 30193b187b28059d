#include "ui/screen_saver_hold.h"

#ifdef MOBRA_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace {

// A bus that does not answer must not hold up the start of playback.
constexpr int kCallTimeoutMs = 1000;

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
    QDBusInterface saver(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                         QString::fromLatin1(kService), bus);
    saver.setTimeout(kCallTimeoutMs);
    const QDBusReply<uint32_t> reply = saver.call(
        QStringLiteral("Inhibit"), QStringLiteral("mobra"), QStringLiteral("automatic playback"));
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
    held_ = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusInterface saver(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                         QString::fromLatin1(kService), bus);
    saver.setTimeout(kCallTimeoutMs);
    saver.call(QStringLiteral("UnInhibit"), cookie_);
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

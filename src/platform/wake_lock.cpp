/*
 * Asks the system to keep the display on, through the calling thread's execution state on Windows
 * and through a D-Bus call elsewhere.
 */
#include "platform/wake_lock.h"

#include <QCoreApplication>
#include <QtDebug>

#ifdef Q_OS_WIN
#include <windows.h>

bool uvimknySvitlo() {
    // ES_CONTINUOUS makes the request last instead of merely resetting the idle timers once. The
    // state belongs to the calling thread, so that thread has to live on; a return of 0 means
    // failure.
    return SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) != 0;
}

#else
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

bool uvimknySvitlo() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qInfo().noquote() << "wake lock: no session bus, the display may dim";
        return false;
    }
    QDBusInterface screensaver("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                               "org.freedesktop.ScreenSaver", bus);
    // The cookie is kept by the service for as long as this process lives; it is never released.
    QDBusReply<uint> cookie = screensaver.call("Inhibit", QCoreApplication::applicationName(),
                                               "A child is playing");
    if (!cookie.isValid()) {
        qInfo().noquote() << "wake lock: screensaver inhibit refused:" << cookie.error().message();
        return false;
    }
    return true;
}
#endif

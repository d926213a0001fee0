/*
 * Keeps the screen saver off through calls on the session bus. setEnabled() records the wanted
 * state, inhibit() asks for a cookie without blocking, and the reply either stores that cookie or
 * gives it straight back if the lock was disabled meanwhile. release() needs the cookie to end the
 * inhibition.
 */
#include "WakeLockPlugin.h"

#include "core/logging/Logging.h"
#include "core/platform/PluginRegistry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}
} // namespace

ScreenSaverWakeLock::~ScreenSaverWakeLock()
{
    // An inhibit still under way is dropped with its watcher; the service ends it when the app leaves the
    // bus.
    setEnabled(false);
}

void ScreenSaverWakeLock::setEnabled(bool enabled)
{
    // A repeated value stops here, so after a failed inhibit a new request takes a disable
    // followed by an enable.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        // An inhibit still under way is kept when it answers.
        if (!m_inhibitPending)
            inhibit();
        return;
    }
    // The exchange empties m_cookie as it hands the value over, so the same cookie is not released
    // again by a later disable or the destructor.
    if (m_cookie)
        release(*std::exchange(m_cookie, std::nullopt));
}

void ScreenSaverWakeLock::inhibit()
{
    // Enabling, disabling and enabling again before the answer sends one Inhibit: the flag blocks
    // the second, and the reply finds m_enabled true and keeps its cookie.
    m_inhibitPending = true;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("Corvane") << QStringLiteral("Playing video");
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                // The watcher is still emitting this signal, so its deletion waits for the event
                // loop; its reply can be read until then.
                finished->deleteLater();
                m_inhibitPending = false;
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    if (!m_reportedMissing)
                        qCInfo(lcPlatform)
                            << "The screen saver service is absent; the display may sleep during playback";
                    m_reportedMissing = true;
                    return;
                }
                if (m_enabled)
                    m_cookie = reply.value();
                else
                    release(reply.value()); // disabled while the inhibit was under way
            });
}

void ScreenSaverWakeLock::release(uint cookie)
{
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << cookie;
    // send() waits for no reply, so a slow service does not block the caller.
    QDBusConnection::sessionBus().send(call);
}

void WakeLockPlugin::registerWith(PluginRegistrar& registrar)
{
    registrar.publish(new ScreenSaverWakeLock);
}

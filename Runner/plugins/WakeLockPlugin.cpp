#include "WakeLockPlugin.h"

#include "core/logging/Logging.h"
#include "core/platform/PluginRegistry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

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
    setEnabled(false);
}

void ScreenSaverWakeLock::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    QDBusConnection bus = QDBusConnection::sessionBus();

    if (!enabled) {
        if (m_cookie && bus.isConnected()) {
            QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
            call << *m_cookie;
            bus.asyncCall(call);
        }
        m_cookie.reset();
        return;
    }

    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("Corvane") << QStringLiteral("Playing video");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            if (!m_reportedMissing)
                qCInfo(lcPlatform) << "The screen saver service is absent; the display may sleep during playback";
            m_reportedMissing = true;
            return;
        }
        if (m_enabled) {
            m_cookie = reply.value();
            return;
        }
        // Disabled while the inhibit was under way: release it at once.
        QDBusMessage release = screenSaverCall(QStringLiteral("UnInhibit"));
        release << reply.value();
        QDBusConnection::sessionBus().asyncCall(release);
    });
}

void WakeLockPlugin::registerWith(PluginRegistrar& registrar)
{
    registrar.publish(new ScreenSaverWakeLock);
}

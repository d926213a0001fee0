// What the host prepares on worker threads while the window and engine are built.
#include "StartupWarmUp.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QtTest>

class StartupWarmUpTest : public QObject {
    Q_OBJECT

private slots:
    void sessionBusIsOpenedBeforeTheUiThreadAsksForIt();
};

void StartupWarmUpTest::sessionBusIsOpenedBeforeTheUiThreadAsksForIt()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs a session bus (scripts/with-keyring.sh under dbus-run-session)");
    // Qt's name for the shared session connection: looked up, never opened, by this constructor.
    const QString sharedSession = QStringLiteral("qt_default_session_bus");
    QVERIFY(!QDBusConnection(sharedSession).isConnected());

    startStartupWarmUp(QStringLiteral("xcb"));

    QTRY_VERIFY(QDBusConnection(sharedSession).isConnected());
}

QTEST_MAIN(StartupWarmUpTest)
#include "tst_startup_warm_up.moc"

/*
 * Builds a real main window in each test and checks what its constructor set up, then that closing
 * it ends the application. Before the first test QStandardPaths is switched to its test locations,
 * so paths taken from it lead away from the user's own folders. The tests share no window, so they
 * do not depend on each other's order.
 */
#include "MainWindow.h"
#include "core/platform/PluginNames.h"
#include "core/platform/PreferencesStore.h"
#include "core/platform/WindowManager.h"

#include <QGuiApplication>
#include <QTimer>
#include <QStandardPaths>
#include <QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void registersTheTenPluginsInOrder();
    void keepsItsInitialFrame();
    void closingTheOnlyWindowQuits();
};

void MainWindowTest::registersTheTenPluginsInOrder()
{
    MainWindow window;
    const QStringList expected{PluginNames::MediaEngineLibraries, PluginNames::VideoOutput,
                               PluginNames::PackageInfo,          PluginNames::ScreenGeometry,
                               PluginNames::PreferencesStore,     PluginNames::PlatformSqlDatabase,
                               PluginNames::SqliteLibrary,        PluginNames::SystemVolume,
                               PluginNames::WakeLock,             PluginNames::WindowManager};
    // The comparison includes the order, so moving a registration fails here as well.
    QCOMPARE(window.registry().requestedRegistrars(), expected);

    // The two library bundles get a registrar and no registration.
    QStringList registered = expected;
    registered.removeAll(PluginNames::MediaEngineLibraries);
    registered.removeAll(PluginNames::SqliteLibrary);
    QCOMPARE(window.registry().publishedServices(), registered);

    QVERIFY(window.registry().service<WindowManager>(PluginNames::WindowManager));
    QVERIFY(window.registry().service<PreferencesStore>(PluginNames::PreferencesStore));
    // While the window lives, the shared registry is the window's own, not a copy.
    QCOMPARE(PluginRegistry::shared(), &window.registry());
}

void MainWindowTest::keepsItsInitialFrame()
{
    MainWindow window;
    QCOMPARE(window.geometry(), MainWindow::kInitialFrame);
}

void MainWindowTest::closingTheOnlyWindowQuits()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool quitByWatchdog = false;
    // Queued, so the close happens inside the loop started below.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    // Without this limit a missing quit would hang the test; the flag tells the two ways out
    // apart.
    QTimer::singleShot(5000, qGuiApp, [&quitByWatchdog] {
        quitByWatchdog = true;
        QGuiApplication::quit();
    });

    // The application loop ends by itself once its only window closed.
    QGuiApplication::exec();

    QVERIFY(!quitByWatchdog);
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"

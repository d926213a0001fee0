/*
 * Checks the exact sequence of calls that preparing the start window makes on a recording fake
 * window manager. Each row sets the window's initial state and lists the calls that undo it; the
 * test weaves these into the fixed sequence behind the matching queries. Showing the window comes
 * later, once the event loop runs, so the recorded calls are checked in two parts.
 */
#include "FakePlatform.h"
#include "core/startup/StartupWindowOptions.h"

#include <QtTest>
#include "AwaitTask.h"

class StartupWindowOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void appliesOptionsInOrderAndShowsAfterwards_data();
    void appliesOptionsInOrderAndShowsAfterwards();
};

void StartupWindowOptionsTest::appliesOptionsInOrderAndShowsAfterwards_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("minimized");
    // Held in the order the states are queried, full screen, maximized, minimized, since the test
    // takes entries from the front.
    QTest::addColumn<QStringList>("reversals");

    QTest::newRow("normal window needs no reversal") << false << false << false << QStringList{};
    QTest::newRow("full screen, maximized and minimized are each undone first")
        << true << true << true << QStringList{"setFullScreen(0)", "unmaximize", "restore"};
    QTest::newRow("maximized only") << false << true << false << QStringList{"unmaximize"};
}

void StartupWindowOptionsTest::appliesOptionsInOrderAndShowsAfterwards()
{
    QFETCH(bool, fullScreen);
    QFETCH(bool, maximized);
    QFETCH(bool, minimized);
    QFETCH(QStringList, reversals);

    FakePlatform platform;
    platform.windowManager->fullScreen = fullScreen;
    platform.windowManager->maximized = maximized;
    platform.windowManager->minimized = minimized;
    // One display whose visible area equals its full area, so the expected position is plain
    // centring: (1920 - 1200) / 2 = 360 and (1080 - 760) / 2 = 160.
    platform.screens->screens = {ScreenDisplay{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}};
    platform.screens->primary = platform.screens->screens.first();
    platform.screens->pointer = QPoint(5, 5);

    awaitTask(applyStartupWindowOptions(*platform.windowManager, *platform.screens));

    QStringList expected{"waitUntilReadyToShow", "setTitleBarStyle(hidden,buttons)"};
    // Each state is queried, and reversed only when it holds.
    expected << "isFullScreen";
    if (fullScreen)
        expected << reversals.takeFirst();
    expected << "isMaximized";
    if (maximized)
        expected << reversals.takeFirst();
    expected << "isMinimized";
    if (minimized)
        expected << reversals.takeFirst();
    expected << "setSize(1200x760)"
             << "setPosition(360,160)"
             << "setMinimumSize(1000x650)"
             << "setFullScreen(1)"
             << "setBackgroundColor(ffffffff)"
             << "setTitle(Corvane)";
    QCOMPARE(platform.windowManager->calls, expected);
    QVERIFY2(!platform.windowManager->shown, "the window is shown only after start-up went on");

    // QTRY_VERIFY processes events while it waits, which lets the deferred show run; the checks
    // above must come before it.
    QTRY_VERIFY(platform.windowManager->shown);
    // Skips the calls already checked, leaving those made since.
    QCOMPARE(platform.windowManager->calls.mid(expected.size()),
             (QStringList{"isMinimized", "show", "focus"}));
}

QTEST_GUILESS_MAIN(StartupWindowOptionsTest)
#include "tst_startup_window_options.moc"

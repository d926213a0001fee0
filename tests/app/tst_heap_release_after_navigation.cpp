/*
 * Drives HeapReleaseAfterNavigation with a manual clock and counts its releases, so the 150 ms
 * quiet time is tested without real waiting. Page changes go through the shared Navigator.
 */
#include "HeapReleaseAfterNavigation.h"
#include "ManualClock.h"
#include "core/navigation/Navigator.h"

#include <QtTest>

using namespace std::chrono_literals;

// Freed heap goes back once the pages are quiet after a change: once per burst of changes, never while
// nothing changes.
class HeapReleaseAfterNavigationTest : public QObject {
    Q_OBJECT

private slots:
    void burstOfPageChangesReleasesOnceWhenQuiet();
};

void HeapReleaseAfterNavigationTest::burstOfPageChangesReleasesOnceWhenQuiet()
{
    int releases = 0;
    QObject owner;
    const auto clock = std::make_shared<ManualClock>();
    new HeapReleaseAfterNavigation(
        Navigator::instance(), 150ms, [&releases] { ++releases; }, &owner, clock);
    Navigator& navigator = Navigator::instance();
    // Twice the quiet time without a change must not release anything.
    clock->advance(300ms);
    QCOMPARE(releases, 0);

    navigator.push(QUrl(QStringLiteral("qrc:/a.qml")));
    clock->advance(50ms);
    navigator.replace(QUrl(QStringLiteral("qrc:/b.qml")));
    clock->advance(50ms);
    navigator.push(QUrl(QStringLiteral("qrc:/c.qml")));
    // Each change restarts the wait: changes at 300, 350 and 400 ms put the release at 550, and
    // this stops at 549.
    clock->advance(149ms);
    QCOMPARE(releases, 0);
    clock->advance(1ms);
    QCOMPARE(releases, 1);
    clock->advance(400ms);
    QCOMPARE(releases, 1);

    // Going back counts as a change too and starts a new wait.
    navigator.pop();
    clock->advance(150ms);
    QCOMPARE(releases, 2);
}

QTEST_GUILESS_MAIN(HeapReleaseAfterNavigationTest)
#include "tst_heap_release_after_navigation.moc"

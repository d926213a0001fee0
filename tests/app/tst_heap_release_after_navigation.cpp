#include "HeapReleaseAfterNavigation.h"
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
    new HeapReleaseAfterNavigation(
        Navigator::instance(), 150ms, [&releases] { ++releases; }, &owner);
    Navigator& navigator = Navigator::instance();
    QTest::qWait(300);
    QCOMPARE(releases, 0);

    navigator.push(QUrl(QStringLiteral("qrc:/a.qml")));
    QTest::qWait(50);
    navigator.replace(QUrl(QStringLiteral("qrc:/b.qml")));
    QTest::qWait(50);
    navigator.push(QUrl(QStringLiteral("qrc:/c.qml")));
    QCOMPARE(releases, 0);
    QTRY_COMPARE(releases, 1);
    QTest::qWait(400);
    QCOMPARE(releases, 1);

    navigator.pop();
    QTRY_COMPARE(releases, 2);
}

QTEST_GUILESS_MAIN(HeapReleaseAfterNavigationTest)
#include "tst_heap_release_after_navigation.moc"

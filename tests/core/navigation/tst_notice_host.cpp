/*
 * Checks that a shown notice replaces the one on screen and leaves nothing pending, while enqueued
 * notices appear one after another until the host hides itself.
 */
#include "core/notices/NoticeHost.h"

#include <QtTest>

class NoticeHostTest : public QObject {
    Q_OBJECT

private slots:
    void showReplacesTheNoticeOnScreen();
    void enqueuedNoticesWaitTheirTurn();
};

void NoticeHostTest::showReplacesTheNoticeOnScreen()
{
    NoticeHost host(nullptr);
    host.show(QStringLiteral("first"));
    host.show(QStringLiteral("second"));

    QVERIFY(host.isVisible());
    QCOMPARE(host.text(), QStringLiteral("second"));
    QCOMPARE(host.pendingCount(), 0);
}

void NoticeHostTest::enqueuedNoticesWaitTheirTurn()
{
    NoticeHost host(nullptr);
    host.setDisplayDuration(std::chrono::milliseconds(20));
    host.enqueue(QStringLiteral("blocked"));
    host.enqueue(QStringLiteral("allowed"));

    QCOMPARE(host.text(), QStringLiteral("blocked"));
    QCOMPARE(host.pendingCount(), 1);
    // The first notice has to run out its 20 ms, so the change is polled while the event loop
    // turns.
    QTRY_COMPARE(host.text(), QStringLiteral("allowed"));
    QTRY_VERIFY(!host.isVisible());
}

QTEST_GUILESS_MAIN(NoticeHostTest)
#include "tst_notice_host.moc"

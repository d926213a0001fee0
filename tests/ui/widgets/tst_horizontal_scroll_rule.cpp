// The scroll-button rules on plain numbers: which button can scroll, how far a press goes, and the
// mapping between a Flickable's contentX and the list's own axis in both directions.
#include "HorizontalScrollRule.h"

#include <QtTest>

using namespace HorizontalScrollRule;

// Tables of plain numbers go through three steps: axisPosition turns a Flickable's geometry into
// an offset from the list's start, arrowFlags and stepTarget work on that offset, and contentXFor
// turns an offset back into contentX. Since the offset grows from the start in either direction,
// right-to-left only changes which button moves it forward.
class TestHorizontalScrollRule : public QObject {
    Q_OBJECT

private slots:
    void arrowFlags_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("maxExtent");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::newRow("a list that fits cannot scroll") << 0.0 << 0.0 << false << false << false;
        QTest::newRow("at the start only right") << 0.0 << 500.0 << false << false << true;
        QTest::newRow("in the middle both") << 250.0 << 500.0 << false << true << true;
        QTest::newRow("at the end only left") << 500.0 << 500.0 << false << true << false;
        // Exactly 0.5 still counts as resting at the edge; a button is enabled only beyond that,
        // as the 0.6 row shows.
        QTest::newRow("0.5 from the start counts as the start") << 0.5 << 500.0 << false << false << true;
        QTest::newRow("0.6 from the start can go back") << 0.6 << 500.0 << false << true << true;
        QTest::newRow("0.5 from the end counts as the end") << 499.5 << 500.0 << false << true << false;
        // 500 - 499.4 leaves 0.6 to scroll, just over the tolerance, while 499.5 leaves exactly
        // 0.5 and disables the button.
        QTest::newRow("0.6 from the end can go on") << 499.4 << 500.0 << false << true << true;
        // The offset is still 0 at the start, but the rest of the list now lies to the left, so
        // the two flags trade places.
        QTest::newRow("right-to-left at the start only left") << 0.0 << 500.0 << true << true << false;
        QTest::newRow("right-to-left at the end only right") << 500.0 << 500.0 << true << false << true;
        QTest::newRow("right-to-left that fits cannot scroll") << 0.0 << 0.0 << true << false << false;
    }
    void arrowFlags()
    {
        QFETCH(qreal, offset);
        QFETCH(qreal, maxExtent);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, left);
        QFETCH(bool, right);
        // The braces fill offset, minimum extent and maximum extent, in that order.
        const ArrowFlags flags = HorizontalScrollRule::arrowFlags({offset, 0, maxExtent}, rightToLeft);
        QCOMPARE(flags.left, left);
        QCOMPARE(flags.right, right);
    }

    void stepTarget_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<bool>("towardsRight");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<qreal>("expected");
        // Viewport 300 wide, extent 0..1000: one press moves 240.
        QTest::newRow("right moves forward by 80 %") << 100.0 << true << false << 340.0;
        QTest::newRow("left moves back by 80 %") << 500.0 << false << false << 260.0;
        // 900 + 240 would be 1140, so the target is cut to the extent's end at 1000.
        QTest::newRow("right stops at the end") << 900.0 << true << false << 1000.0;
        // 100 - 240 would be -140, so the target is cut to 0.
        QTest::newRow("left stops at the start") << 100.0 << false << false << 0.0;
        // In a right-to-left list the right button leads back to the start: 500 - 240 = 260.
        QTest::newRow("right-to-left: right moves back") << 500.0 << true << true << 260.0;
        QTest::newRow("right-to-left: left moves forward") << 100.0 << false << true << 340.0;
        QTest::newRow("right-to-left: left stops at the end") << 900.0 << false << true << 1000.0;
    }
    void stepTarget()
    {
        QFETCH(qreal, offset);
        QFETCH(bool, towardsRight);
        QFETCH(bool, rightToLeft);
        QFETCH(qreal, expected);
        const Arrow arrow = towardsRight ? Arrow::Right : Arrow::Left;
        QCOMPARE(HorizontalScrollRule::stepTarget({offset, 0, 1000}, 300, arrow, rightToLeft), expected);
    }

    void stepOnAListThatFitsStaysPut()
    {
        // With both extents at 0 the 240-point step is clamped back to 0, whichever button is
        // pressed and whichever way the list runs.
        QCOMPARE(HorizontalScrollRule::stepTarget({0, 0, 0}, 300, Arrow::Right, false), 0.0);
        QCOMPARE(HorizontalScrollRule::stepTarget({0, 0, 0}, 300, Arrow::Left, true), 0.0);
    }

    void axisFollowsTheDirection_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<qreal>("contentX");
        QTest::addColumn<qreal>("offset");
        // 1000 wide content in a 300 wide view whose origin is at -700 (as a mirrored ListView lays out).
        QTest::newRow("left-to-right: leftmost is the start") << false << -700.0 << 0.0;
        // Left-to-right, the offset is contentX less the origin: 0 - (-700) = 700.
        QTest::newRow("left-to-right: rightmost is the end") << false << 0.0 << 700.0;
        QTest::newRow("right-to-left: rightmost is the start") << true << 0.0 << 0.0;
        QTest::newRow("right-to-left: leftmost is the end") << true << -700.0 << 700.0;
        // Right-to-left, the offset is counted back from the rightmost contentX, which is -700 +
        // 1000 - 300 = 0, so -100 gives 100.
        QTest::newRow("right-to-left: 100 from the right") << true << -100.0 << 100.0;
    }
    void axisFollowsTheDirection()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(qreal, contentX);
        QFETCH(qreal, offset);
        FlickableGeometry geometry;
        geometry.contentX = contentX;
        geometry.originX = -700;
        geometry.contentWidth = 1000;
        geometry.width = 300;
        const AxisPosition position = axisPosition(geometry, rightToLeft);
        QCOMPARE(position.offset, offset);
        QCOMPARE(position.minExtent, 0.0);
        // 1000 of content less the 300-wide view leaves 700 to scroll, the same in both
        // directions.
        QCOMPARE(position.maxExtent, 700.0);
        // The way back must return the contentX it started from, or a step computed on the list's
        // axis would land in the wrong place.
        QCOMPARE(contentXFor(geometry, rightToLeft, offset), contentX);
    }

    void mirroredListThatFitsIsAtItsStart()
    {
        // A mirrored ListView 400 wide with 200 of items: origin -200, resting at contentX -400.
        FlickableGeometry geometry;
        geometry.originX = -200;
        geometry.contentWidth = 200;
        geometry.width = 400;
        // The rightmost position is -200 + 200 - 400 = -400, so the list rests exactly at its
        // start.
        geometry.contentX = -400;
        const AxisPosition position = axisPosition(geometry, true);
        QCOMPARE(position.offset, 0.0);
        // Content less view is 200 - 400 = -200. The extent must stop at 0, because a negative one
        // would put the end before the start.
        QCOMPARE(position.maxExtent, 0.0);
        const ArrowFlags flags = HorizontalScrollRule::arrowFlags(position, true);
        QVERIFY(!flags.left);
        QVERIFY(!flags.right);
    }

    void marginsWidenTheExtent()
    {
        FlickableGeometry geometry;
        geometry.contentWidth = 1000;
        geometry.width = 300;
        geometry.leftMargin = 16;
        geometry.rightMargin = 24;
        // The left margin comes before the content, so the start lies at -16 and not at 0.
        geometry.contentX = -16;
        const AxisPosition position = axisPosition(geometry, false);
        QCOMPARE(position.offset, 0.0);
        // 16 + 1000 + 24 - 300 = 740: both margins can be scrolled into view.
        QCOMPARE(position.maxExtent, 740.0);
    }
};

// The rules are plain arithmetic, so the tests run without an application object or a window.
QTEST_APPLESS_MAIN(TestHorizontalScrollRule)
#include "tst_horizontal_scroll_rule.moc"

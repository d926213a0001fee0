/*
 * Checks the arithmetic that places programmes, hour labels and the current-time marker on a
 * five-hour strip, and the clamped sizes of the browser around it. Most tests come in pairs: the
 * _data slot fills a table of inputs and expected numbers, and Qt Test runs the slot of the same
 * name once per row. With 900 units for 300 minutes, an expected position is the minutes since
 * 14:00 times 3. LiveTimeline is called directly for the plain calculations, LiveGeometry for the
 * hour labels and the right-to-left mirroring.
 */
#include "ChannelListModel.h"
#include "LiveGeometry.h"
#include "LiveTimeline.h"

#include <QtTest>

namespace {

// Times share one fixed day, so results depend on the arguments and not on the day the test runs.
QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, 14), QTime(hour, minute, second));
}

// The default title lets the geometry rows expect "P" in their blocks without naming it.
EpgProgram programme(const QDateTime& start, const QDateTime& end, const QString& title = QStringLiteral("P"))
{
    return EpgProgram(title, start, end);
}

constexpr double kStrip = 900; // a strip 900 wide: 3 per minute

} // namespace

// A test column needs a metatype for its element type; the macro must stand outside any namespace
// and before the column that uses it.
Q_DECLARE_METATYPE(LiveTimeline::Block)

// The programme strip's geometry and the browser's sizes, as tables.
class LiveTimelineTest : public QObject {
    Q_OBJECT

private slots:
    void formatTimeUsesATwelveHourDial_data();
    void formatTimeUsesATwelveHourDial();
    void windowStartsAtTheCurrentFullHour();
    void positionsCountWholeMinutesWithinTheWindow_data();
    void positionsCountWholeMinutesWithinTheWindow();
    void blocksCoverTheWindowAtLeast44Wide_data();
    void blocksCoverTheWindowAtLeast44Wide();
    void markerStandsAtNowOverTheStrip_data();
    void markerStandsAtNowOverTheStrip();
    void rightToLeftRunsTimeFromTheRight();
    void layoutSizesAreClamped_data();
    void layoutSizesAreClamped();
    void searchFieldNarrowsBelow900();
};

void LiveTimelineTest::formatTimeUsesATwelveHourDial_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    // Hours 0 and 12 both read as 12, so only the suffix tells midnight from noon.
    QTest::newRow("just after midnight") << at(0, 7) << "12:07 AM";
    QTest::newRow("morning without a leading zero") << at(9, 30) << "9:30 AM";
    QTest::newRow("noon") << at(12, 0) << "12:00 PM";
    QTest::newRow("last minute of the day") << at(23, 59) << "11:59 PM";
    QTest::newRow("midnight") << at(0, 5) << "12:05 AM";
}

void LiveTimelineTest::formatTimeUsesATwelveHourDial()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    QCOMPARE(LiveTimeline::formatTime(time), text);
}

void LiveTimelineTest::windowStartsAtTheCurrentFullHour()
{
    // The hour is truncated, not rounded: thirty seconds before 15:00 the window still starts at
    // 14:00.
    QCOMPARE(LiveTimeline::windowStart(at(14, 59, 30)), at(14, 0));
    // The window spans five hours, which is where the 300 minutes behind the other expected
    // numbers come from.
    QCOMPARE(LiveTimeline::windowEnd(at(14, 0)), at(19, 0));
    // Each label names the start of an hour, so five hours give five labels and the closing 7:00
    // PM is not among them.
    QCOMPARE(LiveGeometry().hourLabels(at(14, 59, 30)),
             (QStringList{"2:00 PM", "3:00 PM", "4:00 PM", "5:00 PM", "6:00 PM"}));
    // The first tick after the hour moves the window.
    QCOMPARE(LiveGeometry().hourLabels(at(15, 0, 20)).first(), QStringLiteral("3:00 PM"));
}

void LiveTimelineTest::positionsCountWholeMinutesWithinTheWindow_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<double>("position");
    QTest::newRow("seconds are ignored") << at(14, 0, 59) << 0.0;
    // Ten whole minutes times 3 is 30; counting the 59 seconds would give almost 33.
    QTest::newRow("minutes truncated") << at(14, 10, 59) << 30.0;
    QTest::newRow("before the window") << at(13, 30) << 0.0;
    // 20:00 is 360 minutes in, which would be 1080, so the position is held at the strip's end.
    QTest::newRow("after the window") << at(20, 0) << kStrip;
    // The end is reached by plain arithmetic here: 300 minutes times 3 is 900.
    QTest::newRow("the window's end") << at(19, 0) << kStrip;
}

void LiveTimelineTest::positionsCountWholeMinutesWithinTheWindow()
{
    QFETCH(QDateTime, time);
    QFETCH(double, position);
    QCOMPARE(LiveTimeline::timeToPosition(time, at(14, 0), kStrip), position);
}

// An expected block lists its position, its width and its title. Both ends are clipped to the
// window from 14:00 to 19:00 before the width is taken, and the minimum width applies after that.
void LiveTimelineTest::blocksCoverTheWindowAtLeast44Wide_data()
{
    QTest::addColumn<EpgProgram>("programme");
    QTest::addColumn<QList<LiveTimeline::Block>>("blocks");
    using Blocks = QList<LiveTimeline::Block>;
    // Of the hour from 13:30 only the 30 minutes after 14:00 count, so the width is 90.
    QTest::newRow("begun before the window starts at the strip's start")
        << programme(at(13, 30), at(14, 30)) << Blocks{{0, 90, "P"}};
    // Five minutes are worth 15, which is raised to 44; the position stays at 60 minutes times 3.
    QTest::newRow("a short programme is still 44 wide")
        << programme(at(15, 0), at(15, 5)) << Blocks{{180, 44, "P"}};
    QTest::newRow("seconds of the start are ignored")
        << programme(at(14, 0, 59), at(15, 0)) << Blocks{{0, 180, "P"}};
    // Touching the window is not overlapping it: the result is no block at all, rather than one of
    // the minimum width.
    QTest::newRow("ending at the window's start is not drawn") << programme(at(13, 0), at(14, 0)) << Blocks{};
    QTest::newRow("starting at the window's end is not drawn") << programme(at(19, 0), at(20, 0)) << Blocks{};
    // 18:30 is 270 minutes in, so the block starts at 810 and the remaining 30 minutes take it
    // exactly to 900.
    QTest::newRow("running past the window is cut at its end")
        << programme(at(18, 30), at(20, 0)) << Blocks{{810, 90, "P"}};
    QTest::newRow("longer than the window fills the strip")
        << programme(at(12, 0), at(22, 0)) << Blocks{{0, 900, "P"}};
}

void LiveTimelineTest::blocksCoverTheWindowAtLeast44Wide()
{
    QFETCH(EpgProgram, programme);
    QFETCH(QList<LiveTimeline::Block>, blocks);
    // One programme per call, so a row checks a block's own extent and not its relation to
    // neighbours.
    QCOMPARE(LiveTimeline::blocks({programme}, at(14, 0), kStrip), blocks);
}

void LiveTimelineTest::markerStandsAtNowOverTheStrip_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("listWidth");
    QTest::addColumn<double>("infoWidth");
    // The expected start is the information width plus the position on the remaining strip, less
    // 1. At 14:59:30 that is 300 + 59 × 3 − 1 = 476.
    QTest::addColumn<double>("start");
    // 300 of information, 900 of strip.
    QTest::newRow("59 of 300 minutes in") << at(14, 59, 30) << 1200.0 << 300.0 << 300.0 + 177 - 1;
    QTest::newRow("at the window start") << at(14, 0) << 1200.0 << 300.0 << 299.0;
    // The information takes the whole list width, so the strip is 0 wide.
    QTest::newRow("no strip: no marker") << at(14, 30) << 300.0 << 300.0 << -1.0;
}

void LiveTimelineTest::markerStandsAtNowOverTheStrip()
{
    QFETCH(QDateTime, now);
    QFETCH(double, listWidth);
    QFETCH(double, infoWidth);
    QFETCH(double, start);
    const auto marker = LiveTimeline::markerStart(now, LiveTimeline::windowStart(now), listWidth, infoWidth);
    // The marker is optional; −1 stands for its absence and differs from the other expected
    // starts, 476 and 299.
    QCOMPARE(marker.value_or(-1), start);
}

void LiveTimelineTest::rightToLeftRunsTimeFromTheRight()
{
    const LiveGeometry geometry;
    // The earliest programme stands next to the channel information, on the right.
    const QVariantList blocks =
        geometry.blocks(ChannelListModel::programmeMaps({programme(at(14, 0), at(15, 0), "First"),
                                                         programme(at(15, 0), at(16, 0), "Second")}),
                        at(14, 20), kStrip, true);
    QCOMPARE(blocks.size(), 2);
    // Mirroring keeps x as the left edge, so the block's own width is subtracted too: 900 − 0 −
    // 180 = 720.
    QCOMPARE(blocks.at(0).toMap().value("x").toDouble(), kStrip - 180);
    // The second block starts at 180 and is 180 wide, which puts its left edge at 900 − 180 − 180
    // = 540.
    QCOMPARE(blocks.at(1).toMap().value("x").toDouble(), kStrip - 360);
    // The marker at the window start stands at the information's edge, measured from the right.
    QCOMPARE(geometry.markerX(at(14, 0), 1200, 300, 60, true), 1200 - 299.0 - 60);
    // Left to right the 60 plays no part; mirrored it is subtracted as well, giving 1200 − 299 −
    // 60 = 841.
    QCOMPARE(geometry.markerX(at(14, 0), 1200, 300, 60, false), 299.0);
}

void LiveTimelineTest::layoutSizesAreClamped_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("category");
    QTest::addColumn<double>("preview");
    QTest::addColumn<double>("info");
    QTest::addColumn<double>("row");
    // By the shares of the proportional row, 1200 would give 216 and 264, and 700 would give 196
    // and 52.5, all below the minimums.
    QTest::newRow("small content raised to the minimum")
        << 1200.0 << 700.0 << 220.0 << 220.0 << 280.0 << 64.0;
    QTest::newRow("large content kept to the maximum") << 2000.0 << 1300.0 << 340.0 << 340.0 << 420.0 << 92.0;
    // Here no limit applies: 270 and 330 are 18% and 22% of the width, 280 and 75 are 28% and 7.5%
    // of the height.
    QTest::newRow("in between, proportional") << 1500.0 << 1000.0 << 270.0 << 280.0 << 330.0 << 75.0;
}

void LiveTimelineTest::layoutSizesAreClamped()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, category);
    QFETCH(double, preview);
    QFETCH(double, info);
    QFETCH(double, row);
    QCOMPARE(LiveBrowserLayout::categoryWidth(width), category);
    QCOMPARE(LiveBrowserLayout::previewHeight(height), preview);
    QCOMPARE(LiveBrowserLayout::channelInfoWidth(width), info);
    QCOMPARE(LiveBrowserLayout::rowHeight(height), row);
}

void LiveTimelineTest::searchFieldNarrowsBelow900()
{
    // The width changes in one step, and 900 itself already belongs to the wide side.
    QCOMPARE(LiveBrowserLayout::searchFieldWidth(899), 260.0);
    QCOMPARE(LiveBrowserLayout::searchFieldWidth(900), 360.0);
}

// A core application is enough because nothing is drawn. The moc include below is needed since the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(LiveTimelineTest)
#include "tst_live_timeline.moc"

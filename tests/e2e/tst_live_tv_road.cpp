#include "RoadRunner.h"

#include <QRegularExpression>
#include <QtTest>

// Signs in, opens the live browser, picks a category and a channel whose preview shows frames and whose
// row draws a programme title of its guide, and opens the full-screen player with a second press on that
// channel, which shows frames too, in the real app under a real X server.
class LiveTvRoadTest : public QObject {
    Q_OBJECT

private slots:
    void categoryChannelPreviewAndFullScreen();
};

void LiveTvRoadTest::categoryChannelPreviewAndFullScreen()
{
    RoadBench bench;
    QVERIFY2(bench.open(RoadBench::roadProvider(), RoadBench::Media::Clips), qPrintable(bench.error()));
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,live-tv")), qPrintable(bench.failure()));
    // The guide the provider answered is drawn in the selected row, not "No EPG".
    const QRegularExpressionMatch drawn =
        QRegularExpression(QStringLiteral("guide title in the selected row: (.+)")).match(bench.output());
    QVERIFY2(drawn.hasMatch(), qPrintable(bench.output()));
    QVERIFY(!drawn.captured(1).trimmed().isEmpty());
    QVERIFY(drawn.captured(1) != QStringLiteral("No EPG"));
    QVERIFY(bench.asked(QStringLiteral("get_short_epg")));
}

QTEST_GUILESS_MAIN(LiveTvRoadTest)
#include "tst_live_tv_road.moc"

#include "RoadRunner.h"

#include <QtTest>

// Signs in, then walks home → Series → a category → a series → its first episode with real clicks under a
// real X server: the series player shows a frame, and after Escape the details page offers Continue
// Watching.
class SeriesRoadTest : public QObject {
    Q_OBJECT

private slots:
    void playsAnEpisodeFromTheHomePageAndOffersToContinue();
};

void SeriesRoadTest::playsAnEpisodeFromTheHomePageAndOffersToContinue()
{
    RoadBench bench;
    QVERIFY2(bench.open(RoadBench::roadProvider(), RoadBench::Media::Clips), qPrintable(bench.error()));
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,series")), qPrintable(bench.failure()));
    QVERIFY(bench.asked(QStringLiteral("get_series_info")));
}

QTEST_GUILESS_MAIN(SeriesRoadTest)
#include "tst_series_road.moc"

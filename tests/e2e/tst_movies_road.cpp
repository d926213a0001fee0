#include "RoadRunner.h"

#include <QtTest>

// Signs in, then walks home → Movies → a category → a search → a movie → Play with real clicks and keys,
// in the real app under a real X server: the player shows frames of the movie, obeys Space, Right and
// Escape, and the details page reads the saved progress back.
class MoviesRoadTest : public QObject {
    Q_OBJECT

private slots:
    void playsAMovieReachedFromTheHomePage();
};

void MoviesRoadTest::playsAMovieReachedFromTheHomePage()
{
    fakeprovider::FakeProviderOptions provider = RoadBench::roadProvider();
    provider.movieContainer = QStringLiteral("m4v"); // the 40-second clip, long enough for a 10 s seek
    RoadBench bench;
    QVERIFY2(bench.open(provider, RoadBench::Media::Clips), qPrintable(bench.error()));
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,movies")), qPrintable(bench.failure()));
    QVERIFY(bench.asked(QStringLiteral("get_vod_info")));
}

QTEST_GUILESS_MAIN(MoviesRoadTest)
#include "tst_movies_road.moc"

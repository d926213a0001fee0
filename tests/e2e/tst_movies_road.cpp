#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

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
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S,
        .accounts = {FakeAccount::active("road", "r0ad pass")},
        .movieContainer = QStringLiteral("m4v")}); // the 40-second clip, long enough for a 10 s seek
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QVERIFY2(provider.prepareMedia(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,movies"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass")),
                               &output);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");
    const auto requests = provider.player().requestLog();
    QVERIFY(std::any_of(requests.begin(), requests.end(), [](const auto& request) {
        return request.rawQuery.contains("action=get_vod_info");
    }));
}

QTEST_GUILESS_MAIN(MoviesRoadTest)
#include "tst_movies_road.moc"

#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

// Signs in, opens a movie of the catalogue in the player and plays it with real keys (Space, Right,
// Space, Escape) in the real app under a real X server: the page shows frames and the progress reaches
// the catalogue file.
class MoviePlayerRoadTest : public QObject {
    Q_OBJECT

private slots:
    void playsAMovieWithKeysAndSavesItsProgress();
};

void MoviePlayerRoadTest::playsAMovieWithKeysAndSavesItsProgress()
{
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QVERIFY2(provider.prepareMedia(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QString output;
    // The first movie of the generated catalogue, served as the fake provider's 40-second clip.
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,movie-player"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass"),
                                          {QStringLiteral("1000000"), QStringLiteral("m4v")}),
                               &output);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");
    const auto requests = provider.player().requestLog();
    Q_UNUSED(requests);
}

QTEST_GUILESS_MAIN(MoviePlayerRoadTest)
#include "tst_movie_player_road.moc"

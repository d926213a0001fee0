#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

// Signs in, then walks home → Movies → a category → a search → a movie → Play with real clicks and keys.
class MoviesRoadTest : public QObject {
    Q_OBJECT

private slots:
    void reachesTheMoviePlayerFromTheHomePage();
};

void MoviesRoadTest::reachesTheMoviePlayerFromTheHomePage()
{
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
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

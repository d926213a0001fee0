#include "RoadFixtures.h"
#include "RoadRunner.h"

#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;
using namespace std::chrono_literals;

namespace {

constexpr auto kSecondPassword = "s3cond pass";

} // namespace

// A user's day in the real app, with real key and mouse events: sign in with a provider code (the portal
// answers encrypted), download the M catalogue, live TV with its preview and the full-screen player, search,
// a movie played and resumed from its details, a genre's collection from a movie's genre chip, a series
// episode and another that moves on to the next by itself, the replay guide and settings in Arabic; still
// in Arabic, the watch history deleted, a second playlist added and the first one chosen again; then a
// restart lands on the saved home without a download.
class WholeAppRoadTest : public QObject {
    Q_OBJECT

private slots:
    void followsAUsersDay();
};

void WholeAppRoadTest::followsAUsersDay()
{
    const QByteArray secret = RoadBench::portalSecret();
    fakeprovider::FakeProviderOptions options = RoadBench::portalProvider(secret);
    options.catalogueSize = CatalogueSize::M;
    options.accounts.push_back(
        FakeAccount::active(QStringLiteral("second"), QString::fromLatin1(kSecondPassword)));
    options.movieContainer = QStringLiteral("m4v"); // the 40-second clip, long enough for the movie's seek
    RoadBench bench;
    QVERIFY2(bench.open(options, RoadBench::Media::Clips), qPrintable(bench.error()));
    bench.keepSecret(QString::fromLatin1(kSecondPassword));
    bench.keepSecret(QString::fromLatin1(secret));
    FakeProvider& provider = bench.provider();
    const QString title = newestMovieTitle(provider);
    QVERIFY(!title.isEmpty());

    // The metadata service as an operator configures it; its key comes from the portal's app configuration.
    RoadOptions road = bench.portalRoad(secret);
    road.limit = 600s;
    const QStringList roads{
        QStringLiteral("sign-in"),      QStringLiteral("live-tv"),    QStringLiteral("home-again"),
        QStringLiteral("search"),       QStringLiteral("movies"),     QStringLiteral("home-again"),
        QStringLiteral("movie-resume"), QStringLiteral("home-again"), QStringLiteral("collection"),
        QStringLiteral("series"),       QStringLiteral("home-again"), QStringLiteral("series-auto-next"),
        QStringLiteral("home-again"),   QStringLiteral("replay"),     QStringLiteral("home-again"),
        QStringLiteral("settings"),
    };
    // Last, still in Arabic: they delete what was watched and download the catalogue again.
    const QStringList playlistRoads{QStringLiteral("home-again"), QStringLiteral("delete-history"),
                                    QStringLiteral("switch-playlist")};
    // The movie and the series played earlier are what Continue Watching shows until the deletion.
    const QStringList more{title, QStringLiteral("--continue-watching=2"),
                           QStringLiteral("--second-address=") + provider.playerHost(),
                           QStringLiteral("--second-user=second"),
                           QStringLiteral("--second-password=") + QString::fromLatin1(kSecondPassword)};
    QVERIFY2(bench.signIn((roads + playlistRoads).join(QLatin1Char(',')), more, road,
                          QString::fromLatin1(FakeProvider::kDefaultProviderCode)),
             qPrintable(bench.failure()));
    const auto portalRequests = provider.portal(0).requestLog();
    QVERIFY2(!portalRequests.empty(), "the provider code never reached the portal");

    provider.clearRequestLogs();
    QVERIFY2(bench.run({QStringLiteral("restart")}, road), qPrintable(bench.failure()));
}

QTEST_GUILESS_MAIN(WholeAppRoadTest)
#include "tst_whole_app_road.moc"

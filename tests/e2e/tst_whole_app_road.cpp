#include "FakeProvider.h"
#include "RoadFixtures.h"
#include "RoadRunner.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;
using namespace std::chrono_literals;

namespace {

constexpr auto kPassword = "r0ad pass";
constexpr auto kSecondPassword = "s3cond pass";

// A throw-away portal secret: printable, so it can stand in the environment.
QByteArray portalSecret()
{
    QByteArray bytes(30, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).left(40);
}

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
    const QByteArray secret = portalSecret();
    fakeprovider::FakeProviderOptions options;
    options.catalogueSize = CatalogueSize::M;
    options.accounts = {FakeAccount::active(QStringLiteral("road"), QString::fromLatin1(kPassword)),
                        FakeAccount::active(QStringLiteral("second"), QString::fromLatin1(kSecondPassword))};
    options.portalOrigins = 1;
    options.portalSecret = secret;
    options.portalEncrypted = true;
    options.movieContainer = QStringLiteral("m4v"); // the 40-second clip, long enough for the movie's seek
    FakeProvider provider(options);
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QVERIFY2(provider.prepareMedia(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString title = newestMovieTitle(provider);
    QVERIFY(!title.isEmpty());

    RoadOptions road;
    road.environment.insert(QStringLiteral("CORVANE_PORTAL_BASE_URL"), provider.portalBaseUrl(0));
    road.environment.insert(QStringLiteral("PROVIDER_ENCRYPTION_SECRET_KEY"), QString::fromLatin1(secret));
    // The metadata service as an operator configures it; its key comes from the portal's app configuration.
    road.environment.insert(QStringLiteral("CORVANE_METADATA_API_BASE_URL"), provider.metadataApiBase());
    road.environment.insert(QStringLiteral("CORVANE_METADATA_IMAGE_ORIGIN"),
                            QString::fromLatin1(provider.metadataOrigin()));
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
    QString output;
    const int day = runRoad(home,
                            signInRoad((roads + playlistRoads).join(QLatin1Char(',')),
                                       QString::fromLatin1(FakeProvider::kDefaultProviderCode),
                                       QStringLiteral("road"), QString::fromLatin1(kPassword), more),
                            &output, road);
    qInfo().noquote() << output;
    QVERIFY2(day == 0, qPrintable(output));
    const auto portalRequests = provider.portal(0).requestLog();
    QVERIFY2(!portalRequests.empty(), "the provider code never reached the portal");

    provider.clearRequestLogs();
    QString restartOutput;
    const int restart = runRoad(home, {QStringLiteral("restart")}, &restartOutput, road);
    qInfo().noquote() << restartOutput;
    QVERIFY2(restart == 0, qPrintable(restartOutput));

    for (const QString& text : {output, restartOutput}) {
        for (const char* password : {kPassword, kSecondPassword})
            QVERIFY2(!text.contains(QLatin1String(password)), "a password reached a log line");
        QVERIFY2(!text.contains(QString::fromLatin1(secret)), "the portal secret reached a log line");
    }
}

QTEST_GUILESS_MAIN(WholeAppRoadTest)
#include "tst_whole_app_road.moc"

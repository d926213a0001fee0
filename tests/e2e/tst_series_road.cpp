#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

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
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QVERIFY2(provider.prepareMedia(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,series"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass")),
                               &output);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");
    const auto requests = provider.player().requestLog();
    QVERIFY(std::any_of(requests.begin(), requests.end(), [](const auto& request) {
        return request.rawQuery.contains("action=get_series_info");
    }));
}

QTEST_GUILESS_MAIN(SeriesRoadTest)
#include "tst_series_road.moc"

#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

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
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QVERIFY2(provider.prepareMedia(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,live-tv"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass")),
                               &output);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");
    // The guide the provider answered is drawn in the selected row, not "No EPG".
    const QRegularExpressionMatch drawn =
        QRegularExpression(QStringLiteral("guide title in the selected row: (.+)")).match(output);
    QVERIFY2(drawn.hasMatch(), qPrintable(output));
    QVERIFY(!drawn.captured(1).trimmed().isEmpty());
    QVERIFY(drawn.captured(1) != QStringLiteral("No EPG"));

    const auto requests = provider.player().requestLog();
    QVERIFY(std::any_of(requests.begin(), requests.end(), [](const auto& request) {
        return request.rawQuery.contains("action=get_short_epg");
    }));
}

QTEST_GUILESS_MAIN(LiveTvRoadTest)
#include "tst_live_tv_road.moc"

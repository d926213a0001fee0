#include "RoadRunner.h"

#include <QtTest>

namespace {

constexpr auto kSecondPassword = "s3cond pass";

} // namespace

// After sign-in and the download, the user deletes the watch history from settings with its confirmation,
// then adds a second playlist of the same provider through the saved playlists screen and switches back
// to the first one from its card. The real app runs in a child process.
class PlaylistRoadTest : public QObject {
    Q_OBJECT

private slots:
    void deletesHistoryThenSwitchesPlaylists();
};

void PlaylistRoadTest::deletesHistoryThenSwitchesPlaylists()
{
    fakeprovider::FakeProviderOptions provider = RoadBench::roadProvider();
    provider.accounts.push_back(
        fakeprovider::FakeAccount::active(QStringLiteral("second"), QString::fromLatin1(kSecondPassword)));
    RoadBench bench;
    QVERIFY2(bench.open(provider), qPrintable(bench.error()));
    bench.keepSecret(QString::fromLatin1(kSecondPassword));

    QVERIFY2(bench.signIn(QStringLiteral("sign-in,delete-history,switch-playlist"),
                          {QStringLiteral("--second-address=") + bench.provider().playerHost(),
                           QStringLiteral("--second-user=second"),
                           QStringLiteral("--second-password=") + QString::fromLatin1(kSecondPassword)}),
             qPrintable(bench.failure()));
}

QTEST_GUILESS_MAIN(PlaylistRoadTest)
#include "tst_playlist_road.moc"

#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

namespace {

constexpr auto kPassword = "r0ad pass";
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
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S,
        .accounts = {FakeAccount::active(QStringLiteral("road"), QString::fromLatin1(kPassword)),
                     FakeAccount::active(QStringLiteral("second"), QString::fromLatin1(kSecondPassword))}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QString output;
    const int result =
        runRoad(home,
                signInRoad(QStringLiteral("sign-in,delete-history,switch-playlist"), provider.playerHost(),
                           QStringLiteral("road"), QString::fromLatin1(kPassword),
                           {QStringLiteral("--second-address=") + provider.playerHost(),
                            QStringLiteral("--second-user=second"),
                            QStringLiteral("--second-password=") + QString::fromLatin1(kSecondPassword)}),
                &output);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    for (const char* password : {kPassword, kSecondPassword})
        QVERIFY2(!output.contains(QLatin1String(password)), "a password reached a log line");
}

QTEST_GUILESS_MAIN(PlaylistRoadTest)
#include "tst_playlist_road.moc"

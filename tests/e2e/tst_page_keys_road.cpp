#include "FakeProvider.h"
#include "RoadRunner.h"
#include "RouteFaults.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;
using namespace std::chrono_literals;

// Page keys pressed through the X server with xdotool, so they reach the app only through the window
// system's focus: Escape, Backspace and Alt+Left leave the collection; Escape leaves a failed start-up
// download for the login screen.
class PageKeysRoadTest : public QObject {
    Q_OBJECT

private slots:
    void keysLeaveTheCollection();
    void escapeLeavesAFailedStartupDownload();
};

void PageKeysRoadTest::keysLeaveTheCollection()
{
    // The genre chips need the metadata service, whose key comes from the portal's app configuration.
    QByteArray secret(30, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(secret.data()), secret.size() / 4);
    secret = secret.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).left(40);
    fakeprovider::FakeProviderOptions options;
    options.catalogueSize = CatalogueSize::S;
    options.accounts = {FakeAccount::active(QStringLiteral("road"), QStringLiteral("r0ad pass"))};
    options.portalOrigins = 1;
    options.portalSecret = secret;
    options.portalEncrypted = true;
    FakeProvider provider(options);
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    RoadOptions road;
    road.environment.insert(QStringLiteral("CORVANE_PORTAL_BASE_URL"), provider.portalBaseUrl(0));
    road.environment.insert(QStringLiteral("PROVIDER_ENCRYPTION_SECRET_KEY"), QString::fromLatin1(secret));
    road.environment.insert(QStringLiteral("CORVANE_METADATA_API_BASE_URL"), provider.metadataApiBase());
    road.environment.insert(QStringLiteral("CORVANE_METADATA_IMAGE_ORIGIN"),
                            QString::fromLatin1(provider.metadataOrigin()));
    road.limit = 200s;
    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,collection-keys"),
                                          QString::fromLatin1(FakeProvider::kDefaultProviderCode),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass")),
                               &output, road);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    QCOMPARE(output.count(QStringLiteral("\npressed ")), 3);
}

void PageKeysRoadTest::escapeLeavesAFailedStartupDownload()
{
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    provider.setActionFault(QStringLiteral("get_live_streams"), fakeprovider::faults::status(503));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    // The first start signs in and its download fails: the account stays without a catalogue.
    QString output;
    const int first = runRoad(home,
                              signInRoad(QStringLiteral("failing-download"), provider.playerHost(),
                                         QStringLiteral("road"), QStringLiteral("r0ad pass")),
                              &output);
    qInfo().noquote() << output;
    QVERIFY2(first == 0, qPrintable(output));

    // The next start downloads from the splash, fails again, and has no button to leave by.
    const int second = runRoad(home, {QStringLiteral("startup-download-escape")}, &output);
    qInfo().noquote() << output;
    QVERIFY2(second == 0, qPrintable(output));
}

QTEST_GUILESS_MAIN(PageKeysRoadTest)
#include "tst_page_keys_road.moc"

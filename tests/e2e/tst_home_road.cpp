#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

// The real home screen in the real app: after sign-in its rails show the S catalogue, and a channel card
// reached with the keys, then (at the next start, inside the saved home) one clicked with the mouse,
// opens the live player.
class HomeRoadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void channelCardsOpenTheLivePlayerByKeysAndMouse();

private:
    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<QTemporaryDir> m_home;
};

void HomeRoadTest::init()
{
    m_provider = std::make_unique<FakeProvider>(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

void HomeRoadTest::cleanup()
{
    m_home.reset();
    m_provider.reset();
}

void HomeRoadTest::channelCardsOpenTheLivePlayerByKeysAndMouse()
{
    QString output;
    const int first =
        runRoad(*m_home,
                signInRoad(QStringLiteral("sign-in,home-rails,home-live-keys"), m_provider->playerHost(),
                           QStringLiteral("road"), QStringLiteral("r0ad pass")),
                &output);
    qInfo().noquote() << output;
    QVERIFY2(first == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");

    const int second = runRoad(*m_home, {QStringLiteral("restart,home-rails,home-live-mouse")}, &output);
    qInfo().noquote() << output;
    QVERIFY2(second == 0, qPrintable(output));
}

QTEST_GUILESS_MAIN(HomeRoadTest)
#include "tst_home_road.moc"

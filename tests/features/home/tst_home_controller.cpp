#include "AccountsTestSupport.h"
#include "CatalogueTestSupport.h"
#include "HomeController.h"

#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/session/AccountAccess.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include "core/database/CatalogueDatabases.h"
#include "core/session/LocalStorageService.h"

#include <QtTest>

#include <memory>

using namespace AccountsTestSupport;

class HomeControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheAccountAndTheCatalogueSizes();
    void reloadsAfterTheRefreshPageCloses_data();
    void reloadsAfterTheRefreshPageCloses();
    void reloadsWhenTheAccessStateChanges();

private:
    std::unique_ptr<HomeController> startController();
    // One title of each kind more.
    void growCatalogue();

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<CatalogueFile> m_catalogue;
};

void HomeControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    AccountAccess::instance().endSession();
    Navigator::instance().pushAndRemoveAll(Pages::home());
    awaitTask(LocalStorageService().saveLoginResult(
        success(providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw")))));

    m_catalogue = std::make_unique<CatalogueFile>();
    const auto database = m_catalogue->open();
    awaitTask(database->insertChannels(listOf(channelModel(QStringLiteral("1"), QStringLiteral("One")),
                                              channelModel(QStringLiteral("2"), QStringLiteral("Two")),
                                              channelModel(QStringLiteral("3"), QStringLiteral("Three")))));
    // A title in two categories is one movie.
    awaitTask(database->insertMovies(
        listOf(movieModel(QStringLiteral("10"), QStringLiteral("Film"), QStringLiteral("1")),
               movieModel(QStringLiteral("10"), QStringLiteral("Film"), QStringLiteral("2")),
               movieModel(QStringLiteral("11"), QStringLiteral("Other film")))));
    awaitTask(database->insertSeries(listOf(seriesModel(QStringLiteral("20"), QStringLiteral("Show")))));
}

void HomeControllerTest::cleanup()
{
    m_catalogue.reset();
    m_platform.reset();
}

std::unique_ptr<HomeController> HomeControllerTest::startController()
{
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    auto controller = std::make_unique<HomeController>();
    controller->start();
    return controller;
}

void HomeControllerTest::growCatalogue()
{
    const auto database = m_catalogue->open();
    awaitTask(database->insertChannels(listOf(channelModel(QStringLiteral("4"), QStringLiteral("Four")))));
    awaitTask(database->insertMovies(listOf(movieModel(QStringLiteral("12"), QStringLiteral("Third film")))));
    awaitTask(database->insertSeries(listOf(seriesModel(QStringLiteral("21"), QStringLiteral("Show two")))));
}

void HomeControllerTest::showsTheAccountAndTheCatalogueSizes()
{
    const auto controller = startController();

    QTRY_COMPARE(controller->liveCount(), 3);
    QVERIFY(!controller->loading());
    QCOMPARE(controller->movieCount(), 2);
    QCOMPARE(controller->seriesCount(), 1);
    QCOMPARE(controller->userName(), QStringLiteral("user"));
    QCOMPARE(controller->playlistName(), QStringLiteral("Playlist star"));
    QCOMPARE(controller->serverName(), QStringLiteral("Server"));
}

void HomeControllerTest::reloadsAfterTheRefreshPageCloses_data()
{
    QTest::addColumn<QVariant>("result");

    QTest::newRow("completed download") << QVariant(true);
    QTest::newRow("left with Back") << QVariant(false);
}

void HomeControllerTest::reloadsAfterTheRefreshPageCloses()
{
    QFETCH(QVariant, result);
    const auto controller = startController();
    QTRY_COMPARE(controller->liveCount(), 3);

    controller->refresh();
    QCOMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page download = Navigator::instance().pages().constLast();
    QCOMPARE(download.url, Pages::downloadData());
    const QVariantMap refreshMode = Pages::downloadRefreshMode();
    for (auto it = refreshMode.cbegin(); it != refreshMode.cend(); ++it)
        QCOMPARE(download.properties.value(it.key()), it.value());

    growCatalogue();
    QCoreApplication::processEvents();
    QCOMPARE(controller->liveCount(), 3);
    Navigator::instance().popPage(download.id, result);

    QTRY_COMPARE(controller->liveCount(), 4);
    QCOMPARE(controller->movieCount(), 3);
    QCOMPARE(controller->seriesCount(), 2);
}

void HomeControllerTest::reloadsWhenTheAccessStateChanges()
{
    const auto controller = startController();
    QTRY_COMPARE(controller->liveCount(), 3);

    growCatalogue();
    // A new sign-in publishes a new access state.
    awaitTask(LocalStorageService().saveLoginResult(
        success(providerItem(QStringLiteral("moon"), QStringLiteral("second"), QStringLiteral("pw")))));

    QTRY_COMPARE(controller->userName(), QStringLiteral("second"));
    QCOMPARE(controller->liveCount(), 4);
    QCOMPARE(controller->playlistName(), QStringLiteral("Playlist moon"));
}

QTEST_MAIN(HomeControllerTest)
#include "tst_home_controller.moc"

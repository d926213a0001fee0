// The home page in a real window under the offscreen platform: rails whose cards are built between frames
// hold their place meanwhile; a rail the user scrolled, and the page itself, stay where they were when the
// rails reload after a page the home opened closes, and the trending rails stay through their two loads
// (the saved catalogue, then the prepared one). Without a provider logo the top bar draws the product's.
#include "AccountsTestSupport.h"
#include "CatalogueTestSupport.h"
#include "HomeController.h"

#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"
#include "core/startup/FirstScreenContent.h"

#include <AwaitTask.h>
#include <FakePlatform.h>
#include <QuickItems.h>
#include <SeeThroughFills.h>
#include <ViewWindow.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

// The same trending titles from the saved catalogue and from the preparation.
class SteadyTrendingSource : public TrendingCatalogSource {
public:
    HomeTrendingCatalog catalog;

    QString accountKey(const QString& origin, const QString& userName) const override
    {
        return origin + QLatin1Char('|') + userName;
    }
    // Copies: GCC 12 moves a member named in co_return.
    QCoro::Task<HomeTrendingCatalog> cached(QString, QString) override
    {
        co_return HomeTrendingCatalog(catalog);
    }
    QCoro::Task<HomeTrendingCatalog> prepare(QString, std::shared_ptr<AppDatabase>, bool, QString) override
    {
        co_return HomeTrendingCatalog(catalog);
    }
};

// Builds what is queued between frames only when the test says, so it can look at the page in between.
class HeldIncubation : public QQmlIncubationController {
public:
    void buildAll()
    {
        while (incubatingObjectCount() > 0)
            incubateFor(50);
    }
};

} // namespace

class HomeRailsViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // First: the home's content is announced once per process.
    void cardsBuiltBetweenFramesMoveNothingAndHoldTheContentBack();
    void railsKeepTheirPlaceWhenAPageCloses_data();
    void railsKeepTheirPlaceWhenAPageCloses();
    void pageAndRailsStopOnWholePixels_data();
    void pageAndRailsStopOnWholePixels();
    void pageRepaintsNoTallSeeThroughFill();
    void topBarDrawsTheProductLogoWithoutAProviderOne();

private:
    QQuickItem* show();

    QQmlEngine m_engine;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<CatalogueFile> m_catalogue;
    std::shared_ptr<SteadyTrendingSource> m_trending;
    HeldIncubation m_incubation;
    ViewWindow m_view;
};

void HomeRailsViewTest::initTestCase()
{
    QVERIFY(useAppQml(m_engine));
}

void HomeRailsViewTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // The trending rails load once the page has a language.
    appLanguageNotifier().setCode(QStringLiteral("en"));
    AccountAccess::instance().endSession();
    NoticeHost::instance().hideCurrent();
    Navigator::instance().pushAndRemoveAll(Pages::home());
    using namespace AccountsTestSupport;
    awaitTask(LocalStorageService().saveLoginResult(
        success(providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw")))));

    m_catalogue = std::make_unique<CatalogueFile>();
    const auto database = m_catalogue->open();
    QList<ChannelResponseModel> channels;
    QList<MovieResponseModel> movies;
    for (int n = 1; n <= 20; ++n) {
        channels.append(channelModel(QString::number(n), QStringLiteral("Channel %1").arg(n)));
        movies.append(movieModel(QString::number(100 + n), QStringLiteral("Movie %1").arg(n)));
        movies.last().streamIcon.clear(); // the card's fallback: no image to load
    }
    awaitTask(database->insertChannels(channels));
    awaitTask(database->insertMovies(movies));
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());

    m_trending = std::make_shared<SteadyTrendingSource>();
    for (int n = 1; n <= 12; ++n)
        m_trending->catalog.movies.append(
            {.id = QString::number(n), .title = QStringLiteral("Trending %1").arg(n), .rating = 7.0});
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void HomeRailsViewTest::cleanup()
{
    m_view.reset();
    m_engine.setIncubationController(nullptr);
    Navigator::instance().pushAndRemoveAll(Pages::home());
    // The page's database closes on its worker; its file goes before the folder does.
    QVERIFY(m_catalogue->waitUntilClosed());
    m_catalogue.reset();
    m_platform.reset();
}

QQuickItem* HomeRailsViewTest::show()
{
    QQmlComponent component(&m_engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Home/HomeScreen.qml")));
    // The lists are read on the database's worker: the trending seam is in place before they arrive.
    return m_view.show(
        component, {{QStringLiteral("pageId"), 1}}, QSize(1280, 720),
        [this](QQuickItem& page) { page.findChild<HomeController*>()->setTrendingSource(m_trending); });
}

void HomeRailsViewTest::cardsBuiltBetweenFramesMoveNothingAndHoldTheContentBack()
{
    m_engine.setIncubationController(&m_incubation);
    QQuickItem* page = show();
    QVERIFY(page);
    auto* controller = page->findChild<HomeController*>();
    QTRY_VERIFY(controller->sections().contains(QStringLiteral("trendingMovies")) &&
                !controller->trendingLoading());
    const QStringList rails{QStringLiteral("liveRail"), QStringLiteral("newMoviesRail"),
                            QStringLiteral("trendingMoviesRail")};
    QVERIFY(waitForFrame(page->window()));

    // The rails stand with their titles; their cards wait for the idle time between frames.
    QVERIFY(page->property("building").toBool());
    QVERIFY(controller->railsBuilding());
    QVERIFY(!FirstScreenContent::instance().isShown());
    QList<qreal> tops;
    for (const QString& rail : rails) {
        QQuickItem* item = findQuickItem(page, rail);
        QVERIFY2(item, qPrintable(rail));
        QVERIFY2(!findQuickItem(page, rail + QStringLiteral("Card0")), qPrintable(rail));
        tops.append(item->mapToScene(QPointF()).y());
    }

    m_incubation.buildAll();
    QVERIFY(waitForFrame(page->window()));
    QVERIFY(!page->property("building").toBool());
    QVERIFY(!controller->railsBuilding());
    QVERIFY(FirstScreenContent::instance().isShown());
    for (qsizetype n = 0; n < rails.size(); ++n) {
        QQuickItem* item = findQuickItem(page, rails.at(n));
        QQuickItem* list = findQuickItem(page, rails.at(n) + QStringLiteral("List"));
        QVERIFY2(list && findQuickItem(page, rails.at(n) + QStringLiteral("Card0")), qPrintable(rails.at(n)));
        // The cards came into the height held for them, and no rail above moved.
        QCOMPARE(list->height(), item->property("reservedListHeight").toReal());
        QCOMPARE(item->mapToScene(QPointF()).y(), tops.at(n));
    }
}

void HomeRailsViewTest::railsKeepTheirPlaceWhenAPageCloses_data()
{
    QTest::addColumn<QString>("rail");
    QTest::addColumn<int>("cards");
    QTest::newRow("new movies") << "newMoviesRail" << 20;
    QTest::newRow("live channels") << "liveRail" << 20;
    QTest::newRow("trending movies, loaded twice") << "trendingMoviesRail" << 12;
}

void HomeRailsViewTest::railsKeepTheirPlaceWhenAPageCloses()
{
    QFETCH(QString, rail);
    QFETCH(int, cards);
    QQuickItem* page = show();
    QVERIFY(page);
    auto* controller = page->findChild<HomeController*>();
    QQuickItem* list = waitForQuickItem(page, rail + QStringLiteral("List"));
    QVERIFY(list);
    QTRY_COMPARE(list->property("count").toInt(), cards);
    QTRY_VERIFY(!controller->trendingLoading() && controller->trendingMoviesRail()->count() > 0);
    QQuickItem* home = findQuickItem(page, QStringLiteral("homeList"));
    QVERIFY(home);

    // The user scrolls the page down, the rail sideways, and moves to a card with the keys.
    home->setProperty("contentY", 120.0);
    list->setProperty("contentX", 700.0);
    list->setProperty("currentIndex", middleIndex(list));
    const ViewPlace railBefore = ViewPlace::of(list);
    const ViewPlace pageBefore = ViewPlace::of(home);
    QCOMPARE(railBefore.contentX, 700.0);

    QSignalSpy trending(controller, &HomeController::trendingChanged);
    QSignalSpy lists(controller, &HomeController::listsChanged);
    controller->open(QStringLiteral("settings"));
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    Navigator::instance().popPage(Navigator::instance().pages().constLast().id);
    // The lists load again, then the trending rails twice.
    QTRY_COMPARE(lists.size(), 1);
    QTRY_COMPARE(trending.size(), 2);
    QTRY_VERIFY(!controller->trendingLoading());

    QCOMPARE(ViewPlace::of(list), railBefore);
    QCOMPARE(ViewPlace::of(home), pageBefore);
    QCOMPARE(list->property("count").toInt(), cards);
}

void HomeRailsViewTest::pageAndRailsStopOnWholePixels_data()
{
    QTest::addColumn<QString>("rail");
    QTest::newRow("new movies") << "newMoviesRail";
    QTest::newRow("live channels") << "liveRail";
    QTest::newRow("trending movies") << "trendingMoviesRail";
}

// Without a GPU a card standing at a fraction of a pixel paints several times slower.
void HomeRailsViewTest::pageAndRailsStopOnWholePixels()
{
    QFETCH(QString, rail);
    QQuickItem* page = show();
    QVERIFY(page);
    QQuickItem* list = waitForQuickItem(page, rail + QStringLiteral("List"));
    QVERIFY(list);
    QTRY_VERIFY(list->property("count").toInt() > 0);
    QQuickItem* home = findQuickItem(page, QStringLiteral("homeList"));
    QVERIFY(home);
    home->setProperty("contentY", 120.4);
    list->setProperty("contentX", 300.6);
    QCOMPARE(home->property("contentY").toDouble(), 120.0);
    QCOMPARE(list->property("contentX").toDouble(), 301.0);
}

// Without a GPU a see-through fill as tall as a poster makes every scrolled frame wait for the painter's
// threads: the cards' panels and the backdrop under the page are drawn in lower pieces.
void HomeRailsViewTest::pageRepaintsNoTallSeeThroughFill()
{
    QQuickItem* page = show();
    QVERIFY(page);
    QQuickItem* list = waitForQuickItem(page, QStringLiteral("newMoviesRailList"));
    QVERIFY(list);
    QTRY_VERIFY(list->property("count").toInt() > 0);
    QQuickItem* home = findQuickItem(page, QStringLiteral("homeList"));
    QVERIFY(home);
    QVERIFY(waitForFrame(home->window()));
    const QStringList tall = SeeThroughFills::tallUnder(home->window(), home);
    QVERIFY2(tall.isEmpty(), qPrintable(tall.join(QStringLiteral("; "))));
}

// The product logo is decoded off the UI thread, and only while it is wanted: it must still be drawn, and
// stay while the page is covered.
void HomeRailsViewTest::topBarDrawsTheProductLogoWithoutAProviderOne()
{
    QQuickItem* page = show();
    QVERIFY(page);
    QQuickItem* logo = waitForQuickItem(page, QStringLiteral("homeProductLogo"));
    QVERIFY(logo);
    QVERIFY(logo->isVisible());
    QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready
    QVERIFY(waitForFrame(logo->window()));
    const QRect area = logo->mapRectToScene(logo->boundingRect()).toAlignedRect();
    const QImage drawn = logo->window()->grabWindow().copy(area);
    QVERIFY(!drawn.isNull());
    // The backdrop behind it is one dark colour: count what differs from its corner.
    const QColor corner = drawn.pixelColor(0, 0);
    const auto differs = [&corner](const QColor& c) {
        const int distance = std::abs(c.red() - corner.red()) + std::abs(c.green() - corner.green()) +
                             std::abs(c.blue() - corner.blue());
        return distance > 90;
    };
    int marked = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            marked += differs(drawn.pixelColor(x, y)) ? 1 : 0;
    }
    QVERIFY2(marked > drawn.width() * drawn.height() / 50, qPrintable(QString::number(marked)));

    // A page the stack covers is hidden: the logo stays loaded for its return.
    page->setVisible(false);
    QCoreApplication::processEvents();
    QCOMPARE(logo->property("status").toInt(), 1);
}

QTEST_MAIN(HomeRailsViewTest)
#include "tst_home_rails_view.moc"

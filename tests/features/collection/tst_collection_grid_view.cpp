// The collection page in a real window under the offscreen platform, against the fake metadata service on
// 127.0.0.1: the grid the user scrolled stays where it was, on the same current title, when "Load more"
// adds titles and when it adds none.
#include "CatalogueTestSupport.h"
#include "CollectionController.h"

#include "core/database/CatalogueDatabases.h"
#include "core/metadata/MetadataRepository.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <FakePlatform.h>
#include <FakePreferencesStore.h>
#include <FakeProvider.h>
#include <MetadataService.h>
#include <QuickItems.h>
#include <ViewWindow.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace fakeprovider;

namespace {

constexpr int kAction = 28;

// Finds a batch of new titles in the catalogue at every call (as many as a few discovery pages give),
// or none once told to: the grid's growth does not hang on what the fake service's genres hold.
class GrowingMatcher : public CollectionMatcher {
public:
    bool addsNothing = false;
    int calls = 0;

    QCoro::Task<QList<CollectionTitle>> match(QList<TrendingItem>) override
    {
        QList<CollectionTitle> titles;
        const int call = calls++;
        if (addsNothing)
            co_return titles;
        for (int n = 0; n < 30; ++n) {
            TrendingItem item;
            item.id = 1000 * (call + 1) + n;
            item.type = n % 3 == 0 ? MetadataType::Series : MetadataType::Movie;
            item.title = QStringLiteral("Title %1").arg(item.id);
            titles.append({item, QString::number(item.id)});
        }
        co_return titles;
    }
};

} // namespace

class CollectionGridViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadMoreKeepsTheGridsPlace_data();
    void loadMoreKeepsTheGridsPlace();

private:
    QQuickItem* show();

    QQmlEngine m_engine;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<FakePreferencesStore> m_preferences;
    std::unique_ptr<CatalogueFile> m_catalogue;
    std::shared_ptr<GrowingMatcher> m_matcher;
    ViewWindow m_view;
};

void CollectionGridViewTest::initTestCase()
{
    QVERIFY(useAppQml(m_engine));
}

void CollectionGridViewTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_provider = std::make_unique<FakeProvider>();
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_provider->metadataService().setDiscoverTotalPages(MetadataService::TotalPages::Thousand);
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", m_provider->metadataOrigin());
    m_preferences = std::make_unique<FakePreferencesStore>();
    MetadataRepositoryOptions options;
    options.preferences = m_preferences.get();
    options.keySource = [key = m_provider->metadataApiKey()]() -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(key);
    };
    options.baseUrl = m_provider->metadataApiBase();
    m_platform->services->metadata = std::make_shared<MetadataRepository>(std::move(options));
    m_catalogue = std::make_unique<CatalogueFile>();
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    m_matcher = std::make_shared<GrowingMatcher>();
    Navigator::instance().pushAndRemoveAll(Pages::home());
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void CollectionGridViewTest::cleanup()
{
    m_view.reset();
    m_matcher.reset();
    m_catalogue.reset();
    m_provider.reset();
    m_preferences.reset();
    m_platform.reset();
}

QQuickItem* CollectionGridViewTest::show()
{
    QQmlComponent component(
        &m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Collection/CollectionScreen.qml")));
    // Without a page id the page does not start: the test puts its matcher in first, then starts it as the
    // page does.
    return m_view.show(
        component,
        {{QStringLiteral("genreId"), kAction}, {QStringLiteral("genreName"), QStringLiteral("Action")}},
        QSize(1000, 700), [this](QQuickItem& page) {
            auto* controller = page.findChild<CollectionController*>();
            controller->setMatcherFactory(
                [matcher = m_matcher](std::shared_ptr<AppDatabase>) { return matcher; });
            controller->start();
        });
}

void CollectionGridViewTest::loadMoreKeepsTheGridsPlace_data()
{
    QTest::addColumn<bool>("addsNothing");
    QTest::newRow("titles added") << false;
    QTest::newRow("nothing added") << true;
}

void CollectionGridViewTest::loadMoreKeepsTheGridsPlace()
{
    QFETCH(bool, addsNothing);
    QQuickItem* page = show();
    QVERIFY(page);
    auto* controller = page->findChild<CollectionController*>();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->error());
    QQuickItem* grid = findQuickItem(page, QStringLiteral("collectionGrid"));
    QVERIFY(grid);
    const int count = grid->property("count").toInt();
    QVERIFY2(count >= 40, qPrintable(QString::number(count)));

    // The user scrolls down and moves to a title there.
    grid->setProperty("contentY", 1200.0);
    grid->setProperty("currentIndex", middleIndex(grid));
    const ViewPlace before = ViewPlace::of(grid);
    QCOMPARE(before.contentY, 1200.0);

    m_matcher->addsNothing = addsNothing;
    controller->pressFooterButton();
    QVERIFY(controller->loading());
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->error());
    if (addsNothing)
        QCOMPARE(grid->property("count").toInt(), count);
    else
        QVERIFY(grid->property("count").toInt() > count);
    QCOMPARE(ViewPlace::of(grid), before);
}

QTEST_MAIN(CollectionGridViewTest)
#include "tst_collection_grid_view.moc"

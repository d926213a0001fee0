// The series details page in a real window under the offscreen platform, against the fake provider and
// its metadata service on 127.0.0.1: the episodes list the user scrolled stays where it was, on the same
// current episode, when the selected season's metadata arrives and is merged into its episodes.
#include "DetailsControllerFixture.h"
#include "SeriesDetailsController.h"

#include "NetworkImages.h"
#include "core/metadata/MetadataImageCache.h"
#include "core/models/TitlePages.h"

#include <QuickItems.h>
#include <ViewWindow.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class SeriesEpisodesViewTest : public QObject, private DetailsControllerFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void episodesKeepTheirPlaceWhenTheSeasonMetadataMerges();

private:
    QQuickItem* show(const Sery& series);

    // The page's pictures come from the fake metadata service through a real image cache.
    QTemporaryDir m_images;
    std::unique_ptr<MetadataImageCache> m_cache;
    QQmlEngine m_engine;
    ViewWindow m_view;
};

void SeriesEpisodesViewTest::initTestCase()
{
    QVERIFY(useAppQml(m_engine));
    QVERIFY(m_images.isValid());
    MetadataImageCacheOptions images;
    images.folder = m_images.filePath(QStringLiteral("cache"));
    images.indexFile = m_images.filePath(QStringLiteral("index.json"));
    m_cache = std::make_unique<MetadataImageCache>(images);
    installNetworkImages(m_engine, *m_cache);
}

void SeriesEpisodesViewTest::init()
{
    QVERIFY2(setUpDetails(), qPrintable(m_provider->error()));
    awaitTask(m_catalogue->open()->insertSeries(listOf(seriesModel("301", "Harbor Lights (2016)", "20"))));
    signIn();
    useFakeMetadataService();
}

void SeriesEpisodesViewTest::cleanup()
{
    m_view.reset();
    Navigator::instance().pushAndRemoveAll(Pages::home());
    // The page's database closes on its worker; its file goes before the folder does.
    QVERIFY(m_catalogue->waitUntilClosed());
    tearDownDetails();
}

QQuickItem* SeriesEpisodesViewTest::show(const Sery& series)
{
    QQmlComponent component(
        &m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Details/SeriesDetailsScreen.qml")));
    QVariantMap properties = TitlePages::seriesDetailsProperties(series);
    properties.insert(QStringLiteral("pageId"), 1);
    // Wide, and short enough that a season's episodes scroll.
    return m_view.show(component, properties, QSize(1280, 420));
}

void SeriesEpisodesViewTest::episodesKeepTheirPlaceWhenTheSeasonMetadataMerges()
{
    m_provider->metadata().hold("/3/tv/8001/season/1");
    const std::optional<Sery> series = awaitTask(m_catalogue->open()->getSeriesBySeriesId("301"));
    QVERIFY(series);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QQuickItem* page = show(*series);
    QVERIFY(page);
    auto* controller = page->findChild<SeriesDetailsController*>();
    QVERIFY(controller);
    QTRY_VERIFY(!controller->loading());
    QTRY_VERIFY(m_provider->metadata().inFlight() > 0);
    QQuickItem* list = waitForQuickItem(page, QStringLiteral("episodeList"));
    QVERIFY(list);
    QTRY_VERIFY(list->property("count").toInt() >= 2);
    const qreal overflow = list->property("contentHeight").toReal() - list->height();
    QVERIFY2(overflow > 10, qPrintable(QString::number(overflow)));

    // The user scrolls down the season's episodes (a tap plays one and moves no current row); the new
    // texts may change where the list ends, not where it stands.
    list->setProperty("contentY", list->property("originY").toReal() + qRound(overflow / 2));
    const ViewPlace before = ViewPlace::of(list);
    const QString firstTitle = controller->episodes()->episodes().first().title;

    m_provider->metadata().release("/3/tv/8001/season/1");
    QTRY_VERIFY(controller->episodes()->episodes().first().duration.endsWith(QLatin1String(" min")));
    QVERIFY(controller->episodes()->episodes().first().title != firstTitle);

    QCOMPARE(ViewPlace::of(list), before);
}

QTEST_MAIN(SeriesEpisodesViewTest)
#include "tst_series_episodes_view.moc"

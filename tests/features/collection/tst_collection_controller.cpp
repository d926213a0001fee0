// The collection page's controller against the fake metadata service on 127.0.0.1: genre paging with
// its limits, person mode, generations, the footer in both languages and opening a title.
#include "AccountsTestSupport.h"
#include "CatalogueTestSupport.h"
#include "CollectionController.h"

#include "core/database/CatalogueDatabases.h"
#include "core/metadata/MetadataRepository.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>
#include <FakePlatform.h>
#include <FakePreferencesStore.h>
#include <FakeProvider.h>
#include <MetadataService.h>
#include <RouteFaults.h>

#include <QtTest>

#include <qcoro/qcorosignal.h>

#include <memory>
#include <set>

using namespace fakeprovider;

namespace {

constexpr int kAction = 28; // movie Action; the series list has 10759 for it
constexpr int kHorror = 27; // movie Horror; the series list has no counterpart

// Keeps every title, its service id as the catalogue id, as the resolver orders them. A gated matcher
// answers a call only when the test releases it; a failing one throws.
class ScriptedMatcher : public QObject, public CollectionMatcher {
    Q_OBJECT
public:
    bool gated = false;
    bool failing = false;
    // Doubles as the number of the next call, so the first call is number 0 in `released` and
    // `extra`.
    int calls = 0;
    int answered = 0; // calls that have handed their titles back
    // Call numbers let through the gate. A number put in before its call arrives still counts,
    // because the call looks here before it waits.
    QSet<int> released;
    QHash<int, QList<CollectionTitle>> extra; // added to the answer of a call

    // The list is taken by value because the coroutine can be suspended at the gate, and its frame
    // must then own the items it reads afterwards.
    QCoro::Task<QList<CollectionTitle>> match(QList<TrendingItem> items) override
    {
        // The number is taken before the first suspension, so calls are numbered in the order they
        // start, however late each one answers.
        const int call = calls++;
        // A loop rather than a single wait, since one signal wakes all waiting calls: a call whose
        // own number is not released goes back to waiting.
        while (gated && !released.contains(call))
            co_await qCoro(this, &ScriptedMatcher::releasedOne);
        if (failing)
            throw std::runtime_error("the catalogue cannot be read");
        QList<CollectionTitle> titles;
        // One pass per kind puts the movies ahead of the series however the two are mixed in the
        // input, and keeps the given order within each kind.
        for (const MetadataType type : {MetadataType::Movie, MetadataType::Series})
            for (const TrendingItem& item : items)
                if (item.type == type)
                    add(titles, {item, QString::number(item.id)});
        // A call without an entry gets an empty list from value(), so only the calls a test names
        // receive more titles.
        for (const CollectionTitle& title : extra.value(call))
            add(titles, title);
        ++answered;
        co_return titles;
    }

    void release(int call)
    {
        // The number must be in the set before the signal goes out, because a woken call checks
        // the set at once and would otherwise wait again.
        released.insert(call);
        emit releasedOne();
    }

signals:
    void releasedOne();

private:
    // Keeps the first of several equal titles, so an answer has no duplicates even when the
    // service repeats an item or `extra` names one already taken.
    static void add(QList<CollectionTitle>& titles, const CollectionTitle& title)
    {
        for (const CollectionTitle& taken : titles)
            if (isSameTitle(taken, title))
                return;
        titles.append(title);
    }
};

// Gives the page numbers in the order the requests were logged. The path must match exactly, so
// movie and series requests are counted apart, and a request without a page number would show up
// as 0.
QList<int> pagesAsked(const QList<HttpRequest>& log, const QByteArray& path)
{
    QList<int> pages;
    for (const HttpRequest& request : log)
        if (request.path == path)
            pages << request.query().queryItemValue(QStringLiteral("page")).toInt();
    return pages;
}

QStringList titlesOf(const QList<CollectionTitle>& titles)
{
    QStringList names;
    for (const CollectionTitle& title : titles)
        names << title.item.title;
    return names;
}

} // namespace

// Each test runs on its own platform, provider, catalogue file and repository, which init() builds
// anew. Controllers made through genreController() or personController() use the scripted matcher,
// so their titles do not depend on the catalogue; the tests of the catalogue resolver construct
// the controller themselves and leave the matcher factory alone.
class CollectionControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsFollowTheWidth_data();
    void columnsFollowTheWidth();
    void eachPressAsksAtMostThreePagesPerKind();
    void totalPagesDecideWhetherMoreCanLoad_data();
    void totalPagesDecideWhetherMoreCanLoad();
    void loadMoreStopsAfterPage500();
    void genreWithoutSeriesCounterpartAsksNoSeriesPages();
    void titleFoundInCacheAndDiscoveryIsShownOnce();
    void failedPressKeepsThePagesForRetry();
    void languageChangeDiscardsTheRunningLoad();
    void personWithoutNumericIdFailsWithRetry_data();
    void personWithoutNumericIdFailsWithRetry();
    void personRetryRunsTheWholeLoadAgain();
    void personModeShowsEachCreditOnce();
    void failedPersonReloadKeepsTheDocument();
    void footerTextsInBothLanguages_data();
    void footerTextsInBothLanguages();
    void openingATitleWhoseRowIsGoneRemovesIt();
    void openingATitlePushesItsDetailsPage();
    void catalogueResolverKeepsOnlyTheSubscriptionsTitles();
    void failedCatalogueReadIsReadAgainOnRetry();
    void brandingTakesTheProviderLook_data();
    void brandingTakesTheProviderLook();

private:
    std::unique_ptr<CollectionController> genreController(int genreId, const QString& mediaType = "movie");
    std::unique_ptr<CollectionController> personController(const QVariantMap& person);
    std::unique_ptr<CollectionController> withMatcher(std::unique_ptr<CollectionController> controller);
    QList<HttpRequest> requests() const { return m_provider->metadata().requestLog(); }

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<FakePreferencesStore> m_preferences;
    std::unique_ptr<CatalogueFile> m_catalogue;
    std::shared_ptr<MetadataRepository> m_repository;
    // Shared with the factory given to the controllers, so a test can hold back the matcher and
    // count its calls while a controller uses it.
    std::shared_ptr<ScriptedMatcher> m_matcher;
    // The repository's clock, in milliseconds. It stands still unless a test moves it, so the age
    // of a kept answer never depends on how long a test takes.
    qint64 m_now = 0;
};

void CollectionControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_provider = std::make_unique<FakeProvider>();
    // The provider has to be running before its origin, key and base address are read further
    // down. On failure QVERIFY2 leaves init() here.
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", m_provider->metadataOrigin());
    m_preferences = std::make_unique<FakePreferencesStore>();
    MetadataRepositoryOptions options;
    options.preferences = m_preferences.get();
    options.keySource = [key = m_provider->metadataApiKey()]() -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(key);
    };
    options.baseUrl = m_provider->metadataApiBase();
    m_now = 1'700'000'000'000;
    // Reads the member at each call instead of copying its value, so a later `m_now += 61'000`
    // reaches the repository that already exists.
    options.nowMs = [this] { return m_now; };
    options.timeouts = {std::chrono::seconds(2), std::chrono::seconds(2), std::chrono::seconds(2)};
    m_repository = std::make_shared<MetadataRepository>(std::move(options));
    m_platform->services->metadata = m_repository;
    m_catalogue = std::make_unique<CatalogueFile>();
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    m_matcher = std::make_shared<ScriptedMatcher>();
    // The navigator is one instance for the whole process. Going back to the home page alone gives
    // each test a depth of 1, so one opened page makes it 2.
    Navigator::instance().pushAndRemoveAll(Pages::home());
}

void CollectionControllerTest::cleanup()
{
    m_matcher.reset();
    m_repository.reset();
    m_catalogue.reset();
    m_provider.reset();
    m_preferences.reset();
    m_platform.reset();
}

std::unique_ptr<CollectionController>
CollectionControllerTest::withMatcher(std::unique_ptr<CollectionController> controller)
{
    // The factory ignores the database it is given and hands out the same matcher each time, so
    // `calls` goes on counting across the loads of one controller.
    controller->setMatcherFactory([matcher = m_matcher](std::shared_ptr<AppDatabase>) { return matcher; });
    // Set before start(), so the expected English texts and the `language` of the requests do not
    // depend on the machine's locale.
    controller->setLanguageTag(QStringLiteral("en"));
    return controller;
}

// The name is "Action" for any id, because the genre tests go by the id alone. The media type says
// which list the id comes from: 28 is a movie id, and its series counterpart has another number.
std::unique_ptr<CollectionController> CollectionControllerTest::genreController(int genreId,
                                                                                const QString& mediaType)
{
    auto controller = std::make_unique<CollectionController>();
    controller->setGenreId(genreId);
    controller->setGenreName(QStringLiteral("Action"));
    controller->setGenreMediaType(mediaType);
    return withMatcher(std::move(controller));
}

// The map goes in unchecked, so a test can leave out the id or give it the wrong type.
std::unique_ptr<CollectionController> CollectionControllerTest::personController(const QVariantMap& person)
{
    auto controller = std::make_unique<CollectionController>();
    controller->setPerson(person);
    return withMatcher(std::move(controller));
}

void CollectionControllerTest::columnsFollowTheWidth_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("600 gives 2") << 600.0 << 2;
    QTest::newRow("200 gives 1") << 200.0 << 1;
    QTest::newRow("no room still 1") << 0.0 << 1;
    // 428 and 427 lie on the two sides of the step from one column to two, so a small change to
    // the widths the calculation uses fails here first.
    QTest::newRow("428 just fits 2") << 428.0 << 2;
    QTest::newRow("427 falls to 1") << 427.0 << 1;
    QTest::newRow("1280 gives 6") << 1280.0 << 6;
}

void CollectionControllerTest::columnsFollowTheWidth()
{
    QFETCH(qreal, width);
    QFETCH(int, columns);
    QCOMPARE(CollectionController::columnsFor(width), columns);
}

void CollectionControllerTest::eachPressAsksAtMostThreePagesPerKind()
{
    // With a thousand pages on offer, the end of the list cannot be what limits a press.
    m_provider->metadataService().setDiscoverTotalPages(MetadataService::TotalPages::Thousand);
    const auto controller = genreController(kAction);
    // The controller counts as loading before start() is called, so the page has no moment in
    // which it looks finished and empty.
    QVERIFY(controller->loading());
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->error());
    QCOMPARE(pagesAsked(requests(), "/3/discover/movie"), (QList<int>{1, 2, 3}));
    QCOMPARE(pagesAsked(requests(), "/3/discover/tv"), (QList<int>{1, 2, 3}));
    // 28 is the movie number of the genre, while the series list would be asked for 10759, so this
    // also shows that a movie request goes out first.
    QCOMPARE(requests().first().query().queryItemValue("with_genres"), QStringLiteral("28"));
    QVERIFY(controller->hasMore());
    QCOMPARE(controller->footerButtonText(), QStringLiteral("Load more"));
    const qsizetype firstBatch = controller->shownTitles().size();
    QVERIFY(firstBatch > 0);

    m_provider->clearRequestLogs();
    controller->pressFooterButton();
    // Checked without waiting: the press itself must switch to loading, or a second press could
    // start before the event loop runs again.
    QVERIFY(controller->loading());
    QCOMPARE(controller->footerButtonText(), QString()); // no second press while one runs
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(pagesAsked(requests(), "/3/discover/movie"), (QList<int>{4, 5, 6}));
    QCOMPARE(pagesAsked(requests(), "/3/discover/tv"), (QList<int>{4, 5, 6}));
    // Three movie and three series pages make up the whole log, so the press sent no other
    // request.
    QCOMPARE(requests().size(), 6);
    // The list may stay the same length, because a later page can hold nothing but titles that are
    // already shown.
    QVERIFY(controller->shownTitles().size() >= firstBatch);

    // With the filter on Movies a press asks only for movies.
    m_provider->clearRequestLogs();
    controller->setFilter(QStringLiteral("movies"));
    QCOMPARE(requests().size(), 0); // choosing a chip fetches nothing at once
    controller->pressFooterButton();
    QTRY_VERIFY(!controller->loading());
    // The movies go on from page 7, after the six pages the first load and the press before took.
    QCOMPARE(pagesAsked(requests(), "/3/discover/movie"), (QList<int>{7, 8, 9}));
    QCOMPARE(pagesAsked(requests(), "/3/discover/tv"), QList<int>());
}

// An answer that gives no page count is treated like one that says there is a single page, so both
// rows expect the same: page 1 of each kind and no button.
void CollectionControllerTest::totalPagesDecideWhetherMoreCanLoad_data()
{
    QTest::addColumn<MetadataService::TotalPages>("total");
    QTest::newRow("absent") << MetadataService::TotalPages::Absent;
    QTest::newRow("one") << MetadataService::TotalPages::One;
}

void CollectionControllerTest::totalPagesDecideWhetherMoreCanLoad()
{
    QFETCH(MetadataService::TotalPages, total);
    m_provider->metadataService().setDiscoverTotalPages(total);
    const auto controller = genreController(kAction);
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(pagesAsked(requests(), "/3/discover/movie"), QList<int>{1});
    QCOMPARE(pagesAsked(requests(), "/3/discover/tv"), QList<int>{1});
    QVERIFY(!controller->hasMore());
    QCOMPARE(controller->footerButtonText(), QString());
}

void CollectionControllerTest::loadMoreStopsAfterPage500()
{
    m_provider->metadataService().setDiscoverTotalPages(MetadataService::TotalPages::Thousand);
    const auto controller = genreController(kAction);
    controller->setFilter(QStringLiteral("movies"));
    controller->start();
    QTRY_VERIFY(!controller->loading());
    int presses = 0;
    // The limit of 200 lies above the 166 presses expected, so a button that never disappears ends
    // in a failed comparison instead of an endless loop.
    while (controller->footerButtonText() == QLatin1String("Load more") && presses < 200) {
        controller->pressFooterButton();
        // Not QTRY: its 50 ms polls would make 166 presses slow.
        QDeadlineTimer deadline(5000);
        while (controller->loading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QVERIFY(!controller->loading());
        QVERIFY(!controller->error());
        ++presses;
    }
    // The first load takes pages 1 to 3. After 165 presses the count is 3 + 165 * 3 = 498, and
    // press 166 can ask only for 499 and 500, though the service offers a thousand. That makes 500
    // requests in all.
    QCOMPARE(presses, 166);
    const QList<int> pages = pagesAsked(requests(), "/3/discover/movie");
    QCOMPARE(pages.size(), 500);
    QCOMPARE(pages.last(), 500);
    QVERIFY(!controller->hasMore());
}

// A genre that exists only for movies must not fall back on its movie number for the series list,
// where that number would not mean the same genre.
void CollectionControllerTest::genreWithoutSeriesCounterpartAsksNoSeriesPages()
{
    const auto controller = genreController(kHorror);
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!pagesAsked(requests(), "/3/discover/movie").isEmpty());
    QCOMPARE(pagesAsked(requests(), "/3/discover/tv"), QList<int>());

    controller->setFilter(QStringLiteral("series"));
    // The movies are still loaded but hidden by the filter. With no series shown and no series
    // page left to ask for, the footer explains the empty list and offers no button.
    QCOMPARE(controller->titles()->rowCount(), 0);
    QCOMPARE(controller->footerText(), QStringLiteral("No matching titles in your subscription"));
    QCOMPARE(controller->footerButtonText(), QString());
}

void CollectionControllerTest::titleFoundInCacheAndDiscoveryIsShownOnce()
{
    // Resolving the title first puts it in the repository's cache, and the controller must exist
    // only afterwards to find it there as a candidate for genre 28.
    QVERIFY(awaitTask(m_repository->resolve(MetadataType::Movie, "Night Runner", "en"))); // genres 28, 53
    const auto controller = genreController(kAction);
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(m_matcher->calls, 2); // the cached candidates, then the first discovery pages
    const QList<CollectionTitle>& shown = controller->shownTitles();
    QCOMPARE(shown.first().item.id, 7003); // cached candidates come first
    QCOMPARE(
        std::count_if(shown.begin(), shown.end(), [](const CollectionTitle& t) { return t.item.id == 7003; }),
        1);
    // The kind belongs to the key because a movie and a series can carry the same id. If a pair
    // occurred twice, the set would be smaller than the list.
    std::set<std::pair<int, QString>> distinct;
    for (const CollectionTitle& title : shown)
        distinct.insert({int(title.item.type), title.localId});
    QCOMPARE(qsizetype(distinct.size()), shown.size());
}

void CollectionControllerTest::failedPressKeepsThePagesForRetry()
{
    m_provider->metadataService().setDiscoverTotalPages(MetadataService::TotalPages::Thousand);
    const auto controller = genreController(kAction);
    controller->setFilter(QStringLiteral("movies"));
    controller->start();
    QTRY_VERIFY(!controller->loading());
    const qsizetype shown = controller->shownTitles().size();

    // The fault is set only after a good first load, so there are titles on show that the failed
    // press could wrongly clear.
    m_provider->metadata().setFault("/3/discover/movie", faults::status(500));
    m_provider->clearRequestLogs();
    controller->pressFooterButton();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(controller->error());
    QCOMPARE(controller->shownTitles().size(), shown); // what was shown stays
    QCOMPARE(controller->footerButtonText(), QStringLiteral("Retry"));
    // Page 4 fails and ends the press at once: pages 5 and 6 are not asked for.
    QCOMPARE(pagesAsked(requests(), "/3/discover/movie"), QList<int>{4});

    // A default RouteFault lifts the fault, so the route answers normally again.
    m_provider->metadata().setFault("/3/discover/movie", RouteFault());
    m_now += 61'000; // past the minute the repository keeps a failed page
    m_provider->clearRequestLogs();
    controller->pressFooterButton();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->error());
    // The retry starts at page 4 again, since a failed press must not move the page count on.
    // Otherwise the titles of that page would be left out for good.
    QCOMPARE(pagesAsked(requests(), "/3/discover/movie"), (QList<int>{4, 5, 6}));
}

// Two loads overlap and answer in the wrong order. The English load waits at the gate as call 0,
// the change of language starts call 1, and call 1 is released first. The late answer of call 0
// must then change neither the titles nor the loading and error states.
void CollectionControllerTest::languageChangeDiscardsTheRunningLoad()
{
    QVariantMap person{{"id", qlonglong(MetadataService::kProlificPersonId)}, {"name", "Prolific Player"}};
    const auto controller = personController(person);
    m_matcher->gated = true;
    // Only call 0 returns this title, so finding it on the page would prove that the outdated
    // answer was used.
    CollectionTitle stale{TrendingItem{.id = 1, .title = "Stale English answer"}, "stale"};
    m_matcher->extra.insert(0, {stale});
    controller->start();
    // Waits until the English load has reached the matcher. Changing the language earlier would
    // interrupt it at another point and leave call 0 without its gate.
    QTRY_COMPARE(m_matcher->calls, 1);

    controller->setLanguageTag(QStringLiteral("ar"));
    QTRY_COMPARE(m_matcher->calls, 2);
    QVERIFY(controller->loading());
    m_matcher->release(1);
    QTRY_VERIFY(!controller->loading());
    // A copy, because the controller's own list is the one that a late answer would alter.
    const QList<CollectionTitle> arabic = controller->shownTitles();
    m_matcher->release(0); // the English load's answer arrives late
    // Without this wait the checks below could pass simply because the late answer had not come
    // yet.
    QTRY_COMPARE(m_matcher->answered, 2);
    QCOMPARE(titlesOf(controller->shownTitles()), titlesOf(arabic));
    QVERIFY(!titlesOf(controller->shownTitles()).contains("Stale English answer"));
    QVERIFY(!controller->loading());
    QVERIFY(!controller->error());

    const QList<HttpRequest> log = requests();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).query().queryItemValue("language"), QStringLiteral("en"));
    QCOMPARE(log.at(1).query().queryItemValue("language"), QStringLiteral("ar"));
}

void CollectionControllerTest::personWithoutNumericIdFailsWithRetry_data()
{
    QTest::addColumn<QVariantMap>("person");
    QTest::newRow("no id") << QVariantMap{{"name", "Nobody"}};
    // QVariant would convert the text "4999" to a number, so the controller has to look at the
    // type of the value and not only try to convert it.
    QTest::newRow("id as text") << QVariantMap{{"id", "4999"}, {"name", "Text Id"}};
    QTest::newRow("id null") << QVariantMap{{"id", QVariant::fromValue(nullptr)}, {"name", "Null Id"}};
}

void CollectionControllerTest::personWithoutNumericIdFailsWithRetry()
{
    QFETCH(QVariantMap, person);
    const auto controller = personController(person);
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(controller->error());
    QCOMPARE(controller->footerText(), QStringLiteral("Unable to load data"));
    QCOMPARE(controller->footerButtonText(), QStringLiteral("Retry"));
    // No document was loaded, so the title comes from the name the caller passed.
    QCOMPARE(controller->title(), person.value("name").toString());
    // The missing id is noticed before any work starts: neither the service nor the matcher is
    // asked.
    QCOMPARE(requests().size(), 0);
    QCOMPARE(m_matcher->calls, 0);
}

void CollectionControllerTest::personRetryRunsTheWholeLoadAgain()
{
    // Set before start(), so the very first load fails and there is no earlier document to fall
    // back on.
    m_provider->metadata().setFault("/3/person/", faults::status(500));
    const auto controller =
        personController({{"id", qlonglong(MetadataService::kProlificPersonId)}, {"name", "P"}});
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(controller->error());
    QCOMPARE(controller->footerButtonText(), QStringLiteral("Retry"));

    m_provider->metadata().setFault("/3/person/", RouteFault());
    m_now += 61'000; // past the minute the repository keeps a failed document
    controller->pressFooterButton();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->error());
    QCOMPARE(controller->title(), QStringLiteral("Prolific Player")); // the document's name wins
    QCOMPARE(controller->biography(), QStringLiteral("Appears in everything."));
    QVERIFY(!controller->shownTitles().isEmpty());
    QCOMPARE(controller->footerButtonText(), QString()); // person mode has no Load more
}

void CollectionControllerTest::personModeShowsEachCreditOnce()
{
    const auto controller = personController({{"id", qlonglong(MetadataService::kProlificPersonId)}});
    controller->start();
    QTRY_VERIFY(!controller->loading());
    const std::optional<nlohmann::ordered_json> document =
        awaitTask(m_repository->person(MetadataService::kProlificPersonId, "en"));
    QCOMPARE(document->at("credits").size(), 700u);
    // The document lists 700 credits, and one title can be among them several times. Kind and id
    // together tell titles apart, so the size of this set is the number of titles the page should
    // show.
    std::set<std::pair<std::string, std::int64_t>> credits;
    for (const auto& credit : document->at("credits"))
        credits.insert({credit.at("media_type").get<std::string>(), credit.at("id").get<std::int64_t>()});
    const QList<CollectionTitle>& shown = controller->shownTitles();
    QCOMPARE(qsizetype(credits.size()), shown.size());
    controller->setFilter(QStringLiteral("series"));
    // The filter is already on series here, yet shownTitles() still holds both kinds, because the
    // filter narrows only the titles() model. Counting the series in the full list therefore gives
    // the row count expected of the model.
    const auto series = std::count_if(shown.begin(), shown.end(), [](const CollectionTitle& title) {
        return title.item.type == MetadataType::Series;
    });
    QVERIFY(series > 0);
    QCOMPARE(controller->titles()->rowCount(), series);
}

void CollectionControllerTest::failedPersonReloadKeepsTheDocument()
{
    const auto controller =
        personController({{"id", qlonglong(MetadataService::kProlificPersonId)}, {"name", "P"}});
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->biography(), QStringLiteral("Appears in everything."));

    m_provider->metadata().setFault("/3/person/", faults::status(500));
    // A new language needs its own document, so the English one in the cache cannot answer and the
    // request runs into the fault.
    controller->setLanguageTag(QStringLiteral("ar"));
    // While the new document is on its way and after it failed, the page keeps what it showed.
    QVERIFY(controller->loading());
    QCOMPARE(controller->biography(), QStringLiteral("Appears in everything."));
    QTRY_VERIFY(!controller->loading());
    QVERIFY(controller->error());
    QCOMPARE(controller->biography(), QStringLiteral("Appears in everything."));
    // The title also stays that of the earlier document and does not drop back to the "P" given by
    // the caller.
    QCOMPARE(controller->title(), QStringLiteral("Prolific Player"));
}

void CollectionControllerTest::footerTextsInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts"); // unable, retry, heading, all, movies, series
    QTest::newRow("en") << "en" << QStringList{"Unable to load data",
                                               "Retry",
                                               "Available in your subscription",
                                               "All",
                                               "Movies",
                                               "Series"};
    QTest::newRow("ar") << "ar" << QStringList{"تعذّر تحميل البيانات",
                                               "إعادة المحاولة",
                                               "الأعمال الموجودة في اشتراكك",
                                               "الكل",
                                               "أفلام",
                                               "مسلسلات"};
    // A language without its own texts gets the English ones instead of empty labels.
    QTest::newRow("french falls back to English")
        << "fr"
        << QStringList{
               "Unable to load data", "Retry", "Available in your subscription", "All", "Movies", "Series"};
}

void CollectionControllerTest::footerTextsInBothLanguages()
{
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    // Without an id the load fails without asking the service, which brings up the error text and
    // the Retry button that the table expects.
    const auto controller = personController({{"name", "No Id"}});
    // Replaces the "en" that the helper has set, and does so before start(), so the load runs in
    // one language only.
    controller->setLanguageTag(language);
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE((QStringList{controller->footerText(), controller->footerButtonText(), controller->headingText(),
                          controller->allText(), controller->moviesText(), controller->seriesText()}),
             texts);
}

void CollectionControllerTest::openingATitleWhoseRowIsGoneRemovesIt()
{
    // This is the only row in the catalogue, while the scripted matcher lets all discovered titles
    // through with their service id. Any shown title other than 7003 therefore has no row behind
    // it.
    awaitTask(m_catalogue->open()->insertMovies(listOf(movieModel("7003", "Night Runner (2021)"))));
    m_provider->metadataService().setDiscoverTotalPages(MetadataService::TotalPages::One);
    const auto controller = genreController(kAction);
    controller->setFilter(QStringLiteral("movies"));
    controller->start();
    QTRY_VERIFY(!controller->loading());
    const int rows = controller->titles()->rowCount();
    const auto gone = std::find_if(controller->shownTitles().begin(), controller->shownTitles().end(),
                                   [](const CollectionTitle& title) { return title.localId != "7003"; });
    QVERIFY(gone != controller->shownTitles().end());
    // Copied out of the list because open() removes the title, after which the iterator may no
    // longer be used.
    const CollectionTitle missing = *gone;
    const int depth = Navigator::instance().depth();

    awaitTask(controller->open(missing));
    // Exactly one row goes, so the failed opening neither reloads nor clears the rest of the list.
    QCOMPARE(controller->titles()->rowCount(), rows - 1);
    QVERIFY(std::none_of(controller->shownTitles().begin(), controller->shownTitles().end(),
                         [&](const CollectionTitle& title) { return isSameTitle(title, missing); }));
    QCOMPARE(Navigator::instance().depth(), depth); // nothing opened
}

void CollectionControllerTest::openingATitlePushesItsDetailsPage()
{
    awaitTask(m_catalogue->open()->insertMovies(listOf(movieModel("7003", "Night Runner (2021)"))));
    awaitTask(m_catalogue->open()->insertSeries(listOf(seriesModel("8001", "Harbor Lights"))));
    const auto controller = genreController(kAction);
    controller->start();
    QTRY_VERIFY(!controller->loading());

    // The title "x" matches nothing in the catalogue, so the "Night Runner (2021)" expected on the
    // opened page can only come from the database row found by the id.
    const auto at = [&](MetadataType type, const QString& id) {
        return CollectionTitle{TrendingItem{.id = id.toInt(), .type = type, .title = "x"}, id};
    };
    // The task is not awaited, as with a click on the page, so the check below polls until the
    // details page lies on top of home at depth 2.
    controller->open(at(MetadataType::Movie, "7003"));
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page movie = Navigator::instance().pages().last();
    QCOMPARE(movie.url, Pages::builtOrPlaceholder(Pages::movieDetails()));
    QCOMPARE(movie.properties.value("title").toString(), QStringLiteral("Night Runner (2021)"));
    QCOMPARE(TitlePages::rowFrom<Movy>(movie.properties.value("movie"))->streamId, QStringLiteral("7003"));
    // Back to home, or the depth would already be 2 and the wait after opening the series would
    // pass at once.
    Navigator::instance().pop();

    controller->open(at(MetadataType::Series, "8001"));
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page series = Navigator::instance().pages().last();
    QCOMPARE(series.url, Pages::builtOrPlaceholder(Pages::seriesDetails()));
    QCOMPARE(TitlePages::rowFrom<Sery>(series.properties.value("series"))->seriesId, QStringLiteral("8001"));
    Navigator::instance().pop();
}

void CollectionControllerTest::brandingTakesTheProviderLook_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("code");
    QTest::addColumn<nlohmann::ordered_json>("details");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("accent");
    QTest::addColumn<QString>("icon");
    // The two colours differ in form, one with "#" and one without. Six digits carry no alpha and
    // become opaque: "#102030" gives 0xFF102030.
    const nlohmann::ordered_json branded{{"Colors", {{"Dark", "#102030"}, {"Theme", "A0B0C0"}}},
                                         {"Icon", "http://img.example/icon.png"}};
    QTest::newRow("provider colours and icon")
        << true << "star" << branded << QRgb(0xFF102030) << QRgb(0xFFA0B0C0) << "http://img.example/icon.png";
    // The account has the same details as above, but its code is an address, so both the
    // provider's colours and its icon are passed over.
    QTest::newRow("direct address shows no icon and wears the direct colours")
        << true << "http://host:8080" << branded << QRgb(0xFF2A0402) << QRgb(0xFFFF3008) << "";
    // Eight digits begin with the alpha value, so 0X80445566 is 445566 at alpha 0x80. The prefix
    // may have a small or a capital x, and the keys here are in small letters, unlike "Colors" and
    // "Dark" above.
    QTest::newRow("0x before the digits")
        << true << "star" << nlohmann::ordered_json{{"colors", {{"dark", "0x112233"}, {"theme", "0X80445566"}}}}
        << QRgb(0xFF112233) << QRgb(0x80445566) << "";
    QTest::newRow("the other keys providers use")
        << true << "star" << nlohmann::ordered_json{{"themeColor", "#445566"}, {"background_color", "778899"}}
        << QRgb(0xFF778899) << QRgb(0xFF445566) << "";
    // Five digits form no colour, so the background keeps its default. The accent has no entry at
    // all and stays what the test set beforehand.
    QTest::newRow("unreadable colours keep the defaults")
        << true << "star" << nlohmann::ordered_json{{"colors", {{"dark", "12345"}}}} << QRgb(0xFF0C0C0C)
        << QRgb(0xFF336699) << "";
    QTest::newRow("no account keeps the caller's accent")
        << false << "star" << branded << QRgb(0xFF0C0C0C) << QRgb(0xFF336699) << "";
}

void CollectionControllerTest::brandingTakesTheProviderLook()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, code);
    QFETCH(nlohmann::ordered_json, details);
    QFETCH(QRgb, background);
    QFETCH(QRgb, accent);
    QFETCH(QString, icon);
    if (signedIn) {
        SaveUserItem item = AccountsTestSupport::providerItem(code, "user", "pw");
        // The code decides between a provider's look and a direct address, and the saved account
        // is where loadBranding() gets it from.
        item.providerCode = code;
        item.serverDetails = details;
        awaitTask(LocalStorageService().saveLoginResult(AccountsTestSupport::success(item)));
    }
    const auto controller = personController({{"name", "x"}});
    // Set before the branding is loaded, because this is the accent that must survive when the
    // account gives none. In the other order it would cover the provider's colour.
    controller->setAccent(QColor::fromRgba(0xFF336699));
    awaitTask(controller->loadBranding());
    QCOMPARE(controller->backgroundColor().rgba(), background);
    QCOMPARE(controller->accentColor().rgba(), accent);
    QCOMPARE(controller->providerIcon(), icon);
}

void CollectionControllerTest::catalogueResolverKeepsOnlyTheSubscriptionsTitles()
{
    const auto database = m_catalogue->open();
    // The first name must be cut down to its title and year before it can match "Night Runner".
    // The third row stands for a catalogue title that discovery does not return, so it must not
    // appear.
    awaitTask(database->insertMovies(listOf(movieModel("3003", "Night.Runner.2021.720p.WEB-DL"),
                                            movieModel("206", "Iron Compass (2020)"),
                                            movieModel("500", "Paper Lanterns (1999)"))));
    auto controller = std::make_unique<CollectionController>(); // the catalogue resolver, not a fake
    controller->setGenreId(kAction);
    controller->setLanguageTag(QStringLiteral("en"));
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->error());
    QStringList ids;
    for (const CollectionTitle& title : controller->shownTitles())
        ids << title.localId;
    QCOMPARE(ids.size(), 2);
    // The ids are those of the catalogue rows: Night Runner appears as 3003 here, not as 7003, its
    // id at the service. The order of the two is left open.
    QVERIFY(ids.contains("3003"));
    QVERIFY(ids.contains("206"));
}

void CollectionControllerTest::failedCatalogueReadIsReadAgainOnRetry()
{
    awaitTask(m_catalogue->open()->insertMovies(listOf(movieModel("3003", "Night Runner (2021)"))));
    // Renaming the table makes reads of `movies` fail while its rows stay intact, so renaming it
    // back is all the recovery needed.
    execOnFile(m_catalogue->path(), "ALTER TABLE movies RENAME TO movies_away");
    auto controller = std::make_unique<CollectionController>(); // the catalogue resolver, not a fake
    controller->setGenreId(kAction);
    controller->setLanguageTag(QStringLiteral("en"));
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(controller->error());
    QCOMPARE(controller->footerButtonText(), QStringLiteral("Retry"));

    // The database recovers; the page's resolver reads the rows again instead of keeping the failure.
    execOnFile(m_catalogue->path(), "ALTER TABLE movies_away RENAME TO movies");
    // The clock is not moved before this press, unlike in the retries after a failed request: here
    // the read of the catalogue failed, not the service.
    controller->pressFooterButton();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->error());
    QCOMPARE(controller->shownTitles().size(), 1);
    QCOMPARE(controller->shownTitles().first().localId, QStringLiteral("3003"));
}

QTEST_GUILESS_MAIN(CollectionControllerTest)
#include "tst_collection_controller.moc"

// The trending store against the fake metadata service on 127.0.0.1 and a real catalogue file: the
// account key, the stored catalogue and its revision, the six-hour reuse without request or query,
// the revision race, shared preparations, failures and pruning.
#include "CatalogueTestSupport.h"
#include "FakePreferencesStore.h"
#include "FakeProvider.h"
#include "MetadataService.h"
#include "RouteFaults.h"
#include "core/metadata/MetadataRepository.h"
#include "core/metadata/trending/TrendingCatalogStore.h"
#include "core/settings/PreferenceTable.h"

#include <AwaitTask.h>

#include <QCryptographicHash>
#include <QtTest>

using Json = nlohmann::ordered_json;
using namespace fakeprovider;

namespace {

constexpr qint64 kStart = 1'700'000'000'000;
const QString kAccount = TrendingCatalogStore::accountKey("http://host.example", "alice");

TrendingEntry entry(qint64 id, const QString& title, MetadataType type, std::optional<QString> localId)
{
    TrendingItem item;
    item.id = id;
    item.type = type;
    item.title = title;
    return {item, std::move(localId)};
}

TrendingCatalog storedCatalog(const QString& revision, qint64 savedAt, bool withSeries = true)
{
    TrendingCatalog catalog;
    catalog.movies = {entry(1, "Stored Movie", MetadataType::Movie, QString("m1"))};
    if (withSeries)
        catalog.series = {entry(2, "Stored Series", MetadataType::Series, QString("s2"))};
    catalog.revision = revision;
    catalog.savedAt = savedAt;
    return catalog;
}

} // namespace

class TrendingCatalogStoreTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void accountKeyIsOneOriginAndUser_data();
    void accountKeyIsOneOriginAndUser();
    void blankAddressOrUserGivesNoKey_data();
    void blankAddressOrUserGivesNoKey();
    void emptyKeyTouchesNeitherStoreNorNetwork();

    void cachedReadsTheStoredCatalogue();
    void cachedOfAnOlderRevisionClearsLocalIds();
    void cachedOfDamagedTextIsEmpty_data();
    void cachedOfDamagedTextIsEmpty();

    void prepareMatchesAndStores();
    void reuseWithinSixHoursSendsNoRequestAndNoQuery_data();
    void reuseWithinSixHoursSendsNoRequestAndNoQuery();
    void olderRevisionIsRebuiltWithoutForce();
    void forceSkipsTheReuse();
    void catalogueWithoutSeriesIsNeverReused();
    void revisionChangeDuringPreparationKeepsThePrevious();
    void forcedCallJoinsTheRunningPreparation();
    void emptyAnswersKeepPreviousTitles();
    void emptyAnswersWithNothingStoredStoreNothing();
    void failedQueryAnswersTheCachedCatalogue();
    void pruningKeepsTheCurrentAndFifteenOthers();

private:
    TrendingCatalogStore& makeStore();
    void store(const QString& account, const QString& language, const TrendingCatalog& catalog);
    QString storedText(const QString& account, const QString& language) const;
    std::shared_ptr<AppDatabase> database() { return std::shared_ptr<AppDatabase>(m_file->open()); }
    QList<HttpRequest> requests() { return m_provider->metadata().requestLog(); }

    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<FakePreferencesStore> m_preferences;
    std::shared_ptr<MetadataRepository> m_repository;
    std::unique_ptr<TrendingCatalogStore> m_store;
    std::unique_ptr<CatalogueFile> m_file;
    qint64 m_now = kStart;
};

void TrendingCatalogStoreTest::init()
{
    m_provider = std::make_unique<FakeProvider>();
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", m_provider->metadataOrigin());
    m_preferences = std::make_unique<FakePreferencesStore>();
    m_file = std::make_unique<CatalogueFile>();
    m_now = kStart;
    MetadataRepositoryOptions options;
    options.preferences = m_preferences.get();
    const QString apiKey = m_provider->metadataApiKey();
    options.keySource = [apiKey]() -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(apiKey);
    };
    options.baseUrl = m_provider->metadataApiBase();
    options.nowMs = [this] { return m_now; };
    m_repository = std::make_shared<MetadataRepository>(std::move(options));
    awaitTask(m_preferences->setString(AccountPreferenceKeys::kContentCatalogRevision, "r1"));
    makeStore();
}

void TrendingCatalogStoreTest::cleanup()
{
    m_store.reset();
    m_repository.reset();
    m_provider.reset();
    m_preferences.reset();
    m_file.reset();
}

TrendingCatalogStore& TrendingCatalogStoreTest::makeStore()
{
    m_store = std::make_unique<TrendingCatalogStore>(TrendingCatalogStoreOptions{
        .preferences = m_preferences.get(), .metadata = m_repository, .nowMs = [this] { return m_now; }});
    return *m_store;
}

void TrendingCatalogStoreTest::store(const QString& account, const QString& language,
                                     const TrendingCatalog& catalog)
{
    awaitTask(m_preferences->setString(TrendingCatalogStore::key(account, language),
                                       QString::fromStdString(catalog.toJson().dump())));
}

QString TrendingCatalogStoreTest::storedText(const QString& account, const QString& language) const
{
    return m_preferences->getString(TrendingCatalogStore::key(account, language)).value_or(QString());
}

void TrendingCatalogStoreTest::accountKeyIsOneOriginAndUser_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sameAs");
    QTest::addColumn<bool>("same");

    QTest::newRow("upper-case scheme, default port and path dropped, user trimmed and lower-cased")
        << "HTTP://Host.Example:80/player_api.php"
        << "  Alice "
        << "host.example" << true;
    QTest::newRow("user information and query dropped") << "http://someone:secret@host.example/?a=b"
                                                        << "alice"
                                                        << "host.example" << true;
    QTest::newRow("https default port dropped") << "https://host.example:443/"
                                                << "alice"
                                                << "https://host.example" << true;
    QTest::newRow("blanks around the address") << "  host.example  "
                                               << "ALICE"
                                               << "http://host.example" << true;
    QTest::newRow("explicit port kept") << "host.example:8080"
                                        << "alice"
                                        << "host.example" << false;
    QTest::newRow("port 80 is not https's default") << "https://host.example:80"
                                                    << "alice"
                                                    << "https://host.example" << false;
    QTest::newRow("scheme counts") << "https://host.example"
                                   << "alice"
                                   << "http://host.example" << false;
    QTest::newRow("user counts") << "host.example"
                                 << "bob"
                                 << "host.example" << false;
}

void TrendingCatalogStoreTest::accountKeyIsOneOriginAndUser()
{
    QFETCH(QString, address);
    QFETCH(QString, user);
    QFETCH(QString, sameAs);
    QFETCH(bool, same);
    const QString key = TrendingCatalogStore::accountKey(address, user);
    QCOMPARE(key.size(), 24);
    QVERIFY(QRegularExpression("^[0-9a-f]{24}$").match(key).hasMatch());
    QCOMPARE(key == TrendingCatalogStore::accountKey(sameAs, "alice"), same);
}

void TrendingCatalogStoreTest::blankAddressOrUserGivesNoKey_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("user");
    QTest::newRow("empty address") << ""
                                   << "alice";
    QTest::newRow("blank address") << "   "
                                   << "alice";
    QTest::newRow("empty user") << "host.example"
                                << "";
    QTest::newRow("blank user") << "host.example"
                                << " \t";
}

void TrendingCatalogStoreTest::blankAddressOrUserGivesNoKey()
{
    QFETCH(QString, address);
    QFETCH(QString, user);
    QCOMPARE(TrendingCatalogStore::accountKey(address, user), QString());
    // The hashed text, for the record: the origin and the user joined by "|".
    QCOMPARE(kAccount, QString::fromLatin1(
                           QCryptographicHash::hash("http://host.example|alice", QCryptographicHash::Sha256)
                               .toHex()
                               .left(24)));
}

void TrendingCatalogStoreTest::emptyKeyTouchesNeitherStoreNorNetwork()
{
    store("", "en", storedCatalog("r1", kStart));
    const int writes = m_preferences->writeCount;
    QCOMPARE(awaitTask(m_store->cached("", "en")), TrendingCatalog{});
    QCOMPARE(awaitTask(m_store->prepare("", database(), true, "en")), TrendingCatalog{});
    QCOMPARE(m_preferences->writeCount, writes);
    QVERIFY(requests().isEmpty());
    QVERIFY(!QFile::exists(m_file->path()));
}

void TrendingCatalogStoreTest::cachedReadsTheStoredCatalogue()
{
    const TrendingCatalog catalog = storedCatalog("r1", kStart - 5);
    store(kAccount, "en", catalog);
    QCOMPARE(awaitTask(m_store->cached(kAccount, "en")), catalog);
    QCOMPARE(awaitTask(m_store->cached(kAccount, "ar")), TrendingCatalog{});
}

void TrendingCatalogStoreTest::cachedOfAnOlderRevisionClearsLocalIds()
{
    store(kAccount, "en", storedCatalog("r0", kStart - 5));
    const TrendingCatalog read = awaitTask(m_store->cached(kAccount, "en"));
    QCOMPARE(read.movies.size(), 1);
    QCOMPARE(read.series.size(), 1);
    QCOMPARE(read.movies.front().item.title, QString("Stored Movie"));
    QCOMPARE(read.movies.front().localId, std::nullopt);
    QCOMPARE(read.series.front().localId, std::nullopt);
    QCOMPARE(read.revision, QString());
    QCOMPARE(read.savedAt, 0);
}

void TrendingCatalogStoreTest::cachedOfDamagedTextIsEmpty_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not JSON") << "{movies";
    QTest::newRow("not an object") << "[1, 2]";
    QTest::newRow("a year of the wrong kind")
        << R"({"movies":[{"id":1,"title":"A","year":"2020"}],"series":[],"revision":"r1","savedAt":1})";
}

void TrendingCatalogStoreTest::cachedOfDamagedTextIsEmpty()
{
    QFETCH(QString, text);
    awaitTask(m_preferences->setString(TrendingCatalogStore::key(kAccount, "en"), text));
    QCOMPARE(awaitTask(m_store->cached(kAccount, "en")), TrendingCatalog{});
}

void TrendingCatalogStoreTest::prepareMatchesAndStores()
{
    const QList<TrendingItem> movies = awaitTask(m_repository->trending(MetadataType::Movie, "en"));
    const QList<TrendingItem> series = awaitTask(m_repository->trending(MetadataType::Series, "en"));
    QVERIFY(movies.size() > 1 && series.size() > 1);
    auto catalogue = database();
    awaitTask(catalogue->insertMovies(listOf(movieModel("501", movies[1].title))));
    awaitTask(catalogue->insertSeries(listOf(seriesModel("601", series[0].title))));
    m_now = kStart + 1000;

    const TrendingCatalog fresh = awaitTask(m_store->prepare(kAccount, catalogue, false, "en"));
    QCOMPARE(fresh.movies.size(), movies.size());
    QCOMPARE(fresh.series.size(), series.size());
    QCOMPARE(fresh.movies[0].localId, std::nullopt);
    QCOMPARE(fresh.movies[1].localId, std::optional<QString>("501"));
    QCOMPARE(fresh.series[0].localId, std::optional<QString>("601"));
    QCOMPARE(fresh.movies[1].item, movies[1]);
    QCOMPARE(fresh.revision, QString("r1"));
    QCOMPARE(fresh.savedAt, kStart + 1000);
    QCOMPARE(awaitTask(m_store->cached(kAccount, "en")), fresh);
}

void TrendingCatalogStoreTest::reuseWithinSixHoursSendsNoRequestAndNoQuery_data()
{
    QTest::addColumn<qint64>("age");
    QTest::addColumn<bool>("reused");
    QTest::newRow("saved a moment ago") << qint64(0) << true;
    QTest::newRow("saved a millisecond short of six hours") << qint64(21'599'999) << true;
    QTest::newRow("saved exactly six hours ago") << qint64(21'600'000) << false;
}

void TrendingCatalogStoreTest::reuseWithinSixHoursSendsNoRequestAndNoQuery()
{
    QFETCH(qint64, age);
    QFETCH(bool, reused);
    const TrendingCatalog stored = storedCatalog("r1", kStart - age);
    store(kAccount, "en", stored);
    const int writes = m_preferences->writeCount;

    const TrendingCatalog prepared = awaitTask(m_store->prepare(kAccount, database(), false, "en"));
    QCOMPARE(prepared == stored, reused);
    // Reuse: no request and no query (the catalogue file opens with its first statement) nor write.
    QCOMPARE(requests().isEmpty(), reused);
    QCOMPARE(QFile::exists(m_file->path()), !reused);
    QCOMPARE(m_preferences->writeCount == writes, reused);
}

void TrendingCatalogStoreTest::olderRevisionIsRebuiltWithoutForce()
{
    store(kAccount, "en", storedCatalog("r0", kStart));
    const TrendingCatalog prepared = awaitTask(m_store->prepare(kAccount, database(), false, "en"));
    QCOMPARE(prepared.revision, QString("r1"));
    QCOMPARE(prepared.savedAt, kStart);
    QVERIFY(!requests().isEmpty());
}

void TrendingCatalogStoreTest::forceSkipsTheReuse()
{
    store(kAccount, "en", storedCatalog("r1", kStart));
    m_now = kStart + 10;
    const TrendingCatalog prepared = awaitTask(m_store->prepare(kAccount, database(), true, "en"));
    QCOMPARE(prepared.savedAt, kStart + 10);
    QVERIFY(!requests().isEmpty());
}

void TrendingCatalogStoreTest::catalogueWithoutSeriesIsNeverReused()
{
    store(kAccount, "en", storedCatalog("r1", kStart, false));
    m_now = kStart + 10;
    const TrendingCatalog prepared = awaitTask(m_store->prepare(kAccount, database(), false, "en"));
    QCOMPARE(prepared.savedAt, kStart + 10);
    QVERIFY(!prepared.series.isEmpty());
}

void TrendingCatalogStoreTest::revisionChangeDuringPreparationKeepsThePrevious()
{
    const TrendingCatalog stored = storedCatalog("r1", kStart);
    store(kAccount, "en", stored);
    const QString before = storedText(kAccount, "en");
    auto running = m_store->prepare(kAccount, database(), true, "en");
    // The catalogue download finishes while the lists are being fetched.
    awaitTask(m_preferences->setString(AccountPreferenceKeys::kContentCatalogRevision, "r2"));
    QCOMPARE(awaitTask(std::move(running)), stored);
    QCOMPARE(storedText(kAccount, "en"), before);

    // The next preparation sees the new revision and rebuilds.
    const TrendingCatalog next = awaitTask(m_store->prepare(kAccount, database(), false, "en"));
    QCOMPARE(next.revision, QString("r2"));
}

void TrendingCatalogStoreTest::forcedCallJoinsTheRunningPreparation()
{
    auto first = m_store->prepare(kAccount, database(), false, "en");
    auto forced = m_store->prepare(kAccount, database(), true, "en");
    const TrendingCatalog a = awaitTask(std::move(first));
    const TrendingCatalog b = awaitTask(std::move(forced));
    QCOMPARE(a, b);
    QVERIFY(!a.movies.isEmpty());
    QCOMPARE(requests().size(), 2); // one list of each kind
}

void TrendingCatalogStoreTest::emptyAnswersKeepPreviousTitles()
{
    store(kAccount, "en", storedCatalog("r1", kStart));
    m_provider->metadata().setFault("/3/trending/tv", faults::status(500));
    m_now = kStart + 10;
    const TrendingCatalog prepared = awaitTask(m_store->prepare(kAccount, database(), true, "en"));
    QVERIFY(prepared.movies.size() > 1);
    QCOMPARE(prepared.series.size(), 1);
    QCOMPARE(prepared.series.front().item.title, QString("Stored Series"));
    QCOMPARE(prepared.series.front().localId, std::nullopt); // matched afresh against an empty catalogue
    QCOMPARE(prepared.savedAt, kStart + 10);
}

void TrendingCatalogStoreTest::emptyAnswersWithNothingStoredStoreNothing()
{
    m_provider->metadata().setFault("/3/trending/", faults::status(500));
    QCOMPARE(awaitTask(m_store->prepare(kAccount, database(), false, "en")), TrendingCatalog{});
    QVERIFY(storedText(kAccount, "en").isEmpty());
    QVERIFY(!QFile::exists(m_file->path()));
}

void TrendingCatalogStoreTest::failedQueryAnswersTheCachedCatalogue()
{
    auto catalogue = database();
    awaitTask(catalogue->insertMovies(listOf(movieModel("501", "Anything"))));
    execOnFile(m_file->path(), "ALTER TABLE series RENAME TO series_away");
    store(kAccount, "en", storedCatalog("r0", kStart));
    const QString before = storedText(kAccount, "en");
    const TrendingCatalog prepared = awaitTask(m_store->prepare(kAccount, catalogue, false, "en"));
    QCOMPARE(prepared, awaitTask(m_store->cached(kAccount, "en")));
    QCOMPARE(prepared.movies.front().item.title, QString("Stored Movie"));
    QCOMPARE(storedText(kAccount, "en"), before);
}

void TrendingCatalogStoreTest::pruningKeepsTheCurrentAndFifteenOthers()
{
    const QString current = TrendingCatalogStore::key(kAccount, "en");
    // Stored first (and of an older revision, so it is rebuilt): the write then adds no key, and the
    // store's enumeration at pruning time is the one read here.
    store(kAccount, "en", storedCatalog("r0", kStart));
    for (int i = 0; i < 17; ++i)
        store(QStringLiteral("other%1").arg(i), "en", storedCatalog("r1", kStart));
    awaitTask(m_preferences->setString("unrelated", "kept"));
    QStringList others =
        m_preferences->keys().filter(QString(MetadataPreferenceKeys::kTrendingCatalogPrefix));
    others.removeAll(current);
    QCOMPARE(others.size(), 17);

    const TrendingCatalog prepared = awaitTask(m_store->prepare(kAccount, database(), false, "en"));
    QCOMPARE(prepared.revision, QString("r1"));

    QStringList kept = m_preferences->keys().filter(QString(MetadataPreferenceKeys::kTrendingCatalogPrefix));
    QVERIFY(kept.removeAll(current) == 1);
    // The first fifteen in the store's own order stay; no sorting by save time.
    QCOMPARE(QSet<QString>(kept.begin(), kept.end()), QSet<QString>(others.begin(), others.begin() + 15));
    QVERIFY(m_preferences->contains("unrelated"));
}

QTEST_GUILESS_MAIN(TrendingCatalogStoreTest)
#include "tst_trending_catalog_store.moc"

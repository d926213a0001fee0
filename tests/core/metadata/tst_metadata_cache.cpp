// The persisted metadata cache: what a stored text loads, use order and eviction, and its writes.
#include "FakePreferencesStore.h"
#include "core/metadata/MetadataCache.h"
#include "core/settings/PreferenceTable.h"

#include <AwaitTask.h>

#include <QtTest>

using Json = nlohmann::ordered_json;
using std::chrono::seconds;

namespace {

// Milliseconds since the epoch, the unit of the stored "expires" values, while store() takes its
// lifetime in seconds.
constexpr qint64 kNow = 1'700'000'000'000;

// A preference that was never written reads as an empty text, which the failed write test relies
// on.
QString storedText(const FakePreferencesStore& store)
{
    return store.getString(MetadataPreferenceKeys::kMetadataCache).value_or(QString());
}

// Keys come in the order of entries(): least recently used first, latest last.
QStringList keysOf(const MetadataCache& cache)
{
    QStringList keys;
    for (const MetadataCache::Entry& entry : cache.entries())
        keys << entry.key;
    return keys;
}

} // namespace

class MetadataCacheTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadsOnlyTheFirst512MembersInOrder();
    void damagedTextGivesAnEmptyCache_data();
    void damagedTextGivesAnEmptyCache();
    void evictsTheLeastRecentlyUsed();
    void storedTextFollowsTheCacheOrder();
    void storesInQuickSuccessionEndWithTheLastText();
    void failedWriteIsSwallowed();
    void freshnessNeedsANumericExpiry();

private:
    // Each call gives a new cache over the same store, so a second call acts like a restart of the
    // program and sees only what was written.
    std::unique_ptr<MetadataCache> makeCache();

    std::unique_ptr<FakePreferencesStore> m_store;
    qint64 m_now = kNow;
};

// Runs before each test, so neither stored text nor a changed clock carries over to the next one.
void MetadataCacheTest::init()
{
    m_store = std::make_unique<FakePreferencesStore>();
    m_now = kNow;
}

void MetadataCacheTest::cleanup()
{
    m_store.reset();
}

std::unique_ptr<MetadataCache> MetadataCacheTest::makeCache()
{
    // The cache gets a plain pointer and the fixture keeps ownership, so a cache must be gone
    // before cleanup() resets the store. The clock lambda reads m_now at each call, not once at
    // creation.
    return std::make_unique<MetadataCache>(m_store.get(), [this] { return m_now; });
}

void MetadataCacheTest::loadsOnlyTheFirst512MembersInOrder()
{
    // The ordered JSON type keeps insertion order; a sorted object would put k10 before k2 and
    // break the checks on position.
    Json stored = Json::object();
    for (int i = 0; i < 600; ++i)
        stored["k" + std::to_string(i)] =
            i == 3 ? Json("not an entry") : Json{{"data", {{"id", i}}}, {"expires", 1}};
    awaitTask(
        m_store->setString(MetadataPreferenceKeys::kMetadataCache, QString::fromStdString(stored.dump())));
    const auto cache = makeCache();
    awaitTask(cache->load());

    QCOMPARE(cache->size(), 511); // member 3 is skipped but counts toward the 512
    const QStringList keys = keysOf(*cache);
    QCOMPARE(keys.first(), QStringLiteral("k0"));
    // With member 3 skipped, position 3 holds k4.
    QCOMPARE(keys.at(3), QStringLiteral("k4"));
    // Members k512 to k599 lie past the limit and are not loaded, even though one earlier member
    // was skipped.
    QCOMPARE(keys.last(), QStringLiteral("k511"));
    QVERIFY(cache->entry("k10")); // expired entries load too
    QVERIFY(!MetadataCache::isFresh(cache->entry("k10"), m_now));
}

void MetadataCacheTest::damagedTextGivesAnEmptyCache_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not JSON") << "{\"k\": {\"data\": nul";
    QTest::newRow("a JSON list") << R"([{"data": null, "expires": 1}])";
    QTest::newRow("a JSON text") << R"("cache")";
    // The entry before the fault is well formed in this row and the next, yet nothing of it may be
    // kept.
    QTest::newRow("a trailing comma") << R"({"k": {"data": null, "expires": 1},})";
    QTest::newRow("text after the object") << R"({"k": {"data": null, "expires": 1}} x)";
    QTest::newRow("a bad escape in a key") << R"({"\q": {"data": null, "expires": 1}})";
    // A member that is not an object would be skipped anyway, but its broken value still makes the
    // whole text unreadable.
    QTest::newRow("a damaged member that is not an object")
        << R"({"j": tru, "k": {"data": null, "expires": 1}})";
    // The later "k" would replace the broken value, so a reader that looked only at the final
    // members would miss the fault.
    QTest::newRow("a damaged value a repeated key replaces")
        << R"({"k": [1,}, "k": {"data": null, "expires": 1}})";
    // 600 good members come before the fault, so loading may not stop checking the syntax once 512
    // members have been taken.
    QString pastTheCapacity = QStringLiteral("{");
    for (int i = 0; i < 600; ++i)
        pastTheCapacity += QStringLiteral("\"k%1\": {\"data\": null, \"expires\": 1},").arg(i);
    QTest::newRow("a fault past the 512th member") << pastTheCapacity + QStringLiteral("\"z\": nul}");
}

void MetadataCacheTest::damagedTextGivesAnEmptyCache()
{
    QFETCH(QString, text);
    awaitTask(m_store->setString(MetadataPreferenceKeys::kMetadataCache, text));
    const auto cache = makeCache();
    awaitTask(cache->load());
    QCOMPARE(cache->size(), 0);

    // A cache that started from damaged text must still be able to store, and its next write
    // replaces that text with one valid member.
    awaitTask(cache->store("movie|a||en", Json{{"id", 1}}, seconds(60)));
    QCOMPARE(Json::parse(storedText(*m_store).toStdString()).size(), std::size_t(1)); // overwritten
}

void MetadataCacheTest::evictsTheLeastRecentlyUsed()
{
    const auto cache = makeCache();
    awaitTask(cache->load());
    // Fills the cache exactly to its capacity, with k0 the least recently used.
    for (int i = 0; i < MetadataCache::kCapacity; ++i)
        awaitTask(cache->store(QStringLiteral("k%1").arg(i), Json{{"id", i}}, seconds(60)));
    cache->touch("k0"); // as a resolve that has just read it
    // One entry too many: k0 has moved to the end through the touch, so k1 is now first in line
    // and is dropped.
    awaitTask(cache->store("k512", Json{{"id", 512}}, seconds(60)));

    QCOMPARE(cache->size(), MetadataCache::kCapacity);
    QVERIFY(cache->entry("k0"));
    QVERIFY(!cache->entry("k1"));
    QCOMPARE(keysOf(*cache).last(), QStringLiteral("k512"));
}

void MetadataCacheTest::storedTextFollowsTheCacheOrder()
{
    const auto cache = makeCache();
    awaitTask(cache->load());
    awaitTask(cache->store("a", Json{{"id", 1}}, seconds(60)));
    // Null data is a value of its own, kept as an entry with "data": null and an expiry.
    awaitTask(cache->store("b", Json(), seconds(21'600)));
    cache->touch("a");
    awaitTask(cache->store("c", Json{{"id", 3}}, seconds(60)));

    // The order after the touch is b, a, and c is added last. The text written by the store of "c"
    // must show that order too.
    const Json stored = Json::parse(storedText(*m_store).toStdString());
    QStringList keys;
    for (const auto& [key, value] : stored.items())
        keys << QString::fromStdString(key);
    QCOMPARE(keys, (QStringList{"b", "a", "c"}));
    // The expiry is the clock plus the lifetime in milliseconds: 21,600 s * 1000 = 21,600,000.
    QCOMPARE(stored.at("b"), (Json{{"data", nullptr}, {"expires", kNow + 21'600'000}}));

    // The use order has to survive a reload, or the next eviction would pick the wrong entry.
    const auto reloaded = makeCache();
    awaitTask(reloaded->load());
    QCOMPARE(keysOf(*reloaded), (QStringList{"b", "a", "c"}));
    QCOMPARE(*MetadataCache::dataMap(reloaded->entry("c")), (Json{{"id", 3}}));
}

void MetadataCacheTest::storesInQuickSuccessionEndWithTheLastText()
{
    const auto cache = makeCache();
    awaitTask(cache->load());
    // Holding the writes keeps the first one unfinished while two more stores arrive.
    m_store->holdWrites();
    auto first = cache->store("a", Json{{"id", 1}}, seconds(60));
    auto second = cache->store("b", Json{{"id", 2}}, seconds(60));
    auto third = cache->store("c", Json{{"id", 3}}, seconds(60));
    // Runs the event loop until a write is held. Only one may be there: the later stores must not
    // start writes beside it.
    QTRY_COMPARE(m_store->heldWrites(), 1);
    m_store->releaseWrites();
    // The tasks are awaited after the release, since a held write could not complete before it.
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    awaitTask(std::move(third));

    // The first write carries "a"; the two stores made meanwhile ride on one later write, the last text.
    QCOMPARE(m_store->writeCount, 2);
    // The last text holds all three entries, so joining the writes has lost none.
    QCOMPARE(Json::parse(storedText(*m_store).toStdString()).size(), std::size_t(3));
}

void MetadataCacheTest::failedWriteIsSwallowed()
{
    const auto cache = makeCache();
    awaitTask(cache->load());
    m_store->failWrites = true;
    awaitTask(cache->store("a", Json{{"id", 1}}, seconds(60)));
    // The entry stays usable in memory although nothing reached the store, and awaiting the store
    // did not throw.
    QVERIFY(cache->entry("a"));
    QVERIFY(storedText(*m_store).isEmpty());
}

void MetadataCacheTest::freshnessNeedsANumericExpiry()
{
    // An entry is fresh only while its expiry is later than now: kNow + 1 passes, kNow itself has
    // ended. The text expiry lies a full second ahead, so it fails for its type alone.
    const Json fresh{{"data", nullptr}, {"expires", kNow + 1}};
    const Json textExpiry{{"data", nullptr}, {"expires", std::to_string(kNow + 1000)}};
    const Json ended{{"data", nullptr}, {"expires", kNow}};
    QVERIFY(MetadataCache::isFresh(&fresh, kNow));
    QVERIFY(!MetadataCache::isFresh(&textExpiry, kNow));
    QVERIFY(!MetadataCache::isFresh(&ended, kNow));
}

QTEST_GUILESS_MAIN(MetadataCacheTest)
#include "tst_metadata_cache.moc"

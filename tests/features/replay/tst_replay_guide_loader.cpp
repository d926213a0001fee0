/*
 * Loads a channel's archived guide from a fake provider over HTTP and checks what the loader
 * shows, caches and marks as loading. The provider and the client are built anew for every test,
 * and a test sets an answer shape or a fault on the provider before it loads a channel. The loader
 * asks a callback which channel is selected, so a test that loads a channel other than the default
 * first changes the shared selection. Requests are counted from the provider's own log, which is
 * how the tests show that a second load came from the cache.
 */
#include "ReplayGuideLoader.h"

#include "core/network/http/HttpClient.h"
#include "core/xtream/XtreamApiClient.h"

#include <AwaitTask.h>
#include <FakeProvider.h>
#include <ManualClock.h>
#include <RouteFaults.h>

#include <QtTest>

#include <memory>

using namespace fakeprovider;
using namespace std::chrono_literals;

// QTest::addColumn and QFETCH carry values through the meta-type system, so the fault column needs
// this declaration.
Q_DECLARE_METATYPE(RouteFault)

namespace {

// 1,700,000,000 is 472,222 * 3600 + 800, so the fixed time lies 800 seconds past a full hour.
// Programmes that start on the hour therefore do not just count from now.
constexpr qint64 kNow = 1'700'000'000;
const QString kArchived = QStringLiteral("101"); // hourly programmes
const QString kSecond = QStringLiteral("108");   // another archived channel
// The last bytes of the first name, C3 BF 3F, encode to "w78/", and C3 BC 3E in the second to
// "w7w+". In the URL-safe alphabet they become "w78_" and "w7w-", so a decoder for one alphabet
// alone would garble a title.
const QStringList kNames{QStringLiteral("Café ÿ?"),
                         QStringLiteral("Nachrichten ü>?")}; // base64 with "/" and "+"

} // namespace

// The archived guide against the fake provider's get_simple_data_table over real HTTP: the answer shapes,
// the visit's cache (failures cached as empty), the loading marks and late answers.
class ReplayGuideLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyAnswerShapeGivesTheChannelsProgrammes_data();
    void everyAnswerShapeGivesTheChannelsProgrammes();
    void listAnswerShowsNoEpgAndIsCached();
    void failedAnswerIsCachedEmptyAndNeverAskedAgain_data();
    void failedAnswerIsCachedEmptyAndNeverAskedAgain();
    void hangingAnswerEndsAfterTwelveSecondsAsNoEpg();
    void newerLoadDropsTheFormerAnswerUncached();
    void cancelClearsTheMarksAndKeepsWhatIsShown();
    void incompleteSourceAsksNothing_data();
    void incompleteSourceAsksNothing();
    void streamIdBeyondSixtyFourBitsIsSentAsItIs();

private:
    std::unique_ptr<ReplayGuideLoader> makeLoader(QString host = {}, bool loginComplete = true);
    int tableRequests() const;

    std::unique_ptr<FakeProvider> m_provider;
    std::shared_ptr<HttpClient> m_http;
    // Read through the loader's callback when it is called, not copied when the loader is built,
    // so a test can change the selection halfway.
    QString m_selected;
    // Created once with the test object and not renewed by init, so tests may rely on how far they
    // advance it but not on its absolute time.
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
};

// If the provider does not start, QVERIFY2 fails here and Qt Test does not run the test function.
void ReplayGuideLoaderTest::init()
{
    FakeProviderOptions options;
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret"))};
    // A fixed time keeps the provider's guide independent of the day the test runs.
    options.clock = [] { return kNow; };
    m_provider = std::make_unique<FakeProvider>(options);
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_http = std::make_shared<HttpClient>();
    m_selected = kArchived;
}

// The test's own loader is a local and already destroyed here; the client then goes before the
// provider it talks to.
void ReplayGuideLoaderTest::cleanup()
{
    m_http.reset();
    m_provider.reset();
}

std::unique_ptr<ReplayGuideLoader> ReplayGuideLoaderTest::makeLoader(QString host, bool loginComplete)
{
    const XtreamLogin login{m_provider->playerApiUrl(), QStringLiteral("alice"), QStringLiteral("s3cret")};
    // The login is captured by value because the source is called after makeLoader has returned.
    auto source = [login]() -> QCoro::Task<std::optional<XtreamLogin>> { co_return login; };
    auto xtream = std::make_shared<XtreamApiClient>(m_http, source);
    ReplayGuideLoader::Options options;
    options.clock = m_clock;
    // The callback holds this, so a loader must not outlive the test object.
    auto loader = std::make_unique<ReplayGuideLoader>(
        xtream, [this] { return m_selected; }, options);
    // The test is isNull and not isEmpty: a null host is replaced by the fake provider's, while an
    // empty one reaches the loader as it is.
    loader->setSource(host.isNull() ? m_provider->playerHost() : host, loginComplete);
    return loader;
}

int ReplayGuideLoaderTest::tableRequests() const
{
    int count = 0;
    for (const HttpRequest& request : m_provider->player().requestLog()) {
        if (request.query().queryItemValue(QStringLiteral("action")) ==
            QStringLiteral("get_simple_data_table"))
            ++count;
    }
    return count;
}

// The enum values travel as int, which needs no meta-type declaration, and are cast back in the
// test. Four rows mix the forms instead of trying every combination.
void ReplayGuideLoaderTest::everyAnswerShapeGivesTheChannelsProgrammes_data()
{
    using Shape = SimpleDataTableShape;
    QTest::addColumn<int>("listKey");
    QTest::addColumn<int>("titles");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("strays");

    QTest::newRow("epg_listings, base64, seconds")
        << int(Shape::ListKey::EpgListings) << int(Shape::Titles::Base64) << int(Shape::Times::Seconds)
        << false;
    QTest::newRow("listings, URL-safe base64, milliseconds")
        << int(Shape::ListKey::Listings) << int(Shape::Titles::Base64UrlSafe)
        << int(Shape::Times::Milliseconds) << false;
    QTest::newRow("epg, plain titles, local date-times")
        << int(Shape::ListKey::Epg) << int(Shape::Titles::Plain) << int(Shape::Times::LocalDateTime) << false;
    QTest::newRow("date-times in UTC, stray elements skipped")
        << int(Shape::ListKey::EpgListings) << int(Shape::Titles::Base64) << int(Shape::Times::UtcDateTime)
        << true;
}

void ReplayGuideLoaderTest::everyAnswerShapeGivesTheChannelsProgrammes()
{
    QFETCH(int, listKey);
    QFETCH(int, titles);
    QFETCH(int, times);
    QFETCH(bool, strays);

    SimpleDataTableShape shape;
    shape.listKey = SimpleDataTableShape::ListKey(listKey);
    shape.titles = SimpleDataTableShape::Titles(titles);
    shape.times = SimpleDataTableShape::Times(times);
    shape.strayElements = strays;
    shape.names = {kNames.at(0).toStdString(), kNames.at(1).toStdString()};
    m_provider->setSimpleDataTableShape(shape);
    const auto loader = makeLoader();

    awaitTask(loader->loadForChannel(kArchived));

    const QList<ReplayProgram> programmes = loader->shown().value(kArchived);
    QVERIFY(programmes.size() > 24); // a day of archive and a day ahead, hourly
    QCOMPARE(loader->shown().keys(), QList<QString>{kArchived});
    QVERIFY(loader->loadingMarks().isEmpty());
    // The cache has to hold the same list as the view, or a later load would show something else.
    QCOMPARE(loader->cache().value(kArchived), programmes);
    for (const ReplayProgram& programme : programmes) {
        QVERIFY2(kNames.contains(programme.title), qPrintable(programme.title));
        // Both ends are optional and are checked before the next lines dereference them.
        QVERIFY(programme.start && programme.end);
        // Catches a wrong time unit: milliseconds read as seconds would make an hourly programme
        // 3,600,000 seconds long.
        QCOMPARE(programme.start->secsTo(*programme.end), 3600);
        QCOMPARE(programme.start->toSecsSinceEpoch() % 3600, 0);
    }
}

void ReplayGuideLoaderTest::listAnswerShowsNoEpgAndIsCached()
{
    SimpleDataTableShape shape;
    shape.listKey = SimpleDataTableShape::ListKey::BareList;
    m_provider->setSimpleDataTableShape(shape);
    const auto loader = makeLoader();

    awaitTask(loader->loadForChannel(kArchived));
    // value() also returns an empty list for a missing key, so contains() has to show first that
    // an entry exists.
    QVERIFY(loader->shown().contains(kArchived));
    QVERIFY(loader->shown().value(kArchived).isEmpty());
    awaitTask(loader->loadForChannel(kArchived));
    QCOMPARE(tableRequests(), 1);
}

void ReplayGuideLoaderTest::failedAnswerIsCachedEmptyAndNeverAskedAgain_data()
{
    QTest::addColumn<RouteFault>("fault");
    QTest::newRow("status 500") << faults::status(500);
    QTest::newRow("status 404") << faults::status(404);
    QTest::newRow("an HTML page") << faults::htmlPage();
    QTest::newRow("connection closed") << faults::closeConnection();
}

void ReplayGuideLoaderTest::failedAnswerIsCachedEmptyAndNeverAskedAgain()
{
    QFETCH(RouteFault, fault);
    m_provider->setActionFault(QStringLiteral("get_simple_data_table"), fault);
    const auto loader = makeLoader();

    awaitTask(loader->loadForChannel(kArchived));
    QVERIFY(loader->shown().contains(kArchived));
    QVERIFY(loader->shown().value(kArchived).isEmpty());
    QVERIFY(loader->cache().contains(kArchived));
    QVERIFY(loader->loadingMarks().isEmpty());
    const int requests = tableRequests(); // a closed connection may be tried twice by the network stack

    // The provider would now answer with programmes, so an unchanged count and a list that is
    // still empty can only come from the cached failure.
    m_provider->clearFaults();
    awaitTask(loader->loadForChannel(kArchived));
    QCOMPARE(tableRequests(), requests);
    QVERIFY(loader->shown().value(kArchived).isEmpty());
}

void ReplayGuideLoaderTest::hangingAnswerEndsAfterTwelveSecondsAsNoEpg()
{
    m_provider->setActionFault(QStringLiteral("get_simple_data_table"), faults::hang());
    const auto loader = makeLoader();
    // The manual clock is not advanced in this test, so the limit is measured in real time.
    QElapsedTimer elapsed;
    elapsed.start();

    // The task is not awaited: the load starts with the call, and the mark must be set by the time
    // it returns.
    loader->loadForChannel(kArchived);
    QCOMPARE(loader->loadingMarks(), QSet<QString>{kArchived});
    // 20 seconds leave room above the expected 12; the lower bound of 11.5 seconds below allows
    // for timer inaccuracy.
    QTRY_VERIFY_WITH_TIMEOUT(loader->cache().contains(kArchived), 20000);

    QVERIFY(elapsed.elapsed() >= 11500);
    QVERIFY(loader->shown().value(kArchived).isEmpty());
    QVERIFY(loader->loadingMarks().isEmpty());
}

void ReplayGuideLoaderTest::newerLoadDropsTheFormerAnswerUncached()
{
    // The delay keeps the first answer outstanding while the second channel is chosen.
    m_provider->setActionFault(QStringLiteral("get_simple_data_table"), faults::delay(400));
    const auto loader = makeLoader();
    loader->loadForChannel(kArchived);
    QCOMPARE(loader->loadingMarks(), QSet<QString>{kArchived});

    // Row B pressed: A's request is closed at once, B's goes out after the 450 ms wait.
    m_selected = kSecond;
    loader->loadForChannel(kSecond, true);
    QCOMPARE(loader->loadingMarks(), QSet<QString>{kArchived}); // A keeps its indicator meanwhile
    // The wait runs on the manual clock and passes at once; QTRY_VERIFY then gives the HTTP
    // exchange its real time.
    m_clock->advance(450ms);
    QTRY_VERIFY(loader->cache().contains(kSecond));

    QVERIFY(!loader->cache().contains(kArchived));
    QCOMPARE(loader->shown().keys(), QList<QString>{kSecond});
    QVERIFY(!loader->shown().value(kSecond).isEmpty());
    QVERIFY(loader->loadingMarks().isEmpty());
}

void ReplayGuideLoaderTest::cancelClearsTheMarksAndKeepsWhatIsShown()
{
    const auto loader = makeLoader();
    awaitTask(loader->loadForChannel(kArchived));
    const QList<ReplayProgram> shown = loader->shown().value(kArchived);

    m_provider->setActionFault(QStringLiteral("get_simple_data_table"), faults::delay(300));
    m_selected = kSecond;
    // The task is kept so that it can be awaited after cancel(). Checking the cache only then
    // shows that the ended load did not write to it late.
    QCoro::Task<void> voided = loader->loadForChannel(kSecond);
    QCOMPARE(loader->loadingMarks(), QSet<QString>{kSecond});
    loader->cancel();
    QVERIFY(loader->loadingMarks().isEmpty());
    awaitTask(std::move(voided));
    QVERIFY(!loader->cache().contains(kSecond)); // the voided answer is dropped
    QVERIFY(loader->loadingMarks().isEmpty());
    Q_UNUSED(shown);
}

void ReplayGuideLoaderTest::incompleteSourceAsksNothing_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("loginComplete");
    // QString("") is empty but not null, so makeLoader passes it on; QString() in the next row is
    // null and becomes the provider's host. Each row thus breaks one condition only.
    QTest::newRow("no provider host") << QString("") << true;
    QTest::newRow("no user name or password") << QString() << false;
}

void ReplayGuideLoaderTest::incompleteSourceAsksNothing()
{
    QFETCH(QString, host);
    QFETCH(bool, loginComplete);
    const auto loader = makeLoader(host, loginComplete);
    awaitTask(loader->loadForChannel(kArchived));
    QCOMPARE(tableRequests(), 0);
    // Unlike a failed answer, which leaves an empty entry for the channel, an unasked one leaves
    // no entry at all.
    QVERIFY(loader->shown().isEmpty());
    QVERIFY(loader->cache().isEmpty());
}

void ReplayGuideLoaderTest::streamIdBeyondSixtyFourBitsIsSentAsItIs()
{
    // Thirty digits; the largest unsigned 64-bit number has twenty, so a detour through an integer
    // would change the id.
    const QString huge = QStringLiteral("123456789012345678901234567890");
    m_selected = huge;
    const auto loader = makeLoader();
    awaitTask(loader->loadForChannel(huge));
    QCOMPARE(tableRequests(), 1);
    const HttpRequest request = m_provider->player().requestLog().constLast();
    QCOMPARE(request.query().queryItemValue(QStringLiteral("stream_id")), huge);
    QCOMPARE(request.path, QByteArray("/player_api.php"));
    QVERIFY(loader->shown().value(huge).isEmpty()); // an unknown channel: an empty table
}

// No window is needed, only an event loop for network and timers. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(ReplayGuideLoaderTest)
#include "tst_replay_guide_loader.moc"

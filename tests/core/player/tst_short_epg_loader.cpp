/*
 * Sends ShortEpgLoader through a real XtreamApiClient and HttpClient to a fake provider. A test
 * picks the shape or fault of the answer, sets m_selected, awaits loadForChannel and then compares
 * what is displayed, what is cached and how many guide requests the provider logged. The loader
 * reads m_selected through a callback, so it has to be set before the load it belongs to. The
 * debounce uses a manual clock, but the requests themselves take real time.
 */
#include "core/network/http/CancelToken.h"
#include "core/network/http/HttpClient.h"
#include "core/player/ShortEpgLoader.h"
#include "core/xtream/XtreamApiClient.h"

#include "ManualClock.h"
#include <AwaitTask.h>
#include <FakeProvider.h>
#include <LogCapture.h>
#include <RouteFaults.h>

#include <QtTest>

#include <memory>

using namespace fakeprovider;
using namespace std::chrono_literals;

namespace {

// The provider's clock stands still at this value, so its answers don't depend on when the test
// runs.
constexpr qint64 kNow = 1'700'000'000;
const QString kBase64Channel = QStringLiteral("101");          // titles sent in base64
// The id is four above the largest signed 32-bit number, so it would not survive being squeezed
// into an int.
const QString kUntitledChannel = QStringLiteral("2147483651"); // every third title empty

} // namespace

// The guide loader against the fake provider's get_short_epg over real HTTP: answer shapes, the cache,
// the cancel handles and the player's callback.
class ShortEpgLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textAndObjectAnswersGiveTheSameProgrammes_data();
    void textAndObjectAnswersGiveTheSameProgrammes();
    void answerWithoutAListGivesAnEmptyGuideWithoutAFailure_data();
    void answerWithoutAListGivesAnEmptyGuideWithoutAFailure();
    void untitledProgrammesAreDroppedInOrder();
    void lateAnswerOfTheFormerChannelIsCancelledAndNotCached();
    void failedRequestLogsOnceAndShowsNoEpgFromTheCache();
    void playerCallbackSharesTheCache();
    void missingLoginAsksNothing();
    void debouncedLoadOfAChannelPassedOverSendsNothing();

private:
    // Without an argument the loader gets the provider's active account; pass a login to test a
    // different or incomplete one.
    std::unique_ptr<ShortEpgLoader> makeLoader(std::optional<XtreamLogin> login = std::nullopt);
    int guideRequests() const;

    std::unique_ptr<FakeProvider> m_provider;
    std::shared_ptr<HttpClient> m_http;
    QString m_selected;
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
};

void ShortEpgLoaderTest::init()
{
    FakeProviderOptions options;
    // Must match the default login in makeLoader, or the guide requests would come from an unknown
    // account.
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret"))};
    options.clock = [] { return kNow; };
    m_provider = std::make_unique<FakeProvider>(options);
    // A failed check in init makes QtTest skip the test function, so no test runs against a
    // provider that did not start.
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_http = std::make_shared<HttpClient>();
    m_selected.clear();
}

void ShortEpgLoaderTest::cleanup()
{
    // The client goes before the server it talks to.
    m_http.reset();
    m_provider.reset();
}

std::unique_ptr<ShortEpgLoader> ShortEpgLoaderTest::makeLoader(std::optional<XtreamLogin> login)
{
    if (!login)
        login = XtreamLogin{m_provider->playerApiUrl(), QStringLiteral("alice"), QStringLiteral("s3cret")};
    // Captures the login by value, because the parameter is gone once makeLoader returns while the
    // client may ask again later.
    auto source = [login]() -> QCoro::Task<std::optional<XtreamLogin>> { co_return login; };
    auto xtream = std::make_shared<XtreamApiClient>(m_http, source);
    ShortEpgLoader::Options options;
    options.clock = m_clock;
    return std::make_unique<ShortEpgLoader>(
        xtream, [this] { return m_selected; }, options);
}

int ShortEpgLoaderTest::guideRequests() const
{
    int count = 0;
    // The log may hold other player API requests as well, so they are told apart by their action.
    for (const HttpRequest& request : m_provider->player().requestLog()) {
        if (request.query().queryItemValue(QStringLiteral("action")) == QStringLiteral("get_short_epg"))
            ++count;
    }
    return count;
}

void ShortEpgLoaderTest::textAndObjectAnswersGiveTheSameProgrammes_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("decoded object") << int(ShortEpgShape::Object);
    QTest::newRow("object sent as a JSON text") << int(ShortEpgShape::Text);
}

// Both shapes run against the same expectations, which is how they are shown to give the same
// programmes.
void ShortEpgLoaderTest::textAndObjectAnswersGiveTheSameProgrammes()
{
    QFETCH(int, shape);
    m_provider->setShortEpgShape(ShortEpgShape(shape));
    const auto loader = makeLoader();
    m_selected = kBase64Channel;
    awaitTask(loader->loadForChannel(kBase64Channel));

    const QList<EpgProgram> programmes = loader->displayed().value(kBase64Channel);
    // Also guards first() and at(1) below, since a failed comparison leaves the test here.
    QCOMPARE(programmes.size(), 10);
    // Base64 titles arrive decoded, in the answer's order.
    const QStringList cycle{"Morning Briefing", "World Report", "Market Watch", "Weather Update"};
    // The list may begin anywhere in the cycle, so the first title fixes the offset. If it is
    // "Market Watch" (2), the next must be (2 + 1) % 4 = 3, "Weather Update", and then (2 + 2) % 4
    // = 0, "Morning Briefing".
    const int first = int(cycle.indexOf(programmes.first().title()));
    // A title that was not decoded gives -1, which would be an invalid index in the loop.
    QVERIFY(first >= 0);
    for (int i = 0; i < programmes.size(); ++i)
        QCOMPARE(programmes.at(i).title(), cycle.at((first + i) % cycle.size()));
    // Programmes follow each other without a gap when none is dropped.
    QCOMPARE(programmes.at(1).start(), programmes.at(0).end());
}

void ShortEpgLoaderTest::answerWithoutAListGivesAnEmptyGuideWithoutAFailure_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("no epg_listings") << int(ShortEpgShape::MissingListings);
    QTest::newRow("epg_listings not a list") << int(ShortEpgShape::NonListListings);
}

void ShortEpgLoaderTest::answerWithoutAListGivesAnEmptyGuideWithoutAFailure()
{
    QFETCH(int, shape);
    m_provider->setShortEpgShape(ShortEpgShape(shape));
    const LogCapture log;
    const auto loader = makeLoader();
    m_selected = kBase64Channel;
    awaitTask(loader->loadForChannel(kBase64Channel));

    // value() returns an empty list for an absent key too, so contains() is what proves that an
    // empty guide was stored for the channel.
    QVERIFY(loader->displayed().contains(kBase64Channel));
    QVERIFY(loader->displayed().value(kBase64Channel).isEmpty());
    QCOMPARE(log.count(QStringLiteral("EPG load failed")), 0);
}

void ShortEpgLoaderTest::untitledProgrammesAreDroppedInOrder()
{
    const auto loader = makeLoader();
    m_selected = kUntitledChannel;
    awaitTask(loader->loadForChannel(kUntitledChannel));

    const QList<EpgProgram> programmes = loader->displayed().value(kUntitledChannel);
    QVERIFY(!programmes.isEmpty());
    // The other channel gives ten programmes, so fewer than ten here shows that some were dropped.
    QVERIFY(programmes.size() < 10);
    for (int i = 0; i < programmes.size(); ++i) {
        QVERIFY(!programmes.at(i).title().isEmpty());
        // Starts must rise strictly, but they need not meet the previous end, because a dropped
        // programme leaves a gap.
        if (i > 0)
            QVERIFY(programmes.at(i).start() > programmes.at(i - 1).start());
    }
}

void ShortEpgLoaderTest::lateAnswerOfTheFormerChannelIsCancelledAndNotCached()
{
    // Keeps the first request under way long enough for the second load to overtake it.
    m_provider->setActionFault(QStringLiteral("get_short_epg"), faults::delay(400));
    const auto loader = makeLoader();
    m_selected = QStringLiteral("101");
    auto first = loader->loadForChannel(QStringLiteral("101"));
    // The token has to exist before the channel changes, otherwise there would be no running
    // request to cancel.
    QTRY_VERIFY(loader->currentCancelToken() != nullptr);
    // A shared pointer of our own keeps the first token readable after the loader has turned to
    // the second load.
    const std::shared_ptr<CancelToken> firstToken = loader->currentCancelToken();

    m_selected = QStringLiteral("102");
    awaitTask(loader->loadForChannel(QStringLiteral("102")));
    // The cancelled load must end normally as well, without an exception reaching its caller.
    awaitTask(std::move(first));

    QVERIFY(firstToken->isCancelled());
    QCOMPARE(firstToken->reason(), QString::fromLatin1(ShortEpgLoader::kCurrentChannelChanged));
    // An entry for 101 would be served on the next visit in place of a fresh request.
    QVERIFY(!loader->cache().contains(QStringLiteral("101")));
    QCOMPARE(loader->displayed().keys(), QList<QString>{QStringLiteral("102")});
    QVERIFY(!loader->displayed().value(QStringLiteral("102")).isEmpty());
}

void ShortEpgLoaderTest::failedRequestLogsOnceAndShowsNoEpgFromTheCache()
{
    m_provider->setActionFault(QStringLiteral("get_short_epg"), faults::status(500));
    const LogCapture log;
    const auto loader = makeLoader();
    m_selected = QStringLiteral("102");
    awaitTask(loader->loadForChannel(QStringLiteral("102")));
    QCOMPARE(log.count(QStringLiteral("EPG load failed for stream 102")), 1);
    // A failed request is not repeated.
    QCOMPARE(guideRequests(), 1);

    // With the fault gone a new request for 102 would succeed, so an empty guide at the end can
    // only come from the cache.
    m_provider->clearFaults();
    // Moving to 101 makes the second request; coming back to 102 must not make a third.
    m_selected = QStringLiteral("101");
    awaitTask(loader->loadForChannel(QStringLiteral("101")));
    m_selected = QStringLiteral("102");
    awaitTask(loader->loadForChannel(QStringLiteral("102")));

    // "No EPG" from the cache for the rest of the visit, without a new request or line.
    QCOMPARE(guideRequests(), 2);
    QCOMPARE(log.count(QStringLiteral("EPG load failed")), 1);
    QVERIFY(loader->displayed().contains(QStringLiteral("102")));
    QVERIFY(loader->displayed().value(QStringLiteral("102")).isEmpty());
    // The line names the stream and nothing of the account.
    for (const QString& line : log.lines()) {
        QVERIFY(!line.contains(QStringLiteral("s3cret")));
        QVERIFY(!line.contains(QStringLiteral("alice")));
    }
}

void ShortEpgLoaderTest::playerCallbackSharesTheCache()
{
    const auto loader = makeLoader();
    m_selected = QStringLiteral("101");
    awaitTask(loader->loadForChannel(QStringLiteral("101")));
    QCOMPARE(guideRequests(), 1);

    const GuideLoader callback = loader->playerGuideLoader();
    const QList<EpgProgram> shown = awaitTask(callback(QStringLiteral("101")));
    // The callback returns the same list the browser's load had cached.
    QCOMPARE(shown, loader->cache().value(QStringLiteral("101")));
    QCOMPARE(guideRequests(), 1); // from the cache

    // m_selected is still 101 here: the callback fetches the id it is given, whatever the browser
    // has selected.
    const QList<EpgProgram> switched = awaitTask(callback(QStringLiteral("102")));
    QVERIFY(!switched.isEmpty());
    QCOMPARE(guideRequests(), 2);

    // Back in the browser the channel the player fetched shows without a request.
    m_selected = QStringLiteral("102");
    awaitTask(loader->loadForChannel(QStringLiteral("102")));
    QCOMPARE(guideRequests(), 2);
    QCOMPARE(loader->displayed().value(QStringLiteral("102")), switched);
}

void ShortEpgLoaderTest::missingLoginAsksNothing()
{
    const LogCapture log;
    const auto loader =
        makeLoader(XtreamLogin{m_provider->playerApiUrl(), QStringLiteral("alice"), QString()});
    m_selected = QStringLiteral("101");
    awaitTask(loader->loadForChannel(QStringLiteral("101")));
    QCOMPARE(guideRequests(), 0);
    QVERIFY(loader->displayed().value(QStringLiteral("101")).isEmpty());
    // Matches every line that mentions the EPG, so a missing login must not be logged as a failed
    // load either.
    QCOMPARE(log.count(QStringLiteral("EPG")), 0);
}

void ShortEpgLoaderTest::debouncedLoadOfAChannelPassedOverSendsNothing()
{
    const auto loader = makeLoader();
    m_selected = QStringLiteral("101");
    // Due at 450 ms, whereas the load for 102, started at 100 ms, is due at 550.
    auto passed = loader->loadForChannel(QStringLiteral("101"), true);
    m_clock->advance(100ms);
    m_selected = QStringLiteral("102");
    auto kept = loader->loadForChannel(QStringLiteral("102"), true);
    // Takes the clock to 550, past both due times. The load for 101 thus stays silent because it
    // was passed over, not because its wait is still running.
    m_clock->advance(450ms);
    awaitTask(std::move(passed));
    awaitTask(std::move(kept));

    QCOMPARE(guideRequests(), 1);
    QCOMPARE(loader->displayed().keys(), QList<QString>{QStringLiteral("102")});
}

QTEST_GUILESS_MAIN(ShortEpgLoaderTest)
#include "tst_short_epg_loader.moc"

// The poster's lookups against the real repository on the fake metadata service: live posters never
// ask, a late answer of an earlier title or language is dropped, the fallback chain, the rating badge,
// and sixty posters at once never holding more than three requests.
#include "FakePlatform.h"
#include "FakePreferencesStore.h"
#include "FakeProvider.h"
#include "MetadataPosterState.h"
#include "RouteFaults.h"
#include "core/metadata/MetadataRepository.h"

#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using namespace fakeprovider;

// Follows a poster's state through its lookups, with a real repository talking to the fake
// service, and checks the image, fallback and badge before, during and after an answer.
// makePoster() wraps the repository's two calls in counters: m_resolveCalls tells that a lookup
// has begun, m_resolvedCalls that its answer or failure has come back. The tests wait on these
// before checking that something did not change. Holding and releasing the service's "/3/"
// requests fixes the moment an answer arrives. init() builds the provider, preferences and
// repository anew for each test, and the posters are locals that end before cleanup() runs.
class MetadataPosterStateTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void livePosterNeverAsksTheRepository();
    void foundPosterReplacesTheProviderImageAndShowsTheBadge();
    void metadataWithoutPosterKeepsTheProviderImageAndTheBadge();
    void unknownTitleKeepsTheProviderImage();
    void posterEqualToTheProviderImageIsNotTriedTwice();
    void titleChangedWhileResolvingDropsTheOldAnswer();
    void languageChangeLooksUpAgainAndShowsTheFallbackMeanwhile();
    void cachedAnswerShowsBeforeTheServiceAnswers();
    void sixtyPostersHoldAtMostThreeRequests();

private:
    std::unique_ptr<MetadataPosterState> makePoster(const QString& title, const QString& fallback = {},
                                                    bool live = false);
    // The reference is good from init() to cleanup(), while m_provider exists.
    LoopbackHttpServer& service() { return m_provider->metadata(); }
    // Static, so the coroutine does not depend on a fixture pointer; the counter behind done must
    // still outlive the task.
    static QCoro::Task<std::optional<MetadataDetails>>
    counted(QCoro::Task<std::optional<MetadataDetails>> lookup, int* done);

    std::unique_ptr<FakePlatform> m_platform; // the services a poster takes by default
    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<FakePreferencesStore> m_preferences;
    std::shared_ptr<MetadataRepository> m_repository;
    int m_cachedCalls = 0;
    int m_resolveCalls = 0;
    int m_resolvedCalls = 0; // resolutions that have handed their answer (or failure) back
};

void MetadataPosterStateTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_provider = std::make_unique<FakeProvider>();
    // A failure here leaves init() early, and Qt Test then skips the test function, so no test
    // runs without a repository.
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", m_provider->metadataOrigin());
    m_preferences = std::make_unique<FakePreferencesStore>();
    MetadataRepositoryOptions options;
    // A bare pointer: the fixture owns the store and must keep it for as long as the repository
    // uses it.
    options.preferences = m_preferences.get();
    options.keySource = [key = m_provider->metadataApiKey()]() -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(key);
    };
    options.baseUrl = m_provider->metadataApiBase();
    m_repository = std::make_shared<MetadataRepository>(std::move(options));
    // One fixture object serves all the tests, so the counts of the test before would still be
    // here.
    m_cachedCalls = 0;
    m_resolveCalls = 0;
    m_resolvedCalls = 0;
}

void MetadataPosterStateTest::cleanup()
{
    // The repository is let go before the provider whose service it talks to. The preferences
    // store stays until the next init() replaces it, when this repository is already gone.
    m_repository.reset();
    m_provider.reset();
    m_platform.reset();
}

// The answer of `lookup`, counting in `done` that it came back before the poster reads it.
QCoro::Task<std::optional<MetadataDetails>>
MetadataPosterStateTest::counted(QCoro::Task<std::optional<MetadataDetails>> lookup, int* done)
{
    try {
        // The task is a by-value parameter and so lives in this coroutine's frame, which keeps it
        // alive while the lookup is suspended.
        std::optional<MetadataDetails> answer = co_await lookup;
        ++*done;
        co_return answer;
    } catch (...) {
        // A failed lookup counts as finished too, or a test waiting for m_resolvedCalls would run
        // into its timeout. The exception goes on unchanged, so the poster meets the same failure
        // as without the counter.
        ++*done;
        throw;
    }
}

std::unique_ptr<MetadataPosterState> MetadataPosterStateTest::makePoster(const QString& title,
                                                                         const QString& fallback, bool live)
{
    auto poster = std::make_unique<MetadataPosterState>();
    // The real repository, counted on the way.
    const MetadataPosterLookups real = MetadataPosterLookups::over(m_repository);
    // The lambdas capture the fixture for its counters, so a poster must not outlive it. Each
    // holds its own copy of the lookups, and the resolve count rises at the call, before there is
    // an answer.
    poster->setLookups({[this, real](MetadataType type, QString title, QString language) {
                            ++m_cachedCalls;
                            return real.cached(type, std::move(title), std::move(language));
                        },
                        [this, real](MetadataType type, QString title, QString language) {
                            ++m_resolveCalls;
                            return counted(real.resolve(type, std::move(title), std::move(language)),
                                           &m_resolvedCalls);
                        }});
    poster->setTitle(title);
    poster->setFallbackImageUrl(fallback);
    poster->setLive(live);
    poster->setLanguageTag(QStringLiteral("en"));
    poster->classBegin();
    // Completes the poster once title, fallback, live flag and language are all set. The tests
    // expect exactly one cached and one resolve call per new poster, so the setters above must not
    // each start a lookup.
    poster->componentComplete();
    return poster;
}

void MetadataPosterStateTest::livePosterNeverAsksTheRepository()
{
    const auto poster =
        makePoster(QStringLiteral("Silent Harbor"), QStringLiteral("http://logo/x.png"), true);
    poster->setTitle(QStringLiteral("Night Runner"));
    // The edited title is looked at on the next turn of the loop; this is queued after it.
    bool looked = false;
    // The poster is the timer's context, so the callback is dropped if the poster goes first.
    QTimer::singleShot(0, poster.get(), [&looked] { looked = true; });
    QTRY_VERIFY(looked);
    QCOMPARE(m_cachedCalls, 0);
    QCOMPARE(m_resolveCalls, 0);
    // Backs up the two counters at the far end: the service received no request at all.
    QVERIFY(service().requestLog().isEmpty());
    QCOMPARE(poster->imageUrl(), QStringLiteral("http://logo/x.png"));
    QCOMPARE(poster->badgeText(), QString());
}

void MetadataPosterStateTest::foundPosterReplacesTheProviderImageAndShowsTheBadge()
{
    // The title is written like a file name; dots, year and resolution must not keep the film from
    // being found.
    const auto poster =
        makePoster(QStringLiteral("Silent.Harbor.2014.1080p"), QStringLiteral("http://provider/p.jpg"));
    // The event loop has not run since the poster was made, so no answer can have been taken in
    // yet.
    QCOMPARE(poster->imageUrl(), QStringLiteral("http://provider/p.jpg")); // until the answer
    QTRY_VERIFY(poster->hasDetails());
    QVERIFY(poster->imageUrl().startsWith(QString::fromUtf8(m_provider->metadataOrigin()) + "/t/p/w500/"));
    // After the switch to the found poster, the provider's image moves into second place, ready if
    // the first one does not load.
    QCOMPARE(poster->fallbackUrl(), QStringLiteral("http://provider/p.jpg"));
    QCOMPARE(poster->badgeText(), QStringLiteral("\u2605 7.2"));
    QCOMPARE(m_cachedCalls, 1);
    QCOMPARE(m_resolveCalls, 1);
}

void MetadataPosterStateTest::metadataWithoutPosterKeepsTheProviderImageAndTheBadge()
{
    const auto poster = makePoster(QStringLiteral("Velvet Signal"), QStringLiteral("http://provider/v.jpg"));
    // Details without a poster picture still count as found, which is why the badge can show
    // beside the provider's image.
    QTRY_VERIFY(poster->hasDetails());
    QCOMPARE(poster->imageUrl(), QStringLiteral("http://provider/v.jpg"));
    QCOMPARE(poster->fallbackUrl(), QString()); // the same address is not tried twice
    QCOMPARE(poster->badgeText(), QStringLiteral("\u2605 7.9"));
}

void MetadataPosterStateTest::unknownTitleKeepsTheProviderImage()
{
    const auto poster =
        makePoster(QStringLiteral("No Such Film Anywhere"), QStringLiteral("http://provider/n.jpg"));
    QTRY_COMPARE(m_resolveCalls, 1);
    QTRY_VERIFY(!service().requestLog().isEmpty());
    // The waits go from asked, to received by the service, to answered. Without the last, the
    // missing details could just mean that the answer was still on its way.
    QTRY_COMPARE(m_resolvedCalls, 1);
    QVERIFY(!poster->hasDetails());
    QCOMPARE(poster->imageUrl(), QStringLiteral("http://provider/n.jpg"));
    QCOMPARE(poster->badgeText(), QString());

    const auto empty = makePoster(QStringLiteral("No Such Film Anywhere"));
    QCOMPARE(empty->imageUrl(), QString()); // the placeholder icon shows at once
    QCOMPARE(empty->fallbackUrl(), QString());
    // The count is shared by both posters of this test, so the second one's answer makes it 2.
    QTRY_COMPARE(m_resolvedCalls, 2); // and stays once the title is known to be unknown
    QCOMPARE(empty->imageUrl(), QString());
    QCOMPARE(empty->fallbackUrl(), QString());
}

void MetadataPosterStateTest::posterEqualToTheProviderImageIsNotTriedTwice()
{
    // The first poster is there to learn the address the service gives; the second then gets that
    // same address as its provider image.
    const auto probe = makePoster(QStringLiteral("Silent Harbor"));
    QTRY_VERIFY(probe->hasDetails());
    const auto poster = makePoster(QStringLiteral("Silent Harbor"), probe->imageUrl());
    QTRY_VERIFY(poster->hasDetails());
    QCOMPARE(poster->imageUrl(), probe->imageUrl());
    QCOMPARE(poster->fallbackUrl(), QString());
}

void MetadataPosterStateTest::titleChangedWhileResolvingDropsTheOldAnswer()
{
    // Held before the poster is made, so its first request cannot be answered too early.
    service().hold("/3/");
    const auto poster = makePoster(QStringLiteral("Silent Harbor"), QStringLiteral("http://provider/a.jpg"));
    // The title must change while a request is truly under way; changing it sooner would not
    // produce a late answer.
    QTRY_VERIFY(service().inFlight() > 0);
    // The card is reused for a title the service does not know, while the first answer is held.
    poster->setTitle(QStringLiteral("No Such Film Anywhere"));
    poster->setFallbackImageUrl(QStringLiteral("http://provider/b.jpg"));
    // The second lookup has begun before the release, so the old answer reaches a poster that has
    // already moved on.
    QTRY_COMPARE(m_resolveCalls, 2);
    service().release("/3/");
    QTRY_COMPARE(service().inFlight(), 0);
    QTRY_COMPARE(m_resolvedCalls, 2); // both answers have come back
    // Had the old answer been taken, the poster would now have details, the found image and a 7.2
    // badge. The new title is unknown, so all three must be absent.
    QVERIFY(!poster->hasDetails());
    QCOMPARE(poster->imageUrl(), QStringLiteral("http://provider/b.jpg"));
    QCOMPARE(poster->badgeText(), QString());
}

void MetadataPosterStateTest::languageChangeLooksUpAgainAndShowsTheFallbackMeanwhile()
{
    const auto poster = makePoster(QStringLiteral("Silent Harbor"), QStringLiteral("http://provider/a.jpg"));
    QTRY_VERIFY(poster->hasDetails());
    // Held after the first lookup is done, so what waits here is the lookup for the new language.
    service().hold("/3/");
    poster->setLanguageTag(QStringLiteral("ar"));
    QTRY_COMPARE(m_resolveCalls, 2);
    QVERIFY(poster->lookupKey().contains(QStringLiteral("|ar|")));
    // Details in the old language are dropped at once and not kept until the new ones arrive, so
    // the provider's image fills the gap.
    QVERIFY(!poster->hasDetails());
    QCOMPARE(poster->imageUrl(), QStringLiteral("http://provider/a.jpg"));
    service().release("/3/");
    QTRY_VERIFY(poster->hasDetails());
}

void MetadataPosterStateTest::cachedAnswerShowsBeforeTheServiceAnswers()
{
    const auto first = makePoster(QStringLiteral("Silent Harbor"));
    QTRY_VERIFY(first->hasDetails());
    // With the service held, whatever the second poster shows can come only from the answer the
    // repository kept from the first.
    service().hold("/3/");
    const auto second = makePoster(QStringLiteral("Silent Harbor"));
    QTRY_VERIFY(second->hasDetails());
    QCOMPARE(second->imageUrl(), first->imageUrl());
    // Lets a request that is still waiting go on before the fixture is taken down.
    service().release("/3/");
}

void MetadataPosterStateTest::sixtyPostersHoldAtMostThreeRequests()
{
    // Slower answers make requests overlap. With instant ones, each could be finished before the
    // next arrived, and a missing limit would go unnoticed.
    service().setFault("/3/", faults::delay(50));
    int most = 0;
    // The number in flight rises when a request arrives, so sampling at that moment catches the
    // peak.
    connect(&service(), &LoopbackHttpServer::requestReceived, this,
            [&] { most = std::max(most, service().inFlight()); });
    const QStringList known{"Silent Harbor",   "The Last Star", "Night Runner",  "Frozen Orchard",
                            "The Paper Crown", "Iron Compass",  "Velvet Signal", "Orbit of Avalon"};
    // Keeps the sixty posters alive together; one destroyed early would no longer be waiting for
    // its answer.
    std::vector<std::unique_ptr<MetadataPosterState>> posters;
    // Indexes 0 to 7 take the known titles and 8 to 59 get 52 different unknown ones, so the
    // lookups cannot share one answer.
    for (int i = 0; i < 60; ++i)
        posters.push_back(
            makePoster(i < known.size() ? known.at(i) : QStringLiteral("Unknown Title %1").arg(i)));
    QTRY_COMPARE_WITH_TIMEOUT(m_resolveCalls, 60, 5000);
    // Waits for both ends to be idle: the repository has nothing active and the service nothing in
    // flight.
    QTRY_VERIFY_WITH_TIMEOUT(m_repository->activeRequests() == 0 && service().inFlight() == 0, 20000);
    QTRY_COMPARE(m_resolvedCalls, 60);
    // Shows that the sampling worked; a peak stuck at 0 would pass the upper limit without proving
    // it.
    QVERIFY(most >= 1);
    QVERIFY2(most <= 3, qPrintable(QString::number(most)));
    // The limit may delay lookups but not lose them, so the eight known titles must still have
    // their details.
    for (int i = 0; i < known.size(); ++i)
        QVERIFY(posters.at(i)->hasDetails());
}

// The lookups need an event loop but no GUI, which is what this main provides.
QTEST_GUILESS_MAIN(MetadataPosterStateTest)
#include "tst_metadata_poster_state.moc"

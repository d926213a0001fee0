/*
 * Runs a HomeController against a catalogue file, preferences and a signed-in account set up anew
 * for each test, and checks its rails, sections, theme, refresh reminder, trending lists and the
 * pages its cards open. A test first changes the stored data, then starts the controller, and
 * waits with the QTRY macros because loading goes on in the event loop after start() returns.
 * Navigator, AccountAccess and NoticeHost are shared by the whole process, so init() puts them
 * back to a known state. FirstScreenContent is shared too but is not reset, which ties its test to
 * the first place.
 */
#include "AccountsTestSupport.h"
#include "CatalogueTestSupport.h"
#include "HomeController.h"

#include "core/accounts/AccountPreferenceKeys.h"
#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppStrings.h"
#include "core/metadata/trending/TrendingCatalogStore.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/player/PlayerRequests.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"
#include "core/settings/PreferenceTable.h"
#include "core/startup/FirstScreenContent.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QtTest>
#include <qcoro/qcorotimer.h>

#include <memory>

using namespace AccountsTestSupport;
using namespace std::chrono_literals;

namespace {

// A trending store whose answers come after a chosen delay per language.
class FakeTrendingSource : public TrendingCatalogSource {
public:
    // The three tables are read with value(), so a locale without an entry gets an empty catalogue
    // and a delay of 0 ms instead of an error.
    QHash<QString, HomeTrendingCatalog> cachedByLocale;
    QHash<QString, HomeTrendingCatalog> preparedByLocale;
    QHash<QString, int> delayMsByLocale;
    QStringList prepared; // "<key> <locale> <force>" per preparation asked
    int answered = 0;     // preparations that have handed their catalogue back

    QString accountKey(const QString& origin, const QString& userName) const override
    {
        // An empty key stands for an account that cannot be identified, when either the address or
        // the user name is missing.
        return origin.isEmpty() || userName.isEmpty() ? QString() : origin + QLatin1Char('|') + userName;
    }
    QCoro::Task<HomeTrendingCatalog> cached(QString, QString localeTag) override
    {
        co_return cachedByLocale.value(localeTag);
    }
    QCoro::Task<HomeTrendingCatalog> prepare(QString key, std::shared_ptr<AppDatabase>, bool force,
                                             QString localeTag) override
    {
        // Recorded before the wait, so a test can see that a preparation has begun while its
        // answer is still held back.
        prepared.append(QStringLiteral("%1 %2 %3").arg(key, localeTag).arg(force));
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMsByLocale.value(localeTag)));
        // Counted after the wait, so answered stays below prepared.size() as long as an answer is
        // outstanding.
        ++answered;
        co_return preparedByLocale.value(localeTag);
    }
};

HomeTrendingEntry trending(HomeTrendingEntry::Kind kind, const QString& title,
                           std::optional<QString> localId = std::nullopt)
{
    // The id is built from the title, "Hit" giving "tmdb-Hit", so two entries need different
    // titles to have different ids. An entry without localId has no known row in the catalogue.
    return {.id = QStringLiteral("tmdb-") + title, .kind = kind, .title = title, .localId = localId};
}

HomeTrendingCatalog catalogOf(QList<HomeTrendingEntry> movies, QList<HomeTrendingEntry> series = {})
{
    return {.movies = std::move(movies), .series = std::move(series)};
}

// Reads the cards in row order, so comparing the result checks the order of a rail as well as its
// content.
QStringList titlesOf(const HomeRailModel& rail)
{
    QStringList titles;
    for (int row = 0; row < rail.count(); ++row)
        titles.append(rail.card(row)->title());
    return titles;
}

QString numbered(const char* prefix, int number)
{
    // numbered("w", 3) gives "w3", so the loops can rebuild the same ids and titles when they
    // check the result.
    return QLatin1String(prefix) + QString::number(number);
}

} // namespace

// Each test gets its own platform and catalogue from init(). Controllers are locals of the test
// body and so are destroyed before cleanup(), which waits for the catalogue to close.
class HomeControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First: the mark is once per process.
    void appliedRailsLetTheStartUpWorkTheyWaitedForBegin();
    void showsTheRailsOfTheCatalogueAndTheProvider();
    void reloadsAfterTheRefreshPageCloses_data();
    void reloadsAfterTheRefreshPageCloses();
    void reloadsTheThemeWhenTheAccessStateChanges();
    void continueWatchingTakesTwentyMoviesThenTheSeries();
    void favouritesComeChannelsMoviesSeriesUncapped();
    void favouriteChannelOutsideTheHomeChannelsOpensFirst();
    void hostFallsBackToThePlayerApiAddressOrShowsTheNotice_data();
    void hostFallsBackToThePlayerApiAddressOrShowsTheNotice();
    void failedLoadShowsRetryAndAGoodRetryShowsTheRails();
    void failedReloadKeepsTheOldRails();
    void colourTheDetailsDoNotGiveKeepsItsLastValue();
    void reminderShowsOnceWhenDueAndStoresTheTimeFirst_data();
    void reminderShowsOnceWhenDueAndStoresTheTimeFirst();
    void quickActionNeverWritesThePromptTime();
    void trendingAnswerForAnEarlierLanguageIsIgnored();
    void trendingShowsTheSavedCatalogueThenThePreparedOne();
    void trendingWithoutAnOriginShowsNothing();
    void trendingComesWithTheLocaleSetBeforeStartEvenWhenTheListsFail();
    void trendingTitleOpensDetailsOrSearch_data();
    void trendingTitleOpensDetailsOrSearch();
    void trendingComesFromTheAppsTrendingStore();

private:
    std::unique_ptr<HomeController> startController(std::shared_ptr<TrendingCatalogSource> trending = {});
    // One title of each kind more.
    void growCatalogue();
    // constLast() needs at least one page; init() leaves the home page on the stack, so that holds
    // in each test.
    Navigator::Page topPage() const { return Navigator::instance().pages().constLast(); }

    // Declared before m_catalogue, so the platform also outlives the catalogue when members are
    // destroyed in reverse order, as in cleanup().
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<CatalogueFile> m_catalogue;
};

void HomeControllerTest::init()
{
    // Comes first because the sign-in below stores its values in this platform's preferences.
    m_platform = std::make_unique<FakePlatform>();
    // Ends the session an earlier test left in the shared instance, before the new account is
    // saved.
    AccountAccess::instance().endSession();
    NoticeHost::instance().hideCurrent();
    // Leaves the home page alone on the stack. The tests count on this: depth 1 means that nothing
    // was opened, depth 2 that one page was.
    Navigator::instance().pushAndRemoveAll(Pages::home());
    awaitTask(LocalStorageService().saveLoginResult(
        success(providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw")))));

    m_catalogue = std::make_unique<CatalogueFile>();
    // A handle for filling the file only; it goes out of scope with init(), and the controller
    // opens the file through its own CatalogueDatabases.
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
    // Takes away the pages a test opened, so neither they nor their properties reach the next
    // test.
    Navigator::instance().pushAndRemoveAll(Pages::home());
    // The controller's database closes on its worker; its files go before the folder does.
    QVERIFY(m_catalogue->waitUntilClosed());
    m_catalogue.reset();
    m_platform.reset();
}

std::unique_ptr<HomeController>
HomeControllerTest::startController(std::shared_ptr<TrendingCatalogSource> trending)
{
    // A new CatalogueDatabases for each start, on this test's file, so no connection from an
    // earlier controller is reused.
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    auto controller = std::make_unique<HomeController>();
    // Set before start() so that the first load already sees the source. The function returns
    // while that load is still running, so callers have to wait for the result.
    controller->setTrendingSource(std::move(trending));
    controller->start();
    return controller;
}

// Brings the catalogue from 3 channels, 2 movies and 1 series to 4, 3 and 2. It writes through a
// handle of its own, so the controller shows the new rows only after it reloads.
void HomeControllerTest::growCatalogue()
{
    const auto database = m_catalogue->open();
    awaitTask(database->insertChannels(listOf(channelModel(QStringLiteral("4"), QStringLiteral("Four")))));
    awaitTask(database->insertMovies(listOf(movieModel(QStringLiteral("12"), QStringLiteral("Third film")))));
    awaitTask(database->insertSeries(listOf(seriesModel(QStringLiteral("21"), QStringLiteral("Show two")))));
}

void HomeControllerTest::appliedRailsLetTheStartUpWorkTheyWaitedForBegin()
{
    FirstScreenContent& content = FirstScreenContent::instance();
    // The spy is attached before the controller starts, so a signal sent too early would be
    // counted as well.
    QSignalSpy shown(&content, &FirstScreenContent::shown);
    const auto controller = startController();
    // start() alone must not set the mark. This can be checked only while no earlier controller in
    // the process has applied its rails.
    QVERIFY(!content.isShown());

    QTRY_COMPARE(controller->liveRail()->count(), 3);
    QVERIFY(content.isShown());
    QCOMPARE(shown.count(), 1);
}

void HomeControllerTest::showsTheRailsOfTheCatalogueAndTheProvider()
{
    const auto controller = startController();
    // loading() is already true when start() returns. That is why other tests can wait for it to
    // become false without passing before the load has begun.
    QVERIFY(controller->loading());

    QTRY_COMPARE(controller->liveRail()->count(), 3);
    QVERIFY(!controller->loading());
    QVERIFY(!controller->error());
    // init() inserted three movie rows, but the two rows with id 10 count as one, which leaves two
    // cards.
    QCOMPARE(controller->newMoviesRail()->count(), 2);
    QCOMPARE(controller->newSeriesRail()->count(), 1);
    QCOMPARE(titlesOf(*controller->liveRail()), (QStringList{"One", "Two", "Three"}));
    // The comparison is exact: no favourite is set and nothing is watched, so those two rails must
    // have no section at all.
    QCOMPARE(controller->sections(),
             (QStringList{"header", "quickActions", "live", "newSeries", "newMovies"}));
    // The greeting gets a wait of its own, because filled rails do not prove that the account
    // details have been read.
    QTRY_COMPARE(controller->greetingName(), QStringLiteral("Playlist star"));
    QCOMPARE(controller->title(), QStringLiteral("Star"));
    QCOMPARE(controller->backgroundColor(), QColor::fromRgba(0xFF0C0C0C));
    QCOMPARE(controller->accentColor(), QColor::fromRgba(0xFF6D0B07));
}

void HomeControllerTest::reloadsAfterTheRefreshPageCloses_data()
{
    QTest::addColumn<QVariant>("result");

    // Both rows expect the same reload: what counts is that the page closed, not the result it
    // closed with.
    QTest::newRow("Confirm, then a completed download") << QVariant(true);
    QTest::newRow("Confirm, then Back from the download") << QVariant(false);
}

void HomeControllerTest::reloadsAfterTheRefreshPageCloses()
{
    QFETCH(QVariant, result);
    const auto controller = startController();
    QTRY_COMPARE(controller->liveRail()->count(), 3);

    controller->refresh();
    QTRY_VERIFY(controller->refreshDialogShown());
    // The dialog belongs to the home page and is not a page of its own, so the depth stays at 1
    // until the answer.
    QCOMPARE(Navigator::instance().depth(), 1);
    controller->answerRefreshDialog(true);
    QVERIFY(!controller->refreshDialogShown());
    QCOMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page download = topPage();
    QCOMPARE(download.url, Pages::downloadData());
    // Looks up each refresh property on its own instead of comparing whole maps, because the page
    // may carry others, such as its pageId.
    const QVariantMap refreshMode = Pages::downloadRefreshMode();
    for (auto it = refreshMode.cbegin(); it != refreshMode.cend(); ++it)
        QCOMPARE(download.properties.value(it.key()), it.value());

    // The rows are added while the download page is still open. The events are then run once, and
    // the count must stay at 3: a changed file alone causes no reload.
    growCatalogue();
    QCoreApplication::processEvents();
    QCOMPARE(controller->liveRail()->count(), 3);
    // Closing the page by its id is what sets the reload off.
    Navigator::instance().popPage(download.id, result);

    QTRY_COMPARE(controller->liveRail()->count(), 4);
    QCOMPARE(controller->newMoviesRail()->count(), 3);
    QCOMPARE(controller->newSeriesRail()->count(), 2);
}

void HomeControllerTest::reloadsTheThemeWhenTheAccessStateChanges()
{
    const auto controller = startController();
    // The first theme has to be in place before the second sign-in. Otherwise the first load might
    // read the new account itself, and the test would pass without any reload.
    QTRY_COMPARE(controller->greetingName(), QStringLiteral("Playlist star"));

    // A new sign-in publishes a new access state.
    awaitTask(LocalStorageService().saveLoginResult(
        success(providerItem(QStringLiteral("moon"), QStringLiteral("second"), QStringLiteral("pw")))));

    QTRY_COMPARE(controller->greetingName(), QStringLiteral("Playlist moon"));
}

void HomeControllerTest::continueWatchingTakesTwentyMoviesThenTheSeries()
{
    const auto database = m_catalogue->open();
    QList<MovieResponseModel> movies;
    // Movie 1 was added last, so the watched list starts with it.
    for (int number = 1; number <= 25; ++number)
        movies.append(movieModel(numbered("w", number), numbered("Watched ", number), QStringLiteral("1"),
                                 QString::number(5000 - number)));
    // The added values run from 4999 for movie 1 down to 4975 for movie 25, which fixes the order
    // the rail has to show.
    awaitTask(database->insertMovies(movies));
    QList<SeriesResponseModel> series;
    for (int number = 1; number <= 3; ++number)
        series.append(seriesModel(numbered("s", number), numbered("Series ", number)));
    awaitTask(database->insertSeries(series));
    for (int number = 1; number <= 25; ++number)
        awaitTask(database->setMovieWatched(StreamId(numbered("w", number)), true));
    for (int number = 1; number <= 3; ++number)
        awaitTask(database->setSeriesWatched(SeriesId(numbered("s", number)), true));

    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());

    // Of the 25 watched movies the first 20 are kept. The limit does not count the series, so the
    // three of them bring the rail to 23 cards.
    QStringList expected;
    for (int number = 1; number <= 20; ++number)
        expected.append(numbered("Watched ", number));
    // Sorted before the comparison because the test does not fix the order among the series, only
    // that they come after the movies.
    QStringList shownSeries = titlesOf(*controller->continueWatchingRail()).mid(20);
    shownSeries.sort();
    QCOMPARE(titlesOf(*controller->continueWatchingRail()).mid(0, 20), expected);
    QCOMPARE(shownSeries, (QStringList{"Series 1", "Series 2", "Series 3"}));
    QCOMPARE(controller->continueWatchingRail()->count(), 23);
}

void HomeControllerTest::favouritesComeChannelsMoviesSeriesUncapped()
{
    const auto database = m_catalogue->open();
    QList<MovieResponseModel> movies;
    // 24 movies are more than the 20 that continue watching takes, so the same limit on this rail
    // would show in the total.
    for (int number = 1; number <= 24; ++number)
        movies.append(movieModel(numbered("f", number), numbered("Favourite ", number), QStringLiteral("1"),
                                 QString::number(5000 - number)));
    awaitTask(database->insertMovies(movies));
    for (int number = 1; number <= 24; ++number)
        awaitTask(database->setMovieFavourite(StreamId(numbered("f", number)), true));
    awaitTask(database->setSeriesFavourite(SeriesId(QStringLiteral("20")), true));
    awaitTask(database->setChannelFavourite(StreamId(QStringLiteral("2")), true));

    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());

    const QStringList titles = titlesOf(*controller->favouritesRail());
    // One channel, 24 movies and one series make 26: the channel at 0, the movies at 1 to 24 and
    // the series at 25.
    QCOMPARE(titles.size(), 26);
    QCOMPARE(titles.first(), QStringLiteral("Two"));
    QCOMPARE(titles.at(1), QStringLiteral("Favourite 1"));
    QCOMPARE(titles.at(24), QStringLiteral("Favourite 24"));
    QCOMPARE(titles.last(), QStringLiteral("Show"));
    QVERIFY(controller->sections().contains(QStringLiteral("favourites")));
}

void HomeControllerTest::favouriteChannelOutsideTheHomeChannelsOpensFirst()
{
    const auto database = m_catalogue->open();
    QList<ChannelResponseModel> channels;
    // Adds 22 channels to the three from init(). The live rail stops at 20 of the 25, so channel
    // 25 can be reached here only through the favourites.
    for (int number = 4; number <= 25; ++number)
        channels.append(channelModel(numbered("", number), numbered("Channel ", number)));
    awaitTask(database->insertChannels(channels));
    awaitTask(database->setChannelFavourite(StreamId(QStringLiteral("25")), true));
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->liveRail()->count(), 20);

    controller->openCard(controller->favouritesRail(), 0);

    QTRY_COMPARE(Navigator::instance().depth(), 2);
    QCOMPARE(topPage().url, Pages::livePlayer());
    const LivePlayerRequestPtr request =
        playerRequestFrom<LivePlayerRequest>(topPage().properties.value(QStringLiteral("request")));
    QVERIFY(request);
    QCOMPARE(request->channel.streamId, QStringLiteral("25"));
    // The 20 home channels and the opened one make 21. The opened one goes in front, so it has
    // index 0 and channel 1 moves to position 1.
    QCOMPARE(request->channels.size(), 21);
    QCOMPARE(request->channels.first().streamId, QStringLiteral("25"));
    QCOMPARE(request->channels.at(1).streamId, QStringLiteral("1"));
    QCOMPARE(request->initialIndex, 0);
    QCOMPARE(request->categoryTitle, QStringLiteral("Current Category"));
    QCOMPARE(request->host, QStringLiteral("http://host:8080"));
    QCOMPARE(request->streamType, QStringLiteral("ts"));
    // The player is opened with neither guide entries nor a loader for them.
    QVERIFY(request->guide.isEmpty());
    QVERIFY(!request->guideLoader);

    // A live rail card opens at its own position.
    Navigator::instance().popPage(topPage().id);
    // Waits until the first player page is gone; otherwise the next wait for depth 2 could be met
    // by that page and read its request.
    QTRY_COMPARE(Navigator::instance().depth(), 1);
    controller->openCard(controller->liveRail(), 2);
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    const LivePlayerRequestPtr second =
        playerRequestFrom<LivePlayerRequest>(topPage().properties.value(QStringLiteral("request")));
    // This channel is already among the 20, so the list is not extended and the index is the
    // card's row.
    QCOMPARE(second->initialIndex, 2);
    QCOMPARE(second->channels.size(), 20);
}

void HomeControllerTest::hostFallsBackToThePlayerApiAddressOrShowsTheNotice_data()
{
    QTest::addColumn<bool>("keepPlayerApi");
    QTest::addColumn<QString>("host");

    QTest::newRow("no active host: the player API address stands in") << true << "http://host:8080";
    QTest::newRow("neither: the missing login data notice") << false << "";
}

void HomeControllerTest::hostFallsBackToThePlayerApiAddressOrShowsTheNotice()
{
    QFETCH(bool, keepPlayerApi);
    QFETCH(QString, host);
    // The selected saved playlist was deleted: its active host went, the account stays current.
    awaitTask(m_platform->preferences->remove(AccountPreferenceKeys::kActiveHost));
    // Without this address too, nothing is left to build the player's host from, so opening the
    // card must end in the notice and not in a page.
    if (!keepPlayerApi)
        awaitTask(m_platform->preferences->remove(AccountPreferenceKeys::kPlayerApiUrl));
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());

    controller->openCard(controller->liveRail(), 0);

    if (host.isEmpty()) {
        // The notice is the attempt's last step.
        QTRY_COMPARE(NoticeHost::instance().text(), AppStrings::of().missingPlayerLoginData());
        QCOMPARE(Navigator::instance().depth(), 1);
        return;
    }
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    const LivePlayerRequestPtr request =
        playerRequestFrom<LivePlayerRequest>(topPage().properties.value(QStringLiteral("request")));
    QVERIFY(request);
    QCOMPARE(request->host, host);
}

void HomeControllerTest::failedLoadShowsRetryAndAGoodRetryShowsTheRails()
{
    // Renaming the table makes the movie query fail while the file still opens and the channels
    // can still be read.
    execOnFile(m_catalogue->path(), QStringLiteral("ALTER TABLE movies RENAME TO movies_away"));
    const auto controller = startController();

    QTRY_VERIFY(controller->error());
    QVERIFY(!controller->loading());
    // The channels were readable, yet none are shown: when one list fails, a first load applies
    // none of them.
    QCOMPARE(controller->liveRail()->count(), 0);
    QVERIFY(controller->sections().contains(QStringLiteral("error")));
    // A failed load must not look like a library that has no titles.
    QVERIFY(!controller->sections().contains(QStringLiteral("emptyLibrary")));

    execOnFile(m_catalogue->path(), QStringLiteral("ALTER TABLE movies_away RENAME TO movies"));
    controller->retry();

    // The rails are checked right after this wait without one of their own, so the error may go
    // away only once the new rails are in place.
    QTRY_VERIFY(!controller->error());
    QCOMPARE(controller->liveRail()->count(), 3);
    QCOMPARE(controller->newMoviesRail()->count(), 2);
    QVERIFY(!controller->sections().contains(QStringLiteral("error")));
}

void HomeControllerTest::failedReloadKeepsTheOldRails()
{
    const auto controller = startController();
    QTRY_COMPARE(controller->liveRail()->count(), 3);

    // Only the series table is taken away, after a good load, so that there are old rails to keep.
    execOnFile(m_catalogue->path(), QStringLiteral("ALTER TABLE series RENAME TO series_away"));
    controller->retry();

    // The error and the old rails stand side by side here, unlike after a failed first load, where
    // the rails are empty.
    QTRY_VERIFY(controller->error());
    QCOMPARE(controller->liveRail()->count(), 3);
    QCOMPARE(controller->newMoviesRail()->count(), 2);
    QCOMPARE(controller->newSeriesRail()->count(), 1);
    QVERIFY(controller->sections().contains(QStringLiteral("live")));
}

void HomeControllerTest::colourTheDetailsDoNotGiveKeepsItsLastValue()
{
    SaveUserItem coloured =
        providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    (*coloured.serverDetails)["Colors"] = {{"Dark", "#2A0402"}, {"Theme", "#FF3008"}};
    awaitTask(LocalStorageService().saveLoginResult(success(coloured)));
    const auto controller = startController();
    // "Theme" becomes the accent and "Dark" the background; both have six digits, so "#FF3008" is
    // read as the opaque 0xFFFF3008.
    QTRY_COMPARE(controller->accentColor(), QColor::fromRgba(0xFFFF3008));
    QCOMPARE(controller->backgroundColor(), QColor::fromRgba(0xFF2A0402));

    awaitTask(LocalStorageService().saveLoginResult(
        success(providerItem(QStringLiteral("moon"), QStringLiteral("second"), QStringLiteral("pw")))));

    // The new greeting shows that the second account's details were applied. Only then does an
    // unchanged colour mean that it was kept and not just that it was not yet replaced.
    QTRY_COMPARE(controller->greetingName(), QStringLiteral("Playlist moon"));
    QCOMPARE(controller->accentColor(), QColor::fromRgba(0xFFFF3008));
    QCOMPARE(controller->backgroundColor(), QColor::fromRgba(0xFF2A0402));
}

void HomeControllerTest::reminderShowsOnceWhenDueAndStoresTheTimeFirst_data()
{
    QTest::addColumn<QString>("choice");
    // Milliseconds between the stored prompt and now; -1 means that no time is stored.
    QTest::addColumn<qint64>("storedAgo");
    QTest::addColumn<bool>("shown");

    constexpr qint64 hour = 3600 * 1000;
    QTest::newRow("daily, 23 hours ago: nothing") << "daily" << 23 * hour << false;
    // The limit itself counts as due: 24 hours is 86,400,000 ms, and a stored time exactly that
    // old brings the dialog.
    QTest::newRow("daily, exactly 24 hours ago: the dialog") << "daily" << 24 * hour << true;
    QTest::newRow("weekly, nothing stored: the dialog") << "weekly" << qint64(-1) << true;
    // 1000 hours is more than 41 days, past both the daily and the weekly interval, so only the
    // choice itself can keep the dialog away.
    QTest::newRow("disabled: never") << "disabled" << 1000 * hour << false;
    // Nothing is stored here, which brings the dialog in the weekly row, so the unknown choice
    // alone has to stop it.
    QTest::newRow("an unknown value: never") << "hourly" << qint64(-1) << false;
}

void HomeControllerTest::reminderShowsOnceWhenDueAndStoresTheTimeFirst()
{
    QFETCH(QString, choice);
    QFETCH(qint64, storedAgo);
    QFETCH(bool, shown);
    // A fixed time makes the limits exact: in the 24-hour row the stored value is
    // 1,799,913,600,000. A constexpr local can be used in the clock's lambda without a capture.
    constexpr qint64 now = 1'800'000'000'000;
    PreferencesStore& preferences = *m_platform->preferences;
    awaitTask(preferences.set(Settings::settingsAutoRefresh.key, choice));
    if (storedAgo >= 0)
        awaitTask(preferences.set(Settings::settingsLastRefreshPromptAt.key, now - storedAgo));
    // Read back through the setting, so the rows without a stored time compare against whatever
    // the setting gives in that case.
    const qint64 before = Settings::settingsLastRefreshPromptAt.read(preferences);
    const auto controller = startController();
    controller->setClock([] { return now; });

    awaitTask(controller->runAutoRefreshPrompt());

    QCOMPARE(controller->refreshDialogShown(), shown);
    // Checked while the dialog is still open: the time is written when the reminder appears, not
    // when it is answered.
    QCOMPARE(Settings::settingsLastRefreshPromptAt.read(preferences), shown ? now : before);
    if (!shown)
        return;
    // Dismissed: no download; and the same home screen never reminds twice.
    controller->answerRefreshDialog(false);
    QCOMPARE(Navigator::instance().depth(), 1);
    awaitTask(controller->runAutoRefreshPrompt());
    QVERIFY(!controller->refreshDialogShown());
}

void HomeControllerTest::quickActionNeverWritesThePromptTime()
{
    PreferencesStore& preferences = *m_platform->preferences;
    awaitTask(preferences.set(Settings::settingsAutoRefresh.key, QStringLiteral("daily")));
    // Far older than a day by the clock set below, so the daily reminder is due, and a write by
    // the quick action would replace 1234 with a visibly different number.
    awaitTask(preferences.set(Settings::settingsLastRefreshPromptAt.key, qint64(1234)));
    const auto controller = startController();
    controller->setClock([] { return qint64(1'800'000'000'000); });

    // Two rounds, because the quick action must not share the reminder's limit of once per home
    // screen.
    for (int tap = 0; tap < 2; ++tap) {
        awaitTask(controller->showRefreshDataDialog());
        QVERIFY(controller->refreshDialogShown());
        controller->answerRefreshDialog(false);
    }

    QCOMPARE(Settings::settingsLastRefreshPromptAt.read(preferences), 1234);
    QCOMPARE(Navigator::instance().depth(), 1);
}

void HomeControllerTest::trendingAnswerForAnEarlierLanguageIsIgnored()
{
    auto source = std::make_shared<FakeTrendingSource>();
    source->preparedByLocale[QStringLiteral("en")] =
        catalogOf({trending(HomeTrendingEntry::Kind::Movie, "English")});
    source->preparedByLocale[QStringLiteral("ar")] =
        catalogOf({trending(HomeTrendingEntry::Kind::Movie, "Arabic")});
    // English answers after 300 ms and Arabic after 0 ms, so the answers arrive in the opposite
    // order to the requests.
    source->delayMsByLocale[QStringLiteral("en")] = 300;
    const auto controller = startController(source);
    QTRY_VERIFY(!controller->loading());

    controller->setLocaleTag(QStringLiteral("en"));
    // The English preparation must have begun before the language changes; otherwise there might
    // be no late answer to ignore.
    QTRY_COMPARE(source->prepared.size(), 1);
    controller->setLocaleTag(QStringLiteral("ar"));

    QTRY_COMPARE(titlesOf(*controller->trendingMoviesRail()), QStringList{"Arabic"});
    // The late English answer has reached the page.
    QTRY_COMPARE(source->answered, int(source->prepared.size()));
    // The same check as above, but now after the English answer has come in, when it could have
    // replaced the Arabic titles.
    QCOMPARE(titlesOf(*controller->trendingMoviesRail()), QStringList{"Arabic"});
    QVERIFY(!controller->trendingLoading());
}

void HomeControllerTest::trendingShowsTheSavedCatalogueThenThePreparedOne()
{
    auto source = std::make_shared<FakeTrendingSource>();
    source->cachedByLocale[QStringLiteral("en")] =
        catalogOf({trending(HomeTrendingEntry::Kind::Movie, "Saved")});
    source->preparedByLocale[QStringLiteral("en")] =
        catalogOf({trending(HomeTrendingEntry::Kind::Movie, "Fresh")});
    // Holds the prepared catalogue back for 200 ms so that the saved one can be seen on its own
    // first.
    source->delayMsByLocale[QStringLiteral("en")] = 200;
    const auto controller = startController(source);
    controller->setLocaleTag(QStringLiteral("en"));

    QTRY_COMPARE(titlesOf(*controller->trendingMoviesRail()), QStringList{"Saved"});
    // Showing the saved titles does not end the loading state; that lasts until the prepared
    // catalogue is in.
    QVERIFY(controller->trendingLoading());
    // Movies without series: the placeholder stands last.
    QCOMPARE(controller->sections().constLast(), QStringLiteral("trendingPlaceholder"));
    QTRY_COMPARE(titlesOf(*controller->trendingMoviesRail()), QStringList{"Fresh"});
    QVERIFY(!controller->trendingLoading());
    // The record starts with what accountKey() built, address and user name joined by "|",
    // followed by the locale. This shows that the controller asks with the source's own key.
    QVERIFY(source->prepared.constLast().startsWith(QStringLiteral("http://host:8080|user en")));

    controller->retryTrending();
    // The trailing 1 is the force flag: a retry by hand asks for a forced preparation.
    QTRY_VERIFY(source->prepared.constLast().endsWith(QStringLiteral(" 1")));
}

void HomeControllerTest::trendingWithoutAnOriginShowsNothing()
{
    SaveUserItem noAddress =
        providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    // The address is taken out of the account here and the active host out of the preferences
    // below. With no origin, accountKey() gives an empty key.
    noAddress.dnsUrl.reset();
    awaitTask(LocalStorageService().saveLoginResult(success(noAddress)));
    awaitTask(m_platform->preferences->remove(AccountPreferenceKeys::kActiveHost));
    auto source = std::make_shared<FakeTrendingSource>();
    // A catalogue is ready all the same, so an empty rail cannot be put down to a source with
    // nothing to give.
    source->preparedByLocale[QStringLiteral("en")] =
        catalogOf({trending(HomeTrendingEntry::Kind::Movie, "Any")});
    const auto controller = startController(source);
    controller->setLocaleTag(QStringLiteral("en"));
    QTRY_VERIFY(!controller->loading());
    // The account store answers in order: once these reads, asked after the last trending load began,
    // are back, that load has passed the point where it would prepare.
    awaitTask(m_platform->services->accounts->getCurrentUser());
    // The values read are not used; only the order of the answers matters. Without these two
    // reads, prepared could be empty merely because the load had not got that far.
    awaitTask(m_platform->services->accounts->getActiveHost());

    QVERIFY(source->prepared.isEmpty());
    QCOMPARE(controller->trendingMoviesRail()->count(), 0);
    QVERIFY(!controller->sections().contains(QStringLiteral("trendingPlaceholder")));
}

void HomeControllerTest::trendingComesWithTheLocaleSetBeforeStartEvenWhenTheListsFail()
{
    // Makes the lists fail, to show that the trending titles do not depend on them.
    execOnFile(m_catalogue->path(), QStringLiteral("ALTER TABLE movies RENAME TO movies_away"));
    auto source = std::make_shared<FakeTrendingSource>();
    source->preparedByLocale[QStringLiteral("en")] =
        catalogOf({trending(HomeTrendingEntry::Kind::Movie, "Early")});
    // startController() cannot be used here, as it calls start() before a test can set the locale.
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    // As the view does: its locale binding is set when the page is made, start() follows.
    HomeController controller;
    controller.setTrendingSource(source);
    controller.setLocaleTag(QStringLiteral("en"));
    controller.start();

    QTRY_VERIFY(controller.error());
    QTRY_COMPARE(titlesOf(*controller.trendingMoviesRail()), QStringList{"Early"});
    // Looks at the first request, not the last: the locale set before start() must already be in
    // it, with no earlier request for another language.
    QVERIFY(source->prepared.constFirst().startsWith(QStringLiteral("http://host:8080|user en")));
}

void HomeControllerTest::trendingTitleOpensDetailsOrSearch_data()
{
    QTest::addColumn<bool>("series");
    QTest::addColumn<std::optional<QString>>("localId");
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<QVariantMap>("properties");

    // The trending entry is called "Hit" but the page must be titled "Film", so the title has to
    // come from the catalogue row and not from the trending list.
    QTest::newRow("a movie with a local id whose row is there: its details")
        << false << std::optional<QString>(QStringLiteral("10"))
        << Pages::builtOrPlaceholder(Pages::movieDetails())
        << QVariantMap{{"title", "Film"}, {"streamId", "10"}};
    QTest::newRow("a series with a local id whose row is there: its details")
        << true << std::optional<QString>(QStringLiteral("20"))
        << Pages::builtOrPlaceholder(Pages::seriesDetails())
        << QVariantMap{{"title", "Show"}, {"seriesId", "20"}};
    // init() inserts no movie 999, so the local id leads nowhere, and the search is filled with
    // the trending title instead.
    QTest::newRow("a local id whose row is gone: the search for movies")
        << false << std::optional<QString>(QStringLiteral("999"))
        << Pages::builtOrPlaceholder(Pages::search())
        << QVariantMap{{"title", AppStrings::of().search()}, {"initialText", "Hit"}, {"initialFilter", "movies"}};
    QTest::newRow("no local id: the search for series")
        << true << std::optional<QString>() << Pages::builtOrPlaceholder(Pages::search())
        << QVariantMap{{"title", AppStrings::of().search()}, {"initialText", "Hit"}, {"initialFilter", "series"}};
}

void HomeControllerTest::trendingTitleOpensDetailsOrSearch()
{
    QFETCH(bool, series);
    QFETCH(std::optional<QString>, localId);
    QFETCH(QUrl, page);
    QFETCH(QVariantMap, properties);
    auto source = std::make_shared<FakeTrendingSource>();
    const HomeTrendingEntry entry =
        trending(series ? HomeTrendingEntry::Kind::Series : HomeTrendingEntry::Kind::Movie, "Hit", localId);
    // The entry goes into one list only, so the card can come only from the rail of its own kind.
    source->preparedByLocale[QStringLiteral("en")] = series ? catalogOf({}, {entry}) : catalogOf({entry});
    const auto controller = startController(source);
    controller->setLocaleTag(QStringLiteral("en"));
    HomeRailModel* rail = series ? controller->trendingSeriesRail() : controller->trendingMoviesRail();
    QTRY_COMPARE(rail->count(), 1);

    controller->openCard(rail, 0);

    QTRY_COMPARE(Navigator::instance().depth(), 2);
    QCOMPARE(topPage().url, page);
    // Works on a copy and drops pageId, which belongs to the page on the stack and is not part of
    // what the table expects.
    QVariantMap given = topPage().properties;
    given.remove(QStringLiteral("pageId"));
    // A details page gets the catalogue row; the table names it by its id.
    if (const auto movie = TitlePages::rowFrom<Movy>(given.take(QStringLiteral("movie"))))
        given.insert(QStringLiteral("streamId"), movie->streamId);
    // take() removes the row from the map, and its id goes back in only if a row was there. A
    // search page has neither row, so its properties stay as they are.
    if (const auto row = TitlePages::rowFrom<Sery>(given.take(QStringLiteral("series"))))
        given.insert(QStringLiteral("seriesId"), row->seriesId);
    // Compares the whole map, so a property too many fails as well as a missing one.
    QCOMPARE(given, properties);
}

void HomeControllerTest::trendingComesFromTheAppsTrendingStore()
{
    // No test hook: the controller takes the store the services were wired with. A catalogue the store
    // saved for this account a moment ago is shown and reused.
    const QString key =
        TrendingCatalogStore::accountKey(QStringLiteral("http://host:8080"), QStringLiteral("user"));
    TrendingItem movie;
    movie.id = 1;
    movie.title = QStringLiteral("Saved hit");
    movie.rating = 8;
    // A copy, so the series has the same id and rating as the movie and differs in type and title.
    TrendingItem show = movie;
    show.type = MetadataType::Series;
    show.title = QStringLiteral("Saved show");
    TrendingCatalog saved;
    // Film 10 is in the catalogue from init(), so this entry points to an existing row; the series
    // below has no local id.
    saved.movies = {TrendingEntry{movie, QStringLiteral("10")}};
    saved.series = {TrendingEntry{show, std::nullopt}};
    // Takes the revision now in the preferences, or "legacy" when none is stored, so that the
    // saved catalogue matches the present content.
    saved.revision = m_platform->preferences->getString(AccountPreferenceKeys::kContentCatalogRevision)
                         .value_or(QStringLiteral("legacy"));
    saved.savedAt = QDateTime::currentMSecsSinceEpoch();
    // Written as JSON under the store's own key for this account and language, so the controller
    // has to find and read it through the real store.
    awaitTask(m_platform->preferences->setString(TrendingCatalogStore::key(key, QStringLiteral("en")),
                                                 QString::fromStdString(saved.toJson().dump())));

    // Set up by hand because startController() would call setTrendingSource(), and this test is
    // about the source the controller has without that call.
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    const auto controller = std::make_unique<HomeController>();
    controller->start();
    controller->setLocaleTag(QStringLiteral("en"));

    QTRY_COMPARE(titlesOf(*controller->trendingMoviesRail()), QStringList{"Saved hit"});
    QTRY_VERIFY(!controller->trendingLoading());
    QCOMPARE(titlesOf(*controller->trendingSeriesRail()), QStringList{"Saved show"});
    // The rating 8 is shown with one decimal place, so a whole number still reads "8.0".
    QCOMPARE(controller->trendingMoviesRail()->data(controller->trendingMoviesRail()->index(0),
                                                    HomeRailModel::RatingTextRole),
             QVariant(QStringLiteral("★ 8.0")));
    // The local id has to survive the way through JSON, since it is what lets a trending card open
    // the details page.
    QCOMPARE(controller->trendingCatalog().movies.front().localId, std::optional<QString>("10"));
}

// The slots run in the order they are declared, in one process, which is why the once-only mark
// can be tested first.
QTEST_MAIN(HomeControllerTest)
#include "tst_home_controller.moc"

/*
 * Runs the search controller on a real catalogue file and checks its results, its models and the
 * pages it opens. Every test starts with a fresh fake platform, a saved login and an empty
 * catalogue file, which the test fills before it starts the controller. The controller reads the
 * catalogue through the platform's services, while the tests write to the same file through their
 * own handle. Navigator, notices and account session are process-wide, so they are put back to a
 * known state between tests.
 */
#include "AccountsTestSupport.h"
#include "CatalogueTestSupport.h"
#include "SearchController.h"

#include "core/accounts/AccountPreferenceKeys.h"
#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppStrings.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/player/PlayerRequests.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace AccountsTestSupport;

// The search screen over a real catalogue file: the three reads, matching per keystroke with the 40 a
// kind limit, the filters, opening hits and the re-read after a details screen.
class SearchControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void blankTextShowsTheStartViewAndNoCount_data();
    void blankTextShowsTheStartViewAndNoCount();
    void oneLetterShowsTheSectionsAtOnce();
    void fiftyFiveChannelsAndThreeMoviesGiveFortyThreeResults();
    void seriesFilterShowsNoResultsAndKeepsTheText();
    void openedWithATitleAndMoviesShowsOnlyMovies();
    void channelsWithOneStreamIdAreNotMerged();
    void liveHitOpensThePlayerOnTheShownChannelsAtThatChannel();
    void liveHitWithoutStoredHostShowsTheMissingLoginNotice();
    void failedReadEndsTheSpinnerWithTheErrorView();
    void movieReadAgainAfterItsDetailsCloseShowsNewMarks();
    void brandingComesFromTheServerDetails();

private:
    std::unique_ptr<SearchController> startController(const QString& text = {}, const QString& filter = {});
    // 55 "News n" channels, 3 "News film" movies, series "Drama" and "Comedy".
    void fillCatalogue();

    std::unique_ptr<FakePlatform> m_platform;
    // Tests write through its open(); the controller reaches the same file by the path given to
    // the services in init.
    std::unique_ptr<CatalogueFile> m_catalogue;
};

void SearchControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // The singletons keep their state from test to test, so the session, the page stack and a
    // visible notice are cleared first.
    AccountAccess::instance().endSession();
    // Leaves the search page alone on the stack, so a depth of 2 later means that exactly one page
    // was opened.
    Navigator::instance().pushAndRemoveAll(Pages::search());
    NoticeHost::instance().hideCurrent();
    SaveUserItem item = providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    // "dark" is a readable colour and "theme" is not; brandingComesFromTheServerDetails relies on
    // both.
    item.serverDetails = nlohmann::ordered_json{{"colors", {{"dark", "#102030"}, {"theme", "0xZZ"}}},
                                                {"icon", "http://img.example/icon.png"}};
    // This login supplies the host that openLive hands to the player.
    awaitTask(LocalStorageService().saveLoginResult(success(item)));
    m_catalogue = std::make_unique<CatalogueFile>();
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
}

// Drops player or details pages that a test left open while the catalogue and platform still
// exist.
void SearchControllerTest::cleanup()
{
    Navigator::instance().pushAndRemoveAll(Pages::search());
    m_catalogue.reset();
    m_platform.reset();
}

void SearchControllerTest::fillCatalogue()
{
    const auto database = m_catalogue->open();
    QList<ChannelResponseModel> channels;
    // Stream ids 100 to 154 with names News 0 to News 54: fifteen more than the limit of 40.
    for (int i = 0; i < 55; ++i)
        channels.append(channelModel(QString::number(100 + i), QStringLiteral("News %1").arg(i)));
    // Matches none of the texts searched for in these tests, so it would show up as a wrong extra
    // hit.
    channels.append(channelModel(QStringLiteral("900"), QStringLiteral("Sport")));
    awaitTask(database->insertChannels(channels));
    // "NEWS film C" differs in case to show that matching ignores it, and "Drama film" shares a
    // word with a series so that the filter between kinds can be tested.
    awaitTask(database->insertMovies(
        listOf(movieModel(QStringLiteral("10"), QStringLiteral("News film A"), QStringLiteral("1"),
                          QStringLiteral("3000"), QStringLiteral("7.5")),
               movieModel(QStringLiteral("11"), QStringLiteral("News film B"), QStringLiteral("1"),
                          QStringLiteral("2000")),
               movieModel(QStringLiteral("12"), QStringLiteral("NEWS film C"), QStringLiteral("1"),
                          QStringLiteral("1000")),
               movieModel(QStringLiteral("13"), QStringLiteral("Drama film")))));
    awaitTask(database->insertSeries(listOf(seriesModel(QStringLiteral("20"), QStringLiteral("Drama")),
                                            seriesModel(QStringLiteral("21"), QStringLiteral("Comedy")))));
}

// Returns once the reads are over, because results are only meaningful after that.
std::unique_ptr<SearchController> SearchControllerTest::startController(const QString& text,
                                                                        const QString& filter)
{
    auto controller = std::make_unique<SearchController>();
    controller->start(text, filter);
    // QTRY_VERIFY leaves its function with a plain return, which does not compile where a value
    // must be returned, hence the lambda. On a timeout only the lambda is left: the failure is
    // recorded and the caller still gets the controller.
    [&] { QTRY_VERIFY(!controller->loading()); }();
    return controller;
}

void SearchControllerTest::blankTextShowsTheStartViewAndNoCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces only") << QStringLiteral("   ");
}

void SearchControllerTest::blankTextShowsTheStartViewAndNoCount()
{
    QFETCH(QString, text);
    // The catalogue is filled so that a count of 0 comes from the blank text and not from a lack
    // of titles.
    fillCatalogue();
    const auto controller = startController(text);
    QVERIFY(!controller->failed());
    // Spaces alone do not count as a query either.
    QVERIFY(!controller->hasQuery());
    QCOMPARE(controller->totalResults(), 0);
    QCOMPARE(controller->channelsModel()->rowCount(), 0);
}

void SearchControllerTest::oneLetterShowsTheSectionsAtOnce()
{
    fillCatalogue();
    const auto controller = startController();
    // Attached after the start, so it does not count signals from the initial read.
    QSignalSpy results(controller.get(), &SearchController::resultsChanged);
    controller->setSearchText(QStringLiteral("d"));
    // At once: no delay, no event loop turn.
    QCOMPARE(results.size(), 1);
    // "Drama", "Comedy"; "Drama film".
    QCOMPARE(controller->filteredSeries().size(), 2);
    QCOMPARE(controller->filteredMovies().size(), 1);
    QCOMPARE(controller->seriesModel()->rowCount(), 2);
    QCOMPARE(controller->totalResults(), 3);
}

void SearchControllerTest::fiftyFiveChannelsAndThreeMoviesGiveFortyThreeResults()
{
    fillCatalogue();
    const auto controller = startController();
    // The spaces around the text and its capitals must not matter.
    controller->setSearchText(QStringLiteral(" NEWS "));
    QCOMPARE(controller->filteredChannels().size(), 40);
    QCOMPARE(controller->filteredChannels().first().name, QStringLiteral("News 0"));
    // All 55 News channels match, but only the first 40 in order are kept, News 0 to News 39.
    QCOMPARE(controller->filteredChannels().last().name, QStringLiteral("News 39"));
    QCOMPARE(namesOf(controller->filteredMovies()),
             (QStringList{"News film A", "News film B", "NEWS film C"}));
    QCOMPARE(controller->filteredSeries().size(), 0);
    // The total counts the hits shown, 40 channels + 3 movies + 0 series = 43, and not the 58 that
    // match.
    QCOMPARE(controller->totalResults(), 43);
    QCOMPARE(AppStrings::of(QStringLiteral("en")).resultsCount(controller->totalResults()),
             QStringLiteral("43 results"));
    QCOMPARE(controller->moviesModel()->data(controller->moviesModel()->index(0),
                                             SearchResultsModel::SubtitleRole),
             QStringLiteral("Movie \u2022 \u2605 7.5"));
}

void SearchControllerTest::seriesFilterShowsNoResultsAndKeepsTheText()
{
    fillCatalogue();
    const auto controller = startController();
    controller->setSearchText(QStringLiteral("news"));
    controller->setFilter(QStringLiteral("series"));
    QCOMPARE(controller->searchText(), QStringLiteral("news"));
    QVERIFY(controller->hasQuery());
    // The filter leaves only series, and neither "Drama" nor "Comedy" contains "news".
    QCOMPARE(controller->totalResults(), 0);
    QCOMPARE(controller->channelsModel()->rowCount(), 0);
    QCOMPARE(controller->moviesModel()->rowCount(), 0);
}

void SearchControllerTest::openedWithATitleAndMoviesShowsOnlyMovies()
{
    fillCatalogue();
    // "Drama" is also the name of a series, so the empty series list below is the work of the
    // filter.
    const auto controller = startController(QStringLiteral("Drama"), QStringLiteral("movies"));
    QCOMPARE(controller->searchText(), QStringLiteral("Drama"));
    QCOMPARE(controller->filter(), QStringLiteral("movies"));
    QCOMPARE(namesOf(controller->filteredMovies()), QStringList{"Drama film"});
    QCOMPARE(controller->filteredSeries().size(), 0);
    QCOMPARE(controller->filteredChannels().size(), 0);
}

void SearchControllerTest::channelsWithOneStreamIdAreNotMerged()
{
    const auto database = m_catalogue->open();
    // Stream id and name are equal and only the third argument differs, so merging by either would
    // lose a channel.
    awaitTask(
        database->insertChannels(listOf(channelModel(QStringLiteral("1"), QStringLiteral("Arte"), "1"),
                                        channelModel(QStringLiteral("1"), QStringLiteral("Arte"), "2"))));
    const auto controller = startController(QStringLiteral("arte"));
    QCOMPARE(controller->filteredChannels().size(), 2);
}

void SearchControllerTest::liveHitOpensThePlayerOnTheShownChannelsAtThatChannel()
{
    fillCatalogue();
    const auto controller = startController(QStringLiteral("news 1"));
    // News 1, News 10 .. News 19
    QCOMPARE(controller->filteredChannels().size(), 11);
    // The index counts within the hits: 0 is News 1, 1 is News 10, 2 is News 11 and 3 is News 12.
    controller->openLive(3);

    QCOMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page player = Navigator::instance().pages().constLast();
    QCOMPARE(player.url, Pages::livePlayer());
    const LivePlayerRequestPtr request =
        playerRequestFrom<LivePlayerRequest>(player.properties.value(QStringLiteral("request")));
    QVERIFY(request);
    QCOMPARE(request->channel.name, QStringLiteral("News 12"));
    // The player gets the whole list of hits, and initialIndex is a position in that list, so the
    // two must belong together.
    QCOMPARE(request->channels, controller->filteredChannels());
    QCOMPARE(request->initialIndex, 3);
    QCOMPARE(request->categoryTitle, AppStrings::of().searchResults());
    QCOMPARE(request->host, QStringLiteral("http://host:8080"));
    QCOMPARE(request->streamType, QStringLiteral("ts"));
    QVERIFY(request->guide.isEmpty());
    QVERIFY(!request->guideLoader);
    QVERIFY(!NoticeHost::instance().isVisible());
}

void SearchControllerTest::liveHitWithoutStoredHostShowsTheMissingLoginNotice()
{
    fillCatalogue();
    // Both keys are removed after init has stored the login, and before the controller starts.
    awaitTask(m_platform->preferences->remove(QString(AccountPreferenceKeys::kActiveHost)));
    awaitTask(m_platform->preferences->remove(QString(AccountPreferenceKeys::kPlayerApiUrl)));
    // With a notice already showing, the text check below proves that the new one took its place.
    NoticeHost::instance().show(QStringLiteral("earlier notice"));
    const auto controller = startController(QStringLiteral("news"));
    controller->openLive(0);

    // Still the search page alone: no player was opened.
    QCOMPARE(Navigator::instance().depth(), 1);
    QVERIFY(NoticeHost::instance().isVisible());
    QCOMPARE(NoticeHost::instance().text(), AppStrings::of().missingPlayerLoginData());
    QCOMPARE(NoticeHost::instance().background().rgba(), 0xFF2B2B2Bu);
}

void SearchControllerTest::failedReadEndsTheSpinnerWithTheErrorView()
{
    // A folder where the catalogue file should be: the first read fails.
    QTemporaryDir folder;
    // Replaces the services' catalogue before the controller is created, so its reads go to the
    // folder.
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(folder.path());
    auto controller = std::make_unique<SearchController>();
    controller->start(QStringLiteral("news"), {});
    // Waits for loading to end and not for failed(), since a failure that left the spinner running
    // is the case to catch.
    QTRY_VERIFY(!controller->loading());
    QVERIFY(controller->failed());
    QCOMPARE(controller->totalResults(), 0);
}

void SearchControllerTest::movieReadAgainAfterItsDetailsCloseShowsNewMarks()
{
    fillCatalogue();
    // "film b" is found in "News film B" alone, so index 0 is certain to be that movie.
    const auto controller = startController(QStringLiteral("film b"));
    QCOMPARE(controller->filteredMovies().size(), 1);
    QVERIFY(!controller->filteredMovies().first().isFavourite);

    controller->openMovie(0);
    QCOMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page details = Navigator::instance().pages().constLast();
    QCOMPARE(details.url, Pages::builtOrPlaceholder(Pages::movieDetails()));
    // The details page takes the catalogue row itself.
    const std::optional<Movy> opened =
        TitlePages::rowFrom<Movy>(details.properties.value(QStringLiteral("movie")));
    QVERIFY(opened);
    QCOMPARE(opened->name, QStringLiteral("News film B"));
    QCOMPARE(opened->streamId, QStringLiteral("11"));

    // The details screen marks it, then closes.
    awaitTask(m_catalogue->open()->setMovieFavourite(StreamId{QStringLiteral("11")}, true));
    // Going back to the search page sets off that read; it takes event loop turns, hence the QTRY
    // below.
    Navigator::instance().pop();
    QTRY_VERIFY(controller->filteredMovies().first().isFavourite);
    QCOMPARE(controller->moviesModel()->data(controller->moviesModel()->index(0),
                                             SearchResultsModel::FavouriteRole),
             QVariant(true));
}

void SearchControllerTest::brandingComesFromTheServerDetails()
{
    // Needs no titles: colours and icon come from the login saved in init.
    const auto controller = startController();
    // "#102030" has no alpha part and becomes fully opaque, hence the leading FF.
    QCOMPARE(controller->backgroundColor().rgba(), 0xFF102030u);
    // An unreadable accent keeps the default.
    QCOMPARE(controller->accentColor().rgba(), SearchController::kDefaultAccent);
    QCOMPARE(controller->iconUrl(), QStringLiteral("http://img.example/icon.png"));
}

// The colours checked here are plain QColor values, which need no window system.
QTEST_GUILESS_MAIN(SearchControllerTest)
#include "tst_search_controller.moc"

/*
 * Runs the live browser's controller from start to full screen and back, and checks what the user
 * would see and what the player and the provider were asked for. The fixture supplies the
 * catalogue, provider, player and clock; init fills the catalogue and signs in before a test
 * creates its controller. Delays pass only when a test advances the virtual clock, while HTTP
 * replies and database reads finish in real time, so those results are polled with the QTRY
 * macros. Player opens and logged guide requests are counted to prove that nothing extra was
 * started.
 */
#include "LiveBrowserController.h"

#include "core/database/AppDatabase.h"
#include "core/player/ShortEpgLoader.h"

#include <PreviewBrowserFixture.h>

#include <QtTest>

#include <memory>

using namespace fakeprovider;
using namespace std::chrono_literals;

// The live browser's controller over a real catalogue file, the fake provider's guides over real HTTP,
// a fake preview player and its waits in virtual time.
class LiveBrowserControllerTest : public QObject, private PreviewBrowserFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartSelectsTheFirstChannelAndStartsAtOnce();
    void threeQuickPressesOpenOnePreviewAndOneGuide();
    void handOverGivesTheWholeListIndexTitleAndGuide_data();
    void handOverGivesTheWholeListIndexTitleAndGuide();
    void returnFromFullScreenRestartsOnlyInTheForeground();
    void favouritesViewLosingItsLastHeartSelectsNothing();
    void filterMatchesTrimmedQueryInAnyCaseAndKeepsTheSelection();
    void failedDatabaseReadEndsTheSpinnerWithRetry();
    void coloursFollowTheOneColourRule_data();
    void coloursFollowTheOneColourRule();
    void listAndLookNeverWaitForTheCredentialStore();

private:
    // Starts the controller and waits for the first channel's preview and guide.
    std::unique_ptr<LiveBrowserController> startController();
    int guideRequests() const;
};

void LiveBrowserControllerTest::init()
{
    // A failed check leaves init at once, so the catalogue below is opened only after the fixture
    // has been set up.
    QVERIFY2(setUpBrowser(Pages::liveBrowser()), qPrintable(m_provider->error()));
    const auto database = m_catalogue->open();
    awaitTask(database->insertLiveCategories(
        listOf(categoryModel(QStringLiteral("1"), QStringLiteral("News"), CategoryType::live),
               categoryModel(QStringLiteral("2"), QStringLiteral("Sports"), CategoryType::live),
               categoryModel(QStringLiteral("9"), QStringLiteral("Empty"), CategoryType::live))));
    // Only 102 and 108 are put in category 2, and category 9 gets no channel. The expected indexes
    // and list sizes in the tests below depend on this content and on the order 101, 102, 107,
    // 108.
    awaitTask(database->insertChannels(
        listOf(channelModel(QStringLiteral("101"), QStringLiteral("Corvane News HD")),
               channelModel(QStringLiteral("102"), QStringLiteral("Atlas Sport 1"), QStringLiteral("2")),
               channelModel(QStringLiteral("107"), QStringLiteral("Orbit Docs")),
               channelModel(QStringLiteral("108"), QStringLiteral("Harbor news"), QStringLiteral("2")))));
    signIn();
}

void LiveBrowserControllerTest::cleanup()
{
    tearDownBrowser(Pages::liveBrowser());
}

std::unique_ptr<LiveBrowserController> LiveBrowserControllerTest::startController()
{
    return startBrowser<LiveBrowserController>();
}

int LiveBrowserControllerTest::guideRequests() const
{
    // Counts what reached the provider, so a guide served from the cache leaves the number
    // unchanged.
    return actionRequests(QStringLiteral("get_short_epg"));
}

void LiveBrowserControllerTest::firstStartSelectsTheFirstChannelAndStartsAtOnce()
{
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->selectedStreamId(), QStringLiteral("101"));
    // An empty category id together with no favourites view stands for the list of all channels.
    QCOMPARE(controller->selectedCategoryId(), QString());
    QVERIFY(!controller->showingFavourites());
    QCOMPARE(controller->channels()->rowCount(), 4);
    // The category without channels is listed too.
    QCOMPARE(controller->categories()->rowCount(), 3);
    // No 450 ms wait: the virtual clock never moved.
    QTRY_COMPARE(m_player->count("open"), 1);
    QTRY_COMPARE(guideRequests(), 1);
    QTRY_VERIFY(!controller->guide()->displayed().value(QStringLiteral("101")).isEmpty());
}

void LiveBrowserControllerTest::threeQuickPressesOpenOnePreviewAndOneGuide()
{
    const auto controller = startController();
    QTRY_COMPARE(m_player->count("open"), 1);
    QTRY_COMPARE(guideRequests(), 1);

    for (const QString& id : {QStringLiteral("102"), QStringLiteral("107"), QStringLiteral("108")}) {
        // Rows are looked up by id at the moment of the press, because a row number depends on the
        // current view and filter.
        controller->pressChannel(controller->channels()->rowOf(id));
        QCOMPARE(controller->selectedStreamId(), id); // the selection follows each press
        m_clock->advance(100ms);
    }
    // The presses came at 0, 100 and 200 ms, and the clock now goes from 300 to 750 ms. Separate
    // waits would end at 450, 550 and 650 ms, all within this step, so a press that failed to
    // cancel the one before it would show up as an extra open.
    m_clock->advance(450ms);

    // One open from the start and one for 108, the last channel pressed.
    QTRY_COMPARE(m_player->count("open"), 2);
    QVERIFY(m_player->openedUrl.endsWith(QStringLiteral("/108.ts")));
    QTRY_COMPARE(guideRequests(), 2);
    QTRY_VERIFY(controller->guide()->displayed().contains(QStringLiteral("108")));
    // Checked again now that the guide has arrived, in case another open or request slipped in
    // meanwhile.
    QCOMPARE(m_player->count("open"), 2);
    QCOMPARE(guideRequests(), 2);

    // One more press: previews and guides are asked in order, so once this one's have come, any left
    // over from the quick presses would have come before them.
    controller->pressChannel(controller->channels()->rowOf(QStringLiteral("107")));
    m_clock->advance(450ms);
    QTRY_VERIFY(m_player->openedUrl.endsWith(QStringLiteral("/107.ts")));
    QTRY_VERIFY(controller->guide()->displayed().contains(QStringLiteral("107")));
    QCOMPARE(m_player->count("open"), 3);
    // The provider's log gives the order as well as the number: 101 from the start, 108 from the
    // quick presses, then 107. Channels 102 and 107 must leave no request of their own from the
    // quick presses.
    QStringList guidesAsked;
    for (const HttpRequest& request : m_provider->player().requestLog())
        if (request.query().queryItemValue(QStringLiteral("action")) == QLatin1String("get_short_epg"))
            guidesAsked << request.query().queryItemValue(QStringLiteral("stream_id"));
    QCOMPARE(guidesAsked, (QStringList{"101", "108", "107"}));
}

void LiveBrowserControllerTest::handOverGivesTheWholeListIndexTitleAndGuide_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("listSize");

    // The index counts from zero in the unfiltered view: 108 is the last of 101, 102, 107, 108, so
    // 3 of 4. In Sports and in the favourites it follows 102, so 1 of 2.
    QTest::newRow("all channels") << "all"
                                  << "All Channels"
                                  << "108" << 3 << 4;
    QTest::newRow("a provider category") << "category"
                                         << "Sports"
                                         << "108" << 1 << 2;
    QTest::newRow("favourites") << "favourites"
                                << "Favourite"
                                << "108" << 1 << 2;
}

void LiveBrowserControllerTest::handOverGivesTheWholeListIndexTitleAndGuide()
{
    QFETCH(QString, view);
    QFETCH(QString, title);
    QFETCH(QString, channel);
    QFETCH(int, index);
    QFETCH(int, listSize);

    {
        // The hearts are stored before the controller starts, so it finds them at its first read.
        // The block also lets go of this database handle before then.
        const auto database = m_catalogue->open();
        awaitTask(database->setChannelFavourite(StreamId(QStringLiteral("102")), true));
        awaitTask(database->setChannelFavourite(StreamId(QStringLiteral("108")), true));
    }
    const auto controller = startController();
    QTRY_COMPARE(m_player->count("open"), 1);
    if (view == "category")
        awaitTask(controller->selectCategory(controller->categories()->categoryAt(1)));
    else if (view == "favourites")
        awaitTask(controller->selectFavouriteCategory());
    QCOMPARE(controller->channels()->rowCount(), listSize);

    controller->pressChannel(controller->channels()->rowOf(channel));
    m_clock->advance(450ms);
    QTRY_VERIFY(controller->guide()->displayed().contains(channel));
    // Kept for later: the player must receive this same guide, and its loader must return it
    // again.
    const QList<EpgProgram> shownGuide = controller->guide()->displayed().value(channel);
    const int opens = m_player->count("open");
    QTRY_COMPARE(m_player->count("open"), opens);

    // The filter hides the channel's neighbours; the player still gets the whole category.
    controller->setSearchQuery(QStringLiteral("harbor"));
    QCOMPARE(controller->channels()->rowCount(), 1);
    controller->pressChannel(0); // the selected channel again
    QTRY_VERIFY(controller->openingFullScreen());
    // Wait until the pause has been scheduled before advancing. Time that passes earlier would not
    // count towards it, and the player page would never come.
    QTRY_COMPARE(m_clock->pendingTimers(), 1); // the 300 ms pause after the stop
    QCOMPARE(m_player->calls.constLast().name, QStringLiteral("stop"));
    m_clock->advance(300ms);
    QTRY_VERIFY(topPlayerRequest() != nullptr);

    const LivePlayerRequest* request = topPlayerRequest();
    QCOMPARE(request->channel.streamId, channel);
    QCOMPARE(request->channels.size(), listSize);
    QCOMPARE(request->initialIndex, index);
    // The index must fit the list it is sent with, not the filtered rows on the screen.
    QCOMPARE(request->channels.at(index).streamId, channel);
    QCOMPARE(request->categoryTitle, title);
    QCOMPARE(request->streamType, QStringLiteral("ts"));
    QCOMPARE(request->host, m_provider->playerHost());
    // Just the opened channel's guide goes along, although 101's was asked for at the start as
    // well.
    QCOMPARE(request->guide.keys(), QList<QString>{channel});
    QCOMPARE(request->guide.value(channel), shownGuide);
    QVERIFY(request->guideLoader);
    // Taken just before the loader runs, so that the comparison afterwards shows it caused no
    // request.
    const int requests = guideRequests();
    QCOMPARE(awaitTask(request->guideLoader(channel)), shownGuide); // shares the browser's cache
    QCOMPARE(guideRequests(), requests);
}

// Steps through the ways back from full screen, naming each step before acting, so that the list
// of opens tells which step caused a preview and not merely how many there were.
void LiveBrowserControllerTest::returnFromFullScreenRestartsOnlyInTheForeground()
{
    const auto controller = startController();
    QTRY_COMPARE(m_player->count("open"), 1);
    QTRY_COMPARE(guideRequests(), 1);
    // Which step each preview opened in. Previews open in the order they are asked, so a restart wrongly
    // asked by an earlier step opens before the next step's preview.
    QString step = QStringLiteral("start");
    // Begins with "start" because that preview opened before the hook below was in place.
    QStringList openedIn{step};
    // The hook wraps the fake player's own handler, captured before it is replaced, and still
    // calls it. Without that call the fake would no longer do its usual work on an open.
    m_player->onOpen = [&step, &openedIn, opened = m_player->onOpen](FakeMediaPlayer& player) {
        openedIn << step;
        opened(player);
    };
    controller->openSelected();
    QTRY_COMPARE(m_clock->pendingTimers(), 1);
    m_clock->advance(300ms);
    QTRY_VERIFY(topPlayerRequest() != nullptr);

    // Hidden and shown again while the player is up: nothing restarts.
    step = QStringLiteral("hidden while the player is up");
    controller->setForeground(false);
    controller->setForeground(true);
    // A full preview wait passes, so a restart scheduled by either foreground change would have
    // come due here.
    m_clock->advance(450ms);
    QCOMPARE(m_player->count("open"), 1);

    // Closed while the app is in the background: still nothing.
    step = QStringLiteral("closed in the background");
    controller->setForeground(false);
    Navigator::instance().pop();
    // Leaving the player page is noticed asynchronously; the open count means something only once
    // the controller has seen it.
    QTRY_VERIFY(!controller->openingFullScreen());
    QCOMPARE(m_player->count("open"), 1);

    // Back in the foreground: guide from the cache and preview, after the 450 ms wait.
    step = QStringLiteral("foreground");
    controller->setForeground(true);
    m_clock->advance(450ms);
    QTRY_COMPARE(m_player->count("open"), 2);
    // Still the single request from the start: the guide shown again was not fetched a second
    // time.
    QCOMPARE(guideRequests(), 1);
    QVERIFY(controller->guide()->displayed().contains(QStringLiteral("101")));

    // Closed in the foreground: preview and guide restart at once.
    controller->openSelected();
    QTRY_COMPARE(m_clock->pendingTimers(), 1);
    m_clock->advance(300ms);
    QTRY_VERIFY(topPlayerRequest() != nullptr);
    step = QStringLiteral("closed in the foreground");
    // The clock is not advanced after this pop, so a restart that waited 450 ms would never appear
    // and the next check would time out.
    Navigator::instance().pop();
    QTRY_COMPARE(openedIn.constLast(), step);
    // The two background steps are missing from the list, which shows that neither of them opened
    // a preview, not even late.
    QCOMPARE(openedIn, (QStringList{"start", "foreground", "closed in the foreground"}));
    QCOMPARE(m_player->count("open"), 3);
}

// With 107 as the only favourite, removing its heart empties the view that is on screen.
// Selection, guide and preview must all go, and the controller must not jump back to the full
// list.
void LiveBrowserControllerTest::favouritesViewLosingItsLastHeartSelectsNothing()
{
    {
        const auto database = m_catalogue->open();
        awaitTask(database->setChannelFavourite(StreamId(QStringLiteral("107")), true));
    }
    const auto controller = startController();
    QTRY_COMPARE(m_player->count("open"), 1);
    awaitTask(controller->selectFavouriteCategory());
    QCOMPARE(controller->selectedStreamId(), QStringLiteral("107"));
    QVERIFY(controller->selectedChannelIsFavourite());
    // Switching the view selected 107 in place of 101, which opens a second preview. Waiting for
    // it makes sure that there is a running preview for the toggle to stop.
    QTRY_COMPARE(m_player->count("open"), 2);

    awaitTask(controller->toggleSelectedChannelFavourite());

    QCOMPARE(controller->channels()->rowCount(), 0);
    QVERIFY(!controller->hasSelection());
    QVERIFY(controller->guide()->displayed().isEmpty());
    QTRY_COMPARE(m_player->calls.constLast().name, QStringLiteral("stop"));
    QVERIFY(controller->showingFavourites());
}

void LiveBrowserControllerTest::filterMatchesTrimmedQueryInAnyCaseAndKeepsTheSelection()
{
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());
    controller->pressChannel(controller->channels()->rowOf(QStringLiteral("102")));

    // Trimmed and compared without case, this matches "Corvane News HD" and "Harbor news" but not
    // the selected "Atlas Sport 1".
    controller->setSearchQuery(QStringLiteral("  NEWS "));
    QCOMPARE(controller->channels()->rowCount(), 2);
    QCOMPARE(controller->channels()->channelAt(0)->streamId, QStringLiteral("101"));
    QCOMPARE(controller->channels()->channelAt(1)->streamId, QStringLiteral("108"));
    // The hidden selection stays selected.
    QCOMPARE(controller->selectedStreamId(), QStringLiteral("102"));

    // An empty query lifts the filter and brings the four channels back.
    controller->setSearchQuery(QString());
    QCOMPARE(controller->channels()->rowCount(), 4);
}

// Makes the read fail for real by renaming the table in the catalogue file, then undoes that and
// retries on the same controller. The retry has to end as a normal first start does, with the
// first channel selected.
void LiveBrowserControllerTest::failedDatabaseReadEndsTheSpinnerWithRetry()
{
    // The table is away while the screen reads, and back before the user retries.
    execOnFile(m_catalogue->path(), QStringLiteral("ALTER TABLE channels RENAME TO channels_away"));
    const auto controller = startController();
    QTRY_VERIFY(controller->loadFailed());
    QVERIFY(!controller->loading());
    QCOMPARE(controller->channels()->rowCount(), 0);

    execOnFile(m_catalogue->path(), QStringLiteral("ALTER TABLE channels_away RENAME TO channels"));
    controller->retry();
    // Both flags are awaited together, so the rows are counted only when the retry has finished
    // and succeeded.
    QTRY_VERIFY(!controller->loading() && !controller->loadFailed());
    QCOMPARE(controller->channels()->rowCount(), 4);
    QCOMPARE(controller->selectedStreamId(), QStringLiteral("101"));
}

void LiveBrowserControllerTest::coloursFollowTheOneColourRule_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("accent");

    // Built with fromRgba because QColor's plain QRgb constructor ignores the alpha byte and makes
    // the colour opaque.
    const QColor defaultBackground = QColor::fromRgba(LiveBrowserController::kDefaultBackground);
    const QColor defaultAccent = QColor::fromRgba(LiveBrowserController::kDefaultAccent);
    // Six digits get full alpha: "#101010" becomes 0xFF101010.
    QTest::newRow("lower-case colour map, hashed six digits")
        << R"({"colors": {"dark": "#101010", "theme": "#00FF00"}})" << QColor::fromRgba(0xFF101010)
        << QColor::fromRgba(0xFF00FF00);
    // Alpha comes first and the hash is optional: "80112233" is alpha 80 with colour 112233. The
    // lower-case map's 445566 loses, and as neither map has a theme, the accent keeps its default.
    QTest::newRow("upper-case keys first, eight digits carry alpha")
        << R"({"Colors": {"Dark": "80112233"}, "colors": {"dark": "#445566"}})"
        << QColor::fromRgba(0x80112233) << defaultAccent;
    // The lengths are wrong with and without a hash, so each colour falls back on its own default.
    QTest::newRow("three digits keep the default, never transparent")
        << R"({"Colors": {"Dark": "ABC", "Theme": "#12"}})" << defaultBackground << defaultAccent;
    // A string where an object is expected must give the defaults and not stop the start.
    QTest::newRow("a colour map that is no map")
        << R"({"Colors": "#101010"})" << defaultBackground << defaultAccent;
}

void LiveBrowserControllerTest::coloursFollowTheOneColourRule()
{
    QFETCH(QString, details);
    QFETCH(QColor, background);
    QFETCH(QColor, accent);

    // Signs in again over init's plain account, before the controller is created, so that the
    // details are there when it starts.
    signIn(nlohmann::ordered_json::parse(details.toStdString()));
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->backgroundColor(), background);
    QCOMPARE(controller->accentColor(), accent);
}

void LiveBrowserControllerTest::listAndLookNeverWaitForTheCredentialStore()
{
    signIn(nlohmann::ordered_json::parse(R"({"Colors": {"Dark": "#101010", "Theme": "#20C0A0"}})"));
    // Set after signing in and before the start, so the silence meets the controller's own reads.
    // The checks below cover only the list, the selection and the colours, which must appear
    // without an answer from the store; preview and guide are left out.
    m_platform->credentials.silent = true; // a keyring that takes its time (locked, or a slow session)
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->channels()->rowCount(), 4);
    QCOMPARE(controller->selectedStreamId(), QStringLiteral("101"));
    // The plain constructor is enough here, since both expected colours are opaque.
    QCOMPARE(controller->backgroundColor(), QColor(0xFF101010));
    QCOMPARE(controller->accentColor(), QColor(0xFF20C0A0));
}

// Runs with a core application only: the player is a fake, and QColor works as a plain value
// without a GUI application.
QTEST_GUILESS_MAIN(LiveBrowserControllerTest)
#include "tst_live_browser_controller.moc"

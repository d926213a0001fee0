/*
 * Runs the replay browser's controller from start to finish: loading the channel list, selecting,
 * previewing, fetching guides, opening the player and recovering from failures. Before a test,
 * init() fills the catalogue and signs in; the test then adjusts accounts, faults or the database
 * and calls startController(), because the first load starts from what it finds then. Delays run
 * on a virtual clock that moves only when a test advances it, while database and HTTP answers
 * arrive through the event loop and are awaited with the QTRY macros. Results are read from the
 * controller, from the fake player's call list and from the provider's request log.
 */
#include "ReplayController.h"
#include "ReplayGuideLoader.h"

#include "core/database/AppDatabase.h"
#include "core/player/PreviewController.h"
#include "core/player/StreamLinks.h"

#include <PreviewBrowserFixture.h>
#include <RouteFaults.h>

#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace fakeprovider;
using namespace std::chrono_literals;

namespace {

// Gives a channel the archive flag that decides whether it is listed; the default 1 makes it a
// replay channel.
ChannelResponseModel archived(const QString& streamId, const QString& name, qint64 archive = 1)
{
    ChannelResponseModel channel = channelModel(streamId, name);
    channel.tvArchive = archive;
    // Channel 101 is stored without a category so that the first test can check the text shown in
    // its place.
    if (streamId == QLatin1String("101"))
        channel.categoryName.clear();
    return channel;
}

// Account records whose current account cannot be read until told otherwise.
class FailingAccounts : public LocalStorageService {
public:
    // Public and changeable, so a test can repair the account records after the controller has
    // failed on them once.
    bool failing = true;
    QCoro::Task<std::optional<SaveUserItem>> getCurrentUser() const override
    {
        // The co_return below makes this function a coroutine, so the exception is kept in the
        // task and reaches the caller at its co_await, not at the call.
        if (failing)
            throw std::runtime_error("account records unreadable");
        co_return co_await LocalStorageService::getCurrentUser();
    }
    // Both readers fail alike, so the test does not depend on which of them the controller uses.
    QCoro::Task<std::optional<SaveUserItem>> getCurrentUserWithoutPassword() const override
    {
        if (failing)
            throw std::runtime_error("account records unreadable");
        co_return co_await LocalStorageService::getCurrentUserWithoutPassword();
    }
};

} // namespace

// The replay browser's controller over a real catalogue file, the fake provider's archive tables over
// real HTTP, a fake preview player and its waits in virtual time.
class ReplayControllerTest : public QObject, private PreviewBrowserFixture {
    Q_OBJECT

private slots:
    // QtTest runs init() before and cleanup() after each test function, and for table-driven tests
    // around each row, so no row sees the catalogue or login changes of another.
    void init();
    void cleanup();

    void onlyArchivedChannelsAreListedAndTheFirstStartsAtOnce();
    void noArchivedChannelShowsTheEmptyViewAndAsksNothing();
    void threeQuickPressesOpenOnePreviewAndApplyOneGuide();
    void pressOnTheSelectedRowHandsTheFilteredListToThePlayer_data();
    void pressOnTheSelectedRowHandsTheFilteredListToThePlayer();
    void pressWhileThePlayerOpensDoesNothing();
    void filterKeepsTheSelectionAndItsPreview();
    void backgroundStopsThePreviewAndVoidsTheGuide();
    void failedReadEndsTheSpinnerWithRetry_data();
    void failedReadEndsTheSpinnerWithRetry();
    void hostFallsBackToPlayerApiThenDnsUrl_data();
    void hostFallsBackToPlayerApiThenDnsUrl();
    void serverColoursTakeHashOrHexPrefix_data();
    void serverColoursTakeHashOrHexPrefix();
    void timeFractionFollowsTheClock_data();
    void timeFractionFollowsTheClock();
    void listAndLookNeverWaitForTheCredentialStore();

private:
    // The caller owns the controller and holds it in a local variable, so it is destroyed before
    // cleanup() takes down the services it uses.
    std::unique_ptr<ReplayController> startController(std::function<QDateTime()> now = {});
    int tableRequests() const;
    // The channels whose tables were asked for, in order.
    QStringList tablesAskedFor() const;
};

void ReplayControllerTest::init()
{
    QVERIFY2(setUpBrowser(Pages::replayBrowser()), qPrintable(m_provider->error()));
    const auto database = m_catalogue->open();
    // Five channels go in and three qualify: 102 has archive 0 and 109 has archive 2, which leaves
    // 101, 107 and 108. Many row numbers and lists below rest on this set and its order.
    awaitTask(
        database->insertChannels(listOf(archived(QStringLiteral("102"), QStringLiteral("Atlas Sport 1"), 0),
                                        archived(QStringLiteral("101"), QStringLiteral("Corvane News HD")),
                                        archived(QStringLiteral("107"), QStringLiteral("Orbit Docs")),
                                        archived(QStringLiteral("109"), QStringLiteral("Two Days"), 2),
                                        archived(QStringLiteral("108"), QStringLiteral("Harbor news")))));
    // Signs in with the default account; tests that need another host or other colours sign in
    // again before they start the controller.
    signIn();
}

void ReplayControllerTest::cleanup()
{
    tearDownBrowser(Pages::replayBrowser());
}

std::unique_ptr<ReplayController> ReplayControllerTest::startController(std::function<QDateTime()> now)
{
    ReplayController::Hooks hooks;
    // Without an argument this hands over an empty function, so the controller gets no clock from
    // the test.
    hooks.now = std::move(now);
    return startBrowser<ReplayController>(std::move(hooks));
}

int ReplayControllerTest::tableRequests() const
{
    return actionRequests(QStringLiteral("get_simple_data_table"));
}

QStringList ReplayControllerTest::tablesAskedFor() const
{
    QStringList streamIds;
    // Walks the log in the order of the requests, which lets tests prove that no extra table was
    // asked for between two known ones. Repeated requests for one channel stay in the list as
    // duplicates.
    for (const HttpRequest& request : m_provider->player().requestLog())
        if (request.query().queryItemValue(QStringLiteral("action")) ==
            QLatin1String("get_simple_data_table"))
            streamIds << request.query().queryItemValue(QStringLiteral("stream_id"));
    return streamIds;
}

void ReplayControllerTest::onlyArchivedChannelsAreListedAndTheFirstStartsAtOnce()
{
    const auto controller = startController();
    // The macro keeps the event loop running while it waits; a plain check here would come before
    // the asynchronous load could finish.
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->loadFailed());
    QCOMPARE(controller->channels()->rowCount(), 3); // archive 0 and archive 2 are left out
    QCOMPARE(controller->channels()->channelAt(0)->streamId, QStringLiteral("101"));
    QCOMPARE(controller->channels()->channelAt(2)->streamId, QStringLiteral("108"));
    // The first listed channel is selected by the load itself, without a press.
    QCOMPARE(controller->selectedStreamId(), QStringLiteral("101"));
    // No 450 ms wait: the virtual clock never moved.
    QTRY_COMPARE(m_player->count("open"), 1);
    QTRY_COMPARE(tableRequests(), 1);
    // Waits for programmes and not just for the request, because the selected title and time range
    // checked next come from the received guide.
    QTRY_VERIFY(!controller->guide()->shown().value(QStringLiteral("101")).isEmpty());
    QVERIFY(!controller->selectedProgrammeTitle().isEmpty());
    QVERIFY(!controller->selectedProgrammeTimeRange().isEmpty());
    QCOMPARE(controller->selectedCategoryName(), QStringLiteral("No category"));
}

void ReplayControllerTest::noArchivedChannelShowsTheEmptyViewAndAsksNothing()
{
    // Changes the file before the controller exists, so its first read already finds no archived
    // channel.
    execOnFile(m_catalogue->path(), QStringLiteral("UPDATE channels SET tv_archive = 0"));
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->channels()->rowCount(), 0);
    QVERIFY(!controller->hasSelection());
    // The load's last step asks whether the account can play; a check asked after it is answered after
    // it, when a preview or guide for a selection would have been asked.
    QVERIFY(!awaitTask(m_platform->services->streams->canPlay(QString())));
    QCOMPARE(m_player->count("open"), 0);
    QCOMPARE(tableRequests(), 0);
}

void ReplayControllerTest::threeQuickPressesOpenOnePreviewAndApplyOneGuide()
{
    const auto controller = startController();
    // Lets the automatic start of channel 101 finish first. It accounts for one preview and one
    // table, so the totals below start from 1.
    QTRY_COMPARE(m_player->count("open"), 1);
    QTRY_COMPARE(tableRequests(), 1);

    controller->setSearchQuery(QString());
    // The presses fall at 0, 100 and 200 ms, each within the 450 ms delay of the one before, so
    // only the last one may lead to a preview and a guide.
    for (const QString& id : {QStringLiteral("107"), QStringLiteral("108"), QStringLiteral("107")}) {
        controller->pressChannel(controller->channels()->rowOf(id));
        // The selection follows a press at once; only the preview and the guide wait for the
        // delay.
        QCOMPARE(controller->selectedStreamId(), id);
        m_clock->advance(100ms);
    }
    // The loop has already moved 100 ms past the last press, so the clock now stands 550 ms after
    // it and the delay has surely run out.
    m_clock->advance(450ms);

    // One opening for 101 at the start plus one for 107; three separate openings would have given
    // 4.
    QTRY_COMPARE(m_player->count("open"), 2);
    QVERIFY(m_player->openedUrl.endsWith(QStringLiteral("/107.ts")));
    QTRY_COMPARE(tableRequests(), 2);
    QTRY_VERIFY(controller->guide()->shown().contains(QStringLiteral("107")));
    QCOMPARE(m_player->count("open"), 2);
    QCOMPARE(tableRequests(), 2);
    // Channel 108 was selected for only 100 ms, so its table must not have been fetched.
    QVERIFY(!controller->guide()->cache().contains(QStringLiteral("108")));

    // One more press: previews and tables are asked in order, so once this one's have come, any left
    // over from the quick presses would have come before them.
    controller->pressChannel(controller->channels()->rowOf(QStringLiteral("108")));
    m_clock->advance(450ms);
    QTRY_VERIFY(m_player->openedUrl.endsWith(QStringLiteral("/108.ts")));
    QTRY_VERIFY(controller->guide()->shown().contains(QStringLiteral("108")));
    QCOMPARE(m_player->count("open"), 3);
    // The order shows that 107 was asked for once although it was pressed twice, and that 108 came
    // only from the last press.
    QCOMPARE(tablesAskedFor(), (QStringList{"101", "107", "108"}));
}

void ReplayControllerTest::pressOnTheSelectedRowHandsTheFilteredListToThePlayer_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("index");

    QTest::newRow("whole list") << QString() << QStringList{"101", "107", "108"} << 0;
    // The blank before NEWS and its capitals must not matter: the search finds "Corvane News HD"
    // and "Harbor news".
    QTest::newRow("filtered, channel inside") << QStringLiteral(" NEWS") << QStringList{"101", "108"} << 0;
    // Channel 101 does not match "docs", so it has no position in the list handed over, and the
    // index falls back to 0 instead of a negative number.
    QTest::newRow("filtered out: index 0") << QStringLiteral("docs") << QStringList{"107"} << 0;
    QTest::newRow("nothing matches: an empty list") << QStringLiteral("zzz") << QStringList{} << 0;
}

void ReplayControllerTest::pressOnTheSelectedRowHandsTheFilteredListToThePlayer()
{
    QFETCH(QString, search);
    QFETCH(QStringList, list);
    QFETCH(int, index);

    const auto controller = startController();
    QTRY_COMPARE(m_player->count("open"), 1);
    QTRY_COMPARE(tableRequests(), 1);
    controller->setSearchQuery(search);
    QCOMPARE(controller->selectedStreamId(), QStringLiteral("101")); // the search never moves the selection

    // A row that is filtered out cannot be pressed, and rowOf() then gives a negative number. The
    // preview of the selected channel can still be clicked, so that way in is used instead.
    if (controller->channels()->rowOf(QStringLiteral("101")) >= 0)
        controller->pressChannel(controller->channels()->rowOf(QStringLiteral("101")));
    else
        controller->openSelected(); // the preview video
    QTRY_VERIFY(controller->openingPlayer());
    // Waits until the timer exists before the clock is moved; advancing earlier would pass the
    // time before the pause had begun, and the player would never open.
    QTRY_COMPARE(m_clock->pendingTimers(), 1); // the 300 ms pause after the stop
    QCOMPARE(m_player->calls.constLast().name, QStringLiteral("stop"));
    m_clock->advance(300ms);
    // The player page appears only after the pause, so its request is fetched here and not
    // straight after the press.
    QTRY_VERIFY(topPlayerRequest() != nullptr);

    const LivePlayerRequest* request = topPlayerRequest();
    QCOMPARE(request->channel.streamId, QStringLiteral("101"));
    // Collects the ids to compare the list as the search left it, including its order and the case
    // where it is empty.
    QStringList ids;
    for (const Channel& channel : request->channels)
        ids.append(channel.streamId);
    QCOMPARE(ids, list);
    QCOMPARE(request->initialIndex, index);
    QCOMPARE(request->categoryTitle, QStringLiteral("REPLAY"));
    QCOMPARE(request->streamType, QStringLiteral("ts"));
    QCOMPARE(request->host, m_provider->playerHost());
    // The player gets neither guide entries nor a loader to fetch them from the replay browser.
    QVERIFY(request->guide.isEmpty());
    QVERIFY(!request->guideLoader);

    // Closed: the preview restarts at once and the guide is not asked again.
    Navigator::instance().pop();
    QTRY_VERIFY(!controller->openingPlayer());
    // The second opening comes without moving the virtual clock, which proves that the return
    // skips the 450 ms delay.
    QTRY_COMPARE(m_player->count("open"), 2);
    QCOMPARE(tableRequests(), 1);
    // Another channel's table, asked after: once it is shown, a second table for the first channel would
    // have been asked before it.
    controller->setSearchQuery(QString());
    controller->pressChannel(controller->channels()->rowOf(QStringLiteral("107")));
    m_clock->advance(450ms);
    QTRY_VERIFY(controller->guide()->shown().contains(QStringLiteral("107")));
    QCOMPARE(tablesAskedFor(), (QStringList{"101", "107"}));
}

void ReplayControllerTest::pressWhileThePlayerOpensDoesNothing()
{
    const auto controller = startController();
    QTRY_COMPARE(m_player->count("open"), 1);
    // Startup may have stopped the player already, so stops are counted from here and not from
    // zero.
    const int stops = m_player->count("stop");
    // Row 0 is channel 101, which is already selected, so this press opens the player instead of
    // changing the selection.
    controller->pressChannel(0);
    QTRY_COMPARE(m_clock->pendingTimers(), 1);
    // Both ways of opening are tried while the first one is still in its pause; neither may start
    // another timer or stop the preview again.
    controller->pressChannel(0);
    controller->openSelected();
    QCOMPARE(m_clock->pendingTimers(), 1);
    QCOMPARE(m_player->count("stop"), stops + 1);
    m_clock->advance(300ms);
    QTRY_VERIFY(topPlayerRequest() != nullptr);
    // One player page lies on top of one page beneath it; a second opening would have made three.
    QCOMPARE(Navigator::instance().pages().size(), 2);
    // A second opening would have stopped the preview again and waited its own pause after the first's.
    QCOMPARE(m_player->count("stop"), stops + 1);
    QCOMPARE(m_clock->pendingTimers(), 0);
}

void ReplayControllerTest::filterKeepsTheSelectionAndItsPreview()
{
    const auto controller = startController();
    QTRY_COMPARE(m_player->count("open"), 1);
    const int stops = m_player->count("stop");
    // The search text is trimmed and compared without regard to case, so this leaves 101 and 108.
    controller->setSearchQuery(QStringLiteral("  NEWS "));
    QCOMPARE(controller->channels()->rowCount(), 2);
    QCOMPARE(controller->channels()->channelAt(1)->streamId, QStringLiteral("108"));
    controller->setSearchQuery(QStringLiteral("nothing like it"));
    QCOMPARE(controller->channels()->rowCount(), 0);
    // The selected channel is no longer visible, yet it stays selected and its preview keeps
    // playing.
    QCOMPARE(controller->selectedStreamId(), QStringLiteral("101"));
    QCOMPARE(m_player->count("stop"), stops);
    QCOMPARE(m_player->count("open"), 1);

    // Another channel pressed after: the preview works in order, so what its engine calls start with
    // would have followed anything the filters made it do.
    const qsizetype before = m_player->calls.size();
    controller->setSearchQuery(QString());
    controller->pressChannel(controller->channels()->rowOf(QStringLiteral("107")));
    m_clock->advance(450ms);
    QTRY_VERIFY(m_player->openedUrl.endsWith(QStringLiteral("/107.ts")));
    // A filter that had stopped or restarted the preview would have put its own call at this
    // position, ahead of the volume call that begins the new preview.
    QCOMPARE(m_player->calls.at(before).name, QStringLiteral("volume"));
    QCOMPARE(m_player->count("open"), 2);
}

void ReplayControllerTest::backgroundStopsThePreviewAndVoidsTheGuide()
{
    const auto controller = startController();
    QTRY_COMPARE(m_player->count("open"), 1);
    QTRY_COMPARE(tableRequests(), 1);
    // Holds the table's answer back so that the guide for 107 is still loading when the controller
    // goes to the background.
    m_provider->setActionFault(QStringLiteral("get_simple_data_table"), faults::delay(300));
    controller->pressChannel(controller->channels()->rowOf(QStringLiteral("107")));
    m_clock->advance(450ms);
    QTRY_COMPARE(controller->guide()->loadingMarks(), QSet<QString>{QStringLiteral("107")});

    controller->setForeground(false);
    // The marks are cleared within the call itself, so no row is left with a spinner; hence the
    // check without waiting.
    QVERIFY(controller->guide()->loadingMarks().isEmpty());
    QTRY_COMPARE(m_player->calls.constLast().name, QStringLiteral("stop"));
    // The slow table has been answered (or its request closed) by now.
    QTRY_COMPARE(m_provider->player().inFlight(), 0);
    // An answer that arrives after the move to the background is void and must not reach the
    // cache.
    QVERIFY(!controller->guide()->cache().contains(QStringLiteral("107")));
    const int opens = m_player->count("open");

    // Coming back resumes the selected channel 107: its preview opens once more, and its table is
    // asked for again because the first answer was dropped. The delay set above still applies, so
    // the cache check has to wait.
    controller->setForeground(true);
    m_clock->advance(450ms);
    QTRY_COMPARE(m_player->count("open"), opens + 1);
    QTRY_VERIFY(controller->guide()->cache().contains(QStringLiteral("107")));
}

void ReplayControllerTest::failedReadEndsTheSpinnerWithRetry_data()
{
    QTest::addColumn<bool>("accountFails");
    QTest::newRow("the channel table is away") << false;
    QTest::newRow("the account cannot be read") << true;
}

void ReplayControllerTest::failedReadEndsTheSpinnerWithRetry()
{
    QFETCH(bool, accountFails);

    // The test keeps its own pointer to the accounts, so it can clear the failure after the
    // services have received them. In the other row the object is created but not put to use.
    auto accounts = std::make_shared<FailingAccounts>();
    if (accountFails)
        m_platform->services->accounts = accounts;
    else
        execOnFile(m_catalogue->path(), QStringLiteral("ALTER TABLE channels RENAME TO channels_away"));
    const auto controller = startController();
    // A failed load must set the failure flag and also end loading, otherwise the view would keep
    // its spinner and offer no retry.
    QTRY_VERIFY(controller->loadFailed());
    QVERIFY(!controller->loading());
    QCOMPARE(controller->channels()->rowCount(), 0);
    QCOMPARE(m_player->count("open"), 0);

    if (accountFails)
        accounts->failing = false;
    else
        execOnFile(m_catalogue->path(), QStringLiteral("ALTER TABLE channels_away RENAME TO channels"));
    // The cause is removed first, so this second load succeeds, clears the failure flag and starts
    // the first channel's preview as a normal start would.
    controller->retry();
    QTRY_VERIFY(!controller->loading() && !controller->loadFailed());
    QCOMPARE(controller->channels()->rowCount(), 3);
    QTRY_COMPARE(m_player->count("open"), 1);
}

void ReplayControllerTest::hostFallsBackToPlayerApiThenDnsUrl_data()
{
    QTest::addColumn<QString>("activeHost");
    QTest::addColumn<QString>("apiUrl");
    QTest::addColumn<QString>("dnsUrl");
    QTest::addColumn<QString>("expected"); // "{host}" is the fake provider's host

    // The API address names a different host, so taking it in place of the active one would show
    // in the result.
    QTest::newRow("the active host first") << "{host}"
                                           << "http://other.invalid/player_api.php"
                                           << ""
                                           << "{host}";
    // The path is cut off the API address, which leaves just the host part for building other
    // requests.
    QTest::newRow("empty active host: the player API without /player_api.php") << ""
                                                                               << "{host}/player_api.php"
                                                                               << ""
                                                                               << "{host}";
    QTest::newRow("neither: the account's own address") << ""
                                                        << ""
                                                        << "{host}"
                                                        << "{host}";
}

void ReplayControllerTest::hostFallsBackToPlayerApiThenDnsUrl()
{
    QFETCH(QString, activeHost);
    QFETCH(QString, apiUrl);
    QFETCH(QString, dnsUrl);
    QFETCH(QString, expected);

    const QString host = m_provider->playerHost();
    // The placeholder is filled in here because the fake provider's host is known only while it
    // runs. An empty dnsUrl is passed as no value at all, not as an empty address.
    signIn(std::nullopt, activeHost.replace("{host}", host), apiUrl.replace("{host}", host),
           dnsUrl.isEmpty() ? std::nullopt : std::optional<QString>(dnsUrl.replace("{host}", host)));
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->host(), expected.replace("{host}", host));
    // The guide goes to that host.
    QTRY_COMPARE(tableRequests(), 1);
}

void ReplayControllerTest::serverColoursTakeHashOrHexPrefix_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QColor>("expected");

    // The expected colour for unreadable input is taken from the controller's constant, so the row
    // still holds if the default changes.
    const QColor accent = QColor::fromRgba(ReplayController::kDefaultAccent);
    QTest::newRow("# and six digits are opaque") << "#CDAE50" << QColor::fromRgba(0xFFCDAE50);
    // With eight digits the first pair is the alpha: 80 is the alpha and 112233 the colour. With
    // six digits the alpha is filled in as FF.
    QTest::newRow("0x and eight digits keep their alpha") << "0x80112233" << QColor::fromRgba(0x80112233);
    QTest::newRow("0x and six digits are opaque") << "0xCDAE50" << QColor::fromRgba(0xFFCDAE50);
    QTest::newRow("not hexadecimal keeps the default") << "zz" << accent;
    QTest::newRow("every leading # is removed") << "##CDAE50" << QColor::fromRgba(0xFFCDAE50);
    // Covers three steps in one value: the leading blank is dropped, then the #, then the 0x, and
    // eight digits remain.
    QTest::newRow("# then 0x are both removed") << " #0x80112233" << QColor::fromRgba(0x80112233);
    QTest::newRow("0X twice in capitals") << "0X0XCDAE50" << QColor::fromRgba(0xFFCDAE50);
}

void ReplayControllerTest::serverColoursTakeHashOrHexPrefix()
{
    QFETCH(QString, colour);
    QFETCH(QColor, expected);

    // The same text is sent for both colours, so a single row checks the reading of accent and
    // background together.
    nlohmann::ordered_json details = {
        {"colors", {{"theme", colour.toStdString()}, {"dark", colour.toStdString()}}}};
    signIn(details);
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->accentColor(), expected);
    // The two colours have different defaults, so the row "zz", which falls back to them, needs
    // its own expected background.
    const QColor background =
        colour == "zz" ? QColor::fromRgba(ReplayController::kDefaultBackground) : expected;
    QCOMPARE(controller->backgroundColor(), background);
}

void ReplayControllerTest::timeFractionFollowsTheClock_data()
{
    QTest::addColumn<int>("minute");
    QTest::addColumn<double>("fraction");
    // The fraction is the minute divided by 300: 30 / 300 = 0.1.
    QTest::newRow("10:30") << 30 << 0.1;
    QTest::newRow("10:59") << 59 << 59.0 / 300;
}

void ReplayControllerTest::timeFractionFollowsTheClock()
{
    QFETCH(int, minute);
    QFETCH(double, fraction);
    const QDateTime now(QDate(2024, 3, 5), QTime(10, minute), Qt::LocalTime);
    // The lambda holds its own copy of the time, so the controller reads the same moment however
    // long the test runs.
    const auto controller = startController([now] { return now; });
    QCOMPARE(controller->now(), now);
    // There is no wait for the load, because the fraction depends on the clock alone.
    QCOMPARE(controller->currentTimeFraction(), fraction);
}

void ReplayControllerTest::listAndLookNeverWaitForTheCredentialStore()
{
    // The keys are written with capitals here and in lower case in the colour test above; both
    // spellings must be read.
    signIn(nlohmann::ordered_json::parse(R"({"Colors": {"Dark": "#101010", "Theme": "#20C0A0"}})"));
    // Set before the start, so that the controller's first question to the credential store
    // already stays unanswered.
    m_platform->credentials.silent = true; // a keyring that never answers (locked, waiting for its user)
    const auto controller = startController();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->loadFailed());
    // List, selection, host and colours must all be there although the password never arrives; a
    // load that waited for it would hang at the check of loading() above.
    QCOMPARE(controller->channels()->rowCount(), 3);
    QCOMPARE(controller->selectedStreamId(), QStringLiteral("101"));
    QCOMPARE(controller->host(), m_provider->playerHost());
    QCOMPARE(controller->backgroundColor(), QColor(0xFF101010));
    QCOMPARE(controller->accentColor(), QColor(0xFF20C0A0));
    // Nothing that needs the password has gone out: no guide request without a complete login.
    QCOMPARE(tableRequests(), 0);
}

// Provides an event loop without a display, which the HTTP requests and coroutines of these tests
// need.
QTEST_GUILESS_MAIN(ReplayControllerTest)
#include "tst_replay_controller.moc"

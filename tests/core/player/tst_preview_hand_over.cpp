/*
 * Checks how a PreviewHandOver stops the preview, opens the full-screen live player and brings the
 * preview back afterwards. The browser callbacks write what they are asked into m_guideCalls, so
 * the order of the guide reactions can be compared as a list of texts; the fake player supplies
 * the open count and the Navigator's depth tells whether the player page is up. Navigator and
 * NoticeHost are shared by the whole process, so init resets both before each test. A test calls
 * makeHandOver itself, because the options may differ.
 */
#include "AwaitTask.h"
#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "ManualClock.h"
#include "PreviewTestSupport.h"
#include "core/localization/AppStrings.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/player/PreviewHandOver.h"
#include "core/session/AccountAccess.h"

#include <QtTest>

using namespace PreviewTestSupport;
using namespace std::chrono_literals;

// When the browsers' preview gives way (background, full-screen player) and comes back, with a fake
// player, recorded guide reactions and the waits in virtual time.
class PreviewHandOverTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void backgroundStopsThePreviewAndTheForegroundRestartsItAfterTheDebounce();
    void handOverStopsThenPausesThenOpensThePlayerAndResumesOnReturn();
    void incompleteLoginShowsTheNoticeAndVoidsWaitingPreviewsOnlyWhenAskedFirst_data();
    void incompleteLoginShowsTheNoticeAndVoidsWaitingPreviewsOnlyWhenAskedFirst();

private:
    void makeHandOver(PreviewHandOver::Options options = {});

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<AccountAccess> m_access;
    // Shared with the hand-over, so a test can switch loginComplete after everything is built.
    std::shared_ptr<TestStreamLinks> m_streams;
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    // Borrowed from the hand-over, which owns the player once makeHandOver has moved it in.
    FakeMediaPlayer* m_player = nullptr;
    std::unique_ptr<PreviewHandOver> m_handOver;
    // What the browser callback reports as selected, read anew at each call.
    std::optional<Channel> m_selected;
    QStringList m_guideCalls;
};

void PreviewHandOverTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_access = std::make_unique<AccountAccess>(nullptr);
    m_streams = std::make_shared<TestStreamLinks>();
    m_selected = channel(QStringLiteral("7"));
    m_guideCalls.clear();
    // Leaves the browser as the sole page, which is the depth of 1 the tests start from.
    Navigator::instance().pushAndRemoveAll(Pages::liveBrowser());
    NoticeHost::instance().hideCurrent();
}

void PreviewHandOverTest::cleanup()
{
    // Goes first: it was given a raw pointer to m_access and callbacks that capture this test.
    m_handOver.reset();
    // A test that stops at a failed check can leave the player page on the stack.
    Navigator::instance().pushAndRemoveAll(Pages::liveBrowser());
    m_access.reset();
    m_platform.reset();
}

void PreviewHandOverTest::makeHandOver(PreviewHandOver::Options options)
{
    auto player = std::make_unique<FakeMediaPlayer>();
    // Playing is reported from inside the open, so an awaited play returns with the preview
    // running.
    player->onOpen = [](FakeMediaPlayer& opened) { opened.reportPlaying(true); };
    m_player = player.get();
    options.preview.clock = m_clock;
    PreviewHandOver::Browser browser;
    browser.selectedChannel = [this] { return m_selected; };
    browser.cancelGuide = [this] { m_guideCalls << QStringLiteral("cancel"); };
    // The flag becomes part of the text: stream 7 with debounce is recorded as "load 7 after the
    // debounce", without it as "load 7".
    browser.loadGuide = [this](const QString& streamId, bool debounce) {
        m_guideCalls << QStringLiteral("load ") + streamId +
                            (debounce ? QStringLiteral(" after the debounce") : QString());
    };
    browser.handingOver = [this] { m_guideCalls << QStringLiteral("handing over"); };
    browser.playerClosed = [this](bool resumes) {
        m_guideCalls << (resumes ? QStringLiteral("closed, resumes") : QStringLiteral("closed"));
    };
    browser.playerRequest = [](const Channel& chosen) {
        auto request = std::make_shared<LivePlayerRequest>();
        request->channel = chosen;
        return request;
    };
    m_handOver = std::make_unique<PreviewHandOver>(std::move(player), m_streams, m_access.get(),
                                                   std::move(browser), options);
    m_handOver->preview()->setStream(QStringLiteral("http://host"), QStringLiteral("ts"));
}

void PreviewHandOverTest::backgroundStopsThePreviewAndTheForegroundRestartsItAfterTheDebounce()
{
    makeHandOver();
    awaitTask(m_handOver->preview()->play(*m_selected));
    QCOMPARE(m_player->count("open"), 1);

    m_handOver->setForeground(false);
    // Both states change within the call itself, while the stop reaches the player later and is
    // polled for.
    QVERIFY(m_handOver->idle() && m_handOver->held());
    QTRY_COMPARE(m_player->calls.constLast().name, QStringLiteral("stop"));
    m_handOver->setForeground(false); // already in the background: nothing more
    QCOMPARE(m_guideCalls, QStringList{"cancel"});

    m_handOver->setForeground(true);
    QVERIFY(!m_handOver->held());
    // The guide is asked for at once and told to debounce itself; the preview waits its own 450
    // ms, checked below at 449 and 450.
    QCOMPARE(m_guideCalls, (QStringList{"cancel", "load 7 after the debounce"}));
    m_clock->advance(449ms);
    QCOMPARE(m_player->count("open"), 1);
    m_clock->advance(1ms);
    QTRY_COMPARE(m_player->count("open"), 2);
}

void PreviewHandOverTest::handOverStopsThenPausesThenOpensThePlayerAndResumesOnReturn()
{
    makeHandOver();
    awaitTask(m_handOver->preview()->play(*m_selected));
    // This task lasts as long as the player page is open, so it is kept here and awaited after the
    // pop.
    auto handOver = m_handOver->openPlayer(*m_selected);
    QVERIFY(m_handOver->opening() && m_handOver->held());
    // The clock may be advanced only once the pause has registered its timer; time advanced
    // earlier would not count towards it.
    QTRY_COMPARE(m_clock->pendingTimers(), 1); // the 300 ms pause after the stop
    QCOMPARE(m_player->calls.constLast().name, QStringLiteral("stop"));
    QCOMPARE(m_guideCalls, QStringList{"handing over"});
    // Had this press started a second hand-over, the list at the end would hold "handing over"
    // twice.
    m_handOver->openPlayer(*m_selected); // a second press while it opens does nothing
    m_clock->advance(299ms);
    // One millisecond short of the pause, the browser is still the sole page.
    QCOMPARE(Navigator::instance().depth(), 1);
    m_clock->advance(1ms);
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page top = Navigator::instance().pages().constLast();
    QCOMPARE(top.url, Pages::livePlayer());
    QCOMPARE(playerRequestFrom<LivePlayerRequest>(top.properties.value("request"))->channel.streamId,
             QStringLiteral("7"));

    // Closing the page is what lets the waiting hand-over continue and restart the preview.
    Navigator::instance().pop();
    awaitTask(std::move(handOver));
    QVERIFY(!m_handOver->opening());
    QCOMPARE(m_guideCalls, (QStringList{"handing over", "closed, resumes"}));
    // One open from the first play and one from the return, with the clock not advanced since the
    // page opened.
    QCOMPARE(m_player->count("open"), 2); // at once, no debounce
}

void PreviewHandOverTest::incompleteLoginShowsTheNoticeAndVoidsWaitingPreviewsOnlyWhenAskedFirst_data()
{
    QTest::addColumn<bool>("voidFirst");
    QTest::addColumn<int>("opens");
    // The two rows differ in when waiting previews are voided. With a refused login the late
    // variant does not get that far, so the preview survives.
    QTest::newRow("voided once the login is checked: the waiting preview opens") << false << 1;
    QTest::newRow("voided first: the waiting preview is void") << true << 0;
}

void PreviewHandOverTest::incompleteLoginShowsTheNoticeAndVoidsWaitingPreviewsOnlyWhenAskedFirst()
{
    QFETCH(bool, voidFirst);
    QFETCH(int, opens);
    PreviewHandOver::Options options;
    options.voidPreviewsFirst = voidFirst;
    makeHandOver(options);
    m_streams->loginComplete = false;
    // Debounced, so this preview is still waiting when the player is asked for.
    auto waiting = m_handOver->preview()->play(*m_selected, true);

    // Finishes without the clock moving: a refusal comes before the pause.
    awaitTask(m_handOver->openPlayer(*m_selected));
    QCOMPARE(NoticeHost::instance().text(), AppStrings::of().missingPlayerLoginData());
    QVERIFY(!m_handOver->opening());
    // The refusal also comes before the guide is told of any hand-over.
    QVERIFY(m_guideCalls.isEmpty());
    // Runs out the debounce of the waiting preview, which now opens once or, if it was voided
    // first, not at all.
    m_clock->advance(450ms);
    awaitTask(std::move(waiting));
    QCOMPARE(m_player->count("open"), opens);
    QCOMPARE(Navigator::instance().depth(), 1);
}

QTEST_GUILESS_MAIN(PreviewHandOverTest)
#include "tst_preview_hand_over.moc"

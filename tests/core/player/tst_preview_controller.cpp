/*
 * Plays channels through a PreviewController on a fake player and checks how many opens, stops and
 * log lines follow. A test decides how an open ends by setting the player's onOpen before it calls
 * play; without a hook the stream stays silent. The debounce runs on a manual clock that the test
 * advances, while work left to the event loop is awaited or polled. The controller is rebuilt for
 * every test and gets a raw pointer to the account access, which therefore has to outlive it.
 */
#include "AwaitTask.h"
#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "LogCapture.h"
#include "ManualClock.h"
#include "PreviewTestSupport.h"
#include "core/player/PreviewController.h"
#include "core/session/AccountAccess.h"

#include <QtTest>

using namespace PreviewTestSupport;
using namespace std::chrono_literals;

namespace {

void playsAtOnce(FakeMediaPlayer& player)
{
    player.reportPlaying(true);
}

} // namespace

// The preview's request numbers, its chain of opens and its reaction to failures, with a fake player and
// the debounce in virtual time.
class PreviewControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void threePressesWithinTheDebounceOpenOnlyTheLast();
    void streamThatNeverPlaysLogsOneFailureAndStops();
    void errorsWhileOpeningAreIgnored();
    void twoErrorsOfOneFailedPreviewLogAndStopOnce();
    void previewEndsCleanlyWhenTheScreenClosesMidOpen();
    void heldPreviewOpensNothing();
    void noStreamAddressOpensNothing();

private:
    void makePreview(PreviewController::Options options = {});

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<AccountAccess> m_access;
    // Created with the test object and not renewed in init, so the tests count on relative
    // advances, not on an absolute time.
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    // Borrowed: makePreview moves the player into the controller, so this pointer is good as long
    // as that controller lives.
    FakeMediaPlayer* m_player = nullptr;
    std::unique_ptr<PreviewController> m_preview;
    // Read through the screen callback when the controller asks, so a test can change it after
    // makePreview.
    bool m_held = false;
};

void PreviewControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_access = std::make_unique<AccountAccess>(nullptr);
    m_held = false;
    makePreview();
}

void PreviewControllerTest::cleanup()
{
    m_preview.reset();
    m_access.reset();
    m_platform.reset();
}

void PreviewControllerTest::makePreview(PreviewController::Options options)
{
    auto player = std::make_unique<FakeMediaPlayer>();
    // Taken before the move below, which leaves the local pointer empty.
    m_player = player.get();
    options.clock = m_clock;
    // The text "7" is what the failure line later names ("Preview stream 7 failed"), whichever
    // channel a test plays.
    m_preview = std::make_unique<PreviewController>(
        std::move(player), std::make_shared<TestStreamLinks>(), m_access.get(),
        PreviewController::Screen{[this] { return m_held; }, [] { return QStringLiteral("7"); }}, options);
    m_preview->setStream(QStringLiteral("http://host"), QStringLiteral("ts"));
}

// Presses fall at 0, 100 and 200 ms and each restarts the 450 ms wait, so the open is due at 650:
// none at 649, one at 650.
void PreviewControllerTest::threePressesWithinTheDebounceOpenOnlyTheLast()
{
    m_player->onOpen = playsAtOnce;
    auto first = m_preview->play(channel("1"), true);
    m_clock->advance(100ms);
    auto second = m_preview->play(channel("2"), true);
    m_clock->advance(100ms);
    auto third = m_preview->play(channel("3"), true);
    m_clock->advance(449ms);
    QCOMPARE(m_player->count("open"), 0);
    m_clock->advance(1ms);
    awaitTask(std::move(third));
    // The two superseded tasks must finish as well, without an open of their own.
    awaitTask(std::move(first));
    awaitTask(std::move(second));

    QCOMPARE(m_player->count("open"), 1);
    QCOMPARE(m_player->openedUrl, QStringLiteral("http://host/live/u/p/3.ts"));
}

void PreviewControllerTest::streamThatNeverPlaysLogsOneFailureAndStops()
{
    const LogCapture log;
    awaitTask(m_preview->play(channel("1")));

    QCOMPARE(log.count(QStringLiteral("❌ Live preview failed using ts")), 1);
    QCOMPARE(m_player->calls.constLast().name, QStringLiteral("stop"));
    QVERIFY(!m_player->state().playing);
    // No retry.
    QCOMPARE(m_player->count("open"), 1);
    // A live address carries user and password behind "/live/", so no line may contain that part.
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(QStringLiteral("/live/")), qPrintable(line));
}

void PreviewControllerTest::errorsWhileOpeningAreIgnored()
{
    const LogCapture log;
    m_player->onOpen = [](FakeMediaPlayer& player) { player.reportError(QStringLiteral("broken")); };
    // play takes one new number. If the id ended higher than this, something besides the open
    // would have voided the request too.
    const int request = m_preview->requestId() + 1;
    awaitTask(m_preview->play(channel("1")));

    // The open handled the error: one failure of the open, none of the error handler.
    QCOMPARE(log.count(QStringLiteral("❌ Preview stream")), 0);
    QCOMPARE(log.count(QStringLiteral("❌ Live preview failed")), 1);
    QCOMPARE(m_preview->requestId(), request);
}

void PreviewControllerTest::twoErrorsOfOneFailedPreviewLogAndStopOnce()
{
    m_player->onOpen = playsAtOnce;
    awaitTask(m_preview->play(channel("1")));
    QVERIFY(m_player->state().playing);
    // Counted relative to this point, since starting a preview may itself stop the player.
    const int stops = m_player->count("stop");
    const LogCapture log;

    // Both errors arrive before the event loop runs again, so the second meets a stop that may
    // still be pending.
    m_player->reportError(QStringLiteral("stream lost"));
    m_player->reportError(QStringLiteral("stream lost"));
    QTRY_COMPARE(m_player->count("stop"), stops + 1);
    // Leaves real time for a surplus second stop to show up before the count is compared again.
    QTest::qWait(50);

    QCOMPARE(m_player->count("stop"), stops + 1);
    QCOMPARE(log.count(QStringLiteral("❌ Preview stream 7 failed")), 1);
    // Word for word: no blanks inside the brackets.
    const QRegularExpression line(QStringLiteral("^❌ Preview stream 7 failed \\(request \\d+\\)$"));
    QCOMPARE(log.lines().filter(line).size(), 1);
}

void PreviewControllerTest::previewEndsCleanlyWhenTheScreenClosesMidOpen()
{
    // No onOpen hook here, so the open stays pending and end() strikes in the middle of it.
    auto opening = m_preview->play(channel("1"));
    QTRY_COMPARE(m_player->count("open"), 1);
    QVERIFY(m_preview->opening());

    m_preview->end();
    awaitTask(std::move(opening), 2s);

    // The controller still exists at this point, which keeps m_player readable after its disposal.
    QTRY_VERIFY(m_player->disposed);
    QVERIFY(!m_player->state().playing);
}

void PreviewControllerTest::heldPreviewOpensNothing()
{
    m_held = true;
    awaitTask(m_preview->play(channel("1")));
    QCOMPARE(m_player->count("open"), 0);
}

void PreviewControllerTest::noStreamAddressOpensNothing()
{
    const LogCapture log;
    // Replaces the host that makePreview had set, so the request fails before the player is
    // touched.
    m_preview->setStream(QString(), QStringLiteral("ts"));
    awaitTask(m_preview->play(channel("1")));
    QCOMPARE(m_player->count("open"), 0);
    QCOMPARE(log.count(QStringLiteral("❌ Preview URL is empty or preview request was cancelled")), 1);
}

QTEST_GUILESS_MAIN(PreviewControllerTest)
#include "tst_preview_controller.moc"

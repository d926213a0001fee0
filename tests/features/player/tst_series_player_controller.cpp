/*
 * Runs the series player controller against a scripted engine, a fake platform and a clock that
 * tests advance by hand, so that ticks and reconnect delays pass without real waiting. init()
 * builds the fakes, a test scripts the engine and fills the preferences, then make() hands the
 * engine to a new controller and play() starts the episode. From there the test reports positions
 * or errors through the engine and reads the results from its call log, the stored preferences and
 * the controller's state. cleanup() takes everything down again, controller first.
 */
#include "AwaitTask.h"
#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "PlayerFormats.h"
#include "PlayerSessionSupport.h"
#include "SeriesPlayerController.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

SeriesPlayerEpisode episode(const QString& id, const QString& season, const QString& extension = "mkv")
{
    return SeriesPlayerEpisode{id, QStringLiteral("Episode ") + id, season, extension};
}

// Provider ids may hold any character; the keys keep them as they are.
const QString kSeries = QStringLiteral("77/a");

SeriesEpisodesBySeason twoSeasons()
{
    // Season 2 comes first in the map but plays last: the order is 11, 12, 21, 22/x. Episode 12
    // has no extension and 22/x has a slash in its id, so both special cases can be reached by
    // ordinary playback.
    return {{QStringLiteral("2"), {episode("21", "2"), episode("22/x", "2")}},
            {QStringLiteral("1"), {episode("11", "1"), episode("12", "1", "")}}};
}

QString seriesUrl(const QString& id, const QString& extension = "mkv")
{
    // The two-argument arg() fills both places in one pass, so a percent sign in an id would not
    // be taken for a placeholder. The id goes in as it is, slash included.
    return QStringLiteral("http://provider.test/series/viewer/s3cret-pass/%1.%2").arg(id, extension);
}

} // namespace

// The series page's controller over a fake engine in virtual time: the playing order, resume, the
// progress keys, automatic next, reconnects and the closing save.
class SeriesPlayerControllerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<SessionClock> m_clock;
    // Made in init so a test can script it first; the controller's controls own it from `make`.
    std::unique_ptr<FakeMediaPlayer> m_engine;
    // Points at the engine without owning it, so tests can go on scripting and reading it after
    // make() has moved it away. It turns null once the engine is destroyed.
    QPointer<FakeMediaPlayer> m_player;
    std::unique_ptr<SeriesPlayerController> m_controller;
    // The ensurePlayback hook reads this on each call, so a test can refuse playback in the middle
    // of a session.
    bool m_allowed = true;
    QStringList m_watched;
    QStringList m_writes; // keys in the order written

    // Can be called once per test, because it moves m_engine into the controller. Scripts and
    // stored preferences that should affect the start have to be in place before play().
    void make(const QString& season, const QString& id, bool resume = false,
              SeriesEpisodesBySeason seasons = twoSeasons())
    {
        auto request = std::make_shared<SeriesPlayerRequest>();
        request->series.seriesId = kSeries;
        request->series.name = QStringLiteral("The Show");
        request->episodesBySeason = std::move(seasons);
        request->initialSeasonKey = season;
        request->initialEpisodeId = id;
        request->host = QStringLiteral("http://provider.test");
        request->startFromProgress = resume;
        SeriesPlayerHooks hooks;
        // The id is taken by value, so the coroutine's frame holds its own copy. Nothing is
        // awaited, so the id is recorded within the call.
        hooks.markWatched = [this](QString seriesId) -> QCoro::Task<void> {
            m_watched.append(seriesId);
            co_return;
        };
        m_controller = std::make_unique<SeriesPlayerController>(
            PlayerControlsEnvironment{.player = std::move(m_engine),
                                      .clock = m_clock->clock,
                                      .access = nullptr,
                                      .ensurePlayback = [this] { return m_allowed; }},
            hooks);
        m_controller->adopt(request);
    }
    PlayerControls* controls() const { return m_controller->controls(); }
    // Playing with a known duration as soon as it opens.
    void playsAtOnce(std::chrono::milliseconds duration = 1200s)
    {
        // The duration is captured by value because the script runs later, after this function has
        // returned. It is reported before playing, so the length is already known when playback
        // starts.
        m_player->onOpen = [duration](FakeMediaPlayer& player) {
            player.reportDuration(duration);
            player.reportPlaying(true);
        };
    }
    QStringList seeks() const
    {
        // Gives the first argument of each seek in call order, as text in milliseconds, so a test
        // can check the number of seeks as well as their targets.
        QStringList list;
        for (const FakeMediaPlayer::Call& call : m_player->calls) {
            if (call.name == QLatin1String("seek"))
                list.append(call.arguments.value(0));
        }
        return list;
    }
    std::optional<qint64> stored(const QString& key) const { return m_platform->preferences->getInt(key); }
    void setStored(const QString& key, qint64 value)
    {
        // Waits for the write to finish, so the value is there before the test goes on.
        awaitTask(m_platform->preferences->setInt(key, value));
    }

    // The page's closing order: the episode's requests end, then the controls save and dispose of the
    // engine.
    void closeAndDispose()
    {
        m_controller->close();
        settle();
    }

private slots:
    void init()
    {
        m_platform = std::make_unique<FakePlatform>();
        // The fake links are built from the platform's own accounts, so the platform has to exist
        // first.
        m_platform->services->streams = std::make_shared<FakeStreamLinks>(m_platform->services->accounts);
        m_platform->services->access = nullptr;
        m_clock = std::make_unique<SessionClock>();
        m_engine = std::make_unique<FakeMediaPlayer>();
        // Taken before make() moves the engine out and leaves m_engine null.
        m_player = m_engine.get();
        m_allowed = true;
        m_watched.clear();
        m_writes.clear();
        connect(m_platform->preferences, &PreferencesStore::valueChanged, this,
                [this](const QString& key) { m_writes.append(key); });
    }
    void cleanup()
    {
        // The controller goes first, while the platform it was working with still exists, and
        // settle() lets its remaining work finish.
        m_controller.reset();
        settle();
        // Objects handed to deleteLater() are destroyed here, ahead of the platform, and do not
        // linger into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Still holds an engine only if the test never called make().
        m_engine.reset();
        m_platform.reset();
    }

    void opensTheEpisodeAndWritesItsKeys()
    {
        playsAtOnce();
        make("1", "12");
        m_controller->play();
        m_clock->advance(1s);
        QCOMPARE(m_player->openedUrl, seriesUrl("12", "mp4")); // an empty extension is mp4
        QCOMPARE(m_platform->preferences->getString("series_last_episode_77/a"), QStringLiteral("12"));
        QCOMPARE(m_platform->preferences->getString("series_last_season_77/a"), QStringLiteral("1"));
        // The hook ran exactly once and got the raw series id, slash included.
        QCOMPARE(m_watched, QStringList{kSeries});
        QVERIFY(!controls()->hasError());
    }

    void initialIdInAnotherSeasonMovesThePanel()
    {
        // Episode 11 is asked for under season 2 but belongs to season 1, so the panel has to
        // follow the episode.
        make("2", "11");
        QCOMPARE(m_controller->episodeId(), QStringLiteral("11"));
        QCOMPARE(m_controller->currentSeasonKey(), QStringLiteral("1"));
    }

    void seriesWithoutEpisodesShowsTheErrorAtOnce()
    {
        // With an empty map the controller falls back to an episode that cannot play, so the error
        // has to appear without the engine being asked to open anything.
        make("1", "5", false, {});
        QCOMPARE(m_controller->episodeTitle(), QStringLiteral("Episode"));
        m_controller->play();
        m_clock->advance(1s);
        QVERIFY(controls()->hasError());
        QCOMPARE(m_player->count("open"), 0);
        QVERIFY(!m_controller->hasNextEpisode());
        QVERIFY(!m_controller->hasPreviousEpisode());
        QVERIFY(!controls()->reconnectSchedule()); // no automatic attempt for a missing episode
    }

    void saveRuleAndKeyOrder()
    {
        playsAtOnce();
        make("1", "11");
        m_controller->play();
        m_clock->advance(1s);
        m_player->reportPosition(95500ms);
        // Drops the keys written when the episode opened, so the list below holds only those of
        // the tick.
        m_writes.clear();
        // One second has passed since play(), so nine more reach the tick. The position of 95.5 s
        // is stored as 95.
        m_clock->advance(9s); // the 10 s tick
        QCOMPARE(m_writes, (QStringList{"series_progress_77/a_11", "series_duration_77/a_11",
                                        "series_last_episode_77/a", "series_last_season_77/a"}));
        QCOMPARE(stored("series_progress_77/a_11"), qint64(95));
        QCOMPARE(stored("series_duration_77/a_11"), qint64(1200));

        m_player->reportPosition(1195s); // the last five seconds keep the earlier value
        m_clock->advance(10s);
        QCOMPARE(stored("series_progress_77/a_11"), qint64(95));
    }

    void resumeSeeksTwiceToTheSavedPosition()
    {
        // The saved 300 s lies beyond the 280 s episode, so the target becomes 280 - 8 = 272 s.
        setStored("series_progress_77/a_11", 300);
        playsAtOnce(280s);
        make("1", "11", true);
        m_controller->play();
        m_clock->advance(2s);
        QCOMPARE(seeks(), (QStringList{"272000", "272000"})); // beyond the end: 8 s before it
        QCOMPARE(m_controller->position(), 272000ms);
    }

    void resumeWithoutSavedValueStartsAtZero()
    {
        playsAtOnce();
        // Resume is asked for, but nothing is stored for this episode. That must give no seek at
        // all, not a seek to 0.
        make("1", "11", true);
        m_controller->play();
        m_clock->advance(10s);
        QVERIFY(seeks().isEmpty());
    }

    void autoNextPlaysTheNextFromZero()
    {
        // 500 s lies well inside the 600 s episode, so if automatic next resumed episode 12, a
        // seek would appear in the call log.
        setStored("series_progress_77/a_12", 500);
        playsAtOnce(600s);
        make("1", "11");
        m_controller->play();
        m_clock->advance(1s);
        m_player->reportPosition(590s);
        // 600 - 597 leaves 3 s, the first report that counts as the end. The one at 598 s comes
        // before the switch has happened and must not move on a second time, to episode 21.
        m_player->reportPosition(597s);
        m_player->reportPosition(598s); // detected once
        m_clock->advance(1s);
        QCOMPARE(m_controller->episodeId(), QStringLiteral("12"));
        QCOMPARE(m_player->count("open"), 2);
        m_clock->advance(10s);
        QVERIFY(seeks().isEmpty()); // from the beginning despite a saved position
    }

    void autoNextOffOrOnTheLastEpisodeStays_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("autoNext");
        QTest::newRow("automatic next off") << "11" << false;
        // 22/x ends the last season in playing order, so there is no next episode even with the
        // setting on.
        QTest::newRow("last episode") << "22/x" << true;
    }
    void autoNextOffOrOnTheLastEpisodeStays()
    {
        QFETCH(QString, id);
        QFETCH(bool, autoNext);
        // Stored before make(), so the controller finds the setting when it starts.
        awaitTask(m_platform->preferences->setBool("series_auto_play_next", autoNext));
        playsAtOnce(600s);
        make("1", id);
        m_controller->play();
        m_clock->advance(1s);
        // Makes sure the setting has arrived before the end is reported; otherwise the case could
        // pass or fail for the wrong reason.
        QCOMPARE(m_controller->autoPlayNext(), autoNext);
        m_player->reportPosition(599s);
        m_clock->advance(2s);
        QCOMPARE(m_controller->episodeId(), id);
        QCOMPARE(m_player->count("open"), 1);
    }

    void endOfAnOvertakenRequestIsIgnored()
    {
        playsAtOnce(600s);
        make("1", "11");
        m_controller->play();
        m_clock->advance(1s);
        // Without the script, the retried open reports neither a duration nor playing, so the new
        // request stays unopened while the old media is still reporting. 599 s of 600 s would
        // count as the end if it were credited to the new request.
        m_player->onOpen = nullptr;
        controls()->retry();            // a new request whose media has not opened yet
        m_player->reportPosition(599s); // the old media's last report
        m_clock->advance(50ms);
        QCOMPARE(m_controller->episodeId(), QStringLiteral("11"));
    }

    void overlappingChoicesPlayOnlyTheLast()
    {
        playsAtOnce();
        make("1", "11");
        m_controller->play();
        m_clock->advance(1s);
        // The indexes below count within the chosen season, so this has to come first. The clock
        // does not move between the two choices, so the second overtakes the first before it has
        // opened.
        m_controller->chooseSeason("2");
        m_controller->chooseEpisode(0); // 21
        m_controller->chooseEpisode(1); // 22/x
        m_clock->advance(2s);
        QCOMPARE(m_controller->episodeId(), QStringLiteral("22/x"));
        QCOMPARE(m_player->openedUrl, seriesUrl("22/x"));
        // Checks the whole call log and not just the last address, so even a brief open of 21
        // would fail.
        QVERIFY(!m_player->calls.contains(FakeMediaPlayer::Call{"open", {seriesUrl("21")}}));
    }

    void progressIsSavedOnlyUnderTheEpisodeThatMadeIt()
    {
        playsAtOnce();
        make("1", "11");
        m_controller->play();
        m_clock->advance(1s);
        m_player->reportPosition(100s);
        // The controller moves to episode 12 while the engine still holds the media of 11, which
        // is the state in which progress could land under the wrong keys.
        m_allowed = false; // the next episode's open is refused
        m_controller->playNextEpisode();
        m_clock->advance(1s);
        QCOMPARE(m_controller->episodeId(), QStringLiteral("12"));
        QCOMPARE(stored("series_progress_77/a_11"), qint64(100)); // left episode saved under its own keys
        m_player->reportPosition(130s);                           // the old media still plays meanwhile
        // The 130 s belong to episode 11. Stored under 12, they would make that episode resume at
        // a place nobody has watched, so neither the ticks nor the save on closing may write them.
        m_clock->advance(20s);                                    // progress ticks
        closeAndDispose();
        m_clock->advance(1s);
        QVERIFY(!stored("series_progress_77/a_12"));
        QVERIFY(!stored("series_duration_77/a_12"));
    }

    void failuresReconnectAndRetryStartsCountingAgain()
    {
        // Set again before the automatic attempt and before Retry, since each of those opens has
        // to fail too.
        m_player->failOpen = true;
        make("1", "11");
        m_controller->play();
        m_clock->advance(1s);
        QVERIFY(controls()->hasError());
        QCOMPARE(controls()->reconnectSchedule()->attempt, 1);
        QCOMPARE(PlayerFormats().reconnectBadgeText(
                     QStringLiteral("Reconnecting"), controls()->reconnectAttempt(),
                     controls()->reconnectMaxAttempts(), controls()->reconnectDelayMs()),
                 QString::fromUtf8("Reconnecting 1/5 \u00b7 2s"));
        m_player->failOpen = true;
        // Long enough for the 2 s delay of attempt 1, but over before the 4 s of attempt 2 have
        // passed, so attempt 2 is still waiting when it is checked.
        m_clock->advance(2500ms); // the first automatic attempt fails too
        QCOMPARE(controls()->reconnectSchedule()->attempt, 2);
        QCOMPARE(controls()->reconnectSchedule()->delay, std::chrono::milliseconds(4s));
        m_player->failOpen = true;
        controls()->retry();
        m_clock->advance(1s);
        QVERIFY(controls()->hasError());
        // Had the count carried on, this would be attempt 3.
        QCOMPARE(controls()->reconnectSchedule()->attempt, 1); // Retry starts counting again
    }

    void exitSavesBeforeClosing()
    {
        playsAtOnce();
        make("1", "11");
        m_controller->play();
        m_clock->advance(1s);
        // Only one second has passed, so no 10 s tick has stored anything; the 42 s can come only
        // from the save on closing.
        m_player->reportPosition(42s);
        closeAndDispose();
        settle();
        QCOMPARE(stored("series_progress_77/a_11"), qint64(42));
        // The save needs the position of the running engine, so disposing of it has to be the last
        // call.
        QCOMPARE(m_player->calls.last().name, QStringLiteral("dispose"));
    }

    void autoNextToggleWritesFirst()
    {
        make("1", "11");
        // Holding the write makes the moment between the toggle and its completion visible: the
        // controller still shows the old value, and changes only once the write is through.
        m_platform->preferences->holdWrites();
        m_controller->toggleAutoPlayNext();
        settle();
        QVERIFY(m_controller->autoPlayNext());
        m_platform->preferences->releaseWrites();
        settle();
        QVERIFY(!m_controller->autoPlayNext());
        QCOMPARE(m_platform->preferences->getBool("series_auto_play_next"), std::optional<bool>(false));
    }

    void logsNeverHoldTheAddressOrPassword()
    {
        // Debug lines are switched on so that the most detailed output is searched too.
        QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=true"));
        setStored("series_progress_77/a_11", 30);
        playsAtOnce();
        make("1", "11", true);
        {
            // Collects lines while this block lasts, covering the open, the resume seek, the error
            // and the time after it.
            const CapturedLog log;
            m_controller->play();
            m_clock->advance(2s);
            m_player->reportError(QStringLiteral("broken"));
            // Covers the 2 s delay of a first reconnect, so that the lines of the second open are
            // searched as well.
            m_clock->advance(3s);
            // Without a minimum number of lines, the loop below would pass on an empty log and
            // prove nothing.
            QVERIFY(log.lines().size() >= 3);
            for (const QString& line : log.lines()) {
                QVERIFY2(!line.contains(QLatin1String("s3cret-pass")), qPrintable(line));
                QVERIFY2(!line.contains(QLatin1String("provider.test")), qPrintable(line));
            }
        }
        QLoggingCategory::setFilterRules(QString());
    }
};

QTEST_GUILESS_MAIN(SeriesPlayerControllerTest)
#include "tst_series_player_controller.moc"

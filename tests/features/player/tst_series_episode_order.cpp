/*
 * Checks the playing order of a series' episodes and the rules for storing and resuming progress.
 * The first half feeds small season maps to the ordering functions, which sort seasons by number,
 * find the starting episode and step to its neighbours. The second half calls SeriesProgress for
 * its preference keys, for whether a position is worth saving, where to resume and when an episode
 * counts as ended. All of it is plain calls on values, without a player or a clock.
 */
#include "SeriesEpisodeOrder.h"
#include "core/player/SeriesProgress.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The season is stored in the episode too, apart from the map key it is listed under, so callers
// pass the same text in both places.
SeriesPlayerEpisode episode(const QString& id, const QString& season)
{
    return SeriesPlayerEpisode{id, QStringLiteral("Episode ") + id, season, QStringLiteral("mkv")};
}

// Seasons in an order the caller chose: "10", "2", "1", "Specials".
SeriesEpisodesBySeason seasons()
{
    // Season 1 lists 12 before 11, so that sorting episodes by id would show up as a failure.
    return {{QStringLiteral("10"), {episode("101", "10")}},
            {QStringLiteral("2"), {episode("21", "2"), episode("22", "2")}},
            {QStringLiteral("1"), {episode("12", "1"), episode("11", "1")}},
            {QStringLiteral("Specials"), {episode("s1", "Specials")}}};
}

QStringList ids(const QList<SeriesPlayerEpisode>& episodes)
{
    QStringList list;
    for (const SeriesPlayerEpisode& e : episodes)
        list.append(e.id);
    return list;
}

} // namespace

class SeriesEpisodeOrderTest : public QObject {
    Q_OBJECT

private slots:
    void seasonsPlayByNumberWithNonNumbersAsZero()
    {
        // "Specials" is no number and counts as 0, so it comes before 1. "10" after "2" shows that
        // values are compared, since as text "10" would come first.
        QCOMPARE(orderedSeasonKeys(seasons()), (QStringList{"Specials", "1", "2", "10"}));
        // Within a season the caller's order stands.
        QCOMPARE(ids(allEpisodes(seasons())), (QStringList{"s1", "12", "11", "21", "22", "101"}));
    }

    void equalSeasonValuesKeepTheCallersOrder()
    {
        // All three keys have the value 0, so the result depends on a stable sort and on a map
        // type that keeps the order of insertion.
        const SeriesEpisodesBySeason map{{QStringLiteral("Extras"), {episode("x", "Extras")}},
                                         {QStringLiteral("0"), {episode("z", "0")}},
                                         {QStringLiteral("Specials"), {episode("s", "Specials")}}};
        QCOMPARE(orderedSeasonKeys(map), (QStringList{"Extras", "0", "Specials"}));
    }

    void initialEpisode_data()
    {
        QTest::addColumn<QString>("season");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("episodeId");
        QTest::addColumn<QString>("panelSeason");
        QTest::newRow("found in its season") << "2"
                                             << "22"
                                             << "22"
                                             << "2";
        // The id outweighs the season asked for: 11 is not in season 2, so the search goes on and
        // the panel follows the episode to season 1.
        QTest::newRow("found in another season moves the panel there") << "2"
                                                                       << "11"
                                                                       << "11"
                                                                       << "1";
        // The season's first is 12, the first one the caller listed, and not the lowest id.
        QTest::newRow("unknown id gives the season's first") << "1"
                                                             << "nope"
                                                             << "12"
                                                             << "1";
        // There is no season 7, so the choice falls on the start of the whole playing order, which
        // is s1.
        QTest::newRow("unknown id and season gives the playing order's first") << "7"
                                                                               << "nope"
                                                                               << "s1"
                                                                               << "Specials";
    }
    void initialEpisode()
    {
        QFETCH(QString, season);
        QFETCH(QString, id);
        QFETCH(QString, episodeId);
        QFETCH(QString, panelSeason);
        const ResolvedEpisode resolved = resolveInitialEpisode(seasons(), season, id);
        QCOMPARE(resolved.episode.id, episodeId);
        QCOMPARE(resolved.seasonKey, panelSeason);
    }

    void emptyMapFallsBackToAnEpisodeThatCannotPlay()
    {
        const ResolvedEpisode resolved = resolveInitialEpisode({}, QStringLiteral("3"), QStringLiteral("9"));
        QCOMPARE(resolved.episode, fallbackEpisode());
        QCOMPARE(resolved.episode.title, QStringLiteral("Episode"));
        QVERIFY(resolved.episode.id.isEmpty());
        // The season asked for is handed back unchanged, as there is no episode to take another
        // one from.
        QCOMPARE(resolved.seasonKey, QStringLiteral("3"));
        QVERIFY(!neighbourEpisode({}, QString(), 1));
        QVERIFY(!neighbourEpisode({}, QString(), -1));
    }

    void neighboursDoNotWrap()
    {
        // 11 is the last of season 1 because the caller listed it after 12, so the next one is the
        // first of season 2.
        QCOMPARE(neighbourEpisode(seasons(), "11", 1)->id, QStringLiteral("21")); // across seasons
        QCOMPARE(neighbourEpisode(seasons(), "21", -1)->id, QStringLiteral("11"));
        QVERIFY(!neighbourEpisode(seasons(), "101", 1));
        QVERIFY(!neighbourEpisode(seasons(), "s1", -1));
        // An id that is not in the list has no neighbour; it is not treated as standing before the
        // first episode.
        QVERIFY(!neighbourEpisode(seasons(), "missing", 1));
    }

    void keysHoldRawIds()
    {
        // Slashes and underscores in the ids go into the key unescaped. Any change to this form
        // would leave progress saved under the earlier keys unread.
        QCOMPARE(SeriesProgress::progressKey("a/b", "7_x/y"), QStringLiteral("series_progress_a/b_7_x/y"));
        QCOMPARE(SeriesProgress::durationKey("5", "9"), QStringLiteral("series_duration_5_9"));
        QCOMPARE(SeriesProgress::lastEpisodeKey("5/1"), QStringLiteral("series_last_episode_5/1"));
        QCOMPARE(SeriesProgress::lastSeasonKey("5"), QStringLiteral("series_last_season_5"));
        QCOMPARE(SeriesProgress::trackMediaKey("5"), QStringLiteral("series:5"));
    }

    void saveRule_data()
    {
        QTest::addColumn<int>("positionMs");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<bool>("saved");
        // 900 ms is cut to 0 whole seconds, and a position of 0 is not stored.
        QTest::newRow("under a second is nothing") << 900 << 1200000 << false;
        // 1200 - 1195 leaves 5 s, which is refused; the next row leaves 6 s and is saved, so the
        // limit lies between them.
        QTest::newRow("five seconds before the end is kept out") << 1195000 << 1200000 << false;
        QTest::newRow("six seconds before the end is saved") << 1194000 << 1200000 << true;
        // With a duration of 0 the distance to the end means nothing, so that check must not
        // apply; otherwise 42 s would count as past the end.
        QTest::newRow("unknown duration saves with 0") << 42000 << 0 << true;
        QTest::newRow("fractions are cut before comparing") << 1194999 << 1200999 << true;
    }
    void saveRule()
    {
        QFETCH(int, positionMs);
        QFETCH(int, durationMs);
        QFETCH(bool, saved);
        const auto save = SeriesProgress::progressToSave(std::chrono::milliseconds(positionMs),
                                                         std::chrono::milliseconds(durationMs));
        QCOMPARE(save.has_value(), saved);
        // Refused rows hold no value, so the fields are read only after this check. Fractions are
        // dropped: 1194999 ms is stored as 1194 s.
        if (save) {
            QCOMPARE(save->positionSeconds, qint64(positionMs / 1000));
            QCOMPARE(save->durationSeconds, qint64(durationMs / 1000));
        }
    }

    void resumeTargets_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("durationS");
        QTest::addColumn<int>("targetS"); // -1: no seek
        QTest::newRow("inside the episode") << 120 << 1200 << 120;
        // 280 - 8 = 272. The next row shows that a saved position equal to the duration is moved
        // back in the same way.
        QTest::newRow("beyond the end goes 8 s before it") << 300 << 280 << 272;
        QTest::newRow("exactly the end goes 8 s before it") << 280 << 280 << 272;
        // 7 s is past the end of a 6 s episode, and 8 s before that end would be negative, so
        // there is no seek.
        QTest::newRow("too short an episode is not sought") << 7 << 6 << -1;
        QTest::newRow("zero is not sought") << 0 << 600 << -1;
    }
    void resumeTargets()
    {
        QFETCH(int, saved);
        QFETCH(int, durationS);
        QFETCH(int, targetS);
        // The saved value is a plain number of seconds, while the target is compared in
        // milliseconds: 120 becomes 120000 ms.
        const auto target = SeriesProgress::resumeTarget(saved, std::chrono::seconds(durationS));
        if (targetS < 0)
            QVERIFY(!target);
        else
            QCOMPARE(*target, std::chrono::milliseconds(std::chrono::seconds(targetS)));
    }

    void endIsAtMostThreeSecondsLeft()
    {
        // 600 - 597 leaves exactly 3 s and counts as ended; 596 leaves 4 s and does not.
        QVERIFY(SeriesProgress::episodeEnded(597s, 600s));
        QVERIFY(!SeriesProgress::episodeEnded(596s, 600s));
        // Only 2 s are left here, but nothing has been played yet, so a very short episode does
        // not end the moment it opens.
        QVERIFY(!SeriesProgress::episodeEnded(0s, 2s));
        // A duration of 0 is unknown. Without this exception any position would lie past the end.
        QVERIFY(!SeriesProgress::episodeEnded(10s, 0s));
    }
};

QTEST_GUILESS_MAIN(SeriesEpisodeOrderTest)
#include "tst_series_episode_order.moc"

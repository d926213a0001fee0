/*
 * Feeds small JSON answers to SeriesSeasons and SeriesEpisode and compares the seasons, episodes
 * and player lists that come out. An answer is read into a season list sorted for display and an
 * episode map that keeps the order of the answer, so most expectations name both orders. Single
 * episodes are read for their fallbacks, the sort is also run alone on awkward keys, and later
 * metadata is merged over episodes already read. Everything happens in memory, and each test
 * builds its own input, so no test depends on another having run.
 */
#include "SeriesSeasons.h"

#include <QtTest>

#include <random>

using Json = nlohmann::ordered_json;

namespace {

// Takes the numbers in list order and keeps duplicates, so that comparing the result checks the
// order of the seasons as well as their presence.
QStringList numbersOf(const QList<SeriesSeason>& seasons)
{
    QStringList numbers;
    for (const SeriesSeason& season : seasons)
        numbers << season.number;
    return numbers;
}

// Walks the map entry by entry without sorting, which is what lets the tests tell the order of the
// answer from the sorted order of the seasons.
QStringList keysOf(const SeriesEpisodeMap& episodes)
{
    QStringList keys;
    for (const auto& entry : episodes)
        keys << entry.first;
    return keys;
}

Json episode(const char* id, const char* number = "1")
{
    // A braced list whose items are all pairs starting with a text becomes a JSON object, not an
    // array. The title is derived from the id, so "31" gives "Title 31".
    return Json{{"id", id}, {"episode_num", number}, {"title", std::string("Title ") + id}};
}

} // namespace

// Qt Test pairs a slot with its data function by name: the one ending in _data runs first, then
// the slot once for each row. Renaming one without the other leaves the test without its rows.
class SeriesSeasonsTest : public QObject {
    Q_OBJECT

private slots:
    void seasonsAreOfferedSortedAndNamedByTheExactKey_data();
    void seasonsAreOfferedSortedAndNamedByTheExactKey();
    void episodeFieldsFallBackAsTheProviderLeavesThemOut_data();
    void episodeFieldsFallBackAsTheProviderLeavesThemOut();
    void imageTakesTheFirstUsableTextCandidate_data();
    void imageTakesTheFirstUsableTextCandidate();
    void mixedKeysNeverBreakTheSort_data();
    void mixedKeysNeverBreakTheSort();
    void findEpisodeByIdTakesTheFirstInMapOrder();
    void playerEpisodesKeepTheMapOrderAndMergedTitles();
    void seasonMetadataMergesByEpisodeNumber_data();
    void seasonMetadataMergesByEpisodeNumber();
};

void SeriesSeasonsTest::seasonsAreOfferedSortedAndNamedByTheExactKey_data()
{
    // The column names and types must match the QFETCH lines of the test, and each row must stream
    // its values in this order.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("mapKeys");

    // Sorted as texts, 10 would come before 2. The names are empty because a name can only come
    // from the season list, which has no entries here.
    QTest::newRow("keys 2, 1, 10 without a season list: sorted as integers, the map keeps its order")
        << QByteArray(
               R"({"seasons": [], "episodes": {"2": [{"id": "a"}], "1": [{"id": "b"}], "10": [{"id": "c"}]}})")
        << QStringList{"1", "2", "10"} << QStringList{"", "", ""} << QStringList{"2", "1", "10"};
    QTest::newRow("a numeric season_number names the season with the same key")
        << QByteArray(
               R"({"seasons": [{"season_number": 1, "name": "Pilot season"}], "episodes": {"1": [{"id": "a"}]}})")
        << QStringList{"1"} << QStringList{"Pilot season"} << QStringList{"1"};
    // The number 1 becomes the text "1", and names are looked up by text. "1" and "01" differ
    // there, although the sort treats them as equal integers.
    QTest::newRow("the same entry next to the key 01 leaves the season unnamed")
        << QByteArray(
               R"({"seasons": [{"season_number": 1, "name": "Pilot season"}], "episodes": {"01": [{"id": "a"}]}})")
        << QStringList{"01"} << QStringList{""} << QStringList{"01"};
    QTest::newRow("01 next to 1: both offered, equal integers keep the map order")
        << QByteArray(R"({"episodes": {"01": [{"id": "a"}], "1": [{"id": "b"}]}})") << QStringList{"01", "1"}
        << QStringList{"", ""} << QStringList{"01", "1"};
    // Both entries end up under the key "2": the first through season, because its season_number
    // is empty, the second directly. The last name written wins, so "Old" gives way to "New".
    QTest::newRow("an empty season_number falls back to season; a later entry renames")
        << QByteArray(R"({"seasons": [{"season_number": "", "season": "2", "name": "Old"},
                                       {"season": "2", "name": "New"}], "episodes": {"2": [{"id": "a"}]}})")
        << QStringList{"2"} << QStringList{"New"} << QStringList{"2"};
    QTest::newRow("a season list entry without episodes is not offered")
        << QByteArray(
               R"({"seasons": [{"season_number": "3", "name": "Ghost"}], "episodes": {"1": [{"id": "a"}]}})")
        << QStringList{"1"} << QStringList{""} << QStringList{"1"};
    // All four elements of season 2 fall away: one has no id, one has an empty id, and 7 and "x"
    // are not objects. The key then disappears from the map too, not just from the offered
    // seasons.
    QTest::newRow("a missing id drops the episode; an emptied season is not offered")
        << QByteArray(R"({"episodes": {"1": [{"id": "a"}], "2": [{"title": "no id"}, {"id": ""}, 7, "x"]}})")
        << QStringList{"1"} << QStringList{""} << QStringList{"1"};
    QTest::newRow("a season value that is an object is ignored")
        << QByteArray(R"({"episodes": {"1": {"id": "a"}, "2": [{"id": "b"}]}})") << QStringList{"2"}
        << QStringList{""} << QStringList{"2"};
    QTest::newRow("episodes as a list give nothing")
        << QByteArray(R"({"seasons": [{"season_number": 1}], "episodes": [[{"id": "a"}]]})") << QStringList{}
        << QStringList{} << QStringList{};
    QTest::newRow("no episodes member gives nothing")
        << QByteArray(R"({"info": {"name": "x"}})") << QStringList{} << QStringList{} << QStringList{};
    // This is a case where the map has more keys than there are seasons: code that walks the map
    // meets the episode under the empty key, while code that goes through the seasons does not.
    QTest::newRow("the empty key stays in the map but no season leads to it")
        << QByteArray(R"({"episodes": {"": [{"id": "a"}], "1": [{"id": "b"}]}})") << QStringList{"1"}
        << QStringList{""} << QStringList{"", "1"};
    QTest::newRow("a lettered key comes after every key that starts with a digit")
        << QByteArray(R"({"episodes": {"Specials": [{"id": "a"}], "2": [{"id": "b"}], "1": [{"id": "c"}]}})")
        << QStringList{"1", "2", "Specials"} << QStringList{"", "", ""} << QStringList{"Specials", "2", "1"};
}

void SeriesSeasonsTest::seasonsAreOfferedSortedAndNamedByTheExactKey()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, names);
    QFETCH(QStringList, mapKeys);

    // The ordered JSON type matters here. The plain nlohmann type sorts object keys, so 2, 1, 10
    // would arrive as 1, 10, 2 and the map order could not be checked.
    const SeriesSeasonsAndEpisodes parsed = SeriesSeasons::fromAnswer(Json::parse(answer.toStdString()));
    QCOMPARE(numbersOf(parsed.seasons), numbers);
    QStringList seasonNames;
    for (const SeriesSeason& season : parsed.seasons)
        seasonNames << season.name;
    QCOMPARE(seasonNames, names);
    QCOMPARE(keysOf(parsed.episodesBySeason), mapKeys);
    // The preselected season is the first after sorting, not the first in the answer: for the keys
    // 2, 1, 10 it is "1". Without seasons it is empty.
    QCOMPARE(parsed.selectedSeason, numbers.isEmpty() ? QString() : numbers.first());
}

void SeriesSeasonsTest::episodeFieldsFallBackAsTheProviderLeavesThemOut_data()
{
    QTest::addColumn<QByteArray>("episode");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("duration");

    // The id is a JSON number here and must still read as the text "5". The empty episode_num
    // counts as missing, so the number 3 from episode is used, and the title is built from it.
    QTest::newRow("empty episode_num takes episode 3; no title gives Episode 3")
        << QByteArray(R"({"id": 5, "episode_num": "", "episode": 3})") << "3"
        << "Episode 3"
        << "mp4"
        << "";
    // The trailing space is expected: the built title is "Episode " followed by the number, and it
    // is not trimmed when the number is empty.
    QTest::newRow("neither title nor number: Episode and nothing after it")
        << QByteArray(R"({"id": "5"})") << ""
        << "Episode "
        << "mp4"
        << "";
    // Trimming leaves the leading zero alone, so " 02 " becomes "02" and not "2".
    QTest::newRow("values are trimmed texts; info gives the duration")
        << QByteArray(
               R"({"id": " 5 ", "episode_num": " 02 ", "title": " Pilot ", "container_extension": "mkv",
                          "info": {"duration": "00:45:00"}})")
        << "02"
        << "Pilot"
        << "mkv"
        << "00:45:00";
    QTest::newRow("info that is not an object counts as empty")
        << QByteArray(R"({"id": "5", "episode_num": 1, "info": [1]})") << "1"
        << "Episode 1"
        << "mp4"
        << "";
}

void SeriesSeasonsTest::episodeFieldsFallBackAsTheProviderLeavesThemOut()
{
    QFETCH(QByteArray, episode);
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(QString, extension);
    QFETCH(QString, duration);

    // The season comes from the second argument, not from the JSON. The checks below on id, season
    // and metadataImage are the same for every row, so a new row must also have an id that reads
    // as "5".
    const SeriesEpisode read = SeriesEpisode::fromMap(Json::parse(episode.toStdString()), "1");
    QCOMPARE(read.id, QStringLiteral("5"));
    QCOMPARE(read.episodeNumber, number);
    QCOMPARE(read.title, title);
    QCOMPARE(read.containerExtension, extension);
    QCOMPARE(read.duration, duration);
    QCOMPARE(read.season, QStringLiteral("1"));
    QCOMPARE(read.metadataImage, QString());
}

void SeriesSeasonsTest::imageTakesTheFirstUsableTextCandidate_data()
{
    QTest::addColumn<QByteArray>("episode");
    QTest::addColumn<QString>("image");

    // Three keys of info are tried in turn: the text "null" is refused, 5 is not a text, and cover
    // is accepted after trimming.
    QTest::newRow("\"null\", a number, then a padded URL: the URL without the spaces")
        << QByteArray(R"({"id": "1", "info": {"movie_image": "null", "cover_big": 5,
                          "cover": "  http://img/x.jpg  "}})")
        << "http://img/x.jpg";
    // Nothing in info qualifies, so the search moves on to the episode itself, where a JSON null
    // and an empty text are passed over before stream_icon is reached.
    QTest::newRow("NULL in any case and blanks are skipped down to the episode's own keys")
        << QByteArray(R"({"id": "1", "info": {"movie_image": "NuLL", "cover": "   "}, "movie_image": null,
                          "cover": "", "stream_icon": "http://img/icon.png"})")
        << "http://img/icon.png";
    QTest::newRow("info's candidates come before the episode's")
        << QByteArray(
               R"({"id": "1", "info": {"cover": "http://img/info.jpg"}, "movie_image": "http://img/ep.jpg"})")
        << "http://img/info.jpg";
    // A number and an array are not turned into text for images, unlike ids and episode numbers,
    // where a number is accepted.
    QTest::newRow("no candidate qualifies: empty")
        << QByteArray(R"({"id": "1", "info": {"movie_image": 1}, "cover": ["x"]})") << "";
}

void SeriesSeasonsTest::imageTakesTheFirstUsableTextCandidate()
{
    QFETCH(QByteArray, episode);
    QFETCH(QString, image);
    QCOMPARE(SeriesEpisode::fromMap(Json::parse(episode.toStdString()), "1").image, image);
}

void SeriesSeasonsTest::mixedKeysNeverBreakTheSort_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("sorted");

    // 9 < 10 as integers, 10 < 1a and 1a < 9 as texts: a cycle no strict weak ordering allows.
    QTest::newRow("9, 10, 1a") << QStringList{"9", "10", "1a"} << QStringList{"9", "10", "1a"};
    // The same keys in another order give another result. 10 moves before 1a as a text; 9 is then
    // compared with 1a, is not smaller as a text, and stops there without ever meeting 10.
    QTest::newRow("1a, 10, 9") << QStringList{"1a", "10", "9"} << QStringList{"10", "1a", "9"};
    // " 1" counts as the integer 1. Compared as a text, its space would have put it before the
    // others. 0 is smaller than each of them and travels to the front.
    QTest::newRow("equal integers keep their order")
        << QStringList{"1", "01", " 1", "0"} << QStringList{"0", "1", "01", " 1"};
    QTest::newRow("integers, then texts")
        << QStringList{"Specials", "2", "1", "10"} << QStringList{"1", "2", "10", "Specials"};
}

void SeriesSeasonsTest::mixedKeysNeverBreakTheSort()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, sorted);
    QList<SeriesSeason> seasons;
    for (const QString& key : keys)
        seasons.append({QString(), key});
    SeriesSeasons::sortSeasons(seasons);
    QCOMPARE(numbersOf(seasons), sorted);

    // Fuzz: long lists of mixed keys, where std::sort with this comparison may read out of bounds. The
    // insertion sort ends, keeps every key, and leaves no neighbours out of order.
    const QStringList pool{"9", "10", "1a", "1", "01", "2", "b", "", "-3", "0x10", "100", "1 a", "Z", "a"};
    // The fixed seed gives the same lists on every run, so a failing round can be repeated.
    std::mt19937 random(20261216);
    for (int round = 0; round < 200; ++round) {
        QList<SeriesSeason> shuffled;
        // Sizes run from 0 to 59, which includes the empty list and the list of one season.
        const int size = int(random() % 60);
        for (int i = 0; i < size; ++i)
            shuffled.append({QString::number(i), pool.at(int(random() % pool.size()))});
        QStringList before = numbersOf(shuffled);
        SeriesSeasons::sortSeasons(shuffled);
        QStringList after = numbersOf(shuffled);
        QCOMPARE(after.size(), before.size());
        // Only neighbours are compared, because no order of a cycle satisfies every pair: in 9,
        // 10, 1a each neighbour pair is in order, yet 1a sorts before 9.
        for (qsizetype i = 1; i < shuffled.size(); ++i)
            QVERIFY(SeriesSeasons::compareSeasonNumbers(shuffled.at(i - 1).number, shuffled.at(i).number) <=
                    0);
        // Sorting both lists as plain texts removes their order, so the comparison shows whether a
        // key was lost, doubled or changed, including repeated ones.
        before.sort();
        after.sort();
        QCOMPARE(after, before);
    }
}

void SeriesSeasonsTest::findEpisodeByIdTakesTheFirstInMapOrder()
{
    // The id 7 is in both seasons. Season 2 comes first in the answer, so its episode must win
    // although season 1 comes first in the sorted list.
    const Json answer = Json::parse(R"({"episodes": {"2": [{"id": "7", "title": "In two"}],
                                                      "1": [{"id": "7", "title": "In one"}, {"id": "8"}]}})");
    const SeriesEpisodeMap episodes = SeriesSeasons::fromAnswer(answer).episodesBySeason;
    QCOMPARE(SeriesSeasons::findEpisodeById(episodes, "7")->title, QStringLiteral("In two"));
    QCOMPARE(SeriesSeasons::findEpisodeById(episodes, "8")->season, QStringLiteral("1"));
    // The id asked for is compared as it is: the padded " 8" does not find "8", although ids are
    // trimmed when an episode is read.
    QVERIFY(!SeriesSeasons::findEpisodeById(episodes, " 8"));
    QVERIFY(!SeriesSeasons::findEpisodeById(episodes, "9"));
}

void SeriesSeasonsTest::playerEpisodesKeepTheMapOrderAndMergedTitles()
{
    const Json answer =
        Json::parse(R"({"episodes": {"2": [{"id": "21", "episode_num": "1", "container_extension": "mkv"}],
                                                      "1": [{"id": "11", "episode_num": "1"}]}})");
    SeriesEpisodeMap episodes = SeriesSeasons::fromAnswer(answer).episodesBySeason;
    // Position 0 is season 2, the first in the answer. The merge returns a new list, which has to
    // be stored back for the player list to see it. Season 1 is left unmerged for comparison.
    episodes[0].second = SeriesSeasons::mergeSeasonMetadata(
        episodes[0].second, {Json{{"episode_number", 1}, {"name", "Merged"}}});
    const SeriesEpisodesBySeason player = SeriesSeasons::playerEpisodesBySeason(episodes);
    // A failed comparison leaves the test, so this check guards the indexing below.
    QCOMPARE(player.size(), 2u);
    QCOMPARE(player[0].first, QStringLiteral("2"));
    // The fields are id, title, season and extension. The merged name replaces the title; the
    // episode of season 1 below shows the fallbacks "Episode 1" and "mp4" instead.
    QCOMPARE(player[0].second, (QList<SeriesPlayerEpisode>{{"21", "Merged", "2", "mkv"}}));
    QCOMPARE(player[1].second, (QList<SeriesPlayerEpisode>{{"11", "Episode 1", "1", "mp4"}}));
}

void SeriesSeasonsTest::seasonMetadataMergesByEpisodeNumber_data()
{
    QTest::addColumn<QString>("providerNumber");
    QTest::addColumn<QByteArray>("metadata");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("airDate");
    QTest::addColumn<QString>("overview");

    // Both sides are compared as integers, so the text "03" meets the number 3. The runtime is a
    // number of minutes and gets " min" added.
    QTest::newRow("03 takes episode_number 3, runtime 52 gives 52 min")
        << "03" << QByteArray(R"([{"episode_number": 3, "name": "Named", "runtime": 52, "overview": "Told",
                                   "air_date": "2020-01-02"}])")
        << "Named"
        << "52 min"
        << "2020-01-02"
        << "Told";
    QTest::newRow("a text episode_number is ignored")
        << "3" << QByteArray(R"([{"episode_number": "3", "name": "Named"}])") << "Provider"
        << "00:40:00"
        << "2019-05-05"
        << "Plot";
    QTest::newRow("a provider number that is not an integer keeps the provider's values")
        << "3b" << QByteArray(R"([{"episode_number": 3, "name": "Named"}])") << "Provider"
        << "00:40:00"
        << "2019-05-05"
        << "Plot";
    // 3.7 is cut to 3, not rounded to 4; rounding would leave "First" in place.
    QTest::newRow("a later element with the same number replaces; 3.7 counts as 3")
        << "3"
        << QByteArray(
               R"([{"episode_number": 3, "name": "First"}, {"episode_number": 3.7, "name": "Second"}])")
        << "Second"
        << "00:40:00"
        << "2019-05-05"
        << "Plot";
    // Empty values are not treated alike: an empty name or overview keeps the provider's text,
    // while an empty air date clears it. The runtime "52" is ignored because it is a text.
    QTest::newRow("a text runtime and empty texts keep the provider's; an empty air date replaces")
        << "3"
        << QByteArray(
               R"([{"episode_number": 3, "name": "", "runtime": "52", "overview": "", "air_date": ""}])")
        << "Provider"
        << "00:40:00"
        << ""
        << "Plot";
    // Unlike the empty text in the row above, null counts as no value, so 2019-05-05 stays.
    QTest::newRow("a null air date keeps the provider's")
        << "3" << QByteArray(R"([{"episode_number": 3, "air_date": null}])") << "Provider"
        << "00:40:00"
        << "2019-05-05"
        << "Plot";
}

void SeriesSeasonsTest::seasonMetadataMergesByEpisodeNumber()
{
    QFETCH(QString, providerNumber);
    QFETCH(QByteArray, metadata);
    QFETCH(QString, title);
    QFETCH(QString, duration);
    QFETCH(QString, airDate);
    QFETCH(QString, overview);

    // These are the values a row expects back when its metadata does not apply. The plot inside
    // info is what the episode offers as its overview.
    Json provider{{"id", "30"},
                  {"episode_num", providerNumber.toStdString()},
                  {"title", "Provider"},
                  {"info", {{"duration", "00:40:00"}, {"air_date", "2019-05-05"}, {"plot", "Plot"}}}};
    // The second episode has number 9, which no row's metadata mentions, so it shows whether a
    // merge touches episodes it has no match for.
    const QList<SeriesEpisode> episodes{SeriesEpisode::fromMap(provider, "1"),
                                        SeriesEpisode::fromMap(episode("31", "9"), "1")};
    const Json answer = Json::parse(metadata.toStdString());
    // The merge takes a vector of elements, so the parsed array is copied into one. The input list
    // is const and still holds the unmerged episodes for the last comparison.
    const QList<SeriesEpisode> merged =
        SeriesSeasons::mergeSeasonMetadata(episodes, std::vector<Json>(answer.begin(), answer.end()));
    QCOMPARE(merged.size(), 2);
    QCOMPARE(merged.at(0).title, title);
    QCOMPARE(merged.at(0).duration, duration);
    QCOMPARE(merged.at(0).airDate, airDate);
    QCOMPARE(merged.at(0).overview, overview);
    QCOMPARE(merged.at(0).id, QStringLiteral("30"));
    QCOMPARE(merged.at(1), episodes.at(1)); // no metadata for episode 9
}

// Runs the tests without creating an application object, so a test added here cannot rely on an
// event loop or a window.
QTEST_APPLESS_MAIN(SeriesSeasonsTest)
#include "tst_series_seasons.moc"

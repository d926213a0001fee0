// Figures of the metadata client's hot paths: parse + normalize over 100,000 noisy provider names on one
// thread, and the persisted cache with a realistic 512-entry mix (time per store on the UI thread, load
// at start-up). Each figure is the min / median / max of several runs.
#include "core/metadata/MetadataCache.h"
#include "core/metadata/MetadataTitleMatcher.h"
#include "core/platform/PreferencesStore.h"

#include <AwaitTask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Memory only: the figures are the cache's own work, not a disk's.
class MemoryPreferences : public PreferencesStore {
public:
    std::optional<PreferenceValue> value(const QString& key) const override
    {
        // A key that was never set reads as nullopt, and the map starts empty, so the first load
        // of a run finds nothing stored.
        const auto found = m_values.constFind(key);
        return found == m_values.cend() ? std::nullopt : std::optional(*found);
    }
    QStringList keys() const override { return m_values.keys(); }
    QCoro::Task<void> set(const QString& key, PreferenceValue value) override
    {
        // QCoro tasks start running at once, so the map already holds the value when set returns.
        // A write therefore costs the figures one hash insert and no wait on a disk.
        m_values.insert(key, std::move(value));
        co_return;
    }
    QCoro::Task<void> remove(const QString& key) override
    {
        m_values.remove(key);
        co_return;
    }

private:
    QHash<QString, PreferenceValue> m_values;
};

// Three values in milliseconds, picked out of the timed runs rather than averaged, so one
// disturbed run shows in the maximum and leaves the median alone.
struct Figures {
    double min, median, max;
};

// Takes its own copy to sort, so the caller's runs keep their order. There must be at least one
// run, as front and back of an empty vector are undefined. An even count gives the upper of the
// two middle values: 120 store times give element 60, five runs give element 2.
Figures figuresOf(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return {runs.front(), runs[runs.size() / 2], runs.back()};
}

void print(const char* what, const Figures& f, const char* unit)
{
    std::printf("%-52s min %8.2f  median %8.2f  max %8.2f %s\n", what, f.min, f.median, f.max, unit);
}

// Builds provider-style names in three steps: a base title, dots for spaces in half of them, then
// three random tags. The index picks the shape: 0 is Arabic with spaces, 1 Latin with dots, 2
// Latin with spaces, 3 Arabic with dots.
QStringList noisyNames(int count)
{
    const QStringList latin{"The Last Star",           "Silent Harbor", "Night Runner",
                            "Crimson Tide of Lisbon",  "Tom & Jerry",   "Pok\u00e9mon Journeys",
                            "Spider-Man: No Way Home", "Echoes"};
    const QStringList arabic{"الرحلة الأخيرة", "بيت الأسرار", "كِتَابٌ مَفْتُوح", "هٰذا الحب", "ليالي الحلمية"};
    // The two empty entries among the fourteen make a pick add nothing one time in seven, so names
    // carry between zero and three tags. The same tag can come up twice in a name.
    const QStringList noise{".1080p", " HEVC",     "_x265",    " WEB-DL", ".BluRay", " 4K", " (2019)",
                            " 2021",  " - Dubbed", " | مترجم", ": مدبلج", " SUBBED", "",    ""};
    // The standard fixes the output of mt19937 for a given seed, and the picks use a plain
    // remainder instead of a library distribution, so the list of names is the same on each run
    // and figures can be compared.
    std::mt19937 random(7);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QStringList& base = i % 3 == 0 ? arabic : latin;
        QString name = base.at(static_cast<int>(random() % base.size()));
        // Done before the tags are added, so the spaces inside the tags survive: "Night.Runner
        // WEB-DL" mixes both separators.
        if (i % 2)
            name.replace(QLatin1Char(' '), QLatin1Char('.'));
        for (int n = 0; n < 3; ++n)
            name += noise.at(static_cast<int>(random() % noise.size()));
        names << name;
    }
    return names;
}

// Repeats a 27-byte sentence until it is long enough, then cuts it to the exact size. For 1600
// bytes that is 60 sentences, 1620 bytes, cut by 20. The text is plain ASCII, so the cut cannot
// split a character.
std::string text(int bytes, char letter)
{
    std::string out;
    while (static_cast<int>(out.size()) < bytes)
        out += std::string(1, letter) + "orem ipsum dolor sit amet ";
    out.resize(static_cast<std::size_t>(bytes));
    return out;
}

Json details(int id)
{
    Json cast = Json::array();
    // Ids are spread by a hundred per title, so title 4 has cast ids 400 to 419 and no two titles
    // share a cast member's id.
    for (int i = 0; i < 20; ++i)
        cast.push_back({{"id", id * 100 + i},
                        {"name", "Actor Name " + std::to_string(i)},
                        {"character", "Character " + std::to_string(i)},
                        {"profile_path", "/p" + std::to_string(i) + ".jpg"}});
    Json gallery = Json::array();
    for (int i = 0; i < 20; ++i)
        gallery.push_back("https://images.example/t/p/w1280/g" + std::to_string(id) + "_" +
                          std::to_string(i) + ".jpg");
    return {{"id", id},
            {"title", "Title " + std::to_string(id)},
            {"overview", text(1600, 'L')},
            {"vote_average", 7.1},
            {"runtime", 112},
            {"genres", Json::array({{{"id", 18}, {"name", "Drama"}}})},
            {"director", "Some Director"},
            {"gallery", gallery},
            {"cast", cast}};
}

// The overviews weigh most here: 100 episodes of 280 bytes are 28,000 bytes before names, paths
// and JSON punctuation.
Json season(int id)
{
    Json episodes = Json::array();
    for (int e = 1; e <= 100; ++e)
        episodes.push_back({{"episode_number", e},
                            {"season_number", 1},
                            {"name", "Episode " + std::to_string(e)},
                            {"overview", text(280, 'S')},
                            {"still_path", "/s" + std::to_string(e) + ".jpg"},
                            {"runtime", 42},
                            {"air_date", "2020-01-01"}});
    return {{"id", id}, {"episodes", episodes}};
}

Json person(int id)
{
    // The 700 credits make this the largest kind of entry. Movies and series alternate, and the
    // null backdrop path puts a JSON null among the values to be encoded and decoded.
    Json credits = Json::array();
    for (int c = 0; c < 700; ++c)
        credits.push_back({{"id", c},
                           {"media_type", c % 2 ? "tv" : "movie"},
                           {"title", "Credit title " + std::to_string(c)},
                           {"original_title", "Original " + std::to_string(c)},
                           {"release_date", "2001-02-03"},
                           {"poster_path", "/poster" + std::to_string(c) + ".jpg"},
                           {"backdrop_path", nullptr},
                           {"vote_average", 6.5},
                           {"character", "Role " + std::to_string(c)},
                           {"genre_ids", {18, 35}}});
    return {{"id", id},
            {"name", "Person " + std::to_string(id)},
            {"biography", text(2000, 'B')},
            {"credits", credits}};
}

// About 400 details of 5 KB, 50 seasons of 40 KB and 20 persons of 150 KB, interleaved.
std::vector<std::pair<QString, Json>> realisticMix()
{
    std::vector<std::pair<QString, Json>> mix;
    // Persons fall on 7, 32, 57 up to 482, which is twenty of them; 507 fits the pattern too but
    // 507 / 25 is 20, so it becomes a movie. Seasons fall on 3, 13 up to 503 and never meet a
    // person's index. Since each key contains i, the 512 keys are distinct and no store replaces
    // another while the cache fills.
    for (int i = 0; i < 512; ++i) {
        if (i % 25 == 7 && i / 25 < 20)
            mix.emplace_back(
                QStringLiteral("document|person/%1|en|{\"append_to_response\":\"combined_credits\"}").arg(i),
                person(i));
        else if (i % 10 == 3)
            mix.emplace_back(QStringLiteral("document|tv/%1/season/1|en").arg(i), season(i));
        else
            mix.emplace_back(QStringLiteral("movie|title %1||en").arg(i), details(i));
    }
    return mix;
}

void benchMatcher()
{
    // Built before the timer starts, so making the names is not part of the figure.
    const QStringList names = noisyNames(100'000);
    std::vector<double> runs;
    // The summed lengths are printed at the end, which keeps the compiler from dropping calls
    // whose results would otherwise be unused. With fixed names the sum changes only when parse or
    // normalize gives results of another length.
    qsizetype sink = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& name : names)
            sink += MetadataTitleMatcher::normalize(MetadataTitleMatcher::parse(name).query).size();
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    print("parse + normalize, 100,000 names, one thread", figuresOf(runs), "ms");
    std::printf("  (checksum %lld)\n", static_cast<long long>(sink));
}

void benchCache()
{
    const auto mix = realisticMix();
    // The cache reads its time from this variable, which nothing advances, so the six-hour
    // lifetime of the entries cannot run out between a store and the reload, however slow the
    // machine is.
    qint64 now = 1'700'000'000'000;
    std::vector<double> perStore;
    std::vector<double> loads;
    qsizetype textBytes = 0;
    for (int run = 0; run < 3; ++run) {
        // Fresh preferences for each run, so the cache fills from empty again instead of starting
        // with the entries of the run before.
        MemoryPreferences preferences;
        MetadataCache cache(&preferences, [&now] { return now; });
        awaitTask(cache.load());
        for (const auto& [key, data] : mix)
            awaitTask(cache.store(key, data, std::chrono::hours(6)));
        // Stores on a full cache: each replaces one entry and writes the whole cache again.
        QElapsedTimer timer;
        for (int i = 0; i < 40; ++i) {
            // Steps of twelve over 40 stores reach index 468, below 512, so no entry is stored
            // twice. Indices 132 and 432 are persons and the other 38 are movies; seasons sit on
            // odd indices, which a multiple of twelve cannot hit.
            const auto& [key, data] = mix[static_cast<std::size_t>(i * 12 % mix.size())];
            timer.start();
            // Waits for the store's task to finish, so the time covers the whole store and not
            // just its start.
            awaitTask(cache.store(key, data, std::chrono::hours(6)));
            perStore.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Encoded once more outside the timed section, only to learn the size in UTF-8 bytes. The
        // last run's value is the one printed.
        textBytes = cache.encode().toUtf8().size();

        // A second cache over the same preferences stands for the next start of the app: it has
        // nothing but what the first cache persisted.
        MetadataCache reloaded(&preferences, [&now] { return now; });
        timer.start();
        awaitTask(reloaded.load());
        loads.push_back(timer.nsecsElapsed() / 1e6);
        // A load that dropped entries would look fast for the wrong reason, so a differing count
        // is printed beside the figures.
        if (reloaded.size() != MetadataCache::kCapacity)
            std::printf("  unexpected size after load: %d\n", reloaded.size());
    }
    std::printf("cache text: %.1f MB in %d entries\n", textBytes / 1e6, MetadataCache::kCapacity);
    print("cache store on a full cache (UI thread, whole write)", figuresOf(perStore), "ms");
    print("cache load at start-up (decoding off the UI thread)", figuresOf(loads), "ms");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QProcess uptime;
    // The machine's load goes above the figures so that a slow result can be told from a busy
    // machine. If the command cannot be run, the output is empty and the line ends after its
    // label.
    uptime.start(QStringLiteral("uptime"), {});
    uptime.waitForFinished();
    std::printf("load: %s\n", uptime.readAllStandardOutput().trimmed().constData());
    benchMatcher();
    benchCache();
    return 0;
}

// `series-auto-next`: the first provider category's first series, its second episode (a 5-second clip)
// played to its end; the series player goes on to the next episode by itself (automatic next is on by
// default), draws its frames and shows its title; Escape returns to the details page.
#include "BrowserSteps.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaPlayer.h"

#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString kKind = QStringLiteral("series");

// What the road saw of each episode while it played: episodes of 5 seconds move on within two, so every
// poll notes what is on the screen rather than waiting for one moment.
struct EpisodeSeen {
    QString id;
    QString title;
    int framesAtStart = 0; // the video item's count when the episode became current
    int framesDrawn = 0;   // drawn since, while it was current
    bool titleShown = false;
    std::chrono::milliseconds furthest{0};
    std::chrono::milliseconds duration{0};
};

struct Watch {
    std::vector<EpisodeSeen> episodes;
    QPointer<QObject> followed;
};

// What the series page plays: its controller's `episodeId` and `episodeTitle`.
QObject* episodeOwner(RoadContext& road)
{
    return pageController(road, Pages::seriesPlayer(), "SeriesPlayerController");
}

QString episodeId(const QObject* owner)
{
    return owner->property("episodeId").toString();
}

int renderedFrames(RoadContext& road)
{
    const QQuickItem* video = road.item(QStringLiteral("playerVideo"));
    return video ? video->property("renderedFrames").toInt() : 0;
}

// Shown and not faded out: the player's overlay fades rather than hides.
bool seenByUser(QQuickItem* item)
{
    if (!shown(item))
        return false;
    for (const QQuickItem* layer = item; layer; layer = layer->parentItem()) {
        if (layer->opacity() < 0.5)
            return false;
    }
    return true;
}

// Calls `changed` for a signal known by name only (the page's controller lives in the app library).
class SignalRelay : public QObject {
    Q_OBJECT

public:
    std::function<void()> changed;

public slots:
    void relay()
    {
        if (changed)
            changed();
    }
};

// Takes every position the page reports for its episode: the one that ends an episode moves on to the
// next in the same turn, before a poll could read it.
void follow(const std::shared_ptr<Watch>& watch, QObject* owner)
{
    if (watch->followed == owner)
        return;
    watch->followed = owner;
    auto* relay = new SignalRelay;
    relay->setParent(owner);
    relay->changed = [watch, owner] {
        if (watch->episodes.empty() || watch->episodes.back().id != episodeId(owner))
            return;
        EpisodeSeen& seen = watch->episodes.back();
        const auto milliseconds = [owner](const char* name) {
            return std::chrono::milliseconds(owner->property(name).toLongLong());
        };
        seen.furthest = std::max(seen.furthest, milliseconds("episodePosition"));
        seen.duration = std::max(seen.duration, milliseconds("episodeDuration"));
    };
    QObject::connect(owner, SIGNAL(positionChanged()), relay, SLOT(relay()));
}

// Notes the episode on the screen now.
void look(RoadContext& road, const std::shared_ptr<Watch>& watch)
{
    QObject* playing = episodeOwner(road);
    MediaPlayer* engine = pagePlayer(road, Pages::seriesPlayer(), "SeriesPlayerController");
    if (!playing || !engine || episodeId(playing).isEmpty())
        return;
    follow(watch, playing);
    const int frames = renderedFrames(road);
    const QString id = episodeId(playing);
    const QString episodeTitle = playing->property("episodeTitle").toString();
    if (watch->episodes.empty() || watch->episodes.back().id != id) {
        if (!watch->episodes.empty()) {
            const EpisodeSeen& left = watch->episodes.back();
            std::printf("left at %lld of %lld ms\n", static_cast<long long>(left.furthest.count()),
                        static_cast<long long>(left.duration.count()));
        }
        watch->episodes.push_back({id, episodeTitle, frames});
        std::printf("episode %s: %s\n", qPrintable(id), qPrintable(episodeTitle));
    }
    EpisodeSeen& seen = watch->episodes.back();
    if (engine->state().frameShown)
        seen.framesDrawn = frames - seen.framesAtStart;
    QQuickItem* title = road.item(QStringLiteral("seriesEpisodeTitle"));
    if (seenByUser(title) && title->property("text").toString() == seen.title)
        seen.titleShown = true;
}

// The first episode reached its last seconds (where the player counts it ended) and another followed.
bool firstEnded(const Watch& watch)
{
    if (watch.episodes.size() < 2)
        return false;
    const EpisodeSeen& first = watch.episodes.front();
    return first.duration > 0ms && first.duration - first.furthest <= 3s;
}

// An episode after the first drew frames of its own and showed its title.
const EpisodeSeen* nextShown(const Watch& watch)
{
    const auto found = std::find_if(
        watch.episodes.begin() + std::min<std::size_t>(1, watch.episodes.size()), watch.episodes.end(),
        [](const EpisodeSeen& seen) { return seen.framesDrawn >= 10 && seen.titleShown; });
    return found == watch.episodes.end() ? nullptr : &*found;
}

RoadScript seriesAutoNext()
{
    auto watch = std::make_shared<Watch>();
    RoadScript script = firstTitleFromHome(kKind);
    script << RoadScript{
        {QStringLiteral("series details with its episodes, then the second"),
         [](RoadContext& road) {
             return loadedPage(road, Pages::seriesDetails(), "SeriesDetailsController") &&
                    shown(road.item(QStringLiteral("episodeItem1")));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("episodeItem1"))); }},
        {QStringLiteral("the episode played to its end, and the next one opened by itself"),
         [watch](RoadContext& road) {
             look(road, watch);
             return firstEnded(*watch);
         },
         [watch](RoadContext& road) {
             const EpisodeSeen& first = watch->episodes.front();
             std::printf("%s ended at %lld of %lld ms\n", qPrintable(first.title),
                         static_cast<long long>(first.furthest.count()),
                         static_cast<long long>(first.duration.count()));
             if (first.framesDrawn <= 0)
                 road.fail(45, QStringLiteral("the first episode drew no frame"));
         }},
        {QStringLiteral("the next episode's frames drawn and its title shown"),
         [watch](RoadContext& road) {
             look(road, watch);
             return nextShown(*watch) != nullptr;
         },
         [watch](RoadContext& road) {
             const EpisodeSeen* next = nextShown(*watch);
             std::printf("next episode %s drew %d frames\n", qPrintable(next->title), next->framesDrawn);
             road.key(Qt::Key_Escape);
         }},
        {QStringLiteral("series details again"),
         [](RoadContext& road) {
             return pageController(road, Pages::seriesDetails(), "SeriesDetailsController") && road.settled();
         }},
    };
    return script;
}

} // namespace

CORVANE_ROAD("series-auto-next", seriesAutoNext);

#include "SeriesAutoNextRoad.moc"

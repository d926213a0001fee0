// `series`: from the home page into the series browser, a provider category, a series' details page and
// its first episode, until the series player shows a frame; Escape closes the player, and the details
// page then offers Continue Watching.
#include "BrowserSteps.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaPlayer.h"

using namespace std::chrono_literals;

namespace {

const QString kKind = QStringLiteral("series");

QObject* details(RoadContext& road)
{
    return pageController(road, Pages::seriesDetails(), "SeriesDetailsController");
}

MediaPlayer* player(RoadContext& road)
{
    return pagePlayer(road, Pages::seriesPlayer(), "SeriesPlayerController");
}

RoadScript series()
{
    RoadScript script = firstTitleFromHome(kKind);
    script << RoadScript{
        {QStringLiteral("series details with its episodes"),
         [](RoadContext& road) {
             QObject* page = loadedPage(road, Pages::seriesDetails(), "SeriesDetailsController");
             return page && !page->property("showContinueWatching").toBool() &&
                    shown(road.item(QStringLiteral("episodeItem0")));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("episodeItem0"))); }},
        {QStringLiteral("a frame shown by the series player"),
         [](RoadContext& road) {
             MediaPlayer* engine = player(road);
             return engine && road.settled() && engine->state().frameShown && engine->state().playing &&
                    engine->state().position >= 3s;
         },
         [](RoadContext& road) { road.key(Qt::Key_Escape); }},
        {QStringLiteral("series details again, with Continue Watching"),
         [](RoadContext& road) {
             QObject* page = details(road);
             return page && road.settled() && page->property("showContinueWatching").toBool() &&
                    shown(road.item(QStringLiteral("seriesContinueWatching")));
         }},
    };
    return script;
}

} // namespace

CORVANE_ROAD("series", series);

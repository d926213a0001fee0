// `series`: from the home page into the series browser, a provider category, a series' details page and
// its first episode, until the series player shows a frame; Escape closes the player, and the details
// page then offers Continue Watching.
#include "Road.h"
#include "core/navigation/Pages.h"
#include "core/player/PlayerControls.h"

using namespace std::chrono_literals;

namespace {

QObject* browser(RoadContext& road)
{
    return road.topPage() == Pages::seriesBrowser() ? road.controller("BrowseController") : nullptr;
}

bool browserShows(RoadContext& road)
{
    QObject* controller = browser(road);
    return controller && road.settled() && !controller->property("loading").toBool() &&
           controller->property("count").toInt() > 0;
}

QString firstCategoryItem(RoadContext& road)
{
    const QVariantList categories = browser(road)->property("categories").toList();
    return categories.isEmpty()
               ? QString()
               : QStringLiteral("category_") + categories.first().toMap().value("categoryId").toString();
}

QObject* details(RoadContext& road)
{
    return road.topPage() == Pages::seriesDetails() ? road.controller("SeriesDetailsController") : nullptr;
}

PlayerControls* controls(RoadContext& road)
{
    QObject* player =
        road.topPage() == Pages::seriesPlayer() ? road.controller("SeriesPlayerController") : nullptr;
    return player ? player->property("controls").value<PlayerControls*>() : nullptr;
}

bool shown(QQuickItem* item)
{
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

RoadScript series()
{
    return {
        {QStringLiteral("home, then its nav_series entry"),
         [](RoadContext& road) {
             return road.topPage() == Pages::home() && road.settled() &&
                    road.item(QStringLiteral("nav_series"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("nav_series"))); }},
        {QStringLiteral("series browser with its categories"),
         [](RoadContext& road) {
             return browserShows(road) && !firstCategoryItem(road).isEmpty() &&
                    road.item(firstCategoryItem(road));
         },
         [](RoadContext& road) { road.click(road.item(firstCategoryItem(road))); }},
        {QStringLiteral("the category's series"),
         [](RoadContext& road) {
             return browserShows(road) && browser(road)->property("systemCategory").toInt() == 4 &&
                    road.item(QStringLiteral("posterCard_0"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("posterCard_0"))); }},
        {QStringLiteral("series details with its episodes"),
         [](RoadContext& road) {
             QObject* page = details(road);
             return page && road.settled() && !page->property("loading").toBool() &&
                    !page->property("showContinueWatching").toBool() &&
                    shown(road.item(QStringLiteral("episodeItem0")));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("episodeItem0"))); }},
        {QStringLiteral("a frame shown by the series player"),
         [](RoadContext& road) {
             PlayerControls* player = controls(road);
             return player && road.settled() && player->player() && player->player()->state().frameShown &&
                    player->isPlaying() && player->position() >= 3s;
         },
         [](RoadContext& road) { road.key(Qt::Key_Escape); }},
        {QStringLiteral("series details again, with Continue Watching"),
         [](RoadContext& road) {
             QObject* page = details(road);
             return page && road.settled() && page->property("showContinueWatching").toBool() &&
                    shown(road.item(QStringLiteral("seriesContinueWatching")));
         }},
    };
}

} // namespace

CORVANE_ROAD("series", series);

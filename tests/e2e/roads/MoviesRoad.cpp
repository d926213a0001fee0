// `movies`: from the home page into the movies browser, a provider category, a search typed into the
// search field, a movie's details page and Play; the player shows a frame of the movie and is driven with
// real keys (Space pauses, Right seeks 10 s, Space plays again, Escape leaves), and the details page reads
// the saved progress back.
#include "Road.h"
#include "core/navigation/Pages.h"
#include "core/player/PlayerControls.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

QObject* browser(RoadContext& road)
{
    return road.topPage() == Pages::moviesBrowser() ? road.controller("BrowseController") : nullptr;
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

PlayerControls* controls(RoadContext& road)
{
    QObject* player =
        road.topPage() == Pages::moviePlayer() ? road.controller("MoviePlayerController") : nullptr;
    return player ? player->property("controls").value<PlayerControls*>() : nullptr;
}

RoadScript movies()
{
    return {
        {QStringLiteral("home, then its nav_movies entry"),
         [](RoadContext& road) {
             return road.topPage() == Pages::home() && road.settled() &&
                    road.item(QStringLiteral("nav_movies"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("nav_movies"))); }},
        {QStringLiteral("movies browser with its categories"),
         [](RoadContext& road) {
             return browserShows(road) && !firstCategoryItem(road).isEmpty() &&
                    road.item(firstCategoryItem(road));
         },
         [](RoadContext& road) { road.click(road.item(firstCategoryItem(road))); }},
        {QStringLiteral("the category's movies"),
         [](RoadContext& road) {
             return browserShows(road) && browser(road)->property("systemCategory").toInt() == 4 &&
                    road.item(QStringLiteral("browserSearch")) && road.item(QStringLiteral("posterCard_0"));
         },
         [](RoadContext& road) {
             road.click(road.item(QStringLiteral("browserSearch")));
             // The first card's name, typed in another letter case, keeps that card.
             const QString name = road.item(QStringLiteral("posterCard_0"))->property("titleName").toString();
             road.type(name.left(3).toUpper());
         }},
        {QStringLiteral("the filtered grid"),
         [](RoadContext& road) {
             return browserShows(road) && !browser(road)->property("searchText").toString().isEmpty() &&
                    road.item(QStringLiteral("posterCard_0"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("posterCard_0"))); }},
        {QStringLiteral("movie details loaded"),
         [](RoadContext& road) {
             QObject* details = road.controller("MovieDetailsController");
             return road.topPage() == Pages::movieDetails() && road.settled() && details &&
                    !details->property("loading").toBool() && road.item(QStringLiteral("detailsPlay"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("detailsPlay"))); }},
        {QStringLiteral("a frame of the movie shown"),
         [](RoadContext& road) {
             PlayerControls* player = controls(road);
             return player && player->player() && player->player()->state().frameShown &&
                    player->isPlaying() && player->position() >= 1s;
         },
         [](RoadContext& road) { road.key(Qt::Key_Space); }},
        {QStringLiteral("paused by Space"),
         [](RoadContext& road) { return controls(road) && !controls(road)->isPlaying(); },
         [](RoadContext& road) { road.key(Qt::Key_Right); }},
        {QStringLiteral("ten seconds on by Right"),
         [](RoadContext& road) { return controls(road) && controls(road)->position() >= 10s; },
         [](RoadContext& road) { road.key(Qt::Key_Space); }},
        {QStringLiteral("playing again by Space"),
         [](RoadContext& road) {
             return controls(road) && controls(road)->isPlaying() && controls(road)->position() >= 12s;
         },
         [](RoadContext& road) { road.key(Qt::Key_Escape); }},
        {QStringLiteral("details again after Escape, with the saved progress read back"),
         [](RoadContext& road) {
             QObject* details = road.topPage() == Pages::movieDetails()
                                    ? road.controller("MovieDetailsController")
                                    : nullptr;
             return details && details->property("watchProgress").toLongLong() >= 12;
         }},
    };
}

} // namespace

CORVANE_ROAD("movies", movies);

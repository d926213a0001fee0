// `movies`: from the home page into the movies browser, a provider category, a search typed into the
// search field, a movie's details page and Play; the player shows a frame of the movie and is driven with
// real keys (Space pauses, Right seeks 10 s, Space plays again, Escape leaves), and the details page reads
// the saved progress back.
#include "BrowserSteps.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaPlayer.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

const QString kKind = QStringLiteral("movies");

// What the engine of the movie player reports, when that page is on top.
const MediaPlayerState* playing(RoadContext& road)
{
    MediaPlayer* player = pagePlayer(road, Pages::moviePlayer(), "MoviePlayerController");
    return player ? &player->state() : nullptr;
}

RoadScript movies()
{
    return {
        browserFromHome(kKind),
        firstCategory(kKind),
        {QStringLiteral("the category's movies"),
         [](RoadContext& road) {
             return categoryTitlesShown(road, kKind) && road.item(QStringLiteral("browserSearch"));
         },
         [](RoadContext& road) {
             road.click(road.item(QStringLiteral("browserSearch")));
             // The first card's name, typed in another letter case, keeps that card.
             const QString name = road.item(QStringLiteral("posterCard_0"))->property("titleName").toString();
             road.type(name.left(3).toUpper());
         }},
        {QStringLiteral("the filtered grid"),
         [](RoadContext& road) {
             return browserShows(road, kKind) &&
                    !browser(road, kKind)->property("searchText").toString().isEmpty() &&
                    road.item(QStringLiteral("posterCard_0"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("posterCard_0"))); }},
        {QStringLiteral("movie details loaded"),
         [](RoadContext& road) {
             return loadedPage(road, Pages::movieDetails(), "MovieDetailsController") &&
                    road.item(QStringLiteral("detailsPlay"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("detailsPlay"))); }},
        {QStringLiteral("a frame of the movie shown"),
         [](RoadContext& road) {
             const MediaPlayerState* state = playing(road);
             return state && state->frameShown && state->playing && state->position >= 1s;
         },
         [](RoadContext& road) { road.key(Qt::Key_Space); }},
        {QStringLiteral("paused by Space"),
         [](RoadContext& road) { return playing(road) && !playing(road)->playing; },
         [](RoadContext& road) { road.key(Qt::Key_Right); }},
        {QStringLiteral("ten seconds on by Right"),
         [](RoadContext& road) { return playing(road) && playing(road)->position >= 10s; },
         [](RoadContext& road) { road.key(Qt::Key_Space); }},
        {QStringLiteral("playing again by Space"),
         [](RoadContext& road) {
             return playing(road) && playing(road)->playing && playing(road)->position >= 12s;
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

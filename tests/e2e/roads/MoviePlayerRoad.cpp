// `movie-player <movie id> <extension>`, after `sign-in`: opens the movie player from the home page and
// plays it with real keys: Space pauses, Right seeks 10 s, Space plays again, Escape leaves; the page
// shows a frame and the progress is saved in the catalogue. Until the movies browser lets a user reach
// a movie from the home page, the road's first step opens the player through the navigator (a test-only
// entry); everything after it is user input.
#include "Road.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/player/PlayerControls.h"
#include "core/player/PlayerRequests.h"
#include "core/player/StreamLinks.h"
#include "core/services/AppServices.h"

#include <memory>

using namespace std::chrono_literals;

namespace {

// Carries results from the two coroutines to the road's steps, which start them without awaiting
// the returned task.
struct MovieRoadState {
    bool opened = false;
    // Stays empty until readProgress has finished, which is what the last step waits for; -1 means
    // the catalogue had no such movie.
    std::optional<qint64> savedProgress;
};

// One instance for the whole process, so it outlives both the steps and any coroutine still
// suspended when its step has returned.
MovieRoadState& state()
{
    static MovieRoadState shared;
    return shared;
}

// Takes its strings by value because it is suspended at co_await after the calling step's
// temporaries are gone. For an unknown movie it returns without pushing a page, so the next step's
// wait for a shown frame is not met.
QCoro::Task<void> openMovie(QString streamId, QString extension)
{
    const AppServices& services = AppServices::current();
    const std::shared_ptr<AppDatabase> database = services.catalogue->open();
    const std::optional<Movy> movie = co_await database->getMovieByStreamId(streamId);
    const QString host = co_await services.streams->playerHost();
    // Closed ahead of the check so that the early return leaves no open database behind.
    database->close();
    if (!movie)
        co_return;
    auto request = std::make_shared<MoviePlayerRequest>();
    request->movie = *movie;
    request->host = host;
    request->containerExtension = extension;
    // The position checks further down (1 s, 10 s, 12 s) count from the start of the movie, so
    // earlier progress must not shift them.
    request->resume = false;
    state().opened = true;
    co_await Navigator::instance().push(Pages::moviePlayer(),
                                        playerPageProperties<MoviePlayerRequest>(request));
}

// A missing movie still sets a value, so the last step ends with a failure instead of waiting on.
QCoro::Task<void> readProgress(QString streamId)
{
    const std::shared_ptr<AppDatabase> database = AppServices::current().catalogue->open();
    const std::optional<Movy> movie = co_await database->getMovieByStreamId(streamId);
    database->close();
    state().savedProgress = movie ? movie->watchProgress : -1;
}

PlayerControls* controls(RoadContext& road)
{
    QObject* player = road.controller("MoviePlayerController");
    return player ? player->property("controls").value<PlayerControls*>() : nullptr;
}

// Steps test this before they dereference controls(), which is null while the page has no
// controller.
bool onPlayer(RoadContext& road)
{
    return road.topPage() == Pages::moviePlayer() && controls(road);
}

RoadScript moviePlayer()
{
    return {
        {QStringLiteral("home, then the movie player through its test entry"),
         [](RoadContext& road) {
             QObject* home = road.controller("HomeController");
             return road.topPage() == Pages::home() && home && home->property("movieCount").toInt() > 0;
         },
         [](RoadContext& road) { openMovie(road.arguments.value(3), road.arguments.value(4, "m4v")); }},
        {QStringLiteral("a frame shown"),
         [](RoadContext& road) {
             PlayerControls* player = onPlayer(road) ? controls(road) : nullptr;
             // Space toggles, so playback must be running before the key is sent, or it would
             // start the movie instead of pausing it.
             return player && player->player() && player->player()->state().frameShown &&
                    player->isPlaying() && player->position() >= 1s;
         },
         [](RoadContext& road) { road.key(Qt::Key_Space); }},
        {QStringLiteral("paused by Space"),
         [](RoadContext& road) { return onPlayer(road) && !controls(road)->isPlaying(); },
         [](RoadContext& road) { road.key(Qt::Key_Right); }},
        {QStringLiteral("ten seconds on by Right"),
         [](RoadContext& road) { return onPlayer(road) && controls(road)->position() >= 10s; },
         [](RoadContext& road) { road.key(Qt::Key_Space); }},
        {QStringLiteral("playing again by Space"),
         [](RoadContext& road) {
             // Pausing at about 1 s and seeking 10 s on gives about 11 s, so reaching 12 s takes
             // real playback after the second Space.
             return onPlayer(road) && controls(road)->isPlaying() && controls(road)->position() >= 12s;
         },
         [](RoadContext& road) { road.key(Qt::Key_Escape); }},
        {QStringLiteral("home again after Escape"),
         [](RoadContext& road) { return road.topPage() == Pages::home(); },
         [](RoadContext& road) { readProgress(road.arguments.value(3)); }},
        {QStringLiteral("the progress saved"), [](RoadContext&) { return state().savedProgress.has_value(); },
         [](RoadContext& road) {
             // The player was left at 12 s or later, so a smaller value means the progress was not
             // saved on leaving; the -1 of a missing movie fails here too.
             if (*state().savedProgress < 12)
                 road.fail(5, QStringLiteral("the saved progress is %1 s").arg(*state().savedProgress));
         }},
    };
}

} // namespace

CORVANE_ROAD("movie-player", moviePlayer);

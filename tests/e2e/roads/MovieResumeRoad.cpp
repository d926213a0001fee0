// `movie-resume`: the movie played earlier (the `movies` road) opened again from the home page's Continue
// Watching rail; Play asks whether to continue, Continue is clicked, and the player starts at the saved
// position instead of playing through the start again; Escape leaves it.
#include "BrowserSteps.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaPlayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace std::chrono_literals;

namespace {

struct Resume {
    qint64 savedSeconds = 0;
    // The furthest position seen before the saved one was reached: a player that starts over passes
    // every second up to it.
    std::chrono::milliseconds passedBefore{0};
};

QObject* details(RoadContext& road)
{
    return pageController(road, Pages::movieDetails(), "MovieDetailsController");
}

MediaPlayer* player(RoadContext& road)
{
    return pagePlayer(road, Pages::moviePlayer(), "MoviePlayerController");
}

RoadScript movieResume()
{
    auto resume = std::make_shared<Resume>();
    return {
        homeEntry(QStringLiteral("home, then the movie on its Continue Watching rail"),
                  QStringLiteral("continueWatchingRailCard0")),
        {QStringLiteral("movie details with the saved progress, then Play"),
         [](RoadContext& road) {
             QObject* page = loadedPage(road, Pages::movieDetails(), "MovieDetailsController");
             return page && page->property("watchProgress").toLongLong() > 0 &&
                    road.item(QStringLiteral("detailsPlay"));
         },
         [resume](RoadContext& road) {
             resume->savedSeconds = details(road)->property("watchProgress").toLongLong();
             std::printf("saved progress %lld s\n", resume->savedSeconds);
             road.click(road.item(QStringLiteral("detailsPlay")));
         }},
        {QStringLiteral("asked whether to continue; Continue"),
         [](RoadContext& road) { return shown(road.item(QStringLiteral("resumeContinue"))); },
         [](RoadContext& road) {
             if (!road.item(QStringLiteral("resumeStartOver")))
                 road.fail(41, QStringLiteral("the resume question offers no Start Over"));
             road.click(road.item(QStringLiteral("resumeContinue")));
         }},
        {QStringLiteral("the player shows the movie from the saved position"),
         [resume](RoadContext& road) {
             MediaPlayer* engine = player(road);
             if (!engine || !engine->state().frameShown)
                 return false;
             const std::chrono::milliseconds position = engine->state().position;
             const std::chrono::milliseconds saved = std::chrono::seconds(resume->savedSeconds);
             // Within a second of it: the saved value drops the fraction and the seek lands on a key frame.
             if (position >= saved - 1s)
                 return true;
             resume->passedBefore = std::max(resume->passedBefore, position);
             return false;
         },
         [resume](RoadContext& road) {
             std::printf("resumed at %lld ms after passing %lld ms\n",
                         static_cast<long long>(player(road)->state().position.count()),
                         static_cast<long long>(resume->passedBefore.count()));
             // Starting over would have played through the middle of the saved span.
             if (resume->passedBefore >= std::chrono::seconds(resume->savedSeconds) / 2)
                 road.fail(42, QStringLiteral("the movie played from the start instead of resuming"));
             road.key(Qt::Key_Escape);
         }},
        {QStringLiteral("movie details again"),
         [](RoadContext& road) { return details(road) && road.settled(); }},
    };
}

} // namespace

CORVANE_ROAD("movie-resume", movieResume);

// `sign-in <address or provider code> <user> <password>`: types them into the login screen and reaches
// the home page through the catalogue download. `restart`: reaches the saved home without a download.
// `home-again`: goes back to the home page. `tall-window`: the window made taller.
#include "SignInSteps.h"
#include "core/navigation/Pages.h"

namespace {

RoadScript signIn()
{
    return {
        typeLogin(QStringLiteral("login screen"), QStringLiteral("Road")),
        homeAfterDownload(QStringLiteral("home after the download")),
    };
}

RoadScript restart()
{
    return {
        {QStringLiteral("saved home"),
         [](RoadContext& road) { return road.topPage() == Pages::savedHome() && homeHasCatalogue(road); },
         [](RoadContext& road) {
             if (road.visited.contains(Pages::downloadData().fileName()))
                 road.fail(4, QStringLiteral("the saved home downloaded again"));
         }},
    };
}

// Back to the home page from wherever the last road ended.
RoadScript homeAgain()
{
    return {backToHome(QStringLiteral("back to the home page"))};
}

// The user makes the window as tall as the screen allows, so long pages such as settings show more.
RoadScript tallWindow()
{
    return {{QStringLiteral("a taller window"), [](RoadContext&) { return true; },
             [](RoadContext& road) { road.window.resize(road.window.width(), 1000); }}};
}

} // namespace

CORVANE_ROAD("tall-window", tallWindow);
CORVANE_ROAD("sign-in", signIn);
CORVANE_ROAD("home-again", homeAgain);
CORVANE_ROAD("restart", restart);

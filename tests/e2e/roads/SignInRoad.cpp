// `sign-in <address or provider code> <user> <password>`: types them into the login screen and reaches
// the home page through the catalogue download. `restart`: reaches the saved home without a download.
// `home-again`: goes back to the home page.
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

} // namespace

CORVANE_ROAD("sign-in", signIn);
CORVANE_ROAD("home-again", homeAgain);
CORVANE_ROAD("restart", restart);

// `sign-in <address> <user> <password>`: types a direct address into the login screen and reaches the
// home page through the catalogue download. `restart`: reaches the saved home without a download.
#include "Road.h"
#include "core/navigation/Pages.h"

namespace {

bool homeHasCatalogue(RoadContext& road)
{
    QObject* home = road.controller("HomeController");
    if (!home || home->property("loading").toBool())
        return false;
    const auto* movies = home->property("newMoviesRail").value<QObject*>();
    return movies && movies->property("count").toInt() > 0;
}

RoadScript signIn()
{
    return {
        {QStringLiteral("login screen"),
         [](RoadContext& road) {
             return road.topPage() == Pages::login() && road.controller("LoginController");
         },
         [](RoadContext& road) {
             QObject* login = road.controller("LoginController");
             login->setProperty("playlistName", QStringLiteral("Road"));
             login->setProperty("code", road.arguments.value(0));
             login->setProperty("username", road.arguments.value(1));
             login->setProperty("password", road.arguments.value(2));
             QMetaObject::invokeMethod(login, "login");
         }},
        {QStringLiteral("home after the download"),
         [](RoadContext& road) { return road.topPage() == Pages::home() && homeHasCatalogue(road); },
         [](RoadContext& road) {
             if (!road.visited.contains(Pages::downloadData().fileName()))
                 road.fail(3, QStringLiteral("the home page came without a download"));
         }},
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

} // namespace

CORVANE_ROAD("sign-in", signIn);
CORVANE_ROAD("restart", restart);

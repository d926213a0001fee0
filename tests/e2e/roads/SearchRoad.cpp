// `search <title>`: from the home page opens the search screen, types the title with real key events and
// sees it among the results. `settings`: opens the settings screen and switches to Arabic with clicks;
// the window mirrors.
#include "Road.h"
#include "core/navigation/Pages.h"

#include <QGuiApplication>

namespace {

bool loaded(RoadContext& road, const QUrl& page, const char* controllerClass)
{
    QObject* controller = road.controller(controllerClass);
    return road.topPage() == page && controller && !controller->property("loading").toBool();
}

// The title typed: the argument after the sign-in's address, user and password.
QString searchedTitle(const RoadContext& road)
{
    return road.arguments.value(3);
}

RoadScript search()
{
    return {
        {QStringLiteral("home, then its Search action"),
         [](RoadContext& road) {
             return road.topPage() == Pages::home() && road.settled() &&
                    road.item(QStringLiteral("quickSearch"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("quickSearch"))); }},
        {QStringLiteral("the catalogue loaded; type the title"),
         [](RoadContext& road) {
             return loaded(road, Pages::search(), "SearchController") && road.settled();
         },
         [](RoadContext& road) {
             if (!road.item(QStringLiteral("searchStartView")))
                 road.fail(11, QStringLiteral("the search screen opened without its start view"));
             road.click(road.item(QStringLiteral("searchField")));
             road.type(searchedTitle(road));
         }},
        {QStringLiteral("the title among the movie results"),
         [](RoadContext& road) {
             for (int i = 0; i < 40; ++i) {
                 QQuickItem* tile = road.item(QStringLiteral("searchTile_movie_%1").arg(i));
                 if (!tile)
                     return false;
                 if (tile->property("title").toString() == searchedTitle(road))
                     return true;
             }
             return false;
         },
         [](RoadContext& road) {
             if (!road.item(QStringLiteral("searchResultsCount")))
                 road.fail(12, QStringLiteral("results without their count"));
             road.click(road.item(QStringLiteral("searchBack")));
         }},
    };
}

RoadScript settings()
{
    return {
        {QStringLiteral("home, then its Settings action"),
         [](RoadContext& road) {
             return road.topPage() == Pages::home() && road.settled() &&
                    road.item(QStringLiteral("quickSettings"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("quickSettings"))); }},
        {QStringLiteral("settings loaded; choose Arabic"),
         [](RoadContext& road) {
             return loaded(road, Pages::settings(), "SettingsController") && road.settled() &&
                    road.item(QStringLiteral("choice_language_ar"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("choice_language_ar"))); }},
        {QStringLiteral("Arabic chosen and the settings screen mirrored"),
         [](RoadContext& road) {
             // The language is stored first and the screen lays itself out again after: on a busy machine
             // a frame or more later. Mirrored, the back button stands at the right-hand end of the top bar.
             QObject* settings = road.controller("SettingsController");
             QQuickItem* back = road.item(QStringLiteral("settingsBack"));
             return settings && settings->property("selectedLanguage").toString() == QLatin1String("ar") &&
                    QGuiApplication::layoutDirection() == Qt::RightToLeft && road.settled() && back &&
                    back->mapToScene(QPointF(0, 0)).x() >= road.window.width() / 2.0;
         },
         [](RoadContext&) {}},
    };
}

} // namespace

CORVANE_ROAD("search", search);
CORVANE_ROAD("settings", settings);

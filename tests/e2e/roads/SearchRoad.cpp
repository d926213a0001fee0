// `search <title>`: from the home page opens the search screen, types the title with real key events and
// sees it among the results. `settings`: opens the settings screen and switches to Arabic with clicks;
// the window mirrors.
#include "Road.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <QGuiApplication>

namespace {

bool loaded(RoadContext& road, const QUrl& page, const char* controllerClass)
{
    QObject* controller = road.controller(controllerClass);
    return road.topPage() == page && controller && !controller->property("loading").toBool();
}

// A shown item by its name in the item tree: cards made by a Repeater have no QObject parent.
QQuickItem* shownItem(QQuickItem* from, const QString& objectName)
{
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == objectName && child->width() > 0 && child->height() > 0)
            return child;
        if (QQuickItem* found = shownItem(child, objectName))
            return found;
    }
    return nullptr;
}

// The title typed: the argument after the sign-in's address, user and password.
QString searchedTitle(const RoadContext& road)
{
    return road.arguments.value(3);
}

RoadScript search()
{
    return {
        // Until the home screen with its Search action is merged, the road opens the page the way that
        // action will: one push through the navigator.
        {QStringLiteral("home, then the search screen"),
         [](RoadContext& road) { return road.topPage() == Pages::home(); },
         [](RoadContext&) { Navigator::instance().push(Pages::search()); }},
        {QStringLiteral("the catalogue loaded; type the title"),
         [](RoadContext& road) { return loaded(road, Pages::search(), "SearchController"); },
         [](RoadContext& road) {
             if (!road.item(QStringLiteral("searchStartView")))
                 road.fail(11, QStringLiteral("the search screen opened without its start view"));
             road.click(road.item(QStringLiteral("searchField")));
             road.type(searchedTitle(road));
         }},
        {QStringLiteral("the title among the movie results"),
         [](RoadContext& road) {
             for (int i = 0; i < 40; ++i) {
                 QQuickItem* tile =
                     shownItem(road.window.contentItem(), QStringLiteral("searchTile_movie_%1").arg(i));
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
             Navigator::instance().pop();
         }},
    };
}

RoadScript settings()
{
    return {
        // As above: the home screen's Settings action is still to come.
        {QStringLiteral("home, then the settings screen"),
         [](RoadContext& road) { return road.topPage() == Pages::home(); },
         [](RoadContext&) { Navigator::instance().push(Pages::settings()); }},
        {QStringLiteral("settings loaded; choose Arabic"),
         [](RoadContext& road) {
             return loaded(road, Pages::settings(), "SettingsController") &&
                    shownItem(road.window.contentItem(), QStringLiteral("choice_language_ar"));
         },
         [](RoadContext& road) {
             road.click(shownItem(road.window.contentItem(), QStringLiteral("choice_language_ar")));
         }},
        {QStringLiteral("Arabic chosen and the window right to left"),
         [](RoadContext& road) {
             QObject* settings = road.controller("SettingsController");
             return settings && settings->property("selectedLanguage").toString() == QLatin1String("ar") &&
                    QGuiApplication::layoutDirection() == Qt::RightToLeft;
         },
         [](RoadContext& road) {
             // Mirrored: the back button moved to the right-hand end of the top bar.
             QQuickItem* back = road.item(QStringLiteral("settingsBack"));
             if (!back || back->mapToScene(QPointF(0, 0)).x() < road.window.width() / 2.0)
                 road.fail(13, QStringLiteral("the settings screen is not mirrored"));
         }},
    };
}

} // namespace

CORVANE_ROAD("search", search);
CORVANE_ROAD("settings", settings);

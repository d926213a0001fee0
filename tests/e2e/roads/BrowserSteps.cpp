/*
 * Reads what the page on top shows and builds steps that each pair a readiness test with a click.
 * The page readers start from pageController, which ties a controller to the page on top, and the
 * browser tests add their own conditions to it. The tests keep no state between calls, so asking
 * one again looks at the window afresh. A step's click relies on its own test having just held,
 * since it looks the item up again by objectName.
 */
#include "BrowserSteps.h"

#include "core/navigation/Pages.h"
#include "core/player/MediaPlayer.h"

namespace {

QUrl browserPage(const QString& kind)
{
    // A kind other than "movies" falls through to the series page, so a misspelt kind gives no
    // error here.
    return kind == QLatin1String("movies") ? Pages::moviesBrowser() : Pages::seriesBrowser();
}

QString firstCategoryItem(RoadContext& road, const QString& kind)
{
    // Needs that browser on top: browser() gives null otherwise, and the result is dereferenced
    // unchecked. Callers test browserShows first.
    const QVariantList categories = browser(road, kind)->property("categories").toList();
    // A first category with categoryId 12 gives "category_12"; an empty list gives an empty name,
    // which firstCategory treats as not ready.
    return categories.isEmpty()
               ? QString()
               : QStringLiteral("category_") + categories.first().toMap().value("categoryId").toString();
}

} // namespace

QObject* pageController(RoadContext& road, const QUrl& page, const char* className)
{
    // Both browsers use BrowseController, so the page has to match as well as the class.
    return road.topPage() == page ? road.controller(className) : nullptr;
}

QObject* loadedPage(RoadContext& road, const QUrl& page, const char* className)
{
    QObject* controller = pageController(road, page, className);
    return controller && road.settled() && !controller->property("loading").toBool() ? controller : nullptr;
}

MediaPlayer* pagePlayer(RoadContext& road, const QUrl& page, const char* controllerClass)
{
    QObject* controller = pageController(road, page, controllerClass);
    QObject* controls = controller ? controller->property("controls").value<QObject*>() : nullptr;
    return controls ? controls->property("player").value<MediaPlayer*>() : nullptr;
}

bool shown(QQuickItem* item)
{
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

QObject* browser(RoadContext& road, const QString& kind)
{
    return pageController(road, browserPage(kind), "BrowseController");
}

bool browserShows(RoadContext& road, const QString& kind)
{
    QObject* controller = browser(road, kind);
    // Stricter than loadedPage: a browser that finished loading with no titles does not count.
    return controller && road.settled() && !controller->property("loading").toBool() &&
           controller->property("count").toInt() > 0;
}

bool categoryTitlesShown(RoadContext& road, const QString& kind)
{
    // System category 4: a category of the provider's own.
    return browserShows(road, kind) && browser(road, kind)->property("systemCategory").toInt() == 4 &&
           road.item(QStringLiteral("posterCard_0"));
}

RoadStep homeEntry(const QString& what, const QString& objectName)
{
    // The name is captured by value because both lambdas outlive this call.
    return {what,
            [objectName](RoadContext& road) {
                return road.topPage() == Pages::home() && road.settled() && road.item(objectName);
            },
            [objectName](RoadContext& road) { road.click(road.item(objectName)); }};
}

RoadStep browserFromHome(const QString& kind)
{
    const QString entry = QStringLiteral("nav_") + kind;
    return homeEntry(QStringLiteral("home, then its %1 entry").arg(entry), entry);
}

RoadStep firstCategory(const QString& kind)
{
    return {QStringLiteral("%1 browser with its categories").arg(kind),
            [kind](RoadContext& road) {
                // browserShows comes first because firstCategoryItem dereferences the controller.
                return browserShows(road, kind) && !firstCategoryItem(road, kind).isEmpty() &&
                       road.item(firstCategoryItem(road, kind));
            },
            [kind](RoadContext& road) { road.click(road.item(firstCategoryItem(road, kind))); }};
}

RoadStep firstTitleOfCategory(const QString& kind)
{
    return {QStringLiteral("the category's %1").arg(kind),
            [kind](RoadContext& road) { return categoryTitlesShown(road, kind); },
            [](RoadContext& road) { road.click(road.item(QStringLiteral("posterCard_0"))); }};
}

RoadScript firstTitleFromHome(const QString& kind)
{
    return {browserFromHome(kind), firstCategory(kind), firstTitleOfCategory(kind)};
}

// `movies`: from the home page into the movies browser, a provider category, a search typed into the
// search field, a movie's details page and Play, until the movie player's page is pushed.
#include "Road.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <algorithm>

namespace {

// The visible item of that name in the window's item tree; unlike RoadContext::item it also finds the
// delegates of list and grid views, whose object parent is not their view.
QQuickItem* viewItem(QQuickItem* root, const QString& objectName)
{
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == objectName && child->width() > 0 && child->height() > 0)
            return child;
        if (QQuickItem* found = viewItem(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem* viewItem(RoadContext& road, const QString& objectName)
{
    return viewItem(road.window.contentItem(), objectName);
}

// True once the page stack has ended its transition: a click lands where the item was found.
bool settled(RoadContext& road)
{
    const auto objects = road.window.findChildren<QObject*>();
    const auto stack = std::find_if(objects.begin(), objects.end(),
                                    [](QObject* object) { return object->inherits("QQuickStackView"); });
    return stack != objects.end() && !(*stack)->property("busy").toBool();
}

QObject* browser(RoadContext& road)
{
    return road.topPage() == Pages::moviesBrowser() ? road.controller("BrowseController") : nullptr;
}

bool browserShows(RoadContext& road)
{
    QObject* controller = browser(road);
    return controller && settled(road) && !controller->property("loading").toBool() &&
           controller->property("count").toInt() > 0;
}

QString firstCategoryItem(RoadContext& road)
{
    const QVariantList categories = browser(road)->property("categories").toList();
    return categories.isEmpty()
               ? QString()
               : QStringLiteral("category_") + categories.first().toMap().value("categoryId").toString();
}

RoadScript movies()
{
    return {
        // Until the home screen has its Movies entry, the road opens the browser through the navigator.
        {QStringLiteral("home"), [](RoadContext& road) { return road.topPage() == Pages::home(); },
         [](RoadContext&) { Navigator::instance().push(Pages::moviesBrowser()); }},
        {QStringLiteral("movies browser with its categories"),
         [](RoadContext& road) {
             return browserShows(road) && !firstCategoryItem(road).isEmpty() &&
                    viewItem(road, firstCategoryItem(road));
         },
         [](RoadContext& road) { road.click(viewItem(road, firstCategoryItem(road))); }},
        {QStringLiteral("the category's movies"),
         [](RoadContext& road) {
             return browserShows(road) && browser(road)->property("systemCategory").toInt() == 4 &&
                    road.item(QStringLiteral("browserSearch")) &&
                    viewItem(road, QStringLiteral("posterCard_0"));
         },
         [](RoadContext& road) {
             road.click(road.item(QStringLiteral("browserSearch")));
             // The first card's name, typed in another letter case, keeps that card.
             const QString name =
                 viewItem(road, QStringLiteral("posterCard_0"))->property("titleName").toString();
             road.type(name.left(3).toUpper());
         }},
        {QStringLiteral("the filtered grid"),
         [](RoadContext& road) {
             return browserShows(road) && !browser(road)->property("searchText").toString().isEmpty() &&
                    viewItem(road, QStringLiteral("posterCard_0"));
         },
         [](RoadContext& road) { road.click(viewItem(road, QStringLiteral("posterCard_0"))); }},
        {QStringLiteral("movie details loaded"),
         [](RoadContext& road) {
             QObject* details = road.controller("MovieDetailsController");
             return road.topPage() == Pages::movieDetails() && settled(road) && details &&
                    !details->property("loading").toBool() && viewItem(road, QStringLiteral("detailsPlay"));
         },
         [](RoadContext& road) { road.click(viewItem(road, QStringLiteral("detailsPlay"))); }},
        {QStringLiteral("movie player pushed"),
         [](RoadContext& road) { return road.topPage() == Pages::moviePlayer(); }},
    };
}

} // namespace

CORVANE_ROAD("movies", movies);

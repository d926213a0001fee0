// `collection`: the newest movie's details page from the home page, then the first of its genre chips (the
// metadata service's genres); the collection screen lists that genre's titles the catalogue holds, one of
// them opens its own details page, whose back button returns to the collection, and back home from there.
#include "BrowserSteps.h"
#include "core/navigation/Pages.h"

#include <QAbstractItemModel>

#include <cstdio>
#include <memory>

namespace {

// What one step leaves for a later one to compare with.
struct Visit {
    QString genre;
    // Size of road.visited just before the title is clicked.
    qsizetype pagesBeforeTitle = 0;
};

QObject* collection(RoadContext& road)
{
    return pageController(road, Pages::collection(), "CollectionController");
}

bool onDetails(RoadContext& road)
{
    return road.topPage() == Pages::movieDetails() || road.topPage() == Pages::seriesDetails();
}

// The title line of the details page on top, movie or series.
QQuickItem* detailsTitle(RoadContext& road)
{
    // The movie title is looked for first, then the series one; the result is null when neither is
    // there, which shown() accepts.
    QQuickItem* movie = road.item(QStringLiteral("detailsTitle"));
    return movie ? movie : road.item(QStringLiteral("seriesTitle"));
}

RoadScript collectionRoad()
{
    // Shared by the steps' lambdas, which outlive this function; each copies the pointer, so they
    // see the same Visit.
    auto visit = std::make_shared<Visit>();
    return {
        homeEntry(QStringLiteral("home, then its newest movie"), QStringLiteral("newMoviesRailCard0")),
        {QStringLiteral("movie details with the metadata's genre chips, then the first chip"),
         [](RoadContext& road) {
             // The page can finish loading before its metadata has come, so hasMetadata is asked
             // for separately, and the chip must have a size to be clicked.
             QObject* page = loadedPage(road, Pages::movieDetails(), "MovieDetailsController");
             return page && page->property("hasMetadata").toBool() &&
                    shown(road.item(QStringLiteral("genreChip0")));
         },
         [visit](RoadContext& road) {
             QQuickItem* chip = road.item(QStringLiteral("genreChip0"));
             // Read before the click, while the details page is still on top; the collection's
             // title is checked against it later.
             visit->genre = chip->property("label").toString();
             std::printf("genre chip %s\n", qPrintable(visit->genre));
             road.click(chip);
         }},
        {QStringLiteral("the genre's collection with titles of the catalogue, then the first"),
         [](RoadContext& road) {
             // An empty collection has no first cell, so this step does not become ready for a
             // genre without titles.
             return loadedPage(road, Pages::collection(), "CollectionController") &&
                    shown(road.item(QStringLiteral("collectionCell0")));
         },
         [visit](RoadContext& road) {
             QObject* page = collection(road);
             // Genre mode means personMode is off and genreId is zero or more; a negative id
             // counts as no genre.
             if (page->property("personMode").toBool() || page->property("genreId").toInt() < 0)
                 road.fail(43, QStringLiteral("the collection did not open in genre mode"));
             const QString title = road.item(QStringLiteral("collectionTitle"))->property("text").toString();
             // The comparison is exact, so a difference in case or spacing between chip and title
             // fails with 44.
             if (title != visit->genre)
                 road.fail(44,
                           QStringLiteral("the collection is titled %1, not %2").arg(title, visit->genre));
             QQuickItem* cell = road.item(QStringLiteral("collectionCell0"));
             std::printf(
                 "collection of %d titles, first %s\n",
                 qobject_cast<QAbstractItemModel*>(page->property("titles").value<QObject*>())->rowCount(),
                 qPrintable(cell->property("titleText").toString()));
             // Stored before the click, so that the page the click opens is counted as new. With 3
             // pages visited here, the next step waits for at least 4.
             visit->pagesBeforeTitle = road.visited.size();
             road.click(cell);
         }},
        {QStringLiteral("the title's details page, then its back button"),
         [visit](RoadContext& road) {
             // A details page was already visited on the way here, so being on one is not enough
             // proof; the grown count shows that a page was opened after the click.
             return onDetails(road) && road.settled() && road.visited.size() > visit->pagesBeforeTitle &&
                    shown(detailsTitle(road)) && road.item(QStringLiteral("detailsBack"));
         },
         [](RoadContext& road) {
             std::printf("details of %s\n", qPrintable(detailsTitle(road)->property("title").toString()));
             road.click(road.item(QStringLiteral("detailsBack")));
         }},
        {QStringLiteral("the collection again"),
         [](RoadContext& road) {
             // No action follows: the step passes once the collection is back on top, at rest,
             // with its first cell drawn. It asks collection() and not loadedPage, so the loading
             // flag plays no part.
             return collection(road) && road.settled() && shown(road.item(QStringLiteral("collectionCell0")));
         }},
        backToHome(QStringLiteral("back home from the collection")),
    };
}

} // namespace

CORVANE_ROAD("collection", collectionRoad);

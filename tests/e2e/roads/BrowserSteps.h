#pragma once

// What the roads through the home page and the movie and series browsers share: readers of the page on
// top and the steps from the home page to a provider category's first title.
#include "Road.h"

class MediaPlayer;

// The object of that class when `page` is on top (its controller), else null.
QObject* pageController(RoadContext& road, const QUrl& page, const char* className);
// The controller of the page on top once the page stands still and has loaded, else null.
QObject* loadedPage(RoadContext& road, const QUrl& page, const char* className);
// The engine player of the player page on top (its controls' `player`), else null.
MediaPlayer* pagePlayer(RoadContext& road, const QUrl& page, const char* controllerClass);
bool shown(QQuickItem* item);

// The browsers, by the name of their home entry: "movies" or "series".
QObject* browser(RoadContext& road, const QString& kind);
// The browser stands still, loaded, with titles.
bool browserShows(RoadContext& road, const QString& kind);
// It shows the titles of a provider category, the first poster among them.
bool categoryTitlesShown(RoadContext& road, const QString& kind);

// The home page standing still, then a click on its item of that objectName.
RoadStep homeEntry(const QString& what, const QString& objectName);
// Home, then its nav_<kind> entry.
RoadStep browserFromHome(const QString& kind);
// The browser's categories, then the first provider category.
RoadStep firstCategory(const QString& kind);
// The category's titles (a provider category), then its first poster.
RoadStep firstTitleOfCategory(const QString& kind);
// The three above: from the home page to the first provider category's first title.
RoadScript firstTitleFromHome(const QString& kind);

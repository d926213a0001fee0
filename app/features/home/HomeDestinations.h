#pragma once

#include "core/database/CatalogueRows.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// Where the home screen's controls lead. Each page is the built screen once its module is part of the
// app, else the placeholder named by `title`.
struct HomePage {
    QUrl url;
    QVariantMap properties;
};

namespace HomeDestinations {

// A navigation button, a quick action or a rail's "All": "live", "movies", "series", "search",
// "replay", "account", "settings"; none for "home" (it is the screen itself) and unknown names.
std::optional<HomePage> named(const QString& destination);

// The details of a catalogue title: `title`, and `streamId` or `seriesId`.
HomePage movieDetails(const Movy& movie);
HomePage seriesDetails(const Sery& series);

// The search screen with a query and a filter ("all", "live", "movies", "series").
HomePage search(const QString& text, const QString& filter);

} // namespace HomeDestinations

#pragma once

#include "core/database/CatalogueRows.h"

#include <QString>

#include <nlohmann/json.hpp>

class MetadataDetails;

// The values the series details page shows. The provider's record fills them, then the held metadata is
// laid over them again, and metadata arriving later is laid over them the same way, so metadata wins
// wherever it has a value whichever answer comes first.
struct SeriesDetailsFields {
    QString title;
    QString coverUrl;
    QString backdropUrl;
    QString plot;
    QString director;
    QString cast;
    QString releaseDate;
    QString genre;
    QString rating;

    // The row's name, cover and rating.
    static SeriesDetailsFields fromRow(const Sery& series);

    // The `info` object of a `get_series_info` answer; empty values fall back to the row where it has one.
    void applyProviderInfo(const nlohmann::ordered_json& info, const Sery& series);
    // Metadata values that are present replace the page's; director and cast stay the provider's.
    void applyMetadata(const MetadataDetails& metadata);
};

#pragma once

#include "TitleMetadata.h"

#include "core/database/CatalogueRows.h"

#include <QString>

#include <nlohmann/json.hpp>

// The values the movie details page shows. The provider's answer fills them and then the held
// metadata is laid over them again, and metadata arriving later is laid over them the same way, so
// metadata wins wherever it has a value whichever answer comes first.
struct MovieDetailsFields {
    QString title;
    QString posterUrl;
    QString backdropUrl;
    QString plot;
    QString director;
    QString cast;
    QString releaseDate;
    QString duration;
    QString genre;
    QString containerExtension = QStringLiteral("mp4");

    // The row's name and stream icon.
    static MovieDetailsFields fromRow(const Movy& movie);

    // A `get_vod_info` answer that is a JSON object: "info" and "movie_data" (each an object, else empty).
    void applyProviderAnswer(const nlohmann::ordered_json& answer, const Movy& movie);
    // Metadata values that are present replace the page's; director and cast stay the provider's.
    void applyMetadata(const TitleMetadata& metadata);
};

// The rating chip: the metadata rating with one decimal when above 0, else the row's rating text, else
// the "no rating" text.
QString ratingChipText(const std::optional<TitleMetadata>& metadata, const QString& rowRating,
                       const QString& noRatingText);

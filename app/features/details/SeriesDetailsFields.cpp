/*
 * Fills the texts of the series page in layers that write into one struct: the catalogue row
 * first, then the provider's record, then metadata. The provider step assigns its fields outright,
 * even with empty text, so metadata laid down earlier is lost there until applyMetadata runs
 * again. The metadata step only replaces what it has a value for, which makes repeating it
 * harmless.
 */
#include "SeriesDetailsFields.h"

#include "SeriesSeasons.h"

#include "core/json/JsonText.h"
#include "core/metadata/MetadataDetails.h"
#include "core/metadata/MetadataRating.h"

namespace {

QString nonEmptyOr(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

SeriesDetailsFields SeriesDetailsFields::fromRow(const Sery& series)
{
    SeriesDetailsFields fields;
    fields.title = series.name;
    fields.coverUrl = series.cover;
    fields.rating = series.rating;
    return fields;
}

void SeriesDetailsFields::applyProviderInfo(const nlohmann::ordered_json& info, const Sery& series)
{
    using SeriesSeasons::readMapString;
    // Values are trimmed before the test, so a name of blanks also falls back to the row's name.
    title = nonEmptyOr(readMapString(info, "name"), series.name);
    coverUrl = nonEmptyOr(readMapString(info, "cover"), series.cover);
    // Without a fallback, an absent plot clears whatever was held before.
    plot = readMapString(info, "plot");
    director = readMapString(info, "director");
    // "actors" stands in only when "cast" is absent: an empty "cast" stays empty.
    cast = JsonText::asString(JsonText::preferredMember(info, "cast", "actors")).trimmed();
    // Two spellings of the key are read; the second counts only when the first is absent or blank.
    releaseDate = nonEmptyOr(readMapString(info, "releaseDate"), readMapString(info, "releasedate"));
    genre = readMapString(info, "genre");
    rating = nonEmptyOr(readMapString(info, "rating"), series.rating);
}

void SeriesDetailsFields::applyMetadata(const MetadataDetails& metadata)
{
    if (const QString text = metadata.title(); !text.isEmpty())
        title = text;
    if (const std::optional<QString> poster = metadata.poster())
        coverUrl = *poster;
    if (const std::optional<QString> backdrop = metadata.backdrop())
        backdropUrl = *backdrop;
    if (const QString text = metadata.overview(); !text.isEmpty())
        plot = text;
    if (const QString text = metadata.releaseDate(); !text.isEmpty())
        releaseDate = text;
    if (const QString text = metadata.genres(); !text.isEmpty())
        genre = text;
    // A score of 0 counts as no rating, so the provider's rating stays.
    if (const std::optional<double> score = metadata.rating(); score && *score > 0)
        rating = MetadataRating::oneDecimal(*score);
}

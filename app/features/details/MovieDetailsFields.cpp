/*
 * Merges three sources into the page's values: the catalogue row gives the start, the provider's
 * JSON answer overwrites, and metadata replaces only what it has. The caller must apply metadata
 * again after each provider answer, because the provider step does not look at what the fields
 * held.
 */
#include "MovieDetailsFields.h"

#include "core/json/JsonText.h"
#include "core/metadata/MetadataRating.h"

namespace {

using Json = nlohmann::ordered_json;

// Anything but an object under the key, including a missing one, gives the empty object. The
// result refers into one of the arguments, so both must outlive it.
const Json& objectOr(const Json& answer, const char* key, const Json& empty)
{
    const Json* value = JsonText::member(answer, key);
    return value && value->is_object() ? *value : empty;
}

// A value as text without surrounding blanks; the empty text for none.
QString readString(const Json& object, const char* key)
{
    return JsonText::asString(JsonText::member(object, key)).trimmed();
}

QString nonEmptyOr(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

MovieDetailsFields MovieDetailsFields::fromRow(const Movy& movie)
{
    MovieDetailsFields fields;
    fields.title = movie.name;
    fields.posterUrl = movie.streamIcon;
    return fields;
}

// Assigns every field except backdropUrl, even with empty text: a plot set earlier is cleared when
// "info" has none. Only the name, poster and extension have a fallback.
void MovieDetailsFields::applyProviderAnswer(const Json& answer, const Movy& movie)
{
    const Json empty = Json::object();
    const Json& info = objectOr(answer, "info", empty);
    const Json& data = objectOr(answer, "movie_data", empty);
    title = nonEmptyOr(readString(data, "name"), movie.name);
    posterUrl = nonEmptyOr(readString(info, "movie_image"), movie.streamIcon);
    plot = readString(info, "plot");
    director = readString(info, "director");
    // "actors" stands in only when "cast" is absent: an empty "cast" stays empty.
    cast = JsonText::asString(JsonText::preferredMember(info, "cast", "actors")).trimmed();
    releaseDate = readString(info, "releasedate");
    duration = readString(info, "duration");
    genre = readString(info, "genre");
    containerExtension = nonEmptyOr(readString(data, "container_extension"), QStringLiteral("mp4"));
}

// Text counts as present when it is not empty, an optional when it is set. A runtime of 96 becomes
// "96 min".
void MovieDetailsFields::applyMetadata(const TitleMetadata& metadata)
{
    if (!metadata.title.isEmpty())
        title = metadata.title;
    if (metadata.poster)
        posterUrl = *metadata.poster;
    if (metadata.backdrop)
        backdropUrl = *metadata.backdrop;
    if (!metadata.overview.isEmpty())
        plot = metadata.overview;
    if (!metadata.releaseDate.isEmpty())
        releaseDate = metadata.releaseDate;
    if (!metadata.genres.isEmpty())
        genre = metadata.genres;
    if (metadata.runtimeMinutes)
        duration = QString::number(*metadata.runtimeMinutes) + QStringLiteral(" min");
}

QString ratingChipText(const std::optional<TitleMetadata>& metadata, const QString& rowRating,
                       const QString& noRatingText)
{
    // A rating of 0 counts as none, so the row's own text gets its turn.
    if (metadata && metadata->rating > 0)
        return MetadataRating::oneDecimal(metadata->rating);
    return rowRating.isEmpty() ? noRatingText : rowRating;
}

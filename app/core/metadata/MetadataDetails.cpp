/*
 * Reads a reduced details document and answers questions about one title from it. A view can only
 * be made by passing a document through over(), which refuses one without a numeric id, so the
 * getters can count on that id. Each getter looks its key up in the shared, constant document when
 * called and keeps no result. The private text() and member() do the lookups, while poster,
 * backdrop and logo also go through image(), which turns a stored path into a full address.
 */
#include "MetadataDetails.h"

#include "MetadataBuildSettings.h"
#include "MetadataDocuments.h"
#include "core/json/JsonText.h"

namespace {

using Json = nlohmann::ordered_json;

// The value is turned into text and parsed back, so text that does not parse, an empty one
// included, gives none instead of 0.
std::optional<double> numberOf(const Json* value)
{
    bool ok = false;
    const double number = JsonText::asString(value).toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<int> integerOf(const Json* value)
{
    return value && value->is_number() ? std::optional(static_cast<int>(value->get<double>())) : std::nullopt;
}

QString joinedNames(const Json* list)
{
    QStringList names;
    for (const Json& entry : MetadataDocuments::mapElements(list)) {
        const Json* name = JsonText::member(entry, "name");
        // An entry without a text name is skipped, which keeps empty places out of the joined
        // text: "Drama", null and "Crime" give "Drama, Crime".
        if (name && name->is_string())
            names << QString::fromStdString(name->get<std::string>());
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

MetadataDetails::MetadataDetails(std::shared_ptr<const Json> document)
    : m_document(std::move(document))
{
}

std::optional<MetadataDetails> MetadataDetails::over(const Json& document)
{
    const Json* id = JsonText::member(document, "id");
    if (!id || !id->is_number())
        return std::nullopt;
    // The document is copied, so the view stays valid whatever the caller does with its own
    // afterwards. Copies of the view share that one document.
    return MetadataDetails(std::make_shared<const Json>(document));
}

std::optional<QString> MetadataDetails::image(const Json& path, const QString& size)
{
    if (!path.is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(path.get<std::string>());
    if (!text.startsWith(QLatin1Char('/')) || text.startsWith(QStringLiteral("//")))
        return std::nullopt;
    const QString origin = MetadataBuildSettings::imageOrigin();
    if (origin.isEmpty())
        return std::nullopt;
    // The path brings its own leading slash: "/a.jpg" at size "w500" ends in "/t/p/w500/a.jpg".
    return origin + QStringLiteral("/t/p/") + size + text;
}

const Json* MetadataDetails::member(const char* key) const
{
    return JsonText::member(*m_document, key);
}

QString MetadataDetails::text(const char* key, const char* fallback) const
{
    return JsonText::asString(fallback ? JsonText::preferredMember(*m_document, key, fallback) : member(key));
}

qint64 MetadataDetails::id() const
{
    return JsonText::asInt(member("id"));
}

QString MetadataDetails::title() const
{
    // Films carry "title" and series "name"; the original title and the release date below are
    // paired the same way.
    return text("title", "name");
}

QString MetadataDetails::originalTitle() const
{
    return text("original_title", "original_name");
}

QString MetadataDetails::overview() const
{
    return text("overview");
}

QString MetadataDetails::releaseDate() const
{
    return text("release_date", "first_air_date");
}

std::optional<double> MetadataDetails::rating() const
{
    return numberOf(member("vote_average"));
}

std::optional<int> MetadataDetails::runtime() const
{
    // Read through numberOf and then cut to whole minutes. For a series the value may be the first
    // episode running time, which the reduction puts under this key.
    const auto minutes = numberOf(member("runtime"));
    return minutes ? std::optional(static_cast<int>(*minutes)) : std::nullopt;
}

QString MetadataDetails::genres() const
{
    return joinedNames(member("genres"));
}

std::vector<Json> MetadataDetails::genreEntries() const
{
    return MetadataDocuments::mapElements(member("genres"));
}

QString MetadataDetails::countries() const
{
    return joinedNames(member("production_countries"));
}

QString MetadataDetails::status() const
{
    return text("status");
}

QString MetadataDetails::director() const
{
    return text("director");
}

std::vector<Json> MetadataDetails::cast() const
{
    return MetadataDocuments::mapElements(member("cast"));
}

QStringList MetadataDetails::gallery() const
{
    QStringList urls;
    // These are complete addresses already, built when the document was reduced, so image() is not
    // applied again.
    if (const Json* list = member("gallery"); list && list->is_array()) {
        for (const Json& url : *list) {
            if (url.is_string())
                urls << QString::fromStdString(url.get<std::string>());
        }
    }
    return urls;
}

std::optional<int> MetadataDetails::seasonCount() const
{
    return integerOf(member("number_of_seasons"));
}

std::optional<int> MetadataDetails::episodeCount() const
{
    return integerOf(member("number_of_episodes"));
}

std::optional<QString> MetadataDetails::poster() const
{
    const Json* path = member("poster_path");
    // A missing key is caught here by the null pointer, while a key present with null is turned
    // away inside image().
    return path ? image(*path, QStringLiteral("w500")) : std::nullopt;
}

std::optional<QString> MetadataDetails::backdrop() const
{
    const Json* path = member("backdrop_path");
    return path ? image(*path, QStringLiteral("w1280")) : std::nullopt;
}

std::optional<QString> MetadataDetails::logo() const
{
    const Json* path = member("logo_path");
    return path ? image(*path, QStringLiteral("w500")) : std::nullopt;
}

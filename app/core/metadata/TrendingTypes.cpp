/*
 * Moves trending titles between three shapes: a result object of the service, the structs of the
 * header, and the JSON that is stored. Reading a service result is lenient, as a title field, date
 * or rating of an unexpected kind counts as absent, while reading stored JSON throws
 * TrendingFormatError for an optional field of the wrong kind. A catalogue reads and writes its
 * entries one by one, and an entry shares one flat object with its item, adding only the local id.
 * Unset values are written as null, and null is read back as unset.
 */
#include "TrendingTypes.h"

#include "MetadataDetails.h"
#include "core/json/JsonText.h"

namespace {

using Json = nlohmann::ordered_json;

QString qtext(const Json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

// Takes the first key that holds text, so a null or a number under an earlier key does not hide
// the text under a later one.
std::optional<QString> firstText(const Json& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const Json* value = JsonText::member(object, key);
        if (value && value->is_string())
            return qtext(*value);
    }
    return std::nullopt;
}

// Writes an unset value as null instead of leaving the key out, so every stored item carries the
// same set of keys.
Json orNull(const std::optional<QString>& text)
{
    return text ? Json(text->toStdString()) : Json();
}

template<class T> Json orNull(const std::optional<T>& number)
{
    return number ? Json(*number) : Json();
}

// Treats a null member like a missing one, which is how the nulls written by orNull become unset
// fields again.
const Json* present(const Json& object, const char* key)
{
    const Json* value = JsonText::member(object, key);
    return value && !value->is_null() ? value : nullptr;
}

std::optional<QString> storedText(const Json& object, const char* key)
{
    const Json* value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw TrendingFormatError("stored trending text has another kind");
    return qtext(*value);
}

const Json* storedNumber(const Json& object, const char* key)
{
    const Json* value = present(object, key);
    if (value && !value->is_number())
        throw TrendingFormatError("stored trending number has another kind");
    return value;
}

QList<TrendingEntry> entriesOf(const Json& object, const char* key)
{
    QList<TrendingEntry> entries;
    const Json* list = JsonText::member(object, key);
    if (!list || !list->is_array())
        return entries;
    for (const Json& element : *list) {
        if (!element.is_object())
            continue;
        // An entry without a usable id or title is dropped on its own, but a TrendingFormatError
        // from one of its optional fields is not caught here and ends the read of the whole
        // catalogue.
        if (auto entry = TrendingEntry::fromJson(element))
            entries.append(std::move(*entry));
    }
    return entries;
}

Json entriesJson(const QList<TrendingEntry>& entries)
{
    Json list = Json::array();
    for (const TrendingEntry& entry : entries)
        list.push_back(entry.toJson());
    return list;
}

} // namespace

std::optional<TrendingItem> TrendingItem::fromTmdb(const Json& result, MetadataType type)
{
    const Json* id = JsonText::member(result, "id");
    const Json* title = JsonText::preferredMember(result, "title", "name");
    if (!id || !id->is_number() || !title || !title->is_string() || qtext(*title).trimmed().isEmpty())
        return std::nullopt;
    TrendingItem item;
    // Read through double, so 603 and 603.0 give the same id; whole numbers stay exact up to 2^53.
    item.id = static_cast<qint64>(id->get<double>());
    item.type = type;
    item.title = qtext(*title);
    item.originalTitle = firstText(result, {"original_title", "original_name"});
    const QString date = firstText(result, {"release_date", "first_air_date"}).value_or(QString());
    bool ok = false;
    // The year is the first four characters of the date: "1999-03-31" gives 1999. A missing or
    // shorter date leaves ok false, and so does text such as "soon", so the year stays unset
    // instead of becoming 0.
    const int year = date.size() >= 4 ? date.left(4).toInt(&ok, 10) : 0;
    if (ok)
        item.year = year;
    if (const Json* poster = JsonText::member(result, "poster_path"))
        item.poster = MetadataDetails::image(*poster, QStringLiteral("w500"));
    if (const Json* backdrop = JsonText::member(result, "backdrop_path"))
        item.backdrop = MetadataDetails::image(*backdrop, QStringLiteral("w780"));
    if (const Json* rating = JsonText::member(result, "vote_average"); rating && rating->is_number())
        item.rating = rating->get<double>();
    return item;
}

std::optional<TrendingItem> TrendingItem::fromJson(const Json& object)
{
    const Json* id = JsonText::member(object, "id");
    const Json* title = JsonText::member(object, "title");
    if (!id || !id->is_number() || !title || !title->is_string())
        return std::nullopt;
    TrendingItem item;
    item.id = static_cast<qint64>(id->get<double>());
    const Json* type = JsonText::member(object, "type");
    // Only the exact text "series" makes a series; a missing, unknown or non-text type reads as a
    // movie.
    item.type = type && type->is_string() && type->get<std::string>() == "series" ? MetadataType::Series
                                                                                  : MetadataType::Movie;
    item.title = qtext(*title);
    item.originalTitle = storedText(object, "originalTitle");
    item.poster = storedText(object, "poster");
    item.backdrop = storedText(object, "backdrop");
    if (const Json* year = storedNumber(object, "year"))
        item.year = static_cast<int>(year->get<double>());
    if (const Json* rating = storedNumber(object, "rating"))
        item.rating = rating->get<double>();
    return item;
}

TrendingItem::Json TrendingItem::toJson() const
{
    // The type is stored as its word and not as the enum's number, so reordering the enum does not
    // change the meaning of stored items.
    return Json{{"id", id},
                {"type", MetadataTypes::name(type).toStdString()},
                {"title", title.toStdString()},
                {"originalTitle", orNull(originalTitle)},
                {"year", orNull(year)},
                {"poster", orNull(poster)},
                {"backdrop", orNull(backdrop)},
                {"rating", orNull(rating)}};
}

std::optional<TrendingEntry> TrendingEntry::fromJson(const Json& object)
{
    auto item = TrendingItem::fromJson(object);
    if (!item)
        return std::nullopt;
    return TrendingEntry{std::move(*item), storedText(object, "localId")};
}

TrendingEntry::Json TrendingEntry::toJson() const
{
    Json object = item.toJson();
    // Added to the item's own object, which is why TrendingEntry::fromJson can hand the whole
    // object to TrendingItem::fromJson.
    object["localId"] = orNull(localId);
    return object;
}

TrendingCatalog TrendingCatalog::fromJson(const Json& object)
{
    TrendingCatalog catalog;
    catalog.movies = entriesOf(object, "movies");
    catalog.series = entriesOf(object, "series");
    // A missing revision becomes empty text and a missing savedAt stays 0, so a catalogue stored
    // without them still loads.
    catalog.revision = storedText(object, "revision").value_or(QString());
    if (const Json* savedAt = storedNumber(object, "savedAt"))
        catalog.savedAt = static_cast<qint64>(savedAt->get<double>());
    return catalog;
}

TrendingCatalog::Json TrendingCatalog::toJson() const
{
    return Json{{"movies", entriesJson(movies)},
                {"series", entriesJson(series)},
                {"revision", revision.toStdString()},
                {"savedAt", savedAt}};
}

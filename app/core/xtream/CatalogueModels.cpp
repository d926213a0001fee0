/*
 * Turns one object of a provider's answer into a channel, movie, series or category model, from
 * either of two JSON readers. The column lists expand into an answerValue call for each column
 * read under its own name, and overloads pick the reader and the field's type. Movies and series
 * also pass category_id and then category_ids through a collector that flattens lists, objects and
 * delimited texts into distinct ids. The fromJson and fromDocument forms follow the same steps, so
 * a rule changed in one has to be changed in the other.
 */
#include "CatalogueModels.h"

#include "core/json/JsonDom.h"
#include "core/json/JsonText.h"
#include "core/json/SharedTexts.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using JsonText::asInt;
using JsonText::asString;
using JsonText::member;

// The collector of category ids, without recursion: a deeply nested value cannot exhaust the stack.
// Work items are handled first in, first out in the order the rule visits them, which a stack gives
// when each item's parts are pushed in reverse. Values come from either reader.
class CategoryIdCollector {
public:
    // The stack is emptied before returning, so ids from an earlier call come before those of a
    // later one and no pointer into the value stays pending.
    void collect(const Json* value)
    {
        if (value)
            m_pending.push_back(Item{Item::Kind::json, value, {}, {}});
        drain();
    }

    void collect(const std::optional<JsonDom::Element>& value)
    {
        if (value)
            m_pending.push_back(Item{Item::Kind::document, nullptr, *value, {}});
        drain();
    }

    QStringList ids() const { return m_ids; }

private:
    struct Item {
        enum class Kind { json, document, text } kind;
        const Json* value;
        JsonDom::Element element;
        QString text;
    };

    void drain()
    {
        while (!m_pending.empty()) {
            // Moved out and popped first, because the visit may push and make the vector
            // reallocate under a reference to its last item.
            Item item = std::move(m_pending.back());
            m_pending.pop_back();
            switch (item.kind) {
            case Item::Kind::json:
                visitValue(*item.value);
                break;
            case Item::Kind::document:
                visitElement(item.element);
                break;
            case Item::Kind::text:
                visitText(item.text);
                break;
            }
        }
    }

    // The first child ends on top and is handled, with all it contains, before its next sibling.
    // The items point into the container, which must not move or die before drain() reaches them.
    void pushChildren(const Json& container)
    {
        for (auto it = container.crbegin(); it != container.crend(); ++it)
            m_pending.push_back(Item{Item::Kind::json, &*it, {}, {}});
    }

    void visitValue(const Json& value)
    {
        if (value.is_null() || value.is_discarded())
            return;
        if (value.is_structured()) {
            pushChildren(value); // a list's elements or an object's member values, in order
            return;
        }
        visitText(JsonText::text(value));
    }

    void visitElement(const JsonDom::Element& value)
    {
        using simdjson::dom::element_type;
        if (value.is_null())
            return;
        if (value.type() == element_type::ARRAY || value.type() == element_type::OBJECT) {
            const std::vector<JsonDom::Member> members = JsonDom::children(value);
            for (auto it = members.crbegin(); it != members.crend(); ++it)
                m_pending.push_back(Item{Item::Kind::document, nullptr, it->value, {}});
            return;
        }
        visitText(JsonDom::text(value));
    }

    static bool isSeparator(QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('|'); }

    // Sorts a text into one of three cases: a bracketed text that decodes to a JSON array goes
    // back as its elements, a text with separators goes back as its pieces, and anything else is
    // one id, added if new. Blanks are trimmed first, so " 5 " and "5" are the same id.
    void visitText(const QString& raw)
    {
        const QString text = raw.trimmed();
        if (text.isEmpty())
            return;
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
            Json decoded;
            try {
                decoded = Json::parse(text.toStdString(), nullptr, false);
            } catch (const Json::exception&) {
                decoded = Json(Json::value_t::discarded); // falls back to splitting
            }
            if (decoded.is_array()) {
                // The elements are visited only after this call returns, so the array has to
                // outlive it. The unique_ptr keeps its address the same when m_decoded grows.
                m_decoded.push_back(std::make_unique<Json>(std::move(decoded)));
                pushChildren(*m_decoded.back());
                return;
            }
        }
        if (std::any_of(text.cbegin(), text.cend(), isSeparator)) {
            // Every piece, empty ones included, pushed last first.
            qsizetype end = text.size();
            // Runs down to -1 so that the piece before the first separator is pushed too. "3,,7"
            // pushes "7", "" and "3", which pop as "3", "" and "7"; the empty piece is then
            // dropped by the check at the top.
            for (qsizetype i = text.size() - 1; i >= -1; --i) {
                if (i < 0 || isSeparator(text.at(i))) {
                    m_pending.push_back(Item{Item::Kind::text, nullptr, {}, text.mid(i + 1, end - i - 1)});
                    end = i;
                }
            }
            return;
        }
        // Titles list a few ids: a set only pays once there are many.
        if (m_ids.size() < kScanLimit) {
            if (!m_ids.contains(text))
                m_ids.append(text);
            return;
        }
        // The first text to arrive with 16 ids stored copies them into the set. From then on a new
        // id goes into both, and m_ids keeps the order of first appearance.
        if (m_seen.isEmpty())
            m_seen = QSet<QString>(m_ids.cbegin(), m_ids.cend());
        if (!m_seen.contains(text)) {
            m_seen.insert(text);
            m_ids.append(text);
        }
    }

    static constexpr qsizetype kScanLimit = 16;

    std::vector<Item> m_pending;
    // Keeps decoded arrays in place while their elements are pending; nothing is allocated until one is.
    std::vector<std::unique_ptr<Json>> m_decoded;
    QStringList m_ids;
    QSet<QString> m_seen;
};

// A provider value of a column; a missing value or JSON null keeps the model's default.
QString answerValue(const Json& object, const char* key, const QString& fallback)
{
    return asString(member(object, key), fallback);
}

qint64 answerValue(const Json& object, const char* key, qint64 fallback)
{
    const Json* value = member(object, key);
    // Null is caught before asInt, so a null number keeps the fallback just as a missing one does.
    return value && !value->is_null() ? asInt(value) : fallback;
}

// An object of the fast reader's document with the blocks its texts go into, when there are any.
struct DocumentObject {
    const JsonDom::Element& element;
    SharedTexts* texts = nullptr;
};

QString answerValue(const DocumentObject& object, const char* key, const QString& fallback)
{
    return JsonDom::asString(JsonDom::member(object.element, key), fallback, object.texts);
}

qint64 answerValue(const DocumentObject& object, const char* key, qint64 fallback)
{
    const std::optional<JsonDom::Element> value = JsonDom::member(object.element, key);
    return value && !value->is_null() ? JsonDom::asInt(value) : fallback;
}

} // namespace

QStringList parseContentCategoryIds(const Json* categoryIds, const Json* categoryId)
{
    CategoryIdCollector collector;
    // category_id goes first so that its id becomes the title's own: "5" with the list "7", "5"
    // gives "5", "7".
    collector.collect(categoryId);
    collector.collect(categoryIds);
    return collector.ids();
}

namespace {

// A title's categories: every id it lists, and the first of them as its own.
template<typename Model> void readContentCategories(Model& model, const Json& object)
{
    model.categoryIds =
        parseContentCategoryIds(member(object, "category_ids"), member(object, "category_id"));
    // The collector drops empty texts, so an empty categoryId means that the title lists no
    // category.
    model.categoryId = model.categoryIds.isEmpty() ? QString() : model.categoryIds.constFirst();
}

template<typename Model> void readContentCategories(Model& model, const JsonDom::Element& object)
{
    // Same order as in parseContentCategoryIds, so both readers choose the same category.
    CategoryIdCollector collector;
    collector.collect(JsonDom::member(object, "category_id"));
    collector.collect(JsonDom::member(object, "category_ids"));
    model.categoryIds = collector.ids();
    model.categoryId = model.categoryIds.isEmpty() ? QString() : model.categoryIds.constFirst();
}

} // namespace

ChannelResponseModel ChannelResponseModel::fromJson(const Json& object)
{
    ChannelResponseModel model;
    // Expands to one assignment from answerValue for each answer column. It relies on the local
    // names model and object, and passes the field's present value as the fallback, so the model
    // has to be freshly built.
    CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_MODEL_READ)
    return model;
}

MovieResponseModel MovieResponseModel::fromJson(const Json& object)
{
    MovieResponseModel model;
    readContentCategories(model, object);
    // The movie list gives category_id the source categories, so this expansion skips it and the
    // id chosen above stays.
    CATALOGUE_MOVIES_COLUMNS(CATALOGUE_MODEL_READ)
    return model;
}

SeriesResponseModel SeriesResponseModel::fromJson(const Json& object)
{
    SeriesResponseModel model;
    readContentCategories(model, object);
    CATALOGUE_SERIES_COLUMNS(CATALOGUE_MODEL_READ)
    return model;
}

// The caller says which list the object came from: the type column has the source kind, which the
// expansion skips.
CategoryResponseModel CategoryResponseModel::fromJson(const Json& object, CategoryType type)
{
    CategoryResponseModel model;
    CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_MODEL_READ)
    model.type = type;
    return model;
}

ChannelResponseModel ChannelResponseModel::fromDocument(const JsonDom::Element& element, SharedTexts* texts)
{
    // The wrapper makes the same macro pick the fast reader's overloads and carries the shared
    // text blocks to them.
    const DocumentObject object{element, texts};
    ChannelResponseModel model;
    CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_MODEL_READ)
    return model;
}

MovieResponseModel MovieResponseModel::fromDocument(const JsonDom::Element& element, SharedTexts* texts)
{
    const DocumentObject object{element, texts};
    MovieResponseModel model;
    readContentCategories(model, element);
    CATALOGUE_MOVIES_COLUMNS(CATALOGUE_MODEL_READ)
    return model;
}

SeriesResponseModel SeriesResponseModel::fromDocument(const JsonDom::Element& element, SharedTexts* texts)
{
    const DocumentObject object{element, texts};
    SeriesResponseModel model;
    readContentCategories(model, element);
    CATALOGUE_SERIES_COLUMNS(CATALOGUE_MODEL_READ)
    return model;
}

CategoryResponseModel CategoryResponseModel::fromDocument(const JsonDom::Element& element, CategoryType type)
{
    const DocumentObject object{element};
    CategoryResponseModel model;
    CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_MODEL_READ)
    model.type = type;
    return model;
}

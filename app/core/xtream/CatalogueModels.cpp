#include "CatalogueModels.h"

#include "core/json/JsonText.h"

#include <QRegularExpression>
#include <QSet>

#include <deque>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using JsonText::asInt;
using JsonText::asString;
using JsonText::member;

// The collector of category ids, without recursion: a deeply nested value cannot exhaust the stack.
// Work items are handled first in, first out in the order the rule visits them, which a stack gives
// when each item's parts are pushed in reverse.
class CategoryIdCollector {
public:
    void collect(const Json* value)
    {
        if (value)
            m_pending.push_back(Item{value, {}});
        while (!m_pending.empty()) {
            Item item = std::move(m_pending.back());
            m_pending.pop_back();
            if (item.value)
                visitValue(*item.value);
            else
                visitText(item.text);
        }
    }

    QStringList ids() const { return m_ids; }

private:
    struct Item {
        const Json* value; // or, when null, a piece of text
        QString text;
    };

    void pushChildren(const Json& container)
    {
        for (auto it = container.crbegin(); it != container.crend(); ++it)
            m_pending.push_back(Item{&*it, {}});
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

    void visitText(const QString& raw)
    {
        static const QRegularExpression separators(QStringLiteral("[,|]"));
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
                m_decoded.push_back(std::move(decoded));
                pushChildren(m_decoded.back());
                return;
            }
        }
        if (text.contains(separators)) {
            const QStringList pieces = text.split(separators);
            for (auto it = pieces.crbegin(); it != pieces.crend(); ++it)
                m_pending.push_back(Item{nullptr, *it});
            return;
        }
        if (!m_seen.contains(text)) {
            m_seen.insert(text);
            m_ids.append(text);
        }
    }

    std::vector<Item> m_pending;
    std::deque<Json> m_decoded; // keeps decoded arrays in place while their elements are pending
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
    return value && !value->is_null() ? asInt(value) : fallback;
}

} // namespace

QStringList parseContentCategoryIds(const Json* categoryIds, const Json* categoryId)
{
    CategoryIdCollector collector;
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
    model.categoryId = model.categoryIds.isEmpty() ? QString() : model.categoryIds.constFirst();
}

} // namespace

ChannelResponseModel ChannelResponseModel::fromJson(const Json& object)
{
    ChannelResponseModel model;
    CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_MODEL_READ)
    return model;
}

MovieResponseModel MovieResponseModel::fromJson(const Json& object)
{
    MovieResponseModel model;
    readContentCategories(model, object);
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

CategoryResponseModel CategoryResponseModel::fromJson(const Json& object, CategoryType type)
{
    CategoryResponseModel model;
    CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_MODEL_READ)
    model.type = type;
    return model;
}

#pragma once

#include "CatalogueColumnLists.h"
#include "CatalogueTypes.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <charconv>
#include <string_view>

namespace simdjson::dom {
class element;
}
class SharedTexts;

// The provider's catalogue records (Xtream get_live_streams, get_vod_streams, get_series and the three
// category lists), read leniently from one JSON object each into plain fields. No field's type makes
// reading fail: missing keys and nulls give the defaults, numbers and texts convert both ways.

// Each model reads from either reader's object: fromJson from the complete reader's, fromDocument from the
// fast reader's (the download's), with the same results. fromDocument lays the texts of many models into
// shared blocks when it is given them.

// A model's fields are the columns a download fills (see CatalogueColumnLists.h), each starting at the
// column's default; the category kind is held as a CategoryType.
enum class CatalogueSource { key, mark, answer, categories, kind };

template<CatalogueSource source, class Stored> struct CatalogueModelField {
    using Type = Stored;
};
template<class Stored> struct CatalogueModelField<CatalogueSource::kind, Stored> {
    using Type = CategoryType;
};
template<CatalogueSource source, class Stored>
using CatalogueModelValue = typename CatalogueModelField<source, Stored>::Type;

// The value of a column's SQL default literal ('text', a number, or nothing).
template<class Value> Value columnDefault(std::string_view literal)
{
    if (literal.size() >= 2 && literal.front() == '\'' && literal.back() == '\'')
        literal = literal.substr(1, literal.size() - 2);
    if constexpr (std::is_same_v<Value, QString>) {
        return literal.empty() ? QString() : QString::fromLatin1(literal.data(), qsizetype(literal.size()));
    } else if constexpr (std::is_same_v<Value, CategoryType>) {
        return categoryTypeOfName(literal);
    } else {
        Value value{};
        std::from_chars(literal.data(), literal.data() + literal.size(), value);
        return value;
    }
}

// The copies of a movie or series model, one per category it belongs to, produced while the caller
// walks them. Holds its own copy of the model, so it may outlive the model it came from.
template<class Model> class CategoryExpansion {
public:
    class iterator {
    public:
        iterator(const Model* model, qsizetype index)
            : m_model(model)
            , m_index(index)
        {
        }
        Model operator*() const
        {
            Model copy = *m_model;
            if (!m_model->categoryIds.isEmpty())
                copy.categoryId = m_model->categoryIds.at(m_index);
            return copy;
        }
        iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const iterator& other) const { return m_index == other.m_index; }

    private:
        const Model* m_model;
        qsizetype m_index;
    };

    explicit CategoryExpansion(Model model)
        : m_model(std::move(model))
    {
    }
    iterator begin() const { return iterator(&m_model, 0); }
    // Without category ids the one copy keeps the model's own (empty) category id.
    iterator end() const { return iterator(&m_model, std::max<qsizetype>(1, m_model.categoryIds.size())); }

private:
    Model m_model;
};

// The ordered, distinct category ids of an item from its "category_ids" and "category_id" values
// (either may be null when missing). The "category_id" value comes first. Lists and objects are walked
// (member names ignored); a text holding a JSON array is decoded, one holding "," or "|" is split;
// every id is trimmed and empty ones are dropped.
QStringList parseContentCategoryIds(const nlohmann::ordered_json* categoryIds,
                                    const nlohmann::ordered_json* categoryId);

struct ChannelResponseModel {
    CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_MODEL_FIELD)

    static ChannelResponseModel fromJson(const nlohmann::ordered_json& object);
    static ChannelResponseModel fromDocument(const simdjson::dom::element& object,
                                             SharedTexts* texts = nullptr);
    bool operator==(const ChannelResponseModel&) const = default;
};

struct MovieResponseModel {
    CATALOGUE_MOVIES_COLUMNS(CATALOGUE_MODEL_FIELD) // categoryId: the first of categoryIds, or empty
    QStringList categoryIds;

    static MovieResponseModel fromJson(const nlohmann::ordered_json& object);
    static MovieResponseModel fromDocument(const simdjson::dom::element& object,
                                           SharedTexts* texts = nullptr);
    CategoryExpansion<MovieResponseModel> expandCategoryMemberships() const
    {
        return CategoryExpansion<MovieResponseModel>(*this);
    }
    bool operator==(const MovieResponseModel&) const = default;
};

struct SeriesResponseModel {
    CATALOGUE_SERIES_COLUMNS(CATALOGUE_MODEL_FIELD) // categoryId: the first of categoryIds, or empty
    QStringList categoryIds;

    static SeriesResponseModel fromJson(const nlohmann::ordered_json& object);
    static SeriesResponseModel fromDocument(const simdjson::dom::element& object,
                                            SharedTexts* texts = nullptr);
    CategoryExpansion<SeriesResponseModel> expandCategoryMemberships() const
    {
        return CategoryExpansion<SeriesResponseModel>(*this);
    }
    bool operator==(const SeriesResponseModel&) const = default;
};

Q_DECLARE_TYPEINFO(ChannelResponseModel, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(MovieResponseModel, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(SeriesResponseModel, Q_RELOCATABLE_TYPE);

struct CategoryResponseModel {
    CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_MODEL_FIELD)

    // The kind comes from the list the caller reads.
    static CategoryResponseModel fromJson(const nlohmann::ordered_json& object, CategoryType type);
    static CategoryResponseModel fromDocument(const simdjson::dom::element& object, CategoryType type);
    bool operator==(const CategoryResponseModel&) const = default;
};

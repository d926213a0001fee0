#pragma once

#include "CatalogueAnswer.h"
#include "core/xtream/CatalogueModels.h"

#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The table rows of one catalogue answer. A collector decodes JSON objects into a part (`decode`, const
// and safe to call from several threads at once, each with its own part) and then takes the parts in
// answer order (`add`). Callers hand over only the answer's objects; anything else in it is skipped.
// The rows are taken at the end (`take`), or, when an answer is stored a part at a time, as they come
// (`takePart`).

// The rows formed since the last takePart: new rows in answer order, and new content for rows handed out
// by an earlier takePart, each by its place among all the rows handed out.
template<class Row> struct RowsPart {
    QList<Row> rows;
    QList<std::pair<qsizetype, Row>> replaced;
};

class ChannelRows {
public:
    using Row = ChannelResponseModel;
    using Part = QList<Row>;
    void decode(const nlohmann::ordered_json& object, Part& part) const
    {
        part.append(ChannelResponseModel::fromJson(object));
    }
    void decode(const DecodedElement& object, Part& part) const
    {
        part.append(object.fast ? ChannelResponseModel::fromDocument(*object.fast, object.texts)
                                : ChannelResponseModel::fromJson(*object.complete));
    }
    // Every channel is kept as it comes, duplicates included.
    void add(Part part) { m_rows.append(std::move(part)); }
    QList<Row> take() { return std::move(m_rows); }
    RowsPart<Row> takePart() { return {std::move(m_rows), {}}; }

private:
    QList<Row> m_rows;
};

class CategoryRows {
public:
    using Row = CategoryResponseModel;
    using Part = QList<Row>;
    explicit CategoryRows(CategoryType type)
        : m_type(type)
    {
    }
    void decode(const nlohmann::ordered_json& object, Part& part) const
    {
        part.append(CategoryResponseModel::fromJson(object, m_type));
    }
    void decode(const DecodedElement& object, Part& part) const
    {
        part.append(object.fast ? CategoryResponseModel::fromDocument(*object.fast, m_type)
                                : CategoryResponseModel::fromJson(*object.complete, m_type));
    }
    void add(Part part) { m_rows.append(std::move(part)); }
    QList<Row> take() { return std::move(m_rows); }

private:
    CategoryType m_type;
    QList<Row> m_rows;
};

// Movies and series: one row per title and category. A title without an id is not stored. A title listed
// again in a category it already has replaces that row's content and keeps its place.
template<class Model> class MembershipRows {
public:
    using Row = Model;
    struct KeyedRow {
        QString key; // "id::categoryId"
        Model row;
    };
    using Part = QList<KeyedRow>;

    // The title's rows, one per category, each with its key; none without an id.
    void decode(const nlohmann::ordered_json& object, Part& part) const;
    void decode(const DecodedElement& object, Part& part) const;
    void add(Part part);
    // Room for this many more rows, so that adding the parts of an answer moves no row twice.
    void reserve(qsizetype rows)
    {
        m_rows.reserve(m_rows.size() + rows);
        m_places.reserve(m_places.size() + rows);
    }
    QList<Row> take()
    {
        m_places.clear();
        return std::move(m_rows);
    }
    RowsPart<Row> takePart();

private:
    void addRows(Model model, Part& part) const;

    QList<Row> m_rows;                           // not yet taken
    qsizetype m_taken = 0;                       // rows handed out by takePart
    QList<std::pair<qsizetype, Row>> m_replaced; // for rows handed out, by place
    QHash<QString, qsizetype> m_places;          // key → place among all rows
};

using MovieRows = MembershipRows<MovieResponseModel>;
using SeriesRows = MembershipRows<SeriesResponseModel>;

// The same rules over a whole decoded answer (anything but an array gives no rows).
QList<ChannelResponseModel> formChannelRows(const nlohmann::ordered_json& answer);
QList<CategoryResponseModel> formCategoryRows(const nlohmann::ordered_json& answer, CategoryType type);
QList<MovieResponseModel> formMovieRows(const nlohmann::ordered_json& answer);
QList<SeriesResponseModel> formSeriesRows(const nlohmann::ordered_json& answer);

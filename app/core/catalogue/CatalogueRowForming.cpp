/*
 * Turns decoded JSON objects into table rows. decode() fills a part owned by its caller and
 * changes nothing in the collector, while add() merges a finished part and does change it, so
 * parts go in one after another. The table of places ties add() and takePart() together: it tells
 * whether a key is new, still held, or already handed out. The form functions at the end run the
 * same steps with a whole answer as a single part.
 */
#include "CatalogueRowForming.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

const QString& titleId(const MovieResponseModel& movie)
{
    return movie.streamId;
}

const QString& titleId(const SeriesResponseModel& series)
{
    return series.seriesId;
}

template<class Collector> QList<typename Collector::Row> formRows(const Json& answer, Collector collector)
{
    typename Collector::Part part;
    if (answer.is_array()) {
        for (const Json& element : answer) {
            if (element.is_object())
                collector.decode(element, part);
        }
    }
    collector.add(std::move(part));
    return collector.take();
}

} // namespace

template<class Model> void MembershipRows<Model>::decode(const Json& object, Part& part) const
{
    addRows(Model::fromJson(object), part);
}

template<class Model> void MembershipRows<Model>::decode(const DecodedElement& object, Part& part) const
{
    // Without a fast form the complete one is dereferenced, so an element must carry at least one
    // of the two.
    addRows(object.fast ? Model::fromDocument(*object.fast, object.texts) : Model::fromJson(*object.complete),
            part);
}

template<class Model> void MembershipRows<Model>::addRows(Model model, Part& part) const
{
    if (titleId(model).isEmpty())
        return;
    // Most titles have one category: the model itself becomes the last row, the others are copies.
    const qsizetype rows = std::max<qsizetype>(1, model.categoryIds.size());
    // Categories 5 and 9 on title 12 give the keys "12::5" and "12::9". With no categories the
    // loop still runs once and the row keeps the categoryId it came with. The id is read from the
    // row, as the last pass has emptied the model.
    for (qsizetype i = 0; i < rows; ++i) {
        const bool last = i + 1 == rows;
        Model row = last ? std::move(model) : model;
        if (!row.categoryIds.isEmpty())
            row.categoryId = row.categoryIds.at(i);
        // Sized once: a key is made for every row.
        const QString& id = titleId(row);
        QString key;
        key.reserve(id.size() + 2 + row.categoryId.size());
        key.append(id).append(QLatin1String("::")).append(row.categoryId);
        part.append({std::move(key), std::move(row)});
    }
}

template<class Model> void MembershipRows<Model>::add(Part part)
{
    for (KeyedRow& keyed : part) {
        const auto place = m_places.constFind(keyed.key);
        if (place == m_places.cend()) {
            // Places count on across parts: with 3 rows handed out and 1 held, a new row gets
            // place 4 and sits at index 1 of m_rows.
            m_places.insert(std::move(keyed.key), m_taken + m_rows.size());
            m_rows.append(std::move(keyed.row));
        } else if (*place >= m_taken) {
            m_rows[*place - m_taken] = std::move(keyed.row);
        } else {
            m_replaced.append({*place, std::move(keyed.row)});
        }
    }
}

template<class Model> RowsPart<Model> MembershipRows<Model>::takePart()
{
    // The keys stay in m_places, so a later duplicate still finds a row that has left.
    RowsPart<Model> part{std::exchange(m_rows, {}), std::exchange(m_replaced, {})};
    m_taken += part.rows.size();
    return part;
}

// The member templates are defined in this file, so a further model needs its own line here to
// link.
template class MembershipRows<MovieResponseModel>;
template class MembershipRows<SeriesResponseModel>;

QList<ChannelResponseModel> formChannelRows(const Json& answer)
{
    return formRows(answer, ChannelRows());
}

QList<CategoryResponseModel> formCategoryRows(const Json& answer, CategoryType type)
{
    return formRows(answer, CategoryRows(type));
}

QList<MovieResponseModel> formMovieRows(const Json& answer)
{
    return formRows(answer, MovieRows());
}

QList<SeriesResponseModel> formSeriesRows(const Json& answer)
{
    return formRows(answer, SeriesRows());
}

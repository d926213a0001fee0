/*
 * Packs the sort keys of a row list into one byte buffer at construction, then answers each sort
 * from those keys alone. The constructor copies fields through keep, which returns offset and
 * length pairs, and order hands them to a TitleOrder that sorts, drops repeats and returns places.
 */
#include "MovieOrder.h"

#include "core/database/CatalogueListRules.h"
#include "core/database/TitleOrder.h"

#include <limits>
#include <stdexcept>

MovieOrder::MovieOrder(const QList<Movy>& rows)
{
    m_keys.reserve(std::size_t(rows.size()));
    // The 48 bytes per row are only an estimate; the buffer still grows when keys run longer.
    m_bytes.reserve(std::size_t(rows.size()) * 48);
    for (const Movy& row : rows) {
        Keys keys;
        keys.streamId = keep(row.streamId);
        keys.added = keep(row.added);
        keys.name = keep(row.name);
        keys.rating = CatalogueListRules::numericRating(row.rating);
        m_keys.push_back(keys);
    }
}

MovieOrder::Text MovieOrder::keep(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Offsets and lengths are 32-bit, so the check has to come before the casts; past the limit an
    // offset would wrap and point at another row's bytes.
    if (m_bytes.size() + std::size_t(utf8.size()) > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("The list's keys exceed 4 GiB.");
    const Text kept{std::uint32_t(m_bytes.size()), std::uint32_t(utf8.size())};
    m_bytes.append(utf8.constData(), std::size_t(utf8.size()));
    return kept;
}

std::vector<qsizetype> MovieOrder::order(MovieSortType sort) const
{
    const CatalogueListRules::SqlOrder sqlOrder = CatalogueListRules::movieSqlOrder(sort);
    const bool byName = sqlOrder.column == "name";
    // The row's place stands in for its id: rows come in ascending id, so ties fall the same way.
    TitleOrder titles;
    titles.reserve(m_keys.size(), m_bytes.size());
    for (std::size_t place = 0; place < m_keys.size(); ++place) {
        const Keys& keys = m_keys[place];
        titles.add(qint64(place), text(keys.streamId), text(byName ? keys.name : keys.added), keys.rating);
    }
    titles.sort(sqlOrder.descending);
    titles.keepFirstOfEachTitle();
    const std::vector<qint64> places =
        titles.orderedIds(CatalogueListRules::isRatingOrder(sort) ? std::optional(sort) : std::nullopt);
    return {places.begin(), places.end()};
}

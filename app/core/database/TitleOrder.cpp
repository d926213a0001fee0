/*
 * Sorts list entries and removes repeated titles using compact records whose texts sit in one
 * shared byte buffer. The calls go clear, add for each row, sort, keepFirstOfEachTitle, then
 * orderedIds; sorting later would change which entry of a title survives.
 */
#include "TitleOrder.h"

#include "DatabaseError.h"

#include <algorithm>
#include <limits>

namespace {

// Missing bytes count as zero: "ab" gives 0x6162000000000000. The unsigned cast keeps bytes from
// 0x80 up above ASCII, so differing prefixes order just as the full keys do.
quint64 bigEndianPrefix(std::string_view bytes)
{
    quint64 prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    return prefix;
}

} // namespace

void TitleOrder::clear()
{
    m_entries.clear();
    m_bytes.clear();
}

void TitleOrder::reserve(std::size_t entries, std::size_t keyBytes)
{
    m_entries.reserve(entries);
    m_bytes.reserve(keyBytes);
}

void TitleOrder::add(qint64 id, std::string_view titleUtf8, std::string_view orderKeyUtf8, double rating)
{
    Entry entry;
    entry.id = id;
    std::tie(entry.titleOffset, entry.titleLength) = keep(titleUtf8);
    entry.prefix = bigEndianPrefix(orderKeyUtf8);
    std::tie(entry.keyOffset, entry.keyLength) = keep(orderKeyUtf8);
    entry.rating = rating;
    m_entries.push_back(entry);
}

std::pair<std::uint32_t, std::uint32_t> TitleOrder::keep(std::string_view text)
{
    // Offsets and lengths are 32-bit. Offsets are stored instead of pointers because the buffer
    // may move as it grows.
    if (m_bytes.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
        throw DatabaseError(QStringLiteral("The list's keys exceed 4 GiB."));
    const auto offset = std::uint32_t(m_bytes.size());
    if (!text.empty())
        m_bytes.append(text);
    return {offset, std::uint32_t(text.size())};
}

void TitleOrder::sort(bool descending)
{
    std::sort(m_entries.begin(), m_entries.end(), [this, descending](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return descending ? a.prefix > b.prefix : a.prefix < b.prefix;
        // Equal prefixes still need the full comparison: keys may differ after the eighth byte, or
        // only by trailing zero bytes.
        const int order = key(a).compare(key(b));
        if (order != 0)
            return descending ? order > 0 : order < 0;
        // Ids ascend in both directions, and this tie-break makes the result definite although
        // std::sort is not stable.
        return a.id < b.id;
    });
}

void TitleOrder::keepFirstOfEachTitle()
{
    m_seen.clear();
    m_seen.reserve(qsizetype(m_entries.size()));
    std::size_t kept = 0;
    for (const Entry& entry : m_entries) {
        // Compacts in place: kept never passes the entry being read, so no unread entry is
        // overwritten.
        if (m_seen.insert(title(entry), entry.id))
            m_entries[kept++] = entry;
    }
    m_entries.resize(kept);
}

std::vector<qint64> TitleOrder::orderedIds(std::optional<MovieSortType> ratingSort) const
{
    std::vector<qint64> ids;
    ids.reserve(m_entries.size());
    if (!ratingSort) {
        for (const Entry& entry : m_entries)
            ids.push_back(entry.id);
        return ids;
    }
    std::vector<double> ratings;
    ratings.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        ratings.push_back(entry.rating);
    // Ratings stand in entry order, so each place is an index into m_entries: ids 7, 8, 9 with
    // places 2, 0, 1 give 9, 7, 8.
    for (const qsizetype place : CatalogueListRules::ratingOrder(ratings, *ratingSort))
        ids.push_back(m_entries[std::size_t(place)].id);
    return ids;
}

#pragma once

#include "CatalogueListRules.h"
#include "core/xtream/CatalogueTypes.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The order of a list of titles and its duplicate removal, worked out on keys alone. Each entry has an
// id, a title key (UTF-8), an order key (UTF-8) and a rating. Order keys compare byte-wise as SQLite's
// BINARY collation compares UTF-8 text, equal keys by ascending id; the first entry of each title in that
// order is kept. Buffers keep their memory from one list to the next.
class TitleOrder {
public:
    void clear();
    void reserve(std::size_t entries, std::size_t keyBytes);
    void add(qint64 id, std::string_view titleUtf8, std::string_view orderKeyUtf8 = {}, double rating = 0);

    void sort(bool descending);
    // Keeps the first entry of each title, in order.
    void keepFirstOfEachTitle();
    // The kept entries' ids in their order, or in a rating order of it (equal ratings keep it).
    std::vector<qint64> orderedIds(std::optional<MovieSortType> ratingSort) const;

private:
    // An entry as the order sees it; its texts lie in the byte buffer.
    struct Entry {
        quint64 prefix = 0; // the order key's first eight bytes, big-endian: most comparisons end here
        qint64 id = 0;
        std::uint32_t keyOffset = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t titleOffset = 0;
        std::uint32_t titleLength = 0;
        double rating = 0;
    };

    std::pair<std::uint32_t, std::uint32_t> keep(std::string_view text);
    std::string_view key(const Entry& entry) const
    {
        return {m_bytes.data() + entry.keyOffset, entry.keyLength};
    }
    std::string_view title(const Entry& entry) const
    {
        return {m_bytes.data() + entry.titleOffset, entry.titleLength};
    }

    std::vector<Entry> m_entries;
    std::string m_bytes;
    CatalogueListRules::TitleSet m_seen;
};

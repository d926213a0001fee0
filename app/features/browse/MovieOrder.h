#pragma once

#include "core/database/CatalogueRows.h"
#include "core/xtream/CatalogueTypes.h"

#include <QList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The sort keys of a list of movie rows, taken once per list: the stream id, `added` and the name as
// UTF-8 bytes and the rating as a number. Each sort then orders the rows as the database's sorted queries
// do (TitleOrder), without reading a row or comparing a QString.
class MovieOrder {
public:
    // Rows in ascending row id.
    explicit MovieOrder(const QList<Movy>& rows);

    // The places of the rows shown under a sort: the first row of each stream id in the sort's order.
    std::vector<qsizetype> order(MovieSortType sort) const;

private:
    struct Text {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Keys {
        Text streamId;
        Text added;
        Text name;
        double rating = 0;
    };

    Text keep(const QString& text);
    std::string_view text(Text text) const { return {m_bytes.data() + text.offset, text.length}; }

    std::string m_bytes;
    std::vector<Keys> m_keys;
};

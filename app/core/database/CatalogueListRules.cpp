/*
 * Decides which rows of a list count as the same title and in what order movies appear. TitleSet
 * appends each new key to one byte buffer and finds it again through a table of hashed slots.
 * Ratings are parsed to doubles, ratingOrder() turns those into a permutation of indexes, and
 * sortMoviesInMemoryIfNeeded() moves the rows by it. The other sorts are left to SQL, for which
 * movieSqlOrder() and orderSql() build the ordering term.
 */
#include "CatalogueListRules.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Digits, at most one point, at least one digit, then an optional exponent with digits.
bool isDecimalNumber(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    // "7." and ".7" have a digit and pass; a lone "." or "-" stops here.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over rejects the text: "7.5/10" stops at the slash, with i at 3 of 6.
    return i == text.size();
}

// A trimmed ASCII text read as a decimal number; 0 when it is none.
double asciiNumber(std::string_view ascii)
{
    // Checked first because from_chars would accept "nan", which breaks the sort's comparisons,
    // and would read "7.5/10" as 7.5.
    if (!isDecimalNumber(ascii))
        return 0;
    // from_chars reads no leading "+" and is independent of the process locale.
    if (ascii.front() == '+')
        ascii.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A well-formed number outside double's range, such as 1e999, also gives 0.
    return result.ec == std::errc() ? value : 0;
}

} // namespace

bool CatalogueListRules::TitleSet::insert(std::string_view providerIdUtf8, qint64 rowId)
{
    if (!providerIdUtf8.empty())
        return insertKey(providerIdUtf8);
    // The prefix takes 4 characters and a 64-bit id at most 20 with its sign, so 32 are enough.
    char buffer[32] = "row:";
    const auto end = std::to_chars(buffer + 4, buffer + sizeof buffer, rowId).ptr;
    return insertKey(std::string_view(buffer, std::size_t(end - buffer)));
}

bool CatalogueListRules::TitleSet::insert(const QString& providerId, qint64 rowId)
{
    // This temporary only has to last for the call, since insertKey() copies the bytes of a new
    // key.
    const QByteArray utf8 = providerId.toUtf8();
    return insert(std::string_view(utf8.constData(), std::size_t(utf8.size())), rowId);
}

void CatalogueListRules::TitleSet::reserve(qsizetype count)
{
    m_keys.reserve(std::size_t(count));
    // Eight bytes per key is only a starting size; longer keys make the buffer grow.
    m_bytes.reserve(std::size_t(count) * 8);
    // The slot count must stay a power of two, because probing masks the hash with the count minus
    // one. For 100 titles it doubles from 16 to 256, the first power that is not below 200.
    std::size_t slotCount = 16;
    while (slotCount < std::size_t(count) * 2)
        slotCount *= 2;
    if (slotCount > m_slots.size())
        rehash(slotCount);
}

void CatalogueListRules::TitleSet::clear()
{
    m_bytes.clear();
    m_keys.clear();
    // The slots must be zeroed along with the keys, or they would point at entries that are gone.
    std::fill(m_slots.begin(), m_slots.end(), 0);
}

bool CatalogueListRules::TitleSet::insertKey(std::string_view key)
{
    // At most half the slotCount in use keeps probe runs short.
    if ((m_keys.size() + 1) * 2 > m_slots.size())
        rehash(std::max<std::size_t>(16, m_slots.size() * 2));
    const std::size_t hash = std::hash<std::string_view>()(key);
    const std::size_t mask = m_slots.size() - 1;
    // Linear probing, wrapping at the end of the table. It terminates because at least half of the
    // slots are empty. With 16 slots, the ninth distinct key doubles the table before it is
    // placed.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = m_slots[slot];
        if (entry == 0) {
            m_slots[slot] = std::uint32_t(m_keys.size() + 1);
            // Keys hold offsets rather than pointers, so they survive a reallocation of m_bytes.
            m_keys.push_back(Key{hash, m_bytes.size(), key.size()});
            m_bytes.append(key);
            return true;
        }
        const Key& existing = m_keys[entry - 1];
        if (existing.hash == hash && keyText(existing) == key)
            return false;
    }
}

void CatalogueListRules::TitleSet::rehash(std::size_t slotCount)
{
    m_slots.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    // The stored hashes are enough to place the keys again; no text is compared, as the keys are
    // already distinct.
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        std::size_t slot = m_keys[i].hash & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = std::uint32_t(i + 1);
    }
}

double CatalogueListRules::numericRating(const QString& rating)
{
    QStringView text = QStringView(rating).trimmed();
    // A number fits in a short ASCII text; anything else is no number.
    char buffer[64];
    if (text.size() >= qsizetype(sizeof buffer))
        return 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7f)
            return 0;
        buffer[i] = char(c);
    }
    return asciiNumber(std::string_view(buffer, std::size_t(text.size())));
}

double CatalogueListRules::numericRating(std::string_view ratingUtf8)
{
    // Other white space than ASCII's is trimmed as the text form trims it.
    for (const char c : ratingUtf8) {
        if (static_cast<unsigned char>(c) > 0x7f)
            return numericRating(QString::fromUtf8(ratingUtf8.data(), qsizetype(ratingUtf8.size())));
    }
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!ratingUtf8.empty() && isSpace(ratingUtf8.front()))
        ratingUtf8.remove_prefix(1);
    while (!ratingUtf8.empty() && isSpace(ratingUtf8.back()))
        ratingUtf8.remove_suffix(1);
    // The limit of 63 characters matches the QString form, so both forms give the same number for
    // the same rating.
    return ratingUtf8.size() < 64 ? asciiNumber(ratingUtf8) : 0;
}

bool CatalogueListRules::isRatingOrder(MovieSortType sort)
{
    return sort == MovieSortType::ratingHighToLow || sort == MovieSortType::ratingLowToHigh;
}

// Indexes are sorted instead of rows: ratings 7, 9, 8 from high to low give 1, 2, 0.
std::vector<qsizetype> CatalogueListRules::ratingOrder(const std::vector<double>& ratings, MovieSortType sort)
{
    std::vector<qsizetype> order(ratings.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    const auto rating = [&ratings](qsizetype index) { return ratings[std::size_t(index)]; };
    if (sort == MovieSortType::ratingHighToLow)
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return rating(a) > rating(b); });
    else
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return rating(a) < rating(b); });
    return order;
}

QList<Movy> CatalogueListRules::sortMoviesInMemoryIfNeeded(QList<Movy> movies, MovieSortType sort)
{
    if (!isRatingOrder(sort))
        return movies;
    // Each rating is parsed once, not once per comparison.
    std::vector<double> ratings;
    ratings.reserve(std::size_t(movies.size()));
    for (const Movy& movie : std::as_const(movies))
        ratings.push_back(numericRating(movie.rating));
    std::vector<qsizetype> from = ratingOrder(ratings, sort);

    // Rows move into their places within the list, following each cycle of the order: a second list of
    // 100,000 rows would cost more than the sort.
    constexpr qsizetype placed = -1;
    // data() detaches a shared list, so the caller's copy keeps its order; the pointer stays good
    // because the list is not resized below.
    Movy* rows = movies.data();
    for (qsizetype start = 0; start < qsizetype(from.size()); ++start) {
        // Places already filled by an earlier cycle, and rows that are where they belong, need no
        // move.
        if (from[std::size_t(start)] == placed || from[std::size_t(start)] == start)
            continue;
        // Lifting out the first row opens a gap that each step fills from the next place. With the
        // order 1, 2, 0, row 1 goes to place 0, row 2 to place 1, and the lifted row closes the
        // cycle at place 2.
        Movy first = std::move(rows[start]);
        qsizetype at = start;
        for (;;) {
            const qsizetype next = from[std::size_t(at)];
            from[std::size_t(at)] = placed;
            if (next == start) {
                rows[at] = std::move(first);
                break;
            }
            rows[at] = std::move(rows[next]);
            at = next;
        }
    }
    return movies;
}

CatalogueListRules::SqlOrder CatalogueListRules::movieSqlOrder(MovieSortType sort)
{
    switch (sort) {
    case MovieSortType::oldestFirst:
        return {"added", false};
    case MovieSortType::aToZ:
        return {"name", false};
    case MovieSortType::zToA:
        return {"name", true};
    // The rating orders share newestFirst's SQL order, as their own order comes from the parsed
    // numbers in memory. Since that sort is stable, equal ratings stay in the order the rows
    // arrived in.
    case MovieSortType::newestFirst:
    case MovieSortType::ratingHighToLow:
    case MovieSortType::ratingLowToHigh:
        break;
    }
    return {"added", true};
}

QString CatalogueListRules::orderSql(SqlOrder order)
{
    return quoted(order.column) + (order.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

QString CatalogueListRules::movieDbSortTerm(MovieSortType sort)
{
    // For aToZ this gives "name" ASC; both rating orders give the same term as newestFirst.
    return orderSql(movieSqlOrder(sort));
}

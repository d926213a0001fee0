#include "CatalogueListRules.h"

#include <algorithm>
#include <charconv>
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
    return i == text.size();
}

} // namespace

bool CatalogueListRules::TitleSet::insert(std::string_view providerIdUtf8, qint64 rowId)
{
    if (providerIdUtf8.empty())
        return m_keys.insert("row:" + std::to_string(rowId)).second;
    return m_keys.emplace(providerIdUtf8).second;
}

bool CatalogueListRules::TitleSet::insert(const QString& providerId, qint64 rowId)
{
    const QByteArray utf8 = providerId.toUtf8();
    return insert(std::string_view(utf8.constData(), std::size_t(utf8.size())), rowId);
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
    std::string_view ascii(buffer, std::size_t(text.size()));
    if (!isDecimalNumber(ascii))
        return 0;
    // from_chars reads no leading "+" and is independent of the process locale.
    if (ascii.front() == '+')
        ascii.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return result.ec == std::errc() ? value : 0;
}

QList<Movy> CatalogueListRules::sortMoviesInMemoryIfNeeded(QList<Movy> movies, MovieSortType sort)
{
    if (sort != MovieSortType::ratingHighToLow && sort != MovieSortType::ratingLowToHigh)
        return movies;
    // Each rating is parsed once, not once per comparison.
    std::vector<std::pair<double, qsizetype>> keys;
    keys.reserve(std::size_t(movies.size()));
    for (qsizetype i = 0; i < movies.size(); ++i)
        keys.emplace_back(numericRating(movies.at(i).rating), i);
    if (sort == MovieSortType::ratingHighToLow)
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    else
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Rows move into their places within the list, following each cycle of the order: a second list of
    // 100,000 rows would cost more than the sort.
    constexpr qsizetype placed = -1;
    std::vector<qsizetype> from(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        from[i] = keys[i].second;
    Movy* rows = movies.data();
    for (qsizetype start = 0; start < qsizetype(from.size()); ++start) {
        if (from[std::size_t(start)] == placed || from[std::size_t(start)] == start)
            continue;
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

QString CatalogueListRules::movieDbSortTerm(MovieSortType sort)
{
    switch (sort) {
    case MovieSortType::oldestFirst:
        return QStringLiteral("\"added\" ASC");
    case MovieSortType::aToZ:
        return QStringLiteral("\"name\" ASC");
    case MovieSortType::zToA:
        return QStringLiteral("\"name\" DESC");
    case MovieSortType::newestFirst:
    case MovieSortType::ratingHighToLow:
    case MovieSortType::ratingLowToHigh:
        break;
    }
    return QStringLiteral("\"added\" DESC");
}

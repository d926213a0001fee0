/*
 * Sorts series by a key read from their text fields and returns places in the given list, or the
 * series themselves. order picks the key and its type, keyed pairs each key with its index,
 * ordered sorts the pairs and strips the keys, and placed copies the series out in that order.
 */
#include "SeriesOrder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Each series' key, read once, beside its place in the given list.
template<typename Key> std::vector<std::pair<Key, qsizetype>> keyed(const QList<Sery>& series, auto readKey)
{
    std::vector<std::pair<Key, qsizetype>> keys;
    keys.reserve(std::size_t(series.size()));
    for (qsizetype i = 0; i < series.size(); ++i)
        keys.emplace_back(readKey(series.at(i)), i);
    return keys;
}

template<typename Key>
std::vector<qsizetype> ordered(std::vector<std::pair<Key, qsizetype>> keys, bool descending)
{
    // Descending swaps the operands instead of negating the comparison: std::sort needs a strict
    // ordering, and a negated "less" would be true for equal keys.
    if (descending)
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    else
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<qsizetype> places;
    places.reserve(keys.size());
    for (const auto& entry : keys)
        places.push_back(entry.second);
    return places;
}

QList<Sery> placed(const QList<Sery>& series, const std::vector<qsizetype>& places)
{
    QList<Sery> result;
    result.reserve(qsizetype(places.size()));
    for (const qsizetype place : places)
        result.append(series.at(place));
    return result;
}

bool isDescending(SeriesSortType sort)
{
    return sort == SeriesSortType::newestFirst || sort == SeriesSortType::zToA ||
           sort == SeriesSortType::ratingHighToLow;
}

} // namespace

qint64 SeriesOrder::toInt(const QString& text)
{
    bool ok = false;
    // A number too large for 64 bits fails to parse as well and becomes 0, as does "12.5".
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

double SeriesOrder::toDouble(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // "nan" and "inf" read as numbers, but a NaN key breaks the sort's ordering.
    return ok && std::isfinite(value) ? value : 0.0;
}

std::vector<qsizetype> SeriesOrder::order(const QList<Sery>& series, SeriesSortType sort)
{
    const bool descending = isDescending(sort);
    switch (sort) {
    case SeriesSortType::newestFirst:
    case SeriesSortType::oldestFirst:
        return ordered(keyed<qint64>(series, [](const Sery& s) { return toInt(s.lastModified); }),
                       descending);
    case SeriesSortType::aToZ:
    case SeriesSortType::zToA:
        return ordered(keyed<QString>(series, [](const Sery& s) { return s.name.toLower(); }), descending);
    case SeriesSortType::ratingHighToLow:
    case SeriesSortType::ratingLowToHigh:
        // Both rating sorts leave the switch for the return below it, which reads the rating as a
        // double.
        break;
    }
    return ordered(keyed<double>(series, [](const Sery& s) { return toDouble(s.rating); }), descending);
}

std::vector<qsizetype> SeriesOrder::newestOrder(const QList<Sery>& series)
{
    std::vector<qsizetype> places = order(series, SeriesSortType::newestFirst);
    // The minimum keeps resize from growing the list: with 5 series it stays at 5, while a plain
    // resize to 20 would add 15 zeros, each showing the first series again.
    places.resize(std::min(std::size_t(kNewestCount), places.size()));
    return places;
}

QList<Sery> SeriesOrder::sortSeries(const QList<Sery>& series, SeriesSortType sort)
{
    return placed(series, order(series, sort));
}

QList<Sery> SeriesOrder::newestSeries(const QList<Sery>& series)
{
    return placed(series, newestOrder(series));
}

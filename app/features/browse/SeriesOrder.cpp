#include "SeriesOrder.h"

#include <algorithm>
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
QList<Sery> ordered(const QList<Sery>& series, std::vector<std::pair<Key, qsizetype>> keys, bool descending)
{
    if (descending)
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    else
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Sery> result;
    result.reserve(series.size());
    for (const auto& entry : keys)
        result.append(series.at(entry.second));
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
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

double SeriesOrder::toDouble(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

QList<Sery> SeriesOrder::sortSeries(const QList<Sery>& series, SeriesSortType sort)
{
    const bool descending = isDescending(sort);
    switch (sort) {
    case SeriesSortType::newestFirst:
    case SeriesSortType::oldestFirst:
        return ordered(series, keyed<qint64>(series, [](const Sery& s) { return toInt(s.lastModified); }),
                       descending);
    case SeriesSortType::aToZ:
    case SeriesSortType::zToA:
        return ordered(series, keyed<QString>(series, [](const Sery& s) { return s.name.toLower(); }),
                       descending);
    case SeriesSortType::ratingHighToLow:
    case SeriesSortType::ratingLowToHigh:
        break;
    }
    return ordered(series, keyed<double>(series, [](const Sery& s) { return toDouble(s.rating); }),
                   descending);
}

QList<Sery> SeriesOrder::newestSeries(const QList<Sery>& series)
{
    return sortSeries(series, SeriesSortType::newestFirst).first(std::min(kNewestCount, series.size()));
}

#pragma once

#include "core/database/CatalogueRows.h"
#include "core/xtream/CatalogueTypes.h"

#include <QList>
#include <QString>

#include <vector>

// The series browser orders its rows itself (the movies browser gets them ordered by the database).
// The series menu offers the same six orders as the movies menu.
using SeriesSortType = MovieSortType;

namespace SeriesOrder {

// How many series the `newest` category shows.
inline constexpr qsizetype kNewestCount = 20;

// A whole number with an optional sign, blanks around ignored; 0 for any other text.
qint64 toInt(const QString& text);
// A real number, blanks around ignored; 0 for any other text.
double toDouble(const QString& text);

// The places of the series in a sort's order: last modified as a number, the name lower-cased (UTF-16
// code units) or the rating as a number. Each key is read once per series before sorting; equal keys
// keep no defined order.
std::vector<qsizetype> order(const QList<Sery>& series, SeriesSortType sort);
// The places of the 20 series with the largest last-modified numbers, newest first.
std::vector<qsizetype> newestOrder(const QList<Sery>& series);
// The series in those orders.
QList<Sery> sortSeries(const QList<Sery>& series, SeriesSortType sort);
QList<Sery> newestSeries(const QList<Sery>& series);

} // namespace SeriesOrder

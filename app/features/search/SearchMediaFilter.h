#pragma once

#include <QString>

// Which sections the search screen shows; the home screen opens it with one of these.
enum class SearchMediaFilter { all, live, movies, series };

namespace SearchMediaFilters {
// "all", "live", "movies", "series"; anything else reads as all.
SearchMediaFilter fromName(const QString& name);
QString name(SearchMediaFilter filter);
bool showsLive(SearchMediaFilter filter);
bool showsMovies(SearchMediaFilter filter);
bool showsSeries(SearchMediaFilter filter);
} // namespace SearchMediaFilters

/*
 * Turns the search filter into its text name and back, and answers which result sections a filter
 * lets through. The two conversions mirror each other, so a name made here reads back as the same
 * filter.
 */
#include "SearchMediaFilter.h"

SearchMediaFilter SearchMediaFilters::fromName(const QString& name)
{
    // The comparison is case-sensitive: "Live" matches nothing here and ends as all.
    if (name == u"live")
        return SearchMediaFilter::live;
    if (name == u"movies")
        return SearchMediaFilter::movies;
    if (name == u"series")
        return SearchMediaFilter::series;
    return SearchMediaFilter::all;
}

QString SearchMediaFilters::name(SearchMediaFilter filter)
{
    switch (filter) {
    case SearchMediaFilter::live:
        return QStringLiteral("live");
    case SearchMediaFilter::movies:
        return QStringLiteral("movies");
    case SearchMediaFilter::series:
        return QStringLiteral("series");
    case SearchMediaFilter::all:
        // Leaves the switch for the shared return, which also covers a value outside the enum.
        break;
    }
    return QStringLiteral("all");
}

bool SearchMediaFilters::showsLive(SearchMediaFilter filter)
{
    return filter == SearchMediaFilter::all || filter == SearchMediaFilter::live;
}

bool SearchMediaFilters::showsMovies(SearchMediaFilter filter)
{
    return filter == SearchMediaFilter::all || filter == SearchMediaFilter::movies;
}

bool SearchMediaFilters::showsSeries(SearchMediaFilter filter)
{
    return filter == SearchMediaFilter::all || filter == SearchMediaFilter::series;
}

#pragma once

#include <QString>

#include <string_view>

// Kinds of category; the stored form in channel_categories.type is the value's name.
enum class CategoryType { live, movie, series };

// Sort orders of the movie browser, in the order it offers them.
enum class MovieSortType { newestFirst, oldestFirst, aToZ, zToA, ratingHighToLow, ratingLowToHigh };

// "live", "movie" or "series".
QString categoryTypeName(CategoryType type);
// The kind of a stored name; live for any other text.
CategoryType categoryTypeOfName(std::string_view name);
// "CategoryType." followed by the name.
QString toString(CategoryType type);
// "MovieSortType." followed by the value's name.
QString toString(MovieSortType sort);

// Provider ids of the mark setters. The constructors are explicit, so a call with the flag and the id
// swapped does not compile.
struct StreamId {
    explicit StreamId(QString text)
        : value(std::move(text))
    {
    }
    QString value;
};

struct SeriesId {
    explicit SeriesId(QString text)
        : value(std::move(text))
    {
    }
    QString value;
};

/*
 * Works out the search screen's card grid from widths and heights in plain functions, and repeats
 * them as const members that the view can call. A caller goes in order: largestTileWidth feeds
 * gridColumns, whose count feeds tileWidth. No state is kept between calls.
 */
#include "SearchLayout.h"

#include <algorithm>
#include <cmath>

int SearchLayoutRules::gridColumns(double gridWidth, double largestTileWidth)
{
    // With a grid of 1000 and a largest tile of 155, 1000 / 169 is 5.92, so 6 columns; tileWidth
    // then gives (1000 - 70) / 6 = 155.
    const double columns = std::ceil(gridWidth / (largestTileWidth + kGridGap));
    // A zero divisor gives infinity or NaN, which must not be converted to int; it reads as one
    // column.
    return std::isfinite(columns) ? std::max(1, int(columns)) : 1;
}

double SearchLayoutRules::tileWidth(double gridWidth, int columns)
{
    const int kept = std::max(1, columns);
    return (gridWidth - kGridGap * (kept - 1)) / kept;
}

double SearchLayoutRules::tileRatio(double width, double height)
{
    // Tested first, so a low height gives 0.68 at any width.
    if (height < 620)
        return 0.68;
    return width > 1500 ? 0.6 : 0.62;
}

double SearchLayoutRules::largestTileWidth(double width)
{
    // A width of 1000 gives 130, raised to 155; 1500 gives 195; 2000 gives 260, cut to 230.
    return std::clamp(0.13 * width, 155.0, 230.0);
}

bool SearchLayoutRules::chipsBesideField(double topBarWidth)
{
    return topBarWidth >= 760;
}

int SearchLayout::gridColumns(double gridWidth, double largestTileWidth) const
{
    return SearchLayoutRules::gridColumns(gridWidth, largestTileWidth);
}

double SearchLayout::tileWidth(double gridWidth, int columns) const
{
    return SearchLayoutRules::tileWidth(gridWidth, columns);
}

double SearchLayout::tileRatio(double width, double height) const
{
    return SearchLayoutRules::tileRatio(width, height);
}

double SearchLayout::largestTileWidth(double width) const
{
    return SearchLayoutRules::largestTileWidth(width);
}

bool SearchLayout::chipsBesideField(double topBarWidth) const
{
    return SearchLayoutRules::chipsBesideField(topBarWidth);
}

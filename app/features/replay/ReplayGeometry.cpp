/*
 * Computes the replay screen's sizes from the available space and its time labels from the current
 * time. The calculations are free functions in ReplayLayout, and the ReplayGeometry methods only
 * forward to them, so a formula is changed in one place.
 */
#include "ReplayGeometry.h"

#include <QLocale>

#include <algorithm>

namespace ReplayLayout {

namespace {

// The minimum must not exceed the maximum, as std::clamp is undefined otherwise.
double share(double extent, double factor, double minimum, double maximum)
{
    return std::clamp(extent * factor, minimum, maximum);
}

constexpr int kHourColumns = 5;

} // namespace

double previewHeight(double contentHeight)
{
    // A height of 1000 gives 300, 700 gives 210 raised to 240, and 1300 gives 390 cut to 360.
    return share(contentHeight, 0.3, 240, 360);
}

double previewWidth(double contentWidth)
{
    return share(contentWidth, 0.34, 430, 680);
}

double channelColumnWidth(double contentWidth)
{
    return share(contentWidth, 0.2, 270, 390);
}

double rowHeight(double contentHeight)
{
    return share(contentHeight, 0.075, 64, 92);
}

double searchFieldWidth(double windowWidth)
{
    // The width moves in one step at 900 and does not grow with the window.
    return std::clamp(windowWidth >= 900 ? 360.0 : 260.0, 180.0, 420.0);
}

QString timeOfDay(const QDateTime& time)
{
    // The default locale's short format decides between 12-hour and 24-hour text.
    return QLocale().toString(time.time(), QLocale::ShortFormat);
}

QStringList hourLabels(const QDateTime& now)
{
    // Starts at the full hour: 14:37 gives labels for 14:00 to 18:00. Adding seconds to a date and
    // time carries past midnight, so 22:10 runs on from 23:00 to 0:00.
    const QDateTime start(now.date(), QTime(now.time().hour(), 0), now.timeSpec());
    QStringList labels;
    for (int hour = 0; hour < kHourColumns; ++hour)
        labels.append(timeOfDay(start.addSecs(hour * 3600)));
    return labels;
}

} // namespace ReplayLayout

double ReplayGeometry::previewHeight(double contentHeight) const
{
    return ReplayLayout::previewHeight(contentHeight);
}

double ReplayGeometry::previewWidth(double contentWidth) const
{
    return ReplayLayout::previewWidth(contentWidth);
}

double ReplayGeometry::channelColumnWidth(double contentWidth) const
{
    return ReplayLayout::channelColumnWidth(contentWidth);
}

double ReplayGeometry::rowHeight(double contentHeight) const
{
    return ReplayLayout::rowHeight(contentHeight);
}

double ReplayGeometry::searchFieldWidth(double windowWidth) const
{
    return ReplayLayout::searchFieldWidth(windowWidth);
}

QStringList ReplayGeometry::hourLabels(const QDateTime& now) const
{
    return ReplayLayout::hourLabels(now);
}

QString ReplayGeometry::timeOfDay(const QDateTime& time) const
{
    return ReplayLayout::timeOfDay(time);
}

/*
 * Turns times into distances along a five-hour strip and content sizes into panel sizes, as free
 * functions without state. A window start is taken from the current time, times are scaled against
 * it, and the resulting start-side distance becomes a left-based x only in the last step. The
 * layout functions take a share of the available space and hold it between fixed limits.
 */
#include "LiveTimeline.h"

#include <algorithm>

namespace LiveTimeline {

QDateTime windowStart(const QDateTime& now)
{
    const QTime time = now.time();
    return QDateTime(now.date(), QTime(time.hour(), 0), now.timeSpec());
}

QDateTime windowEnd(const QDateTime& windowStart)
{
    return windowStart.addSecs(qint64(kWindowMinutes) * 60);
}

QString formatTime(const QDateTime& time)
{
    const int hour = time.time().hour();
    const int dial = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(dial)
        .arg(time.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

double timeToPosition(const QDateTime& time, const QDateTime& windowStart, double width)
{
    const qint64 minutes = windowStart.secsTo(time) / 60; // truncated towards zero
    // With a window from 14:00 and a width of 1200, 15:15 is 75 minutes in, so 0.25 of the strip,
    // or 300.
    return std::clamp(double(minutes) / kWindowMinutes, 0.0, 1.0) * width;
}

QList<Block> blocks(const QList<EpgProgram>& programmes, const QDateTime& windowStart, double width)
{
    const QDateTime end = windowEnd(windowStart);
    QList<Block> result;
    for (const EpgProgram& programme : programmes) {
        if (!(programme.end() > windowStart && programme.start() < end))
            continue;
        const double s = timeToPosition(std::max(programme.start(), windowStart), windowStart, width);
        const double e = timeToPosition(std::min(programme.end(), end), windowStart, width);
        // The upper limit is raised to the minimum when the strip is narrower than 44, because
        // std::clamp needs its low bound not to exceed its high one.
        result.append({s, std::clamp(e - s, kMinimumBlockWidth, std::max(width, kMinimumBlockWidth)),
                       programme.title()});
    }
    return result;
}

std::optional<double> markerStart(const QDateTime& now, const QDateTime& windowStart, double listWidth,
                                  double infoWidth)
{
    if (listWidth - infoWidth <= 0)
        return std::nullopt;
    // For a list 1200 wide with 300 of channel info, half an hour into the window gives 0.1 * 900
    // + 300 = 390, and so a marker at 389.
    const double x =
        std::clamp(timeToPosition(now, windowStart, listWidth - infoWidth) + infoWidth, infoWidth, listWidth);
    return x - 1;
}

double toLeft(double start, double itemWidth, double containerWidth, bool rightToLeft)
{
    return rightToLeft ? containerWidth - start - itemWidth : start;
}

} // namespace LiveTimeline

namespace LiveBrowserLayout {

double categoryWidth(double contentWidth)
{
    // A width of 1500 gives 270; the limits take over below about 1222 and above about 1889.
    return std::clamp(0.18 * contentWidth, 220.0, 340.0);
}

double previewHeight(double contentHeight)
{
    return std::clamp(0.28 * contentHeight, 220.0, 340.0);
}

double channelInfoWidth(double contentWidth)
{
    return std::clamp(0.22 * contentWidth, 280.0, 420.0);
}

double rowHeight(double contentHeight)
{
    return std::clamp(0.075 * contentHeight, 64.0, 92.0);
}

double searchFieldWidth(double windowWidth)
{
    return std::clamp(windowWidth >= 900 ? 360.0 : 260.0, 180.0, 420.0);
}

} // namespace LiveBrowserLayout

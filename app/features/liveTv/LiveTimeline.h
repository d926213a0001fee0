#pragma once

#include "core/models/EpgProgram.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The geometry of the channel list's five-hour programme strip. Distances run from the start side of the
// reading direction (the left, or the right in right-to-left layout); toLeft turns one into an x.
namespace LiveTimeline {

inline constexpr int kWindowMinutes = 300;
inline constexpr double kMinimumBlockWidth = 44;

// The current full hour.
QDateTime windowStart(const QDateTime& now);
QDateTime windowEnd(const QDateTime& windowStart);
// "12:05 AM", "9:30 AM", "12:00 PM".
QString formatTime(const QDateTime& time);
// Whole minutes from the window start (truncated), over 300, kept within 0..1, times the width.
double timeToPosition(const QDateTime& time, const QDateTime& windowStart, double width);

struct Block {
    double start = 0; // from the start side
    double width = 0;
    QString title;
    bool operator==(const Block&) const = default;
};
// One block per programme that overlaps the window (those ending at its start or starting at its end
// are left out), at least 44 and at most `width` wide.
QList<Block> blocks(const QList<EpgProgram>& programmes, const QDateTime& windowStart, double width);

// Where the current-time marker stands from the list's start side (x − 1); none when the strip has
// no width.
std::optional<double> markerStart(const QDateTime& now, const QDateTime& windowStart, double listWidth,
                                  double infoWidth);

// An item `itemWidth` wide whose start edge is `start` from the start side, as an x from the left.
double toLeft(double start, double itemWidth, double containerWidth, bool rightToLeft);

} // namespace LiveTimeline

// The sizes the live browser's layout takes from its content area and window.
namespace LiveBrowserLayout {

double categoryWidth(double contentWidth);
double previewHeight(double contentHeight);
double channelInfoWidth(double contentWidth);
double rowHeight(double contentHeight);
double searchFieldWidth(double windowWidth);

} // namespace LiveBrowserLayout

/*
 * Gives QML one object to ask for layout sizes and programme-strip positions. The arithmetic is in
 * LiveTimeline and LiveBrowserLayout; the methods here convert between Qt's variant types and
 * theirs. Those that place something in time derive the window from the `now` passed in, so a view
 * should give the same `now` to labels, marker and blocks to keep them aligned.
 */
#include "LiveGeometry.h"

#include "LiveTimeline.h"

#include <QVariantMap>

double LiveGeometry::categoryWidth(double contentWidth) const
{
    return LiveBrowserLayout::categoryWidth(contentWidth);
}

double LiveGeometry::previewHeight(double contentHeight) const
{
    return LiveBrowserLayout::previewHeight(contentHeight);
}

double LiveGeometry::channelInfoWidth(double contentWidth) const
{
    return LiveBrowserLayout::channelInfoWidth(contentWidth);
}

double LiveGeometry::rowHeight(double contentHeight) const
{
    return LiveBrowserLayout::rowHeight(contentHeight);
}

double LiveGeometry::searchFieldWidth(double windowWidth) const
{
    return LiveBrowserLayout::searchFieldWidth(windowWidth);
}

QStringList LiveGeometry::hourLabels(const QDateTime& now) const
{
    const QDateTime start = LiveTimeline::windowStart(now);
    QStringList labels;
    // At 21:40 the window starts at 21:00, so the labels run from "9:00 PM" to "1:00 AM", past
    // midnight.
    for (int hour = 0; hour < 5; ++hour)
        labels.append(LiveTimeline::formatTime(start.addSecs(hour * 3600)));
    return labels;
}

QString LiveGeometry::formatTime(const QDateTime& time) const
{
    return LiveTimeline::formatTime(time);
}

double LiveGeometry::markerX(const QDateTime& now, double listWidth, double infoWidth, double markerWidth,
                             bool rightToLeft) const
{
    const auto start = LiveTimeline::markerStart(now, LiveTimeline::windowStart(now), listWidth, infoWidth);
    // The marker's own width matters only in right-to-left layout, where its left edge is
    // mirrored.
    return start ? LiveTimeline::toLeft(*start, markerWidth, listWidth, rightToLeft) : -1;
}

QVariantList LiveGeometry::blocks(const QVariantList& programmes, const QDateTime& now, double width,
                                  bool rightToLeft) const
{
    QList<EpgProgram> list;
    list.reserve(programmes.size());
    for (const QVariant& programme : programmes) {
        const QVariantMap fields = programme.toMap();
        // A missing key gives an empty title or an invalid time rather than an error.
        list.append(EpgProgram(fields.value(QStringLiteral("title")).toString(),
                               fields.value(QStringLiteral("start")).toDateTime(),
                               fields.value(QStringLiteral("end")).toDateTime()));
    }
    QVariantList result;
    for (const LiveTimeline::Block& block : LiveTimeline::blocks(list, LiveTimeline::windowStart(now), width))
        result.append(QVariantMap{
            {QStringLiteral("x"), LiveTimeline::toLeft(block.start, block.width, width, rightToLeft)},
            {QStringLiteral("width"), block.width},
            {QStringLiteral("title"), block.title}});
    return result;
}

#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The live browser's sizes and programme-strip geometry for its views (LiveTimeline, LiveBrowserLayout).
class LiveGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double categoryWidth(double contentWidth) const;
    Q_INVOKABLE double previewHeight(double contentHeight) const;
    Q_INVOKABLE double channelInfoWidth(double contentWidth) const;
    Q_INVOKABLE double rowHeight(double contentHeight) const;
    Q_INVOKABLE double searchFieldWidth(double windowWidth) const;

    // The five hour labels of the window that `now` falls in.
    Q_INVOKABLE QStringList hourLabels(const QDateTime& now) const;
    Q_INVOKABLE QString formatTime(const QDateTime& time) const;
    // The marker's x from the left; -1 when none is drawn.
    Q_INVOKABLE double markerX(const QDateTime& now, double listWidth, double infoWidth, double markerWidth,
                               bool rightToLeft) const;
    // {x, width, title} per drawn block of `programmes` (a row's guide: maps of title, start and end) in
    // a strip `width` wide.
    Q_INVOKABLE QVariantList blocks(const QVariantList& programmes, const QDateTime& now, double width,
                                    bool rightToLeft) const;
};

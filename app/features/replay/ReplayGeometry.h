#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The replay browser's sizes, each a share of the content area below the top bar within fixed bounds.
namespace ReplayLayout {

double previewHeight(double contentHeight);
double previewWidth(double contentWidth);
double channelColumnWidth(double contentWidth);
double rowHeight(double contentHeight);
double searchFieldWidth(double windowWidth);
// The start of now's hour and the four hours after it, as times of day in the interface's format.
QStringList hourLabels(const QDateTime& now);
QString timeOfDay(const QDateTime& time);

} // namespace ReplayLayout

// ReplayLayout for the views.
class ReplayGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double previewHeight(double contentHeight) const;
    Q_INVOKABLE double previewWidth(double contentWidth) const;
    Q_INVOKABLE double channelColumnWidth(double contentWidth) const;
    Q_INVOKABLE double rowHeight(double contentHeight) const;
    Q_INVOKABLE double searchFieldWidth(double windowWidth) const;
    Q_INVOKABLE QStringList hourLabels(const QDateTime& now) const;
    Q_INVOKABLE QString timeOfDay(const QDateTime& time) const;
};

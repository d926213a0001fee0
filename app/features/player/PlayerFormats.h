#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The player texts the views show, for QML.
class PlayerFormats : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString reconnectBadgeText(const QString& label, int attempt, int maxAttempts,
                                           int delayMs) const;
    // The speed sheet's rates in order, and a rate's text ("1.25×", "2×").
    Q_INVOKABLE QVariantList playbackRates() const;
    Q_INVOKABLE QString playbackRateText(double rate) const;
    // A colour given as an ARGB number.
    Q_INVOKABLE QColor argbColor(double argb) const;
};

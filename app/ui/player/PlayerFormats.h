#pragma once

#include <QObject>
#include <QString>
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
};

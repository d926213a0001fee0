#pragma once

#include <QObject>
#include <QString>

// Draws media-engine players into views. The views render through the graphics API named here,
// which the host selects before its window exists.
class VideoOutput : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString graphicsApi() const = 0;
};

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

    // The engine video output a new player starts with: "libmpv" when views can draw players (OpenGL),
    // otherwise "null", so that players still decode and report what they play.
    virtual QString engineVideoOutput() const
    {
        return graphicsApi() == QLatin1String("opengl") ? QStringLiteral("libmpv") : QStringLiteral("null");
    }
};

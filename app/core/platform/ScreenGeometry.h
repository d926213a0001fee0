#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>

struct ScreenDisplay {
    QRect frame;
    // Empty when the display reports no visible area.
    QRect visibleFrame;
};

// The displays, the primary display and the pointer, in logical points of the virtual desktop.
class ScreenGeometry : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<ScreenDisplay> displays() const = 0;
    virtual std::optional<ScreenDisplay> primaryDisplay() const = 0;
    virtual QPoint cursorPosition() const = 0;
};

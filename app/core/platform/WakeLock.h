#pragma once

#include <QObject>

// Keeps the display awake while video is shown.
class WakeLock : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

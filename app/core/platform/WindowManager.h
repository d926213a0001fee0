#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtGui/qrgb.h>

#include <qcoro/qcorotask.h>

enum class TitleBarStyle { Normal, Hidden };

// The main window's options, full-screen state, show and focus. Calls throw on failure.
class WindowManager : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QCoro::Task<void> ensureInitialized() = 0;
    virtual QCoro::Task<void> waitUntilReadyToShow() = 0;

    virtual void setTitleBarStyle(TitleBarStyle style, bool windowButtonsVisible) = 0;

    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual bool isMaximized() const = 0;
    virtual void unmaximize() = 0;
    virtual bool isMinimized() const = 0;
    virtual void restore() = 0;

    virtual QSize size() const = 0;
    virtual void setSize(QSize size) = 0;
    virtual void setPosition(QPoint topLeft) = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setBackgroundColor(QRgb argb) = 0;
    virtual void setTitle(const QString& title) = 0;

    // Shows the window as the active window (restoring it first when minimized).
    virtual void show() = 0;
    virtual void focus() = 0;

signals:
    void fullScreenChanged(bool fullScreen);
};

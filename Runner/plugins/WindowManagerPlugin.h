/*
 * Declares a window manager bound to one QQuickWindow and the entry point that creates and
 * publishes it. State is read from the window at each query instead of being cached here, so
 * changes made by the user or the desktop are seen too.
 */
#pragma once

#include "core/platform/WindowManager.h"

#include <QPointer>
#include <QQuickWindow>

class PluginRegistrar;

// Window options and state of the host's main window.
class QuickWindowManager : public WindowManager {
    Q_OBJECT

public:
    explicit QuickWindowManager(QQuickWindow& window, QObject* parent = nullptr);

    QCoro::Task<void> ensureInitialized() override;
    QCoro::Task<void> waitUntilReadyToShow() override;
    void setTitleBarStyle(TitleBarStyle style, bool windowButtonsVisible) override;
    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;
    bool isMaximized() const override;
    void unmaximize() override;
    bool isMinimized() const override;
    void restore() override;
    QSize size() const override;
    void setSize(QSize size) override;
    void setPosition(QPoint topLeft) override;
    void setMinimumSize(QSize size) override;
    void setBackgroundColor(QRgb argb) override;
    void setTitle(const QString& title) override;
    void show() override;
    void focus() override;

private:
    // Use the reference at once and do not store it: it says nothing about the window's life after
    // the call.
    QQuickWindow& checkedWindow() const;
    void setState(Qt::WindowState state, bool on);

    // Turns null by itself when the window is destroyed, and does not keep it alive.
    QPointer<QQuickWindow> m_window;
};

struct WindowManagerPlugin {
    static void registerWith(PluginRegistrar& registrar, QQuickWindow& window);
};

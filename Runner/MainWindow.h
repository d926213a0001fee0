#pragma once

#include "core/platform/AppHostContext.h"
#include "core/platform/PluginRegistry.h"

#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

// The single main window. It owns the UI engine that runs the app's views and the registry of platform
// plug-ins; installing the app's view never changes the frame the window was created with. It draws
// with the graphics API the host chooses (GraphicsApiChoice), as every window after it does.
class MainWindow : public QQuickWindow {
    Q_OBJECT

public:
    // The frame the window starts with; the app code later sizes, centres and fills the screen.
    static constexpr QRect kInitialFrame{100, 100, 1024, 700};

    MainWindow();
    ~MainWindow() override;

    PluginRegistry& registry() { return *m_registry; }
    QQmlEngine& engine() { return *m_engine; }

    // Builds what the app library's entry receives; `fail` ends start-up with a reason.
    AppHostContext hostContext(std::function<void(const QString&)> fail);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<PluginRegistry> m_registry;
};

#pragma once

#include <QString>

#include <functional>

class PluginRegistry;
class QQuickWindow;
class QQmlEngine;

// What the host hands to the app library's entry: its registry, its main window and the UI engine
// that owns the app's views. `fail` ends the process when start-up cannot go on.
struct AppHostContext {
    PluginRegistry* registry = nullptr;
    QQuickWindow* window = nullptr;
    QQmlEngine* engine = nullptr;
    std::function<void(const QString& reason)> fail;
};

// The app library's exported entry, resolved by the host at run time.
inline constexpr auto kAppEntrySymbol = "corvane_app_main";
using AppEntryFunction = void (*)(AppHostContext* context);

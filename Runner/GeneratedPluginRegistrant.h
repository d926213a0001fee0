#pragma once

class PluginRegistry;
class QQuickWindow;

// Registers every platform plug-in with the registry in a fixed order.
void registerGeneratedPlugins(PluginRegistry& registry, QQuickWindow& window);

#pragma once

#include <QString>

#include <functional>

class QQuickWindow;

// Starts the media engine once the first screen after the splash has drawn its first frame (or a moment
// after the first frame when none does, a splash that validates, or later for a window that is never
// drawn), so that the
// engine's libraries load off the way to the first screen. Pages that show video are held back until the
// engine runs. An engine that cannot start still stops start-up: `fail` gets its reason, unless the window
// is gone by then.
void startMediaEngineAfterFirstScreen(QQuickWindow& window, std::function<void(const QString&)> fail);

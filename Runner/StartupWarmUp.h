#pragma once

#include <QString>

// Start-up work that the first frame waits for but that needs no UI thread: begun on worker threads when
// the main window is built, it runs beside the engine's creation and the app library's loading.
// Only where a window system draws (`platform`, the Qt platform's name); offscreen and minimal start nothing.
void startStartupWarmUp(const QString& platform);

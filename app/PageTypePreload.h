#pragma once

#include <QList>
#include <QUrl>

class QQmlEngine;
class QQuickWindow;

// Compiles the pages a user reaches from the first screens while those wait for input, and keeps them
// compiled. Built from scratch (after a sign-in, or once the component cache was trimmed after a
// navigation), the home screen would otherwise compile its types on the UI thread, in the frame that
// shows it.
namespace PageTypePreload {
// Starts once `window` has shown its first frame, so the first screen never waits for it; the types load
// on the engine's loader thread and stay for the engine's life.
void startAfterFirstFrame(QQmlEngine& engine, QQuickWindow& window, const QList<QUrl>& pages);
} // namespace PageTypePreload

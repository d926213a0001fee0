#pragma once

class QQmlEngine;
class QQuickWindow;

// The root view: the theme, the locale and text direction of every screen, and the first screen.
namespace CorvaneAppRoot {
// Puts the root view into the window and keeps locale, direction and translations on the current language.
void install(QQmlEngine& engine, QQuickWindow& window);
} // namespace CorvaneAppRoot

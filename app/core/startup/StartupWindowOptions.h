#pragma once

#include <QSize>
#include <QString>
#include <QtGui/qrgb.h>

#include <qcoro/qcorotask.h>

class WindowManager;
class ScreenGeometry;

namespace StartupWindowOptions {
inline constexpr QSize kSize{1200, 760};
inline constexpr QSize kMinimumSize{1000, 650};
inline constexpr QRgb kBackgroundColor = 0xFFFFFFFF;
inline constexpr auto kTitle = "Corvane";
} // namespace StartupWindowOptions

// Waits until the window is ready, brings it back to a normal state, applies the start-up options in
// their fixed order and starts showing and focusing it without waiting for that.
QCoro::Task<void> applyStartupWindowOptions(WindowManager& windowManager, ScreenGeometry& screens);

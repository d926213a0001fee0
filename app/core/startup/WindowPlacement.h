#pragma once

#include "core/platform/ScreenGeometry.h"

#include <QPoint>
#include <QSize>

// Top-left corner that centres a window of `windowSize` on the visible area of the display under the
// pointer, else of the primary display; a display without a visible area counts with its full size at 0,0.
QPoint centredWindowOrigin(const QList<ScreenDisplay>& displays, const std::optional<ScreenDisplay>& primary,
                           QPoint pointer, QSize windowSize);

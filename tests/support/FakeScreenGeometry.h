/*
 * Answers each screen query from a public field the test sets; until then there are no displays
 * and the pointer is at (0,0).
 */
#pragma once

#include "core/platform/ScreenGeometry.h"

class FakeScreenGeometry : public ScreenGeometry {
    Q_OBJECT

public:
    using ScreenGeometry::ScreenGeometry;

    QList<ScreenDisplay> displays() const override { return screens; }
    std::optional<ScreenDisplay> primaryDisplay() const override { return primary; }
    QPoint cursorPosition() const override { return pointer; }

    QList<ScreenDisplay> screens;
    std::optional<ScreenDisplay> primary;
    QPoint pointer;
};

/*
 * Declares a geometry service that answers from Qt's screen and cursor state, and the hook that
 * publishes it.
 */
#pragma once

#include "core/platform/ScreenGeometry.h"

class PluginRegistrar;

// The displays as the windowing system reports them.
class QtScreenGeometry : public ScreenGeometry {
    Q_OBJECT

public:
    using ScreenGeometry::ScreenGeometry;

    QList<ScreenDisplay> displays() const override;
    // Empty when Qt has no primary screen, so test it before use.
    std::optional<ScreenDisplay> primaryDisplay() const override;
    QPoint cursorPosition() const override;
};

struct ScreenGeometryPlugin {
    static void registerWith(PluginRegistrar& registrar);
};

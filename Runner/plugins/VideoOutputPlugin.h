#pragma once

#include "core/platform/VideoOutput.h"

class PluginRegistrar;

class OpenGlVideoOutput : public VideoOutput {
    Q_OBJECT

public:
    using VideoOutput::VideoOutput;

    QString graphicsApi() const override { return QStringLiteral("opengl"); }
};

struct VideoOutputPlugin {
    static void registerWith(PluginRegistrar& registrar);
};

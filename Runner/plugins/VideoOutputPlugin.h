#pragma once

#include "core/platform/VideoOutput.h"

class PluginRegistrar;

// Views draw players through libmpv's OpenGL render API inside the Qt Quick scene graph.
class OpenGlVideoOutput : public VideoOutput {
    Q_OBJECT

public:
    using VideoOutput::VideoOutput;

    // "opengl" while the scene graph draws with OpenGL (the host asks for it before its window exists);
    // a software scene graph cannot show video.
    QString graphicsApi() const override;
};

struct VideoOutputPlugin {
    static void registerWith(PluginRegistrar& registrar);
};

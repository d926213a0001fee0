#pragma once

#include "core/platform/VideoOutput.h"

class PluginRegistrar;

// Views draw players inside the Qt Quick scene graph through libmpv's render API: its OpenGL renderer
// under the OpenGL scene graph, its software renderer under the software one.
class SceneGraphVideoOutput : public VideoOutput {
    Q_OBJECT

public:
    using VideoOutput::VideoOutput;

    // "opengl" or "software": the API the host chose before its window existed.
    QString graphicsApi() const override;
    // Views can draw players under either API.
    QString engineVideoOutput() const override;
};

struct VideoOutputPlugin {
    static void registerWith(PluginRegistrar& registrar);
};

#include "VideoOutputPlugin.h"

#include "core/platform/PluginRegistry.h"

void VideoOutputPlugin::registerWith(PluginRegistrar& registrar)
{
    registrar.publish(new OpenGlVideoOutput);
}

/*
 * Each plug-in here publishes its own InertService instance through the registrar it is given.
 */
#include "InertPlugins.h"

#include "core/platform/InertService.h"
#include "core/platform/PluginRegistry.h"

void PlatformSqlDatabasePlugin::registerWith(PluginRegistrar& registrar)
{
    registrar.publish(new InertService);
}

void SystemVolumePlugin::registerWith(PluginRegistrar& registrar)
{
    registrar.publish(new InertService);
}

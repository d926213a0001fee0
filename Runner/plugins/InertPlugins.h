#pragma once

class PluginRegistrar;

// Plug-ins the app code never calls; they register a service that does nothing.
struct PlatformSqlDatabasePlugin {
    static void registerWith(PluginRegistrar& registrar);
};

struct SystemVolumePlugin {
    static void registerWith(PluginRegistrar& registrar);
};

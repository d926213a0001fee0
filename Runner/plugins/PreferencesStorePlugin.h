/*
 * Declares the static hook that publishes the preferences store on a registrar.
 */
#pragma once

class PluginRegistrar;

struct PreferencesStorePlugin {
    static void registerWith(PluginRegistrar& registrar);
};

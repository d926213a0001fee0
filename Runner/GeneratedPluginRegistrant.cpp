/*
 * Asks the registry for a registrar under each plug-in's name and hands it to the matching
 * registerWith(). The names are constants from PluginNames, turned into QString by a small helper.
 */
#include "GeneratedPluginRegistrant.h"

#include "core/platform/PluginNames.h"
#include "core/platform/PluginRegistry.h"
#include "plugins/InertPlugins.h"
#include "plugins/PackageInfoPlugin.h"
#include "plugins/PreferencesStorePlugin.h"
#include "plugins/ScreenGeometryPlugin.h"
#include "plugins/VideoOutputPlugin.h"
#include "plugins/WakeLockPlugin.h"
#include "plugins/WindowManagerPlugin.h"

namespace {
QString name(const char* pluginName)
{
    // Latin-1 maps each byte to one character, so a name outside that range would come out
    // changed.
    return QString::fromLatin1(pluginName);
}
} // namespace

void registerGeneratedPlugins(PluginRegistry& registry, QQuickWindow& window)
{
    // The two library bundles only ship native libraries: their registrar is requested and released.
    registry.registrarFor(name(PluginNames::MediaEngineLibraries));
    VideoOutputPlugin::registerWith(*registry.registrarFor(name(PluginNames::VideoOutput)));
    PackageInfoPlugin::registerWith(*registry.registrarFor(name(PluginNames::PackageInfo)));
    ScreenGeometryPlugin::registerWith(*registry.registrarFor(name(PluginNames::ScreenGeometry)));
    PreferencesStorePlugin::registerWith(*registry.registrarFor(name(PluginNames::PreferencesStore)));
    PlatformSqlDatabasePlugin::registerWith(*registry.registrarFor(name(PluginNames::PlatformSqlDatabase)));
    registry.registrarFor(name(PluginNames::SqliteLibrary));
    SystemVolumePlugin::registerWith(*registry.registrarFor(name(PluginNames::SystemVolume)));
    WakeLockPlugin::registerWith(*registry.registrarFor(name(PluginNames::WakeLock)));
    // The one registration that also takes the window: its QQuickWindow part must already be
    // constructed, which holds because MainWindow calls this from its constructor's body.
    WindowManagerPlugin::registerWith(*registry.registrarFor(name(PluginNames::WindowManager)), window);
}

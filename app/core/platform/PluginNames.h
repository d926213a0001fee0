#pragma once

// Registration names of the platform plug-ins, in the order the host registers them.
namespace PluginNames {
inline constexpr auto MediaEngineLibraries = "MediaEngineLibrariesPlugin";
inline constexpr auto VideoOutput = "VideoOutputPlugin";
inline constexpr auto PackageInfo = "PackageInfoPlugin";
inline constexpr auto ScreenGeometry = "ScreenGeometryPlugin";
inline constexpr auto PreferencesStore = "PreferencesStorePlugin";
inline constexpr auto PlatformSqlDatabase = "PlatformSqlDatabasePlugin";
inline constexpr auto SqliteLibrary = "SqliteLibraryPlugin";
inline constexpr auto SystemVolume = "SystemVolumePlugin";
inline constexpr auto WakeLock = "WakeLockPlugin";
inline constexpr auto WindowManager = "WindowManagerPlugin";
} // namespace PluginNames

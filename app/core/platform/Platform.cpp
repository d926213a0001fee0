/*
 * Finds each service by its registration name in the shared registry and returns it as a
 * reference. The lookup runs anew on every call, so a registry or service that is replaced takes
 * effect with the next call, and a reference should not be kept across such a change.
 */
#include "Platform.h"

#include "PackageInfo.h"
#include "PluginNames.h"
#include "PluginRegistry.h"
#include "PreferencesStore.h"
#include "ScreenGeometry.h"
#include "VideoOutput.h"
#include "WakeLock.h"
#include "WindowManager.h"

#include <stdexcept>

namespace {
template<class T> T& registered(const char* name)
{
    PluginRegistry* registry = PluginRegistry::shared();
    // The typed lookup casts with qobject_cast, so a service of another type under this name gives
    // null too and ends in the same exception as a missing one.
    T* service = registry ? registry->service<T>(QString::fromLatin1(name)) : nullptr;
    if (!service)
        throw std::logic_error(std::string("platform service not registered: ") + name);
    return *service;
}
} // namespace

WindowManager& Platform::windowManager()
{
    return registered<WindowManager>(PluginNames::WindowManager);
}

ScreenGeometry& Platform::screenGeometry()
{
    return registered<ScreenGeometry>(PluginNames::ScreenGeometry);
}

PreferencesStore& Platform::preferences()
{
    return registered<PreferencesStore>(PluginNames::PreferencesStore);
}

PackageInfo& Platform::packageInfo()
{
    return registered<PackageInfo>(PluginNames::PackageInfo);
}

WakeLock& Platform::wakeLock()
{
    return registered<WakeLock>(PluginNames::WakeLock);
}

VideoOutput& Platform::videoOutput()
{
    return registered<VideoOutput>(PluginNames::VideoOutput);
}

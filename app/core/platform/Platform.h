#pragma once

class WindowManager;
class ScreenGeometry;
class PreferencesStore;
class PackageInfo;
class WakeLock;
class VideoOutput;

// Typed access to the registered platform services of the shared registry. A missing service is a
// start-up fault and throws std::logic_error.
namespace Platform {
WindowManager& windowManager();
ScreenGeometry& screenGeometry();
PreferencesStore& preferences();
PackageInfo& packageInfo();
WakeLock& wakeLock();
VideoOutput& videoOutput();
} // namespace Platform

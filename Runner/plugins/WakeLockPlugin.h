#pragma once

#include "core/platform/WakeLock.h"

#include <optional>

class PluginRegistrar;

// Inhibits the screen saver through org.freedesktop.ScreenSaver; without that service it does nothing
// but say so once.
class ScreenSaverWakeLock : public WakeLock {
    Q_OBJECT

public:
    using WakeLock::WakeLock;
    ~ScreenSaverWakeLock() override;

    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }

private:
    bool m_enabled = false;
    std::optional<uint> m_cookie;
    bool m_reportedMissing = false;
};

struct WakeLockPlugin {
    static void registerWith(PluginRegistrar& registrar);
};

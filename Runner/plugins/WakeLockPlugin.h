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
    void inhibit();
    void release(uint cookie);

    bool m_enabled = false;
    // At most one inhibit is asked for at a time, so at most one cookie is ever held.
    bool m_inhibitPending = false;
    std::optional<uint> m_cookie;
    bool m_reportedMissing = false;
};

struct WakeLockPlugin {
    static void registerWith(PluginRegistrar& registrar);
};

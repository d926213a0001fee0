/*
 * Sets up the platform services an application test runs on and withdraws them afterwards. The
 * constructor publishes fakes under their plugin names, makes the registry and the credential
 * store the shared ones, and then wires the application services on top of them. Shared pointers
 * lead into this object, so it must outlive the code that uses them, and only one can be in force
 * at a time.
 */
#include "FakePlatform.h"

#include "core/platform/InertService.h"
#include "core/platform/PackageInfo.h"
#include "core/platform/PluginNames.h"
#include "core/platform/VideoOutput.h"
#include "core/platform/WakeLock.h"
#include "core/services/ServiceWiring.h"

namespace {

class FakePackageInfo : public PackageInfo {
public:
    QString appName() const override { return QStringLiteral("Corvane"); }
    QString version() const override { return QStringLiteral("1.0.0"); }
    QString buildNumber() const override { return QStringLiteral("0"); }
};

class FakeWakeLock : public WakeLock {
public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

private:
    bool m_enabled = false;
};

class FakeVideoOutput : public VideoOutput {
public:
    QString graphicsApi() const override { return QStringLiteral("software"); }
};

void publish(PluginRegistry& registry, const char* name, QObject* service)
{
    registry.registrarFor(QString::fromLatin1(name))->publish(service);
}

} // namespace

FakePlatform::FakePlatform()
{
    // These three are also kept in members, so a test can reach the same objects the application
    // uses.
    windowManager = new FakeWindowManager;
    screens = new FakeScreenGeometry;
    preferences = new FakePreferencesStore;
    publish(registry, PluginNames::VideoOutput, new FakeVideoOutput);
    publish(registry, PluginNames::PackageInfo, new FakePackageInfo);
    publish(registry, PluginNames::ScreenGeometry, screens);
    publish(registry, PluginNames::PreferencesStore, preferences);
    publish(registry, PluginNames::PlatformSqlDatabase, new InertService);
    publish(registry, PluginNames::SystemVolume, new InertService);
    publish(registry, PluginNames::WakeLock, new FakeWakeLock);
    publish(registry, PluginNames::WindowManager, windowManager);
    PluginRegistry::setShared(&registry);
    CredentialStore::setShared(&credentials);

    services = wireAppServices(preferences, &credentials);
    AppServices::install(services);
}

FakePlatform::~FakePlatform()
{
    // Runs before the members are destroyed, so the shared pointers are cleared while registry and
    // credentials still exist. The services built on them go first.
    AppServices::install(nullptr);
    CredentialStore::setShared(nullptr);
    PluginRegistry::setShared(nullptr);
}

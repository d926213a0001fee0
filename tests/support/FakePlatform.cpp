#include "FakePlatform.h"

#include "core/database/CatalogueDatabases.h"
#include "core/network/backend/BackendDomainService.h"
#include "core/network/http/HttpClient.h"
#include "core/network/portal/ProviderPortalService.h"
#include "core/network/signin/AccountValidator.h"
#include "core/network/signin/AuthService.h"
#include "core/platform/InertService.h"
#include "core/platform/PackageInfo.h"
#include "core/platform/PluginNames.h"
#include "core/platform/VideoOutput.h"
#include "core/platform/WakeLock.h"
#include "core/session/AccountAccess.h"
#include "core/session/CurrentXtreamLogin.h"
#include "core/session/LocalStorageService.h"
#include "core/xtream/XtreamApiClient.h"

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

    services = std::make_shared<AppServices>();
    services->preferences = preferences;
    services->credentials = &credentials;
    services->http = std::make_shared<HttpClient>();
    services->accounts = std::make_shared<LocalStorageService>();
    services->access = &AccountAccess::instance();
    services->xtream =
        std::make_shared<XtreamApiClient>(services->http, currentXtreamLogin(services->accounts));
    services->auth = std::make_shared<AuthService>(services->xtream);
    services->portal = std::make_shared<ProviderPortalService>();
    services->domains = &BackendDomainService::instance();
    // Reads the installed services when called, so a test's replacement of `auth` takes effect.
    services->makeValidator = [] { return AccountValidator::makeDefault(AppServices::current().auth); };
    services->catalogue = std::make_shared<CatalogueDatabases>();
    AppServices::install(services);
}

FakePlatform::~FakePlatform()
{
    AppServices::install(nullptr);
    CredentialStore::setShared(nullptr);
    PluginRegistry::setShared(nullptr);
}

/*
 * Builds one set of services over the given stores, in an order where each service comes after
 * those it is constructed from: the HTTP client and the accounts before the player API, that
 * before sign-in, metadata before trending. The result is returned uninstalled and still
 * changeable, so the caller can replace members before AppServices::install.
 */
#include "ServiceWiring.h"

#include "core/database/CatalogueDatabases.h"
#include "core/metadata/MetadataCredentials.h"
#include "core/metadata/MetadataRepository.h"
#include "core/metadata/trending/TrendingCatalogStore.h"
#include "core/network/backend/BackendDomainService.h"
#include "core/network/http/HttpClient.h"
#include "core/network/portal/ProviderPortalService.h"
#include "core/network/signin/AccountValidator.h"
#include "core/network/signin/AuthService.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"
#include "core/session/CurrentXtreamLogin.h"
#include "core/session/LocalStorageService.h"
#include "core/xtream/XtreamApiClient.h"

std::shared_ptr<AppServices> wireAppServices(PreferencesStore* preferences, CredentialStore* credentials)
{
    auto services = std::make_shared<AppServices>();
    services->preferences = preferences;
    services->credentials = credentials;
    services->http = std::make_shared<HttpClient>();
    services->accounts = std::make_shared<LocalStorageService>();
    // A process-wide object, as is BackendDomainService below: two wirings share it, while the
    // make_shared services are new each time.
    services->access = &AccountAccess::instance();
    services->xtream =
        std::make_shared<XtreamApiClient>(services->http, currentXtreamLogin(services->accounts));
    services->auth = std::make_shared<AuthService>(services->xtream);
    services->portal = std::make_shared<ProviderPortalService>();
    services->domains = &BackendDomainService::instance();
    // Reads the installed services when called, so a test's replacement of `auth` takes effect.
    services->makeValidator = [] { return AccountValidator::makeDefault(AppServices::current().auth); };
    services->catalogue = std::make_shared<CatalogueDatabases>();
    services->streams = std::make_shared<StreamLinks>(services->accounts);
    services->metadataKey = [] { return MetadataCredentials::load(); };
    // metadataKey must be set by now, or the repository would get an empty function as its key
    // source.
    services->metadata = std::make_shared<MetadataRepository>(
        MetadataRepositoryOptions{.preferences = preferences, .keySource = services->metadataKey});
    services->trending = std::make_shared<TrendingCatalogStore>(
        TrendingCatalogStoreOptions{.preferences = preferences, .metadata = services->metadata});
    return services;
}

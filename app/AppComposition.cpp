#include "AppComposition.h"

#include "core/database/CatalogueDatabases.h"
#include "core/metadata/MetadataImageCache.h"
#include "core/network/backend/BackendDomainService.h"
#include "core/network/http/HttpClient.h"
#include "core/network/portal/ProviderPortalService.h"
#include "core/network/signin/AccountValidator.h"
#include "core/network/signin/AuthService.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/Platform.h"
#include "core/services/AppServices.h"
#include "core/session/AccountAccess.h"
#include "core/session/CurrentXtreamLogin.h"
#include "core/session/LocalStorageService.h"
#include "core/xtream/XtreamApiClient.h"

void composeAppServices()
{
    auto services = std::make_shared<AppServices>();
    services->preferences = &Platform::preferences();
    services->credentials = &CredentialStore::shared();
    services->http = std::make_shared<HttpClient>();
    services->accounts = std::make_shared<LocalStorageService>();
    services->access = &AccountAccess::instance();
    services->xtream =
        std::make_shared<XtreamApiClient>(services->http, currentXtreamLogin(services->accounts));
    services->auth = std::make_shared<AuthService>(services->xtream);
    services->portal = std::make_shared<ProviderPortalService>();
    services->domains = &BackendDomainService::instance();
    services->makeValidator = [auth = services->auth] { return AccountValidator::makeDefault(auth); };
    services->catalogue = std::make_shared<CatalogueDatabases>();
    services->images = &MetadataImageCache::shared();
    AppServices::install(std::move(services));
}

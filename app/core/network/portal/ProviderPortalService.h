#pragma once

#include "ProviderLookupResult.h"
#include "ProviderSecret.h"
#include "core/network/http/HttpOptions.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class BackendDomainService;

struct ProviderPortalOptions {
    QString platform = QStringLiteral("windows"); // the "platform" request header
    BackendDomainService* domains = nullptr;      // the process's fail-over when none
    std::optional<QString> portalBaseUrl;         // the build's when none
    std::optional<ProviderSecret> secret;         // the build's or the environment's, then the asset
    HttpTimeouts timeouts{std::chrono::seconds(3), std::chrono::seconds(4), std::chrono::seconds(4)};
};

// The provider portal: resolves a provider code into its server details and reads the metadata key of
// the app configuration. Answers may arrive sealed with the provider-answer secret; without a secret no
// request is made. Every request goes through the domain fail-over. Neither operation fails.
class ProviderPortalService {
public:
    explicit ProviderPortalService(QString platform = QStringLiteral("windows"));
    explicit ProviderPortalService(ProviderPortalOptions options);
    ~ProviderPortalService();

    QCoro::Task<ProviderLookupResult> fetchProvider(QString code, bool allowConfigRefresh = false) const;
    // The metadata-service key, or none.
    QCoro::Task<std::optional<QString>> fetchTmdbApiKey(QString appVersion) const;

    struct Shared;

private:
    // Kept alive by the running calls, so the service may go while one is under way.
    std::shared_ptr<Shared> m_shared;
};

// The entry of the login screen and the saved-account validation into the portal.
class ProviderAccessService {
public:
    explicit ProviderAccessService(std::shared_ptr<ProviderPortalService> portal = {});

    QCoro::Task<ProviderLookupResult> resolve(QString code, bool allowConfigRefresh = false) const;

private:
    std::shared_ptr<ProviderPortalService> m_portal;
};

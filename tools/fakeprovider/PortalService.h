#pragma once

#include "FakeProviderOptions.h"
#include "LoopbackHttpServer.h"

namespace fakeprovider {

// What the portal answers with; the running fake owns it and tests change it between requests.
struct PortalSettings {
    std::vector<FakePortalProvider> providers; // "data" already filled in
    bool encrypted = false;
    QByteArray secret;
    QString metadataApiKey;
    QByteArray domainDocument; // the domain configuration document, served as is
};

// The provider portal under /api/v1/: "providers/<code>" with the provider's data and "app-config" with
// the metadata key, in the envelope {"success", "message", "data"}, or wrapped as {"encryptedData": ...}.
class PortalService {
public:
    explicit PortalService(const PortalSettings& settings);

    HttpResponse api(const HttpRequest& request) const;
    HttpResponse domainDocument(const HttpRequest& request) const;

    // The data of the provider the fake makes up when none is configured, with the given "Hosts".
    static Json defaultProviderData(const Json& hosts);

private:
    HttpResponse envelope(bool success, const QString& message, const Json& data, int status) const;

    const PortalSettings& m_settings;
};

} // namespace fakeprovider

#pragma once

#include "Catalogue.h"
#include "FakeProviderOptions.h"
#include "LoopbackHttpServer.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace fakeprovider {

class ClipLibrary;
class ImageService;
class MetadataService;
class PortalService;
class StreamService;
class XtreamService;
struct PortalSettings;

// Everything a provider, its portal and the metadata service answer, served on 127.0.0.1 only:
//   player hosts  <prefix>/player_api.php, <prefix>/{live,movie,series}/<user>/<password>/<id>.<ext>,
//                 <prefix>/direct/<id>.<ext>, <prefix>/images/<file>
//   portal        /api/v1/providers/<code>, /api/v1/app-config (one server per origin)
//   metadata      /3/... (TMDB v3 shapes), /t/p/<size>/<file>, /config/domains.json
// Each origin is its own LoopbackHttpServer, so faults, holds and request logs can be scripted per origin.
//
//   FakeProvider provider({.accounts = {FakeAccount::active("alice", "s3cret")}});
//   QVERIFY(provider.start());
//   provider.player().setFault("/player_api.php", faults::status(503));
class FakeProvider {
public:
    explicit FakeProvider(FakeProviderOptions options = {});
    ~FakeProvider();
    FakeProvider(const FakeProvider&) = delete;
    FakeProvider& operator=(const FakeProvider&) = delete;

    // Listens (port 0 picks free ports) and builds the catalogue; false with error() when a port, the
    // certificate or the options do not allow it.
    bool start();
    QString error() const { return m_error; }

    // Player API hosts.
    int playerCount() const { return static_cast<int>(m_players.size()); }
    LoopbackHttpServer& player(int index = 0) { return *m_players.at(static_cast<std::size_t>(index)); }
    QByteArray origin(int index = 0) const;    // "http://127.0.0.1:<port>"
    QString playerHost(int index = 0) const;   // the origin and the path prefix, as users type it
    QString playerApiUrl(int index = 0) const; // the host followed by "/player_api.php"
    QString providerImages() const;            // where provider images point, without a final "/"
    LoopbackHttpServer* playerTls() { return m_playerTls.get(); } // with tlsOrigins
    QString playerTlsHost() const;

    // Provider portal.
    int portalCount() const { return static_cast<int>(m_portals.size()); }
    LoopbackHttpServer& portal(int index = 0) { return *m_portals.at(static_cast<std::size_t>(index)); }
    QStringList portalOrigins() const;
    QString portalBaseUrl(int index = 0) const; // "<origin>/api/v1/"
    LoopbackHttpServer* portalTls() { return m_portalTls.get(); }
    QString domainDocumentUrl() const;
    // Served as is, so tests can send any shape or size; by default {"domains": [the portal origins],
    // "main_domain": the first of them}.
    void setDomainDocument(const QByteArray& body);
    void setPortalEncrypted(bool encrypted);
    void setPortalProviders(std::vector<FakePortalProvider> providers);
    static constexpr auto kDefaultProviderCode = "demo";

    // Metadata service and images.
    LoopbackHttpServer& metadata() { return *m_metadata; }
    MetadataService& metadataService() { return *m_metadataService; } // its shape knobs
    QByteArray metadataOrigin() const; // also the image origin ("<origin>/t/p/<size>/<file>")
    QString metadataApiBase() const;   // "<origin>/3/"
    QString metadataApiKey() const;

    // The certificate of the https origins, for clients to trust.
    QSslCertificate tlsCertificate() const { return m_certificate; }

    // Accounts the player API and the streams accept; may change while running.
    void setAccounts(std::vector<FakeAccount> accounts);
    void addAccount(FakeAccount account);
    const std::vector<FakeAccount>& accounts() const { return m_accounts; }

    const Catalogue& catalogue() const { return *m_catalogue; }
    const FakeProviderOptions& options() const { return m_options; }

    // A fault for player API requests of one action ("get_vod_streams"), on every player host. It is
    // armed as a one-request route fault on the request's own path just before the server answers, so
    // it replaces (and then clears) a route fault set on exactly "<prefix>/player_api.php".
    void setActionFault(const QString& action, RouteFault fault);
    // The shape of get_short_epg answers from now on.
    void setShortEpgShape(ShortEpgShape shape);
    // The shape of get_simple_data_table answers from now on.
    void setSimpleDataTableShape(SimpleDataTableShape shape);

    // Every server, for faults, holds and request logs across all origins.
    QList<LoopbackHttpServer*> servers();
    void clearFaults(); // route faults of every server and the action faults
    void clearRequestLogs();

    // Generates every clip now so no request waits for ffmpeg; false with error() when it cannot.
    bool prepareMedia();

private:
    void installPlayerRoutes(LoopbackHttpServer& server, bool https);
    void armActionFault(LoopbackHttpServer& server, const HttpRequest& request);
    Json resolveProviderData(const Json& data) const;
    std::unique_ptr<LoopbackHttpServer> listening(quint16 port, bool tls);

    FakeProviderOptions m_options;
    QString m_error;
    QByteArray m_prefix;
    std::vector<FakeAccount> m_accounts;
    std::unique_ptr<PortalSettings> m_portalSettings;
    std::map<QString, RouteFault> m_actionFaults;
    QSslCertificate m_certificate;
    QSslKey m_key;

    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<ClipLibrary> m_clips;
    std::unique_ptr<ImageService> m_images;
    std::unique_ptr<XtreamService> m_xtream;
    std::unique_ptr<StreamService> m_streams;
    std::unique_ptr<PortalService> m_portal;
    std::unique_ptr<MetadataService> m_metadataService;

    // Declared last: servers go first, before the services their handlers call.
    std::unique_ptr<LoopbackHttpServer> m_metadata;
    std::vector<std::unique_ptr<LoopbackHttpServer>> m_players;
    std::vector<std::unique_ptr<LoopbackHttpServer>> m_portals;
    std::unique_ptr<LoopbackHttpServer> m_playerTls;
    std::unique_ptr<LoopbackHttpServer> m_portalTls;
};

} // namespace fakeprovider

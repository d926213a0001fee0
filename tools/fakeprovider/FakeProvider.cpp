/*
 * Runs a fake provider made of player hosts, portal origins and a metadata service, each a
 * LoopbackHttpServer whose routes call into the services owned here. start() works in a fixed
 * order: it binds the servers, builds the catalogue and the services from the addresses now known,
 * and installs the routes last. Accounts, portal settings and action faults exist from
 * construction, so their setters also work before start().
 */
#include "FakeProvider.h"

#include "ClipLibrary.h"
#include "FixtureCatalogue.h"
#include "GeneratedCatalogue.h"
#include "ImageService.h"
#include "MetadataService.h"
#include "PortalService.h"
#include "SelfSignedCertificate.h"
#include "StreamService.h"
#include "XtreamService.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSslConfiguration>

namespace fakeprovider {

namespace {

// Requests to a fake are small; anything bigger is refused rather than buffered.
constexpr qsizetype kMaxRequestBytes = 64 * 1024;
// Used for the route and for domainDocumentUrl(), which must agree. The metadata server answers
// it, not a portal.
constexpr auto kDomainDocumentPath = "/config/domains.json";

// Gives 16 random bytes as 32 hex digits. fillRange() writes 4 values of 4 bytes, which covers the
// whole buffer, so it can start uninitialised.
QString randomKey()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// Brings the prefix to one form, empty or with a leading and no trailing slash, so that paths can
// be appended directly: panel/ becomes /panel and / becomes empty. The initialisers after the
// first read m_options because options has been moved from.
FakeProvider::FakeProvider(FakeProviderOptions options)
    : m_options(std::move(options))
    , m_prefix(m_options.pathPrefix.toUtf8())
    , m_accounts(m_options.accounts)
    , m_portalSettings(std::make_unique<PortalSettings>())
{
    while (m_prefix.endsWith('/'))
        m_prefix.chop(1);
    if (!m_prefix.isEmpty() && !m_prefix.startsWith('/'))
        m_prefix.prepend('/');
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentSecsSinceEpoch(); };
}

FakeProvider::~FakeProvider() = default;

// Returns a server that is already bound, or null with m_error set. With tls, the certificate and
// key must have been made before.
std::unique_ptr<LoopbackHttpServer> FakeProvider::listening(quint16 port, bool tls)
{
    auto server = std::make_unique<LoopbackHttpServer>();
    quint16 bound = 0;
    if (tls) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(m_key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        bound = server->listenTls(configuration, port);
    } else
        bound = server->listen(port);
    if (bound == 0) {
        m_error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port);
        return nullptr;
    }
    server->setMaxRequestBytes(kMaxRequestBytes);
    return server;
}

bool FakeProvider::start()
{
    // m_metadata is the first server made, so it doubles as the started mark.
    if (m_metadata) {
        m_error = QStringLiteral("already started");
        return false;
    }
    if (m_options.portalEncrypted && m_options.portalSecret.isEmpty()) {
        m_error = QStringLiteral("an encrypted portal needs a secret");
        return false;
    }
    if (m_options.playerOrigins < 1 || m_options.portalOrigins < 1) {
        m_error = QStringLiteral("at least one player origin and one portal origin are needed");
        return false;
    }
    if (m_options.tlsOrigins) {
        const auto certificate = SelfSignedCertificate::create();
        if (!certificate) {
            m_error = QStringLiteral("cannot create a certificate");
            return false;
        }
        m_certificate = certificate->certificate;
        m_key = certificate->key;
    }

    const auto portAt = [](const QList<quint16>& ports, int index) {
        return index < ports.size() ? ports[index] : quint16(0);
    };
    // The catalogue and the provider data below contain server addresses, ports included, so every
    // server is bound before they are built.
    if (!(m_metadata = listening(m_options.metadataPort, false)))
        return false;
    for (int i = 0; i < m_options.playerOrigins; ++i) {
        m_players.push_back(listening(portAt(m_options.playerPorts, i), false));
        if (!m_players.back())
            return false;
    }
    for (int i = 0; i < m_options.portalOrigins; ++i) {
        m_portals.push_back(listening(portAt(m_options.portalPorts, i), false));
        if (!m_portals.back())
            return false;
    }
    if (m_options.tlsOrigins && (!(m_playerTls = listening(0, true)) || !(m_portalTls = listening(0, true))))
        return false;

    const ArtworkOrigins artwork{providerImages().toStdString(), metadataOrigin().toStdString() + "/t/p"};
    if (m_options.catalogueSize == CatalogueSize::Fixture)
        m_catalogue = std::make_unique<FixtureCatalogue>(artwork, playerHost().toStdString());
    else
        m_catalogue = std::make_unique<GeneratedCatalogue>(m_options.catalogueSize, m_options.seed, artwork);

    const QString folder = mediaCacheFolder(m_options.cacheFolder);
    m_clips = std::make_unique<ClipLibrary>(folder);
    m_images = std::make_unique<ImageService>(folder);
    m_xtream = std::make_unique<XtreamService>(*m_catalogue, m_accounts, m_options.clock);
    m_xtream->setMovieContainer(m_options.movieContainer.toStdString());
    m_xtream->setNameMarkup(m_options.nameMarkup.toStdString());
    m_streams = std::make_unique<StreamService>(*m_catalogue, m_accounts, *m_clips, m_options.endlessLive);

    m_portalSettings->encrypted = m_options.portalEncrypted;
    m_portalSettings->secret = m_options.portalSecret;
    m_portalSettings->metadataApiKey =
        m_options.metadataApiKey.isEmpty() ? randomKey() : m_options.metadataApiKey;
    // Has to come after the player servers exist, as only then are the placeholders filled in. The
    // vector is passed as a copy, so the options keep their unresolved text.
    setPortalProviders(m_options.portalProviders);
    // A document set before start() is kept. The default lists the plain portal origins without
    // the https one, the first as main domain; front() is valid because at least one origin was
    // required above.
    if (m_portalSettings->domainDocument.isEmpty()) {
        Json domains = Json::array();
        for (const QString& portalOrigin : portalOrigins())
            domains.push_back(portalOrigin.toStdString());
        setDomainDocument(toBody(Json{{"domains", domains}, {"main_domain", domains.front()}}));
    }
    m_portal = std::make_unique<PortalService>(*m_portalSettings);
    m_metadataService = std::make_unique<MetadataService>(*m_catalogue, [this] { return metadataApiKey(); });

    // From here on only routes are added. Their handlers use the services without a null check, so
    // each service has to exist by now.
    for (auto& server : m_players)
        installPlayerRoutes(*server, false);
    if (m_playerTls)
        installPlayerRoutes(*m_playerTls, true);
    std::vector<LoopbackHttpServer*> portalServers;
    for (auto& server : m_portals)
        portalServers.push_back(server.get());
    if (m_portalTls)
        portalServers.push_back(m_portalTls.get());
    for (LoopbackHttpServer* server : portalServers)
        server->route("/api/v1/", [this](const HttpRequest& request) { return m_portal->api(request); });
    m_metadata->route("/3/", [this](const HttpRequest& request) { return m_metadataService->api(request); });
    m_metadata->route("/t/p/",
                      [this](const HttpRequest& request) { return m_images->metadataImage(request); });
    m_metadata->route(kDomainDocumentPath,
                      [this](const HttpRequest& request) { return m_portal->domainDocument(request); });
    return true;
}

void FakeProvider::installPlayerRoutes(LoopbackHttpServer& server, bool https)
{
    server.route(m_prefix + "/player_api.php", [this, &server, https](const HttpRequest& request) {
        const PlayerHostInfo host{server.port(), m_playerTls ? m_playerTls->port() : quint16(0), https};
        return m_xtream->playerApi(request, host);
    });
    const std::pair<const char*, StreamKind> kinds[] = {
        {"/live/", StreamKind::Live}, {"/movie/", StreamKind::Movie}, {"/series/", StreamKind::Episode}};
    for (const auto& [path, kind] : kinds) {
        server.route(m_prefix + path, [this, kind = kind](const HttpRequest& request) {
            return m_streams->stream(request, m_prefix, kind);
        });
    }
    server.route(m_prefix + "/direct/",
                 [this](const HttpRequest& request) { return m_streams->direct(request, m_prefix); });
    server.route(m_prefix + "/images/",
                 [this](const HttpRequest& request) { return m_images->providerImage(request, m_prefix); });
    QObject::connect(&server, &LoopbackHttpServer::requestReceived, &server,
                     [this, &server](const HttpRequest& request) { armActionFault(server, request); });
}

// Faults are set on a server by path, but all actions share player_api.php. So when the action of
// this request has a fault, a copy limited to one use is put on that path, to keep it from hitting
// later requests for other actions.
void FakeProvider::armActionFault(LoopbackHttpServer& server, const HttpRequest& request)
{
    if (m_actionFaults.empty() || request.path != m_prefix + "/player_api.php")
        return;
    const auto it = m_actionFaults.find(request.query().queryItemValue(QStringLiteral("action")));
    if (it == m_actionFaults.end())
        return;
    RouteFault once = it->second;
    once.remaining = 1;
    server.setFault(request.path, once);
    // A positive count goes down by one per matching request: with 2, the second request brings it
    // to 0 and the entry is dropped. A negative count is never changed, so that fault stays until
    // it is cleared or replaced.
    if (it->second.remaining > 0 && --it->second.remaining == 0)
        m_actionFaults.erase(it);
}

// Only valid after start(), where m_xtream is made; the same holds for setSimpleDataTableShape().
void FakeProvider::setShortEpgShape(ShortEpgShape shape)
{
    m_xtream->setShortEpgShape(shape);
}

void FakeProvider::setSimpleDataTableShape(SimpleDataTableShape shape)
{
    m_xtream->setSimpleDataTableShape(std::move(shape));
}

// A count of 0 takes the fault away, so armActionFault() never finds an entry with nothing left.
void FakeProvider::setActionFault(const QString& action, RouteFault fault)
{
    if (fault.remaining == 0)
        m_actionFaults.erase(action);
    else
        m_actionFaults[action] = fault;
}

// at() throws for an index without a server, which includes a negative one and any index before
// start().
QByteArray FakeProvider::origin(int index) const
{
    return m_players.at(static_cast<std::size_t>(index))->origin();
}

QString FakeProvider::playerHost(int index) const
{
    return QString::fromUtf8(origin(index) + m_prefix);
}

QString FakeProvider::providerImages() const
{
    return m_options.providerImages.isEmpty() ? playerHost() + QStringLiteral("/images")
                                              : m_options.providerImages;
}

QString FakeProvider::playerApiUrl(int index) const
{
    return playerHost(index) + QStringLiteral("/player_api.php");
}

QString FakeProvider::playerTlsHost() const
{
    return m_playerTls ? QString::fromUtf8(m_playerTls->origin() + m_prefix) : QString();
}

QStringList FakeProvider::portalOrigins() const
{
    QStringList origins;
    for (const auto& server : m_portals)
        origins.append(QString::fromUtf8(server->origin()));
    return origins;
}

QString FakeProvider::portalBaseUrl(int index) const
{
    return QString::fromUtf8(m_portals.at(static_cast<std::size_t>(index))->origin()) +
           QStringLiteral("/api/v1/");
}

QString FakeProvider::domainDocumentUrl() const
{
    return QString::fromUtf8(metadataOrigin()) + QLatin1String(kDomainDocumentPath);
}

void FakeProvider::setDomainDocument(const QByteArray& body)
{
    m_portalSettings->domainDocument = body;
}

// Writes both places, because start() copies the option over the setting and would undo a change
// made only there.
void FakeProvider::setPortalEncrypted(bool encrypted)
{
    m_options.portalEncrypted = encrypted;
    m_portalSettings->encrypted = encrypted;
}

// Works on a copy, replacing placeholders in its strings. Their numbers count from 1: with two
// hosts {player2} is playerHost(1), while {player1} and {player} are both playerHost(0).
Json FakeProvider::resolveProviderData(const Json& data) const
{
    Json resolved = data;
    std::vector<std::pair<std::string, std::string>> names = {{"{images}", providerImages().toStdString()},
                                                              {"{metadata}", metadataOrigin().toStdString()}};
    for (int i = playerCount() - 1; i >= 0; --i)
        names.emplace_back("{player" + std::to_string(i + 1) + '}', playerHost(i).toStdString());
    names.emplace_back("{player}", playerHost().toStdString());
    replaceInStrings(resolved, names);
    return resolved;
}

// Before start() the list is only stored; start() calls this again with it once the servers are
// bound.
void FakeProvider::setPortalProviders(std::vector<FakePortalProvider> providers)
{
    if (m_players.empty()) { // not started: the addresses to fill in are not known yet
        m_options.portalProviders = std::move(providers);
        return;
    }
    if (providers.empty())
        providers.push_back({QString::fromLatin1(kDefaultProviderCode), Json()});
    for (FakePortalProvider& provider : providers) {
        // Null data means the default: with three hosts that is Main as {player}, Backup 1 as
        // {player2} and Backup 2 as {player3}. These placeholders are then filled like those in
        // given data.
        if (provider.data.is_null()) {
            Json hosts = {{"Main", "{player}"}};
            for (int i = 1; i < playerCount(); ++i)
                hosts["Backup " + std::to_string(i)] = "{player" + std::to_string(i + 1) + '}';
            provider.data = PortalService::defaultProviderData(hosts);
        }
        provider.data = resolveProviderData(provider.data);
    }
    m_portalSettings->providers = std::move(providers);
}

QByteArray FakeProvider::metadataOrigin() const
{
    return m_metadata ? m_metadata->origin() : QByteArray();
}

QString FakeProvider::metadataApiBase() const
{
    return QString::fromUtf8(metadataOrigin()) + QStringLiteral("/3/");
}

// Reads the setting and not the option, as the key may be a random one made by start().
QString FakeProvider::metadataApiKey() const
{
    return m_portalSettings->metadataApiKey;
}

void FakeProvider::setAccounts(std::vector<FakeAccount> accounts)
{
    m_accounts = std::move(accounts);
}

void FakeProvider::addAccount(FakeAccount account)
{
    m_accounts.push_back(std::move(account));
}

// The pointers stay owned by this object. The metadata and https servers may be missing and are
// skipped.
QList<LoopbackHttpServer*> FakeProvider::servers()
{
    QList<LoopbackHttpServer*> all;
    for (auto& server : m_players)
        all.append(server.get());
    for (auto& server : m_portals)
        all.append(server.get());
    for (LoopbackHttpServer* server : {m_metadata.get(), m_playerTls.get(), m_portalTls.get()}) {
        if (server)
            all.append(server);
    }
    return all;
}

// Action faults are held here and path faults in the servers, so both have to be cleared.
void FakeProvider::clearFaults()
{
    m_actionFaults.clear();
    for (LoopbackHttpServer* server : servers())
        server->clearFaults();
}

void FakeProvider::clearRequestLogs()
{
    for (LoopbackHttpServer* server : servers())
        server->clearRequestLog();
}

// May be called before start(): the clips land in the cache folder, where the library that start()
// makes finds them. After start() the existing library is used, as the stream service was built on
// it.
bool FakeProvider::prepareMedia()
{
    if (!m_clips)
        m_clips = std::make_unique<ClipLibrary>(mediaCacheFolder(m_options.cacheFolder));
    const bool ready = m_clips->prepare();
    if (!ready)
        m_error = m_clips->error();
    return ready;
}

} // namespace fakeprovider

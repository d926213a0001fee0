/*
 * Asks the portal over HTTP for a provider's server details or for one key of the app
 * configuration, and turns failures into a fallback or an empty value. Both calls take the same
 * path: resolve the secret, build the URL, send it through the domain fail-over, check the status,
 * open the envelope, then pick the data out of it. The work runs in free coroutines that hold the
 * shared state themselves, so they do not depend on the service object. The access service only
 * forwards to a portal.
 */
#include "ProviderPortalService.h"

#include "ProviderResponseDecryptor.h"
#include "ProviderServerDetails.h"
#include "ProviderValues.h"
#include "core/errors/ErrorTypeName.h"
#include "core/errors/ProviderFormatError.h"
#include "core/logging/Logging.h"
#include "core/network/ProviderBuildSettings.h"
#include "core/network/backend/BackendDomainException.h"
#include "core/network/backend/BackendDomainService.h"
#include "core/network/http/HttpClient.h"

#include <QUrl>

namespace {

using Json = nlohmann::ordered_json;

ProviderLookupFallback fallback(const QString& reason, bool backendFailure = false)
{
    return ProviderLookupFallback{backendFailure, reason};
}

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

// The null callback and the false argument switch parse exceptions off: bad JSON comes back as a
// discarded value. That and any non-object, such as an array, end in the same ProviderFormatError
// with the caller's message.
Json parseObject(const QByteArray& bytes, const QString& failure)
{
    Json value = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        throw ProviderFormatError(failure);
    return value;
}

// The answer envelope, opened with the secret when it arrived sealed.
Json decodeResponse(const QByteArray& body, const QString& secret)
{
    const Json outer = parseObject(body, QStringLiteral("Provider API returned invalid JSON"));
    // Without a usable encryptedData text the outer object already is the envelope. Otherwise the
    // decrypted text is parsed in its place and must be an object too.
    const auto sealed = ProviderValues::asString(ProviderValues::member(&outer, "encryptedData"));
    if (!sealed)
        return outer;
    const QString plain = ProviderResponseDecryptor::decrypt(*sealed, secret);
    return parseObject(plain.toUtf8(), QStringLiteral("Decrypted provider data is invalid"));
}

} // namespace

// State used by running calls. The client is owned here, but domains is a plain pointer, so that
// service must outlive each call still under way.
struct ProviderPortalService::Shared {
    QString platform;
    BackendDomainService* domains = nullptr;
    QUrl baseUrl;
    ProviderSecret secret;
    std::unique_ptr<HttpClient> client;

    HttpHeaders headers(bool lookup) const
    {
        HttpHeaders list{{"platform", platform.toUtf8()}, {"Accept", "application/json"}};
        if (lookup)
            list += HttpHeaders{{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
        return list;
    }
};

namespace {

// The parameters are taken by value because the coroutine frame must own them: a reference to a
// caller's string could dangle once the call suspends.
QCoro::Task<ProviderLookupResult> lookUp(std::shared_ptr<ProviderPortalService::Shared> shared, QString code,
                                         bool allowConfigRefresh)
{
    code = code.trimmed();
    if (code.isEmpty())
        co_return fallback(QStringLiteral("provider code is empty"));
    // Resolved before the request, so a missing secret costs no network traffic, and the same
    // value later opens the answer.
    const QString secret = shared->secret.resolve();
    if (secret.isEmpty())
        co_return fallback(QStringLiteral("provider API key is not configured"));

    try {
        // The code is one path segment, escaped as a URI component.
        const QByteArray segment = QUrl::toPercentEncoding(code, "!*'()");
        // Resolving replaces whatever follows the last slash of the base path: base path /api/
        // gives /api/providers/X, but /api gives /providers/X.
        const QUrl url =
            shared->baseUrl.resolved(QUrl(QStringLiteral("providers/") + QString::fromLatin1(segment)));
        const HttpReply reply = co_await shared->domains->get(
            *shared->client, shared->headers(true), url.toString(QUrl::FullyEncoded), allowConfigRefresh);
        if (!isSuccessStatus(reply.status))
            co_return fallback(QStringLiteral("provider API returned HTTP %1").arg(reply.status));

        const Json envelope = decodeResponse(reply.body, secret);
        const Json* data = ProviderValues::member(&envelope, "data");
        const auto success = ProviderValues::asBool(ProviderValues::member(&envelope, "success"));
        // success is an optional, so comparing it with true rejects both a false flag and one that
        // could not be read. The portal's own message becomes the reason when it has one.
        if (success != true || !data || !data->is_object())
            co_return fallback(ProviderValues::asString(ProviderValues::member(&envelope, "message"))
                                   .value_or(QStringLiteral("provider API response was not successful")));

        auto details = ProviderServerDetails::fromProviderData(*data, code);
        if (!details)
            co_return fallback(QStringLiteral("provider API response did not contain a usable host"));
        co_return ProviderLookupSuccess{std::move(*details)};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString type = errorTypeName(error);
        // Only the type name of the error reaches the log and the reason; its message text is
        // dropped.
        qCDebug(lcNetwork).noquote() << "Provider API request failed:" << type;
        bool unreachable = false;
        // An exception_ptr cannot be inspected directly, so it is thrown again to sort it by type.
        // BackendDomainException alone sets the flag; a ProviderFormatError from decoding, for
        // example, leaves it false because an answer did arrive.
        try {
            std::rethrow_exception(error);
        } catch (const BackendDomainException&) {
            unreachable = true;
        } catch (...) {
        }
        co_return fallback(type, unreachable);
    }
}

QCoro::Task<std::optional<QString>> readTmdbApiKey(std::shared_ptr<ProviderPortalService::Shared> shared,
                                                   QString appVersion)
{
    // The try block covers the whole body, so errors from the secret, the request or the decoding
    // all end as no key, without a log entry here.
    try {
        const QString secret = shared->secret.resolve();
        if (secret.isEmpty())
            co_return std::nullopt;
        QUrl url = shared->baseUrl.resolved(QUrl(QStringLiteral("app-config")));
        // The version is escaped before strict parsing: 1.0+5 is sent as 1.0%2B5, so the plus sign
        // cannot be read as a space.
        url.setQuery(QStringLiteral("currentVersion=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(appVersion)),
                     QUrl::StrictMode);
        const HttpReply reply = co_await shared->domains->get(*shared->client, shared->headers(false),
                                                              url.toString(QUrl::FullyEncoded));
        if (!isSuccessStatus(reply.status))
            co_return std::nullopt;
        const Json envelope = decodeResponse(reply.body, secret);
        if (ProviderValues::asBool(ProviderValues::member(&envelope, "success")) != true)
            co_return std::nullopt;
        const Json* data = ProviderValues::member(&envelope, "data");
        // data must be an object before keys is looked up in it; a wrong shape at either level
        // gives no key.
        const Json* keys = data && data->is_object() ? ProviderValues::member(data, "keys") : nullptr;
        if (!keys || !keys->is_object())
            co_return std::nullopt;
        co_return ProviderValues::asString(ProviderValues::member(keys, "TMDB_API_KEY"));
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

ProviderPortalService::ProviderPortalService(QString platform)
    : ProviderPortalService(ProviderPortalOptions{.platform = std::move(platform)})
{
}

ProviderPortalService::ProviderPortalService(ProviderPortalOptions options)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->platform = std::move(options.platform);
    m_shared->domains = options.domains ? options.domains : &BackendDomainService::instance();
    // value_or evaluates its argument even when the option is set, so the build's settings are
    // read in either case, here and for the secret below.
    m_shared->baseUrl = QUrl(options.portalBaseUrl.value_or(ProviderBuildSettings::portalBaseUrl()));
    // The configured secret is looked up once; the asset is read when a request needs it.
    m_shared->secret = options.secret.value_or(ProviderSecret{ProviderBuildSettings::configuredSecret()});
    HttpClientOptions clientOptions;
    clientOptions.timeouts = options.timeouts;
    m_shared->client = std::make_unique<HttpClient>(std::move(clientOptions));
}

ProviderPortalService::~ProviderPortalService() = default;

QCoro::Task<ProviderLookupResult> ProviderPortalService::fetchProvider(QString code,
                                                                       bool allowConfigRefresh) const
{
    // This is no coroutine itself: it hands over the shared state and returns the task, so the
    // running call never touches this object.
    return lookUp(m_shared, std::move(code), allowConfigRefresh);
}

QCoro::Task<std::optional<QString>> ProviderPortalService::fetchTmdbApiKey(QString appVersion) const
{
    return readTmdbApiKey(m_shared, std::move(appVersion));
}

// A null portal is replaced by a default one, which lets resolve use m_portal without a check.
ProviderAccessService::ProviderAccessService(std::shared_ptr<ProviderPortalService> portal)
    : m_portal(portal ? std::move(portal) : std::make_shared<ProviderPortalService>())
{
}

QCoro::Task<ProviderLookupResult> ProviderAccessService::resolve(QString code, bool allowConfigRefresh) const
{
    return m_portal->fetchProvider(std::move(code), allowConfigRefresh);
}

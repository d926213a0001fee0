/*
 * Answers the portal's requests from settings it only refers to. api strips the path prefix, finds
 * the provider or the app configuration, and passes the result to envelope, which alone decides
 * whether the answer goes out plain or encrypted. The domain document bypasses the envelope.
 */
#include "PortalService.h"

#include "PortalCipher.h"

namespace fakeprovider {

namespace {

constexpr auto kApiPath = "/api/v1/";
constexpr auto kProviders = "providers/";

} // namespace

// Keeps a reference, not a copy: the settings must outlive the service, and a change to them shows
// in the next answer.
PortalService::PortalService(const PortalSettings& settings)
    : m_settings(settings)
{
}

// The texts in braces, such as "{images}", are placeholders and are returned unreplaced.
Json PortalService::defaultProviderData(const Json& hosts)
{
    return {
        {"Name", "Corvane Test Provider"},
        {"Icon", "{images}/provider-icon.png"},
        {"Hosts", hosts},
        {"Colors", {{"Dark", "#101820"}, {"Theme", "#F2AA4C"}, {"Label", "#FFFFFF"}, {"Bright", "#FAFAFA"}}},
        {"Links", {{"Website", "{player}/"}, {"Support", ""}}},
        {"Offers", Json::object()},
        {"Ads", {{"banner", {{"ImageLink", "{images}/ad-banner.png"}, {"Link", "{player}/"}}}}},
        {"Information",
         {{"isClosed", "no"}, {"isCode", "yes"}, {"Download", "yes"}, {"can_select_dns", "no"}}},
        {"allowDownloadAndroid", true},
        {"DefaultAndroidPlayer", "builtin"},
        {"notifications", {{{"title", "Welcome"}, {"body", "Everything here is served on 127.0.0.1."}}}},
        {"expire", "2099-12-31"}};
}

// Encryption wraps the whole envelope, including success and message, but the HTTP status stays
// readable outside it. Failures such as 404 are therefore encrypted too.
HttpResponse PortalService::envelope(bool success, const QString& message, const Json& data, int status) const
{
    const Json plain = {{"success", success}, {"message", message.toStdString()}, {"data", data}};
    if (!m_settings.encrypted)
        return HttpResponse::json(toBody(plain), status);
    // This answer is plain text, as there is no key to build an encrypted one with.
    if (m_settings.secret.isEmpty())
        return HttpResponse::text("the portal has no secret to encrypt with", 500);
    const QByteArray sealed = portalcipher::encrypt(toBody(plain), m_settings.secret);
    return HttpResponse::json(toBody(Json{{"encryptedData", sealed.toStdString()}}), status);
}

HttpResponse PortalService::api(const HttpRequest& request) const
{
    // Cuts off the prefix by length without checking it, so only paths that start with "/api/v1/"
    // may be routed here.
    const QByteArray rest = request.path.mid(qsizetype(strlen(kApiPath)));
    if (rest.startsWith(kProviders)) {
        // The code is decoded, trimmed and compared without regard to case, so "providers/%20DEMO"
        // finds the provider "demo". If two providers share a code, the first one answers.
        const QString code =
            QString::fromUtf8(QByteArray::fromPercentEncoding(rest.mid(qsizetype(strlen(kProviders)))))
                .trimmed();
        for (const FakePortalProvider& provider : m_settings.providers) {
            if (provider.code.compare(code, Qt::CaseInsensitive) == 0)
                return envelope(true, QStringLiteral("OK"), provider.data, 200);
        }
        return envelope(false, QStringLiteral("Provider not found"), nullptr, 404);
    }
    if (rest == "app-config") {
        // The client's own currentVersion is sent back to it, and is empty when the query has
        // none.
        const Json config = {{"currentVersion",
                              request.query().queryItemValue(QStringLiteral("currentVersion")).toStdString()},
                             {"latestVersion", "1.0.0"},
                             {"forceUpdate", false},
                             {"keys", {{"TMDB_API_KEY", m_settings.metadataApiKey.toStdString()}}}};
        return envelope(true, QStringLiteral("OK"), config, 200);
    }
    return envelope(false, QStringLiteral("Not found"), nullptr, 404);
}

HttpResponse PortalService::domainDocument(const HttpRequest&) const
{
    return HttpResponse::json(m_settings.domainDocument);
}

} // namespace fakeprovider

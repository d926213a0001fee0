/*
 * Fetches the remote domain document and checks it as a whole. fetch() downloads it under limits
 * on time, size and redirects and passes the body to parse(), which gives a configuration only if
 * both the domain list and the main domain hold up. Callers see a complete configuration or none,
 * not a partly accepted one.
 */
#include "BackendConfiguration.h"

#include "BackendDomainState.h"
#include "BackendOrigin.h"
#include "core/json/JsonText.h"

namespace {

using Json = nlohmann::ordered_json;

} // namespace

std::optional<BackendConfiguration> BackendConfiguration::parse(const QByteArray& document)
{
    const auto text = JsonText::strictUtf8(document);
    if (!text)
        return std::nullopt;
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check catches.
    const Json object = Json::parse(text->toStdString(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return std::nullopt;

    const Json* domains = JsonText::member(object, "domains");
    // The limit counts the raw entries, so a list that is too long is refused even if dropping
    // repeats would bring it under.
    if (!domains || !domains->is_array() || domains->empty() ||
        domains->size() > BackendDomainState::kMaxDomains)
        return std::nullopt;
    BackendConfiguration configuration;
    for (const Json& entry : *domains) {
        if (!entry.is_string())
            return std::nullopt;
        const auto origin = BackendOrigin::normalize(QString::fromStdString(entry.get<std::string>()));
        if (!origin)
            return std::nullopt;
        // Compared after normalising, so two spellings of one origin count once. The first one's
        // position is kept, because the list's order is the order in which origins are tried.
        if (!configuration.domains.contains(*origin))
            configuration.domains.append(*origin);
    }

    const Json* mainDomain = JsonText::member(object, "main_domain");
    if (mainDomain && !mainDomain->is_null()) {
        if (!mainDomain->is_string())
            return std::nullopt;
        configuration.mainDomain =
            BackendOrigin::normalize(QString::fromStdString(mainDomain->get<std::string>()));
        if (!configuration.mainDomain)
            return std::nullopt;
    }
    return configuration;
}

QCoro::Task<std::optional<BackendConfiguration>>
BackendConfiguration::fetch(HttpClient& client, QString url, std::chrono::milliseconds timeout)
{
    // A malformed address, or one without a host, gives none before a request is made.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.authority().isEmpty())
        co_return std::nullopt;

    HttpRequestOptions request;
    request.url = url;
    request.headers = {{"Accept", "application/json"}};
    request.maxRedirects = 0;
    request.statusPolicy = HttpStatusPolicy::Success;
    // The client refuses a larger Content-Length and stops reading once the body would pass the cap.
    request.maxBodyBytes = kMaxDocumentBytes;
    request.totalTimeout = timeout;
    request.cancelToken = CancelToken::create();
    try {
        const HttpReply reply = co_await client.send(std::move(request));
        co_return parse(reply.body);
    } catch (const HttpError&) {
        co_return std::nullopt;
    }
}

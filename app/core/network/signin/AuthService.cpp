/*
 * Tries a user name and password on one or more hosts and turns the answers into an AuthResult.
 * The logins that give an AuthResult end in the same single-host step, which checks the fields,
 * asks the API client and judges the account. The list variant repeats that step until a host
 * accepts, and the direct variant first builds server details that name the typed address as the
 * only host.
 */
#include "AuthService.h"

#include "core/accounts/PlaylistBranding.h"
#include "core/identity/HostUrl.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/network/http/HttpClient.h"
#include "core/xtream/AccountAnswer.h"
#include "core/xtream/XtreamApiClient.h"

namespace {

using Json = nlohmann::ordered_json;

// Sign-in redirects are followed only this far, and never to a less safe scheme (the client's rule).
constexpr int kMaxSignInRedirects = 5;

// Stands in for the body of a 401 or 403 answer, so that a refusal by status code goes through the
// same validity checks as one the provider spells out in its answer.
UserDataModel refusedAccount()
{
    UserDataModel refused;
    refused.userInfo.auth = QStringLiteral("0");
    refused.userInfo.status = QStringLiteral("Disabled");
    return refused;
}

} // namespace

// Each sign-in coroutine holds its own shared pointer to this state, so the client and the options
// stay alive until the last running sign-in ends, even when the AuthService is gone.
struct AuthService::Shared {
    std::shared_ptr<XtreamApiClient> api;
    AuthServiceOptions options;
};

namespace {

QCoro::Task<std::optional<UserDataModel>> signIn(std::shared_ptr<AuthService::Shared> shared, QString address,
                                                 QString userName, QString password)
{
    XtreamApiClient::SignInLimits limits;
    limits.timeout = shared->options.loginTimeout;
    limits.maxRedirects = kMaxSignInRedirects;
    try {
        std::optional<HttpReply> answer = co_await shared->api->signIn(
            std::move(address), std::move(userName), std::move(password), limits);
        if (!answer)
            co_return std::nullopt;
        const Json body = co_await AccountAnswer::decode(std::move(answer->body));
        // A discarded value is how the JSON library marks text that did not parse. It is treated
        // like an answer of the wrong shape: no account data, which is not a refusal.
        if (body.is_discarded() || !body.is_object())
            co_return std::nullopt;
        co_return UserDataModel::fromJson(body);
    } catch (const HttpError& error) {
        // Only a status error has a code to judge; the other kinds count as 0. So a 403 becomes
        // the refused account, while a 500 or an error without a status ends as no answer.
        const int status = error.kind() == HttpError::Kind::Status ? error.statusCode() : 0;
        if (status == 401 || status == 403)
            co_return refusedAccount();
        co_return std::nullopt;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<AuthResult> signInOnHost(std::shared_ptr<AuthService::Shared> shared, QString host,
                                     QString providerCode, QString serverName, SignInFields fields)
{
    const QString normalized = HostUrl::normalize(host);
    const QString userName = fields.userName.trimmed();
    const QString password = fields.password.trimmed();
    const QString playlistName = fields.playlistName.trimmed();
    // Tested after trimming and before any request, so a field of blanks fails here without the
    // host being asked.
    if (normalized.isEmpty() || userName.isEmpty() || password.isEmpty())
        co_return AuthResult::failure();

    const auto user = co_await signIn(shared, normalized, userName, password);
    // Read after the answer has arrived, so an expiry that passes during the request counts, and
    // both checks below judge the same instant.
    const QDateTime now = shared->options.clock.now();
    if (!user)
        co_return AuthResult::failure();
    // An answer came but the account is not valid now. The result carries whether that was an
    // explicit denial, which the list variant needs to tell a refusal from other failures.
    if (!user->userInfo.isValid(now))
        co_return AuthResult::failure(user->userInfo.explicitlyDenied(now));

    SaveUserItem item;
    item.name = playlistName.isEmpty() ? userName : playlistName;
    item.userName = userName;
    item.password = password;
    item.serverName = serverName.trimmed();
    item.serverDetails = fields.serverDetails;
    // The normalized address is stored, not the typed one. A later validation hands it back as the
    // preferred host.
    item.dnsUrl = normalized;
    item.selected = true;
    item.providerCode = providerCode.trimmed();
    item.streamType = fields.streamType;
    item.expiration = user->userInfo.expDate;
    co_return AuthResult::success(normalized, HostUrl::api(normalized), std::move(item), *user);
}

QCoro::Task<AuthResult> signInOnHosts(std::shared_ptr<AuthService::Shared> shared, Json hosts,
                                      QString providerCode, QString serverName, SignInFields fields,
                                      QString preferredHost)
{
    QStringList candidates;
    if (hosts.is_object()) {
        for (const Json& value : hosts) {
            // Normalizing before the comparison lets two spellings with the same normal form count
            // as one host. A null value becomes an empty host and is dropped by the next check.
            const QString host = HostUrl::normalize(value.is_null() ? QString() : JsonText::text(value));
            if (!host.isEmpty() && !candidates.contains(host))
                candidates.append(host);
        }
    }
    const QString preferred = HostUrl::normalize(preferredHost);
    // The removal succeeds only when the list holds the preferred host, so one the provider does
    // not list is not tried. With hosts A, B, C and C preferred, the order becomes C, A, B.
    if (!preferred.isEmpty() && candidates.removeOne(preferred))
        candidates.prepend(preferred);

    // One host's refusal does not end the loop, because a later host may still accept; it is only
    // remembered. If A refuses and B does not answer, the result is a blocked failure. An empty
    // list gives a failure that is not blocked.
    bool blocked = false;
    for (const QString& host : candidates) {
        AuthResult result = co_await signInOnHost(shared, host, providerCode, serverName, fields);
        if (result.isSuccess())
            co_return result;
        blocked = blocked || result.blocked();
    }
    co_return AuthResult::failure(blocked);
}

} // namespace

AuthService::AuthService(std::shared_ptr<XtreamApiClient> api, AuthServiceOptions options)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->api =
        api ? std::move(api) : std::make_shared<XtreamApiClient>(std::make_shared<HttpClient>(), nullptr);
    m_shared->options = std::move(options);
}

AuthService::~AuthService() = default;

QCoro::Task<std::optional<UserDataModel>> AuthService::loginToXtream(QString hostOrApiUrl, QString userName,
                                                                     QString password) const
{
    return signIn(m_shared, std::move(hostOrApiUrl), std::move(userName), std::move(password));
}

QCoro::Task<AuthResult> AuthService::loginWithHost(QString host, QString providerCode, QString serverName,
                                                   SignInFields fields) const
{
    return signInOnHost(m_shared, std::move(host), std::move(providerCode), std::move(serverName),
                        std::move(fields));
}

QCoro::Task<AuthResult> AuthService::loginWithHosts(Json hosts, QString providerCode, QString serverName,
                                                    SignInFields fields, QString preferredHost) const
{
    return signInOnHosts(m_shared, std::move(hosts), std::move(providerCode), std::move(serverName),
                         std::move(fields), std::move(preferredHost));
}

QCoro::Task<AuthResult> AuthService::loginWithDirectUrl(QString url, SignInFields fields) const
{
    const QString normalized = HostUrl::normalize(url);
    Json details = PlaylistBranding::forAccount(fields.serverDetails.value_or(Json::object()), normalized);
    const Json onlyHost = {{"direct", normalized.toStdString()}};
    // Both key cases are set because readers look for either one. They replace any hosts the saved
    // details brought along, so the stored details name this address alone.
    details["hosts"] = onlyHost;
    details["Hosts"] = onlyHost;
    // This points into details, so the text has to be copied out before details is moved into the
    // fields below.
    const Json* name = JsonValues::eitherCase(details, "Name", "name");
    const QString serverName = name && !name->is_null() ? JsonText::text(*name)
                                                        : QString::fromLatin1(PlaylistBranding::kProductName);
    fields.serverDetails = std::move(details);
    // The address serves as the provider code too, which lets a later validation pass the stored
    // code back as the URL.
    return signInOnHost(m_shared, normalized, normalized, serverName, std::move(fields));
}

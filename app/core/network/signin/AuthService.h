#pragma once

#include "core/accounts/AuthResult.h"
#include "core/network/NetworkClock.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class XtreamApiClient;

// What a sign-in stores with the account besides the host: the user's typing and the provider's data.
struct SignInFields {
    QString userName;
    QString password;
    QString playlistName;                                // the user name when empty
    std::optional<nlohmann::ordered_json> serverDetails; // the provider's server-details map
    QString streamType = QString::fromLatin1(SaveUserItem::kDefaultStreamType);
};

struct AuthServiceOptions {
    std::chrono::milliseconds loginTimeout{12000}; // one host, redirects and body included
    NetworkClock clock = NetworkClock::system();   // decides whether an expiry has passed
};

// Signs a user in to a provider's Xtream player API, host after host, until one accepts. Nothing is
// written and nothing is logged: the password travels in the query. No operation fails; every failure
// is a result, and a failed result tells an explicit refusal (`blocked`) from an unreachable host.
class AuthService {
public:
    // Without a client a player API client of its own over an HTTP client with the default options.
    explicit AuthService(std::shared_ptr<XtreamApiClient> api = {}, AuthServiceOptions options = {});
    ~AuthService();

    // The host's `user_info` answer; a refused account (401/403) as auth "0", status "Disabled"; none for
    // anything else that is not a JSON object.
    QCoro::Task<std::optional<UserDataModel>> loginToXtream(QString hostOrApiUrl, QString userName,
                                                            QString password) const;
    QCoro::Task<AuthResult> loginWithHost(QString host, QString providerCode, QString serverName,
                                          SignInFields fields) const;
    // The hosts map's values in map order, each distinct host once, the preferred one moved to the front
    // when the list holds it.
    QCoro::Task<AuthResult> loginWithHosts(nlohmann::ordered_json hosts, QString providerCode,
                                           QString serverName, SignInFields fields,
                                           QString preferredHost = {}) const;
    // A direct server address: it is its own provider code and only host.
    QCoro::Task<AuthResult> loginWithDirectUrl(QString url, SignInFields fields) const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

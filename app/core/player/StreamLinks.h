#pragma once

#include "PlayerUrlBuilder.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class AccountStore;

// Where the players' streams are: the host a screen hands to a player and the stream addresses built from
// it with the signed-in account's user name and password. Screens and players never hold the password;
// they ask here for the address they open. Addresses hold the password: never log one.
class StreamLinks {
public:
    // Which stored address stands in for the host when no active host is stored.
    enum class HostRule {
        ActiveHostThenPlayerApi,          // the browsing screens
        ActiveHostThenPlayerApiThenDnsUrl // the replay browser also tries the account's own address
    };

    // Whether a stream can be opened, and if not, whose fault it is.
    enum class Readiness {
        ready,
        missingLogin,            // no host, user name or password stored
        passwordStoreUnavailable // the password is kept, but the system's store cannot be reached
    };

    explicit StreamLinks(std::shared_ptr<const AccountStore> accounts);
    virtual ~StreamLinks() = default;

    // The normalised player host by `rule`; empty when no stored address gives one.
    virtual QCoro::Task<QString> playerHost(HostRule rule = HostRule::ActiveHostThenPlayerApi) const;
    // True when `host`, the user name and the password are all present.
    virtual QCoro::Task<bool> canPlay(const QString& host) const;
    // canPlay, with the reason when it is false.
    QCoro::Task<Readiness> readiness(const QString& host) const;
    // What the user reads when a stream cannot be opened for `reason`.
    static QString refusalText(Readiness reason);

    // host/movie/user/password/<id>.<extension>; empty when a part is missing.
    virtual QCoro::Task<QString> movieUrl(const QString& host, const QString& streamId,
                                          const QString& extension) const;
    // host/series/user/password/<episode id>.<extension>; empty when a part is missing.
    virtual QCoro::Task<QString> seriesUrl(const QString& host, const QString& episodeId,
                                           const QString& extension) const;
    // At most one candidate (PlayerUrlBuilder::buildLiveCandidates).
    virtual QCoro::Task<QList<LiveStreamCandidate>> liveCandidates(const QString& host,
                                                                   const QString& directSource,
                                                                   const QString& streamId,
                                                                   const QString& preferredType) const;

private:
    struct Login {
        QString userName;
        QString password;
    };
    QCoro::Task<Login> login() const;

    std::shared_ptr<const AccountStore> m_accounts;
};

#pragma once

#include "BackendDomainState.h"
#include "BackendDomainStore.h"
#include "core/accounts/AccountWriteLock.h"
#include "core/network/NetworkClock.h"
#include "core/network/http/HttpClient.h"

#include <chrono>
#include <memory>
#include <optional>

struct BackendDomainTimings {
    std::chrono::milliseconds budget{45000};          // one get, every try included
    std::chrono::milliseconds perTry{5000};           // one origin
    std::chrono::milliseconds documentCap{6000};      // the domain document
    std::chrono::milliseconds configInterval{900000}; // between two domain documents
    std::chrono::milliseconds retryPause{30000};      // after a complete failure with refresh allowed
    HttpTimeouts documentTimeouts{std::chrono::seconds(4), std::chrono::seconds(4), std::chrono::seconds(5)};
};

struct BackendDomainSettings {
    QString portalBaseUrl;
    QString mainWebOrigin;
    QString domainDocumentUrl;
    BackendDomainTimings timings;
    NetworkClock clock = NetworkClock::system();
    std::unique_ptr<BackendDomainStore> store; // the preferences store when none

    // The build's addresses (or their environment overrides) and the preferences store.
    static BackendDomainSettings fromBuild();
};

// Sends portal requests to the first reachable origin among the candidates: the one that answered last,
// then the others in order; refreshes the candidates from the domain document when all fail, and pauses
// after a complete failure so that a dead network is not hammered. Operations run one at a time.
class BackendDomainService {
public:
    // The process's service, made from the build settings on first use.
    static BackendDomainService& instance();

    // A service of its own (tests) must outlive the calls it runs.
    explicit BackendDomainService(BackendDomainSettings settings);
    ~BackendDomainService();
    BackendDomainService(const BackendDomainService&) = delete;
    BackendDomainService& operator=(const BackendDomainService&) = delete;

    // GETs the path and query of `url` from the candidate origins with the caller's client and headers.
    // Any status is an answer (a non-2xx one ends the search at once); fails with BackendDomainException
    // when no origin is reachable, or with the client's error when it is not one of reachability.
    QCoro::Task<HttpReply> get(HttpClient& client, HttpHeaders headers, QString url,
                               bool allowConfigRefresh = false);
    // Clears the retry pause; called once per application start.
    QCoro::Task<void> beginStartup();

    static std::optional<QString> normalizeOrigin(const QString& text);

private:
    struct Attempt;

    const BackendDomainState& loadState();
    QCoro::Task<void> save(BackendDomainState state);
    QCoro::Task<std::optional<HttpReply>> runPass(Attempt& attempt, QStringList candidates);
    std::chrono::milliseconds remaining(const Attempt& attempt) const;
    qint64 now() const { return m_settings.clock.epochMs(); }

    BackendDomainSettings m_settings;
    std::optional<BackendDomainState> m_state;
    AccountWriteLock m_lock; // the FIFO coroutine lock the account records use, one of its own here
};

#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// Where the portal is reached: the candidate origins, the one that answered last, the main web origin
// named by the domain document, and the two pauses (milliseconds since the epoch). Held as values.
struct BackendDomainState {
    static constexpr int kMaxDomains = 32;

    QStringList domains; // normalised origins, no repeats
    QString active;      // tried first
    std::optional<QString> mainDomain;
    qint64 nextConfigAttempt = 0; // no domain document before this time
    qint64 retryAfter = 0;        // every request fails at once before this time; 0: no pause

    // Unset members keep their value; clearMainDomain drops the main domain whatever mainDomain says.
    struct Changes {
        std::optional<QString> active;
        std::optional<QStringList> domains;
        std::optional<QString> mainDomain;
        std::optional<qint64> nextConfigAttempt;
        std::optional<qint64> retryAfter;
        bool clearMainDomain = false;
    };
    BackendDomainState copyWith(const Changes& changes) const;

    // The stored object: "domains", "active", "main_domain", "next_config_attempt", "retry_after".
    nlohmann::ordered_json toJson() const;
    // None when the text is not a valid stored state.
    static std::optional<BackendDomainState> fromStoredText(const QString& text);
    // Only the portal origin, no pauses.
    static BackendDomainState defaults(const QString& portalBaseUrl, const QString& mainWebOrigin);

    bool operator==(const BackendDomainState&) const = default;
};

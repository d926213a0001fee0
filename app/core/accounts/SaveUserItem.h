#pragma once

#include "AccountType.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The saved account record. At rest the password lives in the credential store, never in the stored
// layout (see LocalStorageService).
struct SaveUserItem {
    static constexpr auto kDefaultStreamType = "m3u_plus";

    QString name;
    QString userName;
    QString password;
    QString serverName;
    // The provider's server details (a JSON object); none when the account has none.
    std::optional<nlohmann::ordered_json> serverDetails;
    std::optional<QString> dnsUrl;
    bool selected = false;
    std::optional<QString> providerCode;
    std::optional<AccountType> accountType;
    QString streamType = QString::fromLatin1(kDefaultStreamType);
    QString expiration;

    // The stored kind, else derived: a direct address in the provider code (or, without one, in
    // dnsUrl) makes a direct account.
    AccountType resolvedAccountType() const;

    // The stored layout: trimmed texts, normalised dnsUrl, default stream type, the branding fields
    // for other readers, and no password.
    nlohmann::ordered_json toStoredJson() const;
    // Reads a stored object leniently. A legacy "password" member is read into `password`.
    static SaveUserItem fromJson(const nlohmann::ordered_json& object);

    bool operator==(const SaveUserItem&) const = default;
};

#pragma once

#include "AccountType.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One saved playlist. Its password is held in memory only; at rest it lives in the credential store
// under the entry's userKey (see SavedPlaylistUsers).
struct SavedPlaylistUser {
    QString playlistName;
    QString username;
    QString password;
    QString portalCode;
    QString activeHost;
    QString streamType;
    QString serverName;
    QString serverIcon;
    QString themeColorHex;
    QString darkColorHex;
    QString expireDate;
    nlohmann::ordered_json serverDetails = nlohmann::ordered_json::object();
    std::optional<AccountType> accountType;

    // portalCode|username|activeHost, untrimmed: the selection key and the credential key.
    QString userKey() const;
    bool isDirect() const;
    QString displayServerName() const;

    // The stored object, without the password.
    nlohmann::ordered_json toJson() const;
    QString toJsonString() const;
    // Reads a stored object: direct entries carry the direct colours, and a valid colour of the server
    // details wins over the stored colour texts. A legacy "password" member is read into `password`.
    static SavedPlaylistUser fromJson(const nlohmann::ordered_json& object);
    // None for anything but a JSON object.
    static std::optional<SavedPlaylistUser> fromJsonString(const QString& text);

    bool operator==(const SavedPlaylistUser&) const = default;
};

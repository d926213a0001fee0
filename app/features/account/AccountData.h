#pragma once

#include <QRgb>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The provider's branding as the account screen reads it from the account's server details.
struct AccountBranding {
    std::optional<QRgb> darkColor;
    std::optional<QRgb> themeColor;
    QString iconUrl;

    // "Colors"/"colors" with "Dark"/"dark" and "Theme"/"theme", and "Icon"/"icon"; none for absent details.
    static AccountBranding fromServerDetails(const std::optional<nlohmann::ordered_json>& serverDetails);
};

// The subscription as the provider reports it, in the texts the screen shows.
struct AccountInfo {
    QString userName;
    QString creationDate;
    QString status;
    QString activeConnections;
    QString maxConnections;
    QString expiryDate;
    QString trial;

    // From an answer's `user_info` (an empty one when the answer or the member is not an object), with
    // the record's user name when the answer gives none.
    static AccountInfo fromAnswer(const nlohmann::ordered_json& answer, const QString& recordUserName);
};

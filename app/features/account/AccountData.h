#pragma once

#include "core/theme/ProviderBranding.h"

#include <QRgb>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The provider's branding as the account screen reads it: the one reader every screen shares.
using AccountBranding = ProviderBranding;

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

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// The provider's `user_info` answer of a sign-in. Every field but the formats is the text form of the
// JSON value as received ("" when missing or null, never trimmed).
struct UserInfoDataModel {
    QString username;
    QString password;
    QString message;
    QString host;
    QString auth;
    QString status;
    QString expDate;
    QString isTrial;
    QString activeCons;
    QString createdAt;
    QString maxConnections;
    QStringList allowedOutputFormats;

    static UserInfoDataModel fromJson(const nlohmann::ordered_json& object);
    // The twelve keys in the provider's order, the formats as an array of texts.
    nlohmann::ordered_json toJson() const;

    // The provider refused the account: auth "0", a dead status, or an expiry that has passed.
    bool explicitlyDenied(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    bool isValid(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;

    bool operator==(const UserInfoDataModel&) const = default;
};

// {"user_info": {...}}.
struct UserDataModel {
    UserInfoDataModel userInfo;

    static UserDataModel fromJson(const nlohmann::ordered_json& object);
    nlohmann::ordered_json toJson() const;
    bool isValidUser() const { return userInfo.isValid(); }

    bool operator==(const UserDataModel&) const = default;
};

// The lenient reading of "allowed_output_formats": lists, maps, JSON texts and comma-separated texts.
QStringList readAllowedOutputFormats(const nlohmann::ordered_json* value);

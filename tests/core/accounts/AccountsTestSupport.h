/*
 * Builds matching sign-in fixtures: a saved playlist, the user data a server returns for it, and a
 * success result that carries both under one user name and password. A further helper flattens a
 * preferences store into one text, so a test can search it for a secret. Nothing is kept between
 * calls.
 */
#pragma once

#include "core/accounts/AuthResult.h"
#include "core/platform/PreferencesStore.h"

#include <QString>
#include <QStringList>

// Sign-in results and stored-text helpers shared by the account records tests.
namespace AccountsTestSupport {

inline SaveUserItem providerItem(const QString& code, const QString& user, const QString& password)
{
    SaveUserItem item;
    item.name = QStringLiteral("Playlist ") + code;
    item.userName = user;
    item.password = password;
    item.serverName = QStringLiteral("Server");
    // The doubled braces make Hosts an object with one key; a single pair would give an array of
    // two strings.
    item.serverDetails = nlohmann::ordered_json{{"Hosts", {{"main", "http://host:8080"}}}, {"Name", "Star"}};
    item.dnsUrl = QStringLiteral("http://host:8080");
    item.selected = true;
    item.providerCode = code;
    item.expiration = QStringLiteral("1900000000");
    return item;
}

inline UserDataModel userData(const QString& user, const QString& password)
{
    UserDataModel data;
    data.userInfo.username = user;
    data.userInfo.password = password;
    data.userInfo.auth = QStringLiteral("1");
    data.userInfo.status = QStringLiteral("Active");
    data.userInfo.expDate = QStringLiteral("1900000000");
    data.userInfo.allowedOutputFormats = {QStringLiteral("ts"), QStringLiteral("m3u8")};
    return data;
}

inline AuthResult success(const SaveUserItem& item)
{
    // This address differs from the item's dnsUrl in letter case and a trailing slash, so a plain
    // text comparison of the two fails.
    return AuthResult::success(QStringLiteral("HTTP://Host:8080/"),
                               QStringLiteral("http://host:8080/player_api.php"), item,
                               userData(item.userName, item.password));
}

// Every stored preference value as text, for checks that a secret appears nowhere.
inline QString everyStoredText(const PreferencesStore& preferences)
{
    QStringList texts;
    for (const QString& key : preferences.keys()) {
        // A key does not tell its type, so both getters are tried.
        if (const auto text = preferences.getString(key))
            texts.append(*text);
        if (const auto list = preferences.getStringList(key))
            texts.append(*list);
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace AccountsTestSupport

#pragma once

#include "core/accounts/SavedPlaylistUser.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

class PreferencesStore;

// The saved playlist of an account that has just signed in through the login screen.
struct LoggedInPlaylistUser {
    QString activeHost;
    QString expireDate;
    QString password;
    QString playlistName;
    QString portalCode;
    nlohmann::ordered_json serverDetails = nlohmann::ordered_json::object();
    QString serverName;
    QString streamType;
    QString username;
};

// The entry to store: trimmed name, user, password and code, the normalised host, and the branding of
// the server details.
SavedPlaylistUser loggedInPlaylistEntry(const LoggedInPlaylistUser& user);

// The stored entry texts with the entry put in. A text that is not JSON stays; any other JSON than an
// object is dropped; the first object with the entry's code and user name (trimmed, the host aside)
// gives its place to the entry and later ones are dropped; without one the entry goes last.
QStringList withLoggedInEntry(const QStringList& storedTexts, const SavedPlaylistUser& entry);

// Adds or replaces the entry in `saved_playlist_users` (one text holding the JSON array), its password
// in the credential store, and selects it. Store failures reach the caller.
QCoro::Task<void> saveLoggedInPlaylistUser(PreferencesStore& preferences, LoggedInPlaylistUser user);

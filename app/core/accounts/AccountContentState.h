#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <stdexcept>

class AppDatabase;
struct SaveUserItem;

// A stored content-state record that is not a JSON object, or whose members have the wrong type.
class ContentStateFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Per-account snapshot of favourites, watched marks, movie progress and the series episode preferences,
// kept in the preferences store so that they survive catalogue reloads and account switches. Stateless.
class AccountContentState {
public:
    // The stored record of an identity; an empty object when there is none.
    QCoro::Task<nlohmann::ordered_json> read(QString identity) const;
    // Merges the catalogue's current marks and the current episode preferences into the identity's
    // record. Entries of titles missing from the catalogue stay as they were.
    QCoro::Task<void> capture(AppDatabase& database, QString identity) const;
    // Writes the account's stored marks and progress into the freshly loaded catalogue.
    QCoro::Task<void> restoreDatabase(AppDatabase& database, SaveUserItem item) const;
    // Makes the account the owner of the catalogue and of the episode preferences.
    QCoro::Task<void> activate(SaveUserItem item) const;

    static QString key(const QString& identity);
    // The series episode preferences: global keys swapped in and out with the catalogue's owner.
    static bool isEpisodeKey(const QString& preferenceKey);
};

#pragma once

#include <QString>

// What a player API request signs in with: the account's API address and its credentials. Only the
// Xtream client and the account records that hand it out ever hold one.
struct XtreamLogin {
    QString apiUrl; // the player API endpoint or the host it belongs to
    QString userName;
    QString password;

    // Everything a request needs is there.
    bool isComplete() const { return !apiUrl.isEmpty() && !userName.isEmpty() && !password.isEmpty(); }
};

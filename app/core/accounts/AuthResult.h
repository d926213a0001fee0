/*
 * Carries the outcome of a sign-in as one value. The default constructor is private, so a result
 * starts from success(), which fills all four optionals, or from failure(), which leaves them
 * empty and may set the blocked flag. Callers check isSuccess() before they dereference an
 * optional.
 */
#pragma once

#include "SaveUserItem.h"
#include "UserDataModel.h"

#include <QString>

#include <optional>

// The outcome of a sign-in. Only the two constructors build one.
class AuthResult {
public:
    static AuthResult success(QString activeHost, QString apiUrl, SaveUserItem item, UserDataModel user)
    {
        // The blocked flag keeps its default, so a success reports blocked() as false.
        AuthResult result;
        result.m_success = true;
        result.m_activeHost = std::move(activeHost);
        result.m_apiUrl = std::move(apiUrl);
        result.m_item = std::move(item);
        result.m_user = std::move(user);
        return result;
    }
    // `blocked`: at least one host refused the account explicitly.
    static AuthResult failure(bool blocked = false)
    {
        AuthResult result;
        result.m_blocked = blocked;
        return result;
    }

    bool isSuccess() const { return m_success; }
    bool blocked() const { return m_blocked; }
    const std::optional<UserDataModel>& user() const { return m_user; }
    const std::optional<SaveUserItem>& item() const { return m_item; }
    const std::optional<QString>& activeHost() const { return m_activeHost; }
    const std::optional<QString>& apiUrl() const { return m_apiUrl; }

private:
    // Starts as a plain failure that is not blocked; the two factories change only what differs
    // from that.
    AuthResult() = default;

    bool m_success = false;
    bool m_blocked = false;
    std::optional<UserDataModel> m_user;
    std::optional<SaveUserItem> m_item;
    std::optional<QString> m_activeHost;
    std::optional<QString> m_apiUrl;
};

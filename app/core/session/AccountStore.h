#pragma once

#include "core/accounts/AuthResult.h"
#include "core/accounts/SaveUserItem.h"
#include "core/accounts/UserDataModel.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The signed-in account's records as the screens use them: LocalStorageService in the app, a stand-in
// that fails on purpose in some tests.
class AccountStore {
public:
    // Answers true while the caller's work is still current; asked before writing and before approving.
    using CommitCheck = std::function<bool()>;

    virtual ~AccountStore() = default;

    virtual QCoro::Task<std::optional<SaveUserItem>> getCurrentUser() const = 0;
    // The current account's stored texts without its password, for what only needs those (the
    // provider's look): no credential store round trip.
    virtual QCoro::Task<std::optional<SaveUserItem>> getCurrentUserWithoutPassword() const
    {
        return getCurrentUser();
    }
    // True when the system's password store cannot be reached for the current account's password, so an
    // empty password there is not the account's fault.
    virtual QCoro::Task<bool> isPasswordStoreUnavailable() const { co_return false; }
    virtual QCoro::Task<std::optional<UserDataModel>> getUserData() const = 0;
    virtual QCoro::Task<std::optional<QString>> getActiveHost() const = 0;
    virtual QCoro::Task<std::optional<QString>> getPlayerApiUrl() const = 0;
    virtual QCoro::Task<void> saveLoginResult(AuthResult result, CommitCheck canCommit = {}) const = 0;
    virtual QCoro::Task<void> clearCurrentUser() const = 0;
    virtual QCoro::Task<void> markInitialDataLoaded() const = 0;
    virtual QCoro::Task<bool> isInitialDataLoaded() const = 0;
};

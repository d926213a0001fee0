#pragma once

#include "core/accounts/AuthResult.h"
#include "core/accounts/SaveUserItem.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AuthService;
class ProviderPortalService;

// The account records as the login screen uses them; the app's is LocalStorageService.
class LoginAccountStore {
public:
    virtual ~LoginAccountStore() = default;

    // Makes the signed-in account the current one; store failures reach the caller.
    virtual QCoro::Task<void> saveLoginResult(AuthResult result) const = 0;
    virtual QCoro::Task<std::optional<SaveUserItem>> getCurrentUser() const = 0;
    virtual QCoro::Task<std::optional<QString>> getPlayerApiUrl() const = 0;

    // The account records store of the app.
    static std::shared_ptr<LoginAccountStore> local();
};

// The login screen's collaborators; any left empty is the app's own, made when first needed (the sign-in
// service with an HTTP client of default options).
struct LoginServices {
    std::shared_ptr<ProviderPortalService> portal;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<LoginAccountStore> accounts;
};

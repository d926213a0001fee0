#pragma once

#include "SavedAccess.h"
#include "core/accounts/SaveUserItem.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AuthService;
class ProviderAccessService;

struct ValidateOptions {
    bool allowConfigRefresh = false; // the portal lookup may refresh the domain list
    // Asked before every step that writes; anything but true voids the validation (`unavailable`).
    std::function<bool()> canCommit;
    bool recoverLegacyCode = false; // recover a missing code from the selected saved playlist
    // A switch to this account: storing it starts a new access generation, and from then on the
    // validation holds while that generation is current (the check belongs to the one before).
    bool switchesAccount = false;
};

// Signs a saved account in again without the user: resolves its provider code at the portal, tries the
// provider's hosts, stores the fresh result and refreshes its saved playlist entry. A blocked account
// is denied playback. Nothing is logged.
class SavedAccountValidator {
public:
    // Without an AuthService a new one with a default client; without an access service one over a new
    // portal client with the default platform.
    explicit SavedAccountValidator(std::shared_ptr<AuthService> auth = {},
                                   std::shared_ptr<ProviderAccessService> access = {});
    ~SavedAccountValidator();

    // Never fails.
    QCoro::Task<SavedAccess> validate(SaveUserItem item, ValidateOptions options = {}) const;

private:
    std::shared_ptr<AuthService> m_auth;
    std::shared_ptr<ProviderAccessService> m_access;
};

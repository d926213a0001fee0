#pragma once

#include "SavedAccess.h"
#include "SavedAccountValidator.h"
#include "core/accounts/SaveUserItem.h"

#include <QMetaType>

#include <qcoro/qcorotask.h>

#include <memory>

// Validates a saved account again: a SavedAccountValidator in the app, a stand-in with chosen outcomes
// in tests. The splash hands its validator and the account to the saved home as page properties, hence
// the metatypes.
class AccountValidator {
public:
    virtual ~AccountValidator() = default;
    // Never fails.
    virtual QCoro::Task<SavedAccess> validate(SaveUserItem item, ValidateOptions options) = 0;

    // A SavedAccountValidator signing in through `auth` (a new AuthService when none).
    static std::shared_ptr<AccountValidator> makeDefault(std::shared_ptr<AuthService> auth = {});
};

Q_DECLARE_METATYPE(SaveUserItem)
Q_DECLARE_METATYPE(std::shared_ptr<AccountValidator>)

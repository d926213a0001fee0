#pragma once

#include "core/accounts/SaveUserItem.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Accounts saved by the older single-account layout lack a provider code: it is recovered from the
// selected saved playlist, and the account's catalogue and content state follow it to its new identity.
namespace LegacyAccountRecovery {

// The trimmed portal code of the selected saved playlist entry when that entry is the item's account
// (same user name and host); none when no entry matches or it names no code.
std::optional<QString> recoverCode(const SaveUserItem& item);

// Moves catalogue ownership (and a copy of the content state) from the saved item's identity to the
// signed-in item's, unless the catalogue belongs to a third account.
QCoro::Task<void> moveOwnership(SaveUserItem saved, SaveUserItem signedIn);

} // namespace LegacyAccountRecovery

#pragma once

#include <QString>

#include <optional>

// How an account signs in: with a direct server address or with a portal provider code. Stored and
// compared by these names.
enum class AccountType { directUrl, providerCode };

QString accountTypeName(AccountType type);
// Exact, case-sensitive names only; anything else is none.
std::optional<AccountType> accountTypeFromName(const QString& name);

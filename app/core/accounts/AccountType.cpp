/*
 * Converts account types to and from their stored names; both directions need the same spellings,
 * or a written name would not read back.
 */
#include "AccountType.h"

QString accountTypeName(AccountType type)
{
    return type == AccountType::directUrl ? QStringLiteral("directUrl") : QStringLiteral("providerCode");
}

std::optional<AccountType> accountTypeFromName(const QString& name)
{
    if (name == QLatin1String("directUrl"))
        return AccountType::directUrl;
    if (name == QLatin1String("providerCode"))
        return AccountType::providerCode;
    return std::nullopt;
}

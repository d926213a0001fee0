/*
 * Reads a credential from the shared store and turns both a missing entry and a thrown
 * std::exception into an empty string; only the exception is logged, so the result alone does not
 * tell them apart.
 */
#include "AccountCredentials.h"

#include "core/logging/Logging.h"
#include "core/platform/CredentialStore.h"

namespace AccountCredentials {

QCoro::Task<QString> readOrEmpty(QString credentialKey)
{
    try {
        const auto secret = co_await CredentialStore::shared().read(credentialKey);
        co_return secret.value_or(QString());
    } catch (const std::exception& error) {
        qCWarning(lcAccounts) << "Reading an account password from the credential store failed:"
                              << error.what();
        co_return QString();
    }
}

} // namespace AccountCredentials

/*
 * Keeps the process-wide store in a QPointer, so after a deleted store or setShared(nullptr) the
 * next shared() creates a keychain store again.
 */
#include "CredentialStore.h"

#include "KeychainCredentialStore.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<CredentialStore> installed;
}

CredentialStore& CredentialStore::shared()
{
    if (!installed)
        installed = new KeychainCredentialStore(QStringLiteral("Corvane"), QCoreApplication::instance());
    return *installed;
}

void CredentialStore::setShared(CredentialStore* store)
{
    installed = store;
}

/*
 * Keeps the domain state's text under one preferences key, awaiting the write so that its failure
 * reaches the caller.
 */
#include "BackendDomainStore.h"

#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

std::optional<QString> SharedPreferencesBackendDomainStore::read() const
{
    return Platform::preferences().getString(QString::fromLatin1(kKey));
}

QCoro::Task<void> SharedPreferencesBackendDomainStore::write(QString text)
{
    co_await Platform::preferences().setString(QString::fromLatin1(kKey), std::move(text));
}

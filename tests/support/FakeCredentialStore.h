#pragma once

#include "core/async/Completion.h"
#include "core/platform/CredentialStore.h"

#include <QHash>

// In-memory credential store; `failing` makes every call throw like a store that does not answer.
class FakeCredentialStore : public CredentialStore {
    Q_OBJECT

public:
    using CredentialStore::CredentialStore;

    QCoro::Task<void> write(const QString& key, const QString& secret) override
    {
        if (failing)
            throw CredentialStoreError("credential store failed");
        secrets.insert(key, secret);
        co_return;
    }
    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        if (failing)
            throw CredentialStoreError("credential store failed");
        if (silent)
            co_await Completion(); // never completes
        const auto it = secrets.constFind(key);
        co_return it == secrets.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<void> remove(const QString& key) override
    {
        if (failing)
            throw CredentialStoreError("credential store failed");
        secrets.remove(key);
        co_return;
    }

    QHash<QString, QString> secrets;
    bool failing = false;
    bool silent = false; // reads never answer, like a locked keyring waiting for its user
};

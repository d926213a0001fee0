#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

class CredentialStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system's credential store: secrets by key. Failures (including a store that does not answer)
// throw CredentialStoreError; nothing ever falls back to clear text.
class CredentialStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QCoro::Task<void> write(const QString& key, const QString& secret) = 0;
    // None when no secret is stored under the key.
    virtual QCoro::Task<std::optional<QString>> read(const QString& key) = 0;
    // Removing a key that holds nothing succeeds.
    virtual QCoro::Task<void> remove(const QString& key) = 0;

    // The store the process uses; tests install a fake.
    static CredentialStore& shared();
    static void setShared(CredentialStore* store);
};

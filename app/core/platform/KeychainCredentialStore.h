#pragma once

#include "CredentialStore.h"

#include <chrono>

// Credentials in the Secret Service through QtKeychain, never with an insecure fallback.
class KeychainCredentialStore : public CredentialStore {
    Q_OBJECT

public:
    explicit KeychainCredentialStore(QString service, QObject* parent = nullptr);

    // A store that has not answered within this time is reported as failed.
    void setAnswerTimeout(std::chrono::milliseconds timeout) { m_answerTimeout = timeout; }

    QCoro::Task<void> write(const QString& key, const QString& secret) override;
    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<void> remove(const QString& key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_answerTimeout{15000};
};

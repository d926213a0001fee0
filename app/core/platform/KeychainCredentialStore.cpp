#include "KeychainCredentialStore.h"

#include "core/logging/Logging.h"

#include <QPointer>
#include <QTimer>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {

// Runs a started job to its end or to the time-out; true when the job finished.
QCoro::Task<bool> finishedInTime(QKeychain::Job* job, std::chrono::milliseconds timeout)
{
    QPointer<QKeychain::Job> guard(job);
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    co_return finished.has_value() && guard;
}

[[noreturn]] void fail(const char* operation, QKeychain::Job* job)
{
    const QString detail = job ? job->errorString() : QStringLiteral("the credential store did not answer");
    qCWarning(lcCredentials).noquote() << "❌ Credential store" << operation << "failed:" << detail;
    throw CredentialStoreError(std::string("credential store ") + operation + " failed");
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, QObject* parent)
    : CredentialStore(parent)
    , m_service(std::move(service))
{
}

QCoro::Task<void> KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(m_service, this);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    job->start();
    const bool finished = co_await finishedInTime(job, m_answerTimeout);
    if (!finished)
        fail("write", nullptr);
    job->deleteLater();
    if (job->error() != QKeychain::NoError)
        fail("write", job);
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
    const bool finished = co_await finishedInTime(job, m_answerTimeout);
    if (!finished)
        fail("read", nullptr);
    job->deleteLater();
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail("read", job);
    co_return job->textData();
}

QCoro::Task<void> KeychainCredentialStore::remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
    const bool finished = co_await finishedInTime(job, m_answerTimeout);
    if (!finished)
        fail("delete", nullptr);
    job->deleteLater();
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("delete", job);
}

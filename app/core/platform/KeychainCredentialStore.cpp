#include "KeychainCredentialStore.h"

#include "core/logging/Logging.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
using FinishedJob = std::unique_ptr<QKeychain::Job, DeleteLater>;

[[noreturn]] void fail(const char* operation, const QString& reason)
{
    qCWarning(lcCredentials).noquote()
        << "The credential store could not" << operation << "a secret:" << reason;
    throw CredentialStoreError(std::string("the credential store could not ") + operation + " a secret");
}

// Runs a job to its end. A store that has not answered in time is a failure; the job then stays alive
// until it ends on its own, because the keychain backend still refers to it. For the same reason jobs have
// no parent: deleting the store must not delete a job under way.
QCoro::Task<FinishedJob> run(QKeychain::Job* job, const char* operation, std::chrono::milliseconds timeout)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    if (!finished) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        fail(operation, QStringLiteral("no answer within %1 ms").arg(timeout.count()));
    }
    co_return FinishedJob(job);
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, QObject* parent)
    : CredentialStore(parent)
    , m_service(std::move(service))
{
}

QCoro::Task<void> KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const FinishedJob done = co_await run(job, "write", m_answerTimeout);
    if (done->error() != QKeychain::NoError)
        fail("write", done->errorString());
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const FinishedJob done = co_await run(job, "read", m_answerTimeout);
    if (done->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (done->error() != QKeychain::NoError)
        fail("read", done->errorString());
    co_return static_cast<QKeychain::ReadPasswordJob*>(done.get())->textData();
}

QCoro::Task<void> KeychainCredentialStore::remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const FinishedJob done = co_await run(job, "delete", m_answerTimeout);
    if (done->error() != QKeychain::NoError && done->error() != QKeychain::EntryNotFound)
        fail("delete", done->errorString());
}

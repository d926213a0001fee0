#include "DatabaseWorker.h"

#include "core/platform/HeapRelease.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// A connection quiet this long gives its cache and mapped pages back: a screen that read the whole
// catalogue once (the home's newest titles) would otherwise hold tens of megabytes while it idles. The
// same quiet as the pages' heap release; a later read maps the pages again at a few milliseconds' cost.
constexpr std::chrono::seconds kIdleBeforeRelease{3};

// Workers whose thread has started. A worker whose owner lives until the process ends (held by a static,
// or by a task that never resumes) would otherwise run its jobs while the exit tears down Qt's own data;
// the application's end stops them first. Never destroyed, so the exit cannot race with it either.
struct StartedWorkers {
    std::mutex mutex;
    std::vector<DatabaseWorker*> workers;
    bool stopAtEnd = false; // the application's end will stop them
};

StartedWorkers& startedWorkers()
{
    static auto* started = new StartedWorkers;
    return *started;
}

} // namespace

void DatabaseWorker::stopAllAtApplicationEnd()
{
    StartedWorkers& started = startedWorkers();
    std::lock_guard lock(started.mutex);
    for (DatabaseWorker* worker : started.workers)
        worker->stopThread();
    started.workers.clear();
    started.stopAtEnd = false;
}

DatabaseWorker::DatabaseWorker(SqliteConnection::PathResolver resolvePath)
    : m_connection(std::move(resolvePath))
{
}

DatabaseWorker::~DatabaseWorker()
{
    {
        StartedWorkers& started = startedWorkers();
        std::lock_guard lock(started.mutex);
        std::erase(started.workers, this);
    }
    stopThread();
}

void DatabaseWorker::stopThread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

DatabaseWorker::Ticket DatabaseWorker::submit(JobKind kind, quint64 scope, Work work, quint64 newScope)
{
    auto state = std::make_shared<JobState>();
    state->promise.start();
    Ticket ticket{state->promise.future(), std::shared_ptr<const std::exception_ptr>(state, &state->error)};
    Job job{kind, scope, newScope, std::move(work), state};
    // Creating an object does no work: the thread starts with the first job, and closing an object
    // that never ran one needs no thread.
    if (!m_thread.joinable()) {
        if (kind == JobKind::close || m_finished) {
            finish(job, m_finished ? std::make_exception_ptr(SqliteConnection::closedError()) : nullptr);
            m_finished = true;
            m_connection.close();
            return ticket;
        }
        m_thread = std::thread([this] { loop(); });
        StartedWorkers& started = startedWorkers();
        std::lock_guard lock(started.mutex);
        if (!std::exchange(started.stopAtEnd, true))
            qAddPostRoutine(&DatabaseWorker::stopAllAtApplicationEnd);
        started.workers.push_back(this);
    }
    {
        std::lock_guard lock(m_mutex);
        if (!m_finished) {
            m_queue.push_back(std::move(job));
            job.state.reset();
        }
    }
    if (job.state)
        finish(job, std::make_exception_ptr(SqliteConnection::closedError()));
    else
        m_wake.notify_one();
    return ticket;
}

bool DatabaseWorker::takeRunnable(Job& job, bool& orphaned)
{
    const quint64 active = m_openScopes.empty() ? 0 : m_openScopes.back();
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        const bool runnable = it->scope == active;
        orphaned = it->scope != 0 &&
                   std::find(m_openScopes.begin(), m_openScopes.end(), it->scope) == m_openScopes.end();
        if (runnable || orphaned) {
            job = std::move(*it);
            m_queue.erase(it);
            return true;
        }
    }
    return false;
}

void DatabaseWorker::loop()
{
    for (;;) {
        Job job;
        bool orphaned = false;
        {
            std::unique_lock lock(m_mutex);
            const auto ready = [&] { return m_finished || takeRunnable(job, orphaned) || m_stopping; };
            if (m_holdsMemory && m_openScopes.empty()) {
                if (!m_wake.wait_for(lock, kIdleBeforeRelease, ready)) {
                    lock.unlock();
                    m_holdsMemory = false;
                    m_connection.releaseIdleMemory();
                    releaseFreedHeapLater();
                    continue;
                }
            } else {
                m_wake.wait(lock, ready);
            }
            if (!job.state) {
                // Closed, or the owner is gone: nothing queued can run any more.
                m_finished = true;
                std::deque<Job> rest;
                rest.swap(m_queue);
                lock.unlock();
                for (Job& left : rest)
                    finish(left, std::make_exception_ptr(SqliteConnection::closedError()));
                m_connection.close();
                return;
            }
        }
        run(job, orphaned);
        m_holdsMemory = true;
        if (job.kind == JobKind::close && !orphaned) {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
    }
}

QString DatabaseWorker::savepointName(quint64 scope)
{
    return QStringLiteral("corvane_%1").arg(scope);
}

void DatabaseWorker::run(Job& job, bool orphaned)
{
    std::exception_ptr error;
    try {
        if (orphaned)
            throw DatabaseError(QStringLiteral("The transaction of this statement has already ended."));
        switch (job.kind) {
        case JobKind::statement:
            m_connection.ensureOpen();
            // SQLite ends a transaction by itself after some errors; what follows must not run outside it.
            if (job.scope != 0 && !m_connection.inTransaction())
                throw DatabaseError(
                    QStringLiteral("The transaction was rolled back after an earlier error."));
            job.work(m_connection);
            break;
        case JobKind::begin:
            m_connection.begin(m_openScopes.empty() ? QString() : savepointName(job.newScope));
            m_openScopes.push_back(job.newScope);
            break;
        case JobKind::commit:
        case JobKind::rollback: {
            // The transaction ends here whatever the outcome.
            m_openScopes.pop_back();
            const QString savepoint = m_openScopes.empty() ? QString() : savepointName(job.scope);
            if (job.kind == JobKind::commit)
                m_connection.commit(savepoint);
            else
                m_connection.rollback(savepoint);
            break;
        }
        case JobKind::close:
            m_connection.close();
            break;
        }
    } catch (...) {
        error = std::current_exception();
    }
    finish(job, error);
}

void DatabaseWorker::finish(Job& job, std::exception_ptr error)
{
    job.state->error = std::move(error);
    job.state->promise.finish();
}

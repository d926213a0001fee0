/*
 * Turns a callable on a SqliteConnection into a job for the database's worker, and into a
 * coroutine that resumes with the job's result or throws its exception. run() passes the
 * database's own worker and scope to runOn(); runAtomically() wraps the callable in
 * connection.atomically() and goes through run().
 */
#pragma once

// How AppDatabase hands work to its worker and waits for it; included by its sources only.

#include "AppDatabase.h"
#include "DatabaseWorker.h"

#include <qcoro/qcorofuture.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// The worker comes by value, so the coroutine frame keeps it alive across the co_await.
template<class Work>
QCoro::Task<AppDatabase::ResultOf<Work>> AppDatabase::runOn(std::shared_ptr<DatabaseWorker> worker,
                                                            quint64 scope, Work work)
{
    using Result = ResultOf<Work>;
    if (worker->isClosedForCallers())
        throw SqliteConnection::closedError();
    if constexpr (std::is_void_v<Result>) {
        const auto ticket = worker->submit(DatabaseWorker::JobKind::statement, scope, std::move(work));
        co_await ticket.done;
        if (*ticket.error)
            std::rethrow_exception(*ticket.error);
    } else {
        // Written on the worker before the job finishes, read here after.
        auto result = std::make_shared<std::optional<Result>>();
        // The job shares ownership of the slot, so its write has a target even if this coroutine
        // is destroyed first.
        const auto ticket =
            worker->submit(DatabaseWorker::JobKind::statement, scope,
                           [result, work = std::move(work)](SqliteConnection& connection) mutable {
                               result->emplace(work(connection));
                           });
        co_await ticket.done;
        if (*ticket.error)
            std::rethrow_exception(*ticket.error);
        co_return std::move(**result);
    }
}

template<class Work> QCoro::Task<AppDatabase::ResultOf<Work>> AppDatabase::run(Work work)
{
    return runOn(m_worker, m_scope, std::move(work));
}

template<class Work> QCoro::Task<void> AppDatabase::runAtomically(Work work)
{
    // The lambda returns nothing, so run() takes the void branch and a result of work is dropped.
    return run([work = std::move(work)](SqliteConnection& connection) mutable {
        connection.atomically([&] { work(connection); });
    });
}

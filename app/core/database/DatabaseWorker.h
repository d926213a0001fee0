#pragma once

#include "SqliteConnection.h"

#include <QFuture>
#include <QPromise>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The background thread of one AppDatabase object: it owns that object's SQLite connection and runs its
// jobs one at a time in the order they were submitted.
//
// Every job belongs to a scope: 0 outside transactions, or the number of the transaction that issued it.
// While a transaction is open only the jobs of the innermost open transaction run; the others wait in
// the queue, in order, until it ends. A job whose transaction has already ended fails.
class DatabaseWorker {
public:
    enum class JobKind {
        statement,
        begin,    // opens the transaction `newScope` inside the job's scope
        commit,   // ends the job's own transaction
        rollback, // ends the job's own transaction, undoing it
        close,
    };

    using Work = std::function<void(SqliteConnection&)>;

    // Completion of one job: `done` finishes after the job ran; `error` holds its failure.
    struct Ticket {
        QFuture<void> done;
        std::shared_ptr<const std::exception_ptr> error;
    };

    explicit DatabaseWorker(SqliteConnection::PathResolver resolvePath);
    // Closes the connection and waits for the thread to end. Jobs keep their object's worker alive, so
    // by now nothing is left to wait for.
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    // UI thread only.
    Ticket submit(JobKind kind, quint64 scope, Work work = {}, quint64 newScope = 0);

    // Scope numbers for new transactions; UI thread only.
    quint64 nextScope() { return ++m_lastScope; }

    // Runs what is queued and ends every started thread; later jobs fail as after a close. Called as the
    // application object is destroyed, before the process's exit tears down what the jobs use.
    static void stopAllAtApplicationEnd();

    // The object's close(): later statements fail at once; transaction ends still run.
    void markClosed() { m_closedForCallers = true; }
    bool isClosedForCallers() const { return m_closedForCallers; }

private:
    struct JobState {
        QPromise<void> promise;
        std::exception_ptr error;
    };
    struct Job {
        JobKind kind = JobKind::statement;
        quint64 scope = 0;
        quint64 newScope = 0;
        Work work;
        std::shared_ptr<JobState> state;
    };

    void stopThread();
    void loop();
    // Under m_mutex: the first job allowed to run now, or none.
    bool takeRunnable(Job& job, bool& orphaned);
    void run(Job& job, bool orphaned);
    static void finish(Job& job, std::exception_ptr error);
    static QString savepointName(quint64 scope);

    SqliteConnection m_connection;     // worker thread only
    std::vector<quint64> m_openScopes; // worker thread only; innermost last

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    bool m_holdsMemory = false; // worker thread only: statements ran since the last release
    bool m_finished = false;

    quint64 m_lastScope = 0;
    bool m_closedForCallers = false;

    std::thread m_thread;
};

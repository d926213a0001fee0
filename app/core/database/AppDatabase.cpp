/*
 * Runs transactions and raw reads as jobs on a worker that an object shares with its transaction
 * handles. Each job carries a scope that says which transaction it belongs to. transaction()
 * begins a new scope inside the current one, lets the action work through a handle bound to it,
 * and then submits a commit or a rollback. selectRows() does all its work on a statement within a
 * single job.
 */
#include "AppDatabase.h"

#include "AppDatabaseRun.h"
#include "core/platform/PlatformFolders.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The raw read accepts one statement that reads and yields rows: a transaction command, an ATTACH or a
// write does not run here.
bool isPlainQuery(const SqliteStatement& statement)
{
    static const QRegularExpression leadingKeyword(QStringLiteral("^\\s*(SELECT|WITH|VALUES)\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
    return statement.isReadOnly() && statement.columnCount() > 0 &&
           leadingKeyword.match(statement.sql()).hasMatch();
}

} // namespace

// The path goes in as a function, so constructing the object does not look up the folder.
AppDatabase::AppDatabase()
    : m_worker(std::make_shared<DatabaseWorker>(&AppDatabase::defaultFilePath))
{
}

AppDatabase::AppDatabase(QString filePath)
    : m_worker(std::make_shared<DatabaseWorker>([filePath = std::move(filePath)] { return filePath; }))
{
}

AppDatabase::AppDatabase(std::shared_ptr<DatabaseWorker> worker, quint64 scope)
    : m_worker(std::move(worker))
    , m_scope(scope)
{
}

AppDatabase::~AppDatabase()
{
    // A handle shares its worker with the outer object, so closing here would end the connection
    // at the end of each transaction.
    if (m_scope == 0)
        close();
}

QString AppDatabase::defaultFilePath()
{
    const QString folder = PlatformFolders::documents();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QLatin1String(fileName));
}

void AppDatabase::close()
{
    if (m_worker->isClosedForCallers())
        return;
    // Marked before the job is queued, so a transaction() call made from here on is refused at
    // once. A second close() returns above and queues nothing.
    m_worker->markClosed();
    m_worker->submit(DatabaseWorker::JobKind::close, 0);
}

QCoro::Task<void> AppDatabase::transaction(TransactionAction action)
{
    // Only locals after the first wait: this object may be gone by then.
    const std::shared_ptr<DatabaseWorker> worker = m_worker;
    const quint64 outer = m_scope;
    if (worker->isClosedForCallers())
        throw SqliteConnection::closedError();
    const quint64 scope = worker->nextScope();
    // Queued in the outer scope, which it nests in; the new scope exists for the statements that
    // follow.
    const auto begun = worker->submit(DatabaseWorker::JobKind::begin, outer, {}, scope);
    co_await begun.done;
    if (*begun.error)
        std::rethrow_exception(*begun.error);

    AppDatabase handle(worker, scope);
    std::exception_ptr failure;
    try {
        co_await action(handle);
    } catch (...) {
        // Kept for later, since C++ allows no co_await inside a catch block and the rollback has
        // to be awaited.
        failure = std::current_exception();
    }
    const auto ended =
        worker->submit(failure ? DatabaseWorker::JobKind::rollback : DatabaseWorker::JobKind::commit, scope);
    co_await ended.done;
    // The action's error comes first, so a rollback that fails as well does not hide it.
    if (failure)
        std::rethrow_exception(failure);
    if (*ended.error)
        std::rethrow_exception(*ended.error);
}

QCoro::Task<QList<QVariantMap>> AppDatabase::selectRows(QString sql, QVariantList arguments)
{
    return run([sql = std::move(sql), arguments = std::move(arguments)](SqliteConnection& connection) {
        SqliteStatement statement = connection.prepareOnce(sql);
        if (!isPlainQuery(statement))
            throw DatabaseError(QStringLiteral("Only a read-only SELECT may be run as a raw read."));
        // SQLite numbers parameters from 1, so argument 0 binds to parameter 1.
        for (qsizetype i = 0; i < arguments.size(); ++i)
            statement.bindVariant(int(i) + 1, arguments.at(i));
        QStringList names;
        for (int column = 0; column < statement.columnCount(); ++column)
            names.append(statement.columnName(column));
        QList<QVariantMap> rows;
        while (statement.step()) {
            QVariantMap row;
            // Two columns of the same name share one key and the later value wins; a join needs
            // aliases to keep both.
            for (int column = 0; column < names.size(); ++column)
                row.insert(names.at(column), statement.value(column));
            rows.append(std::move(row));
        }
        return rows;
    });
}

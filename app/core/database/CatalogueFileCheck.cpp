#include "CatalogueFileCheck.h"

#include "SqliteConnection.h"

#include "core/async/BackgroundWorker.h"
#include "core/logging/Logging.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

} // namespace

namespace CatalogueFileCheck {

CatalogueFileState inspect(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return CatalogueFileState::missing;
    if (info.size() == 0)
        return CatalogueFileState::empty;
    sqlite3* db = nullptr;
    SqliteConnection::configureLibrary();
    // Read-write without create: a read-only opening cannot use the write-ahead log's index.
    int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    bool sound = code == SQLITE_OK;
    if (sound) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        // The quick check reads every page but skips the slow index comparisons of a full one.
        code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
        sound = code == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW &&
                qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok") == 0;
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return CatalogueFileState::sound; // in use elsewhere: not a verdict on the file
    return sound ? CatalogueFileState::sound : CatalogueFileState::damaged;
}

QString setAside(const QString& path, const QDateTime& now)
{
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, aside)) {
        qCWarning(lcDatabase) << "The damaged catalogue could not be set aside";
        return QString();
    }
    for (const char* suffix : kCompanions) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion) && !QFile::rename(companion, aside + QLatin1String(suffix)))
            QFile::remove(companion);
    }
    return aside;
}

QCoro::Task<CatalogueFileState> inspectInBackground(QString path)
{
    // Named before the co_await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
    auto work = [path] { return inspect(path); };
    co_return co_await runInBackground(std::move(work));
}

QCoro::Task<Outcome> setAsideIfUnreadable(QString path, CatalogueFileState state)
{
    Outcome outcome;
    outcome.state = state;
    // An empty file opens as an empty catalogue: it is set aside too, so nothing reads it as a library.
    if (state != CatalogueFileState::damaged && state != CatalogueFileState::empty)
        co_return outcome;
    auto work = [path] { return setAside(path, QDateTime::currentDateTimeUtc()); };
    outcome.asidePath = co_await runInBackground(std::move(work));
    if (state == CatalogueFileState::damaged)
        qCWarning(lcDatabase) << "The catalogue file could not be read as a database; set aside";
    co_return outcome;
}

QCoro::Task<Outcome> checkAndSetAside(QString path)
{
    const CatalogueFileState state = co_await inspectInBackground(path);
    co_return co_await setAsideIfUnreadable(std::move(path), state);
}

} // namespace CatalogueFileCheck

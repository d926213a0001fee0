#include "SqlitePreferencesStore.h"

#include "PreferenceEncoding.h"
#include "PreferencesDatabase.h"
#include "core/async/BackgroundWorker.h"
#include "core/async/RequestGuard.h"
#include "core/logging/Logging.h"

#include <QDateTime>
#include <QFile>
#include <QThreadPool>

namespace {

// Renames a file that is not a preferences database, with its journal files, so that the user's data stays
// for inspection; none when it could not be moved.
std::optional<QString> moveAside(const QString& filePath)
{
    const QString aside = filePath + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (!QFile::rename(filePath, aside))
        return std::nullopt;
    // Left in place, the old journal would be replayed into the new file.
    for (const QLatin1String suffix : {QLatin1String("-wal"), QLatin1String("-shm")}) {
        const QString journal = filePath + suffix;
        if (QFile::exists(journal) && !QFile::rename(journal, aside + suffix))
            QFile::remove(journal);
    }
    return aside;
}

void warnNotKept(const PreferencesError& error)
{
    qCWarning(lcPreferences) << "Preferences will not be kept:" << error.what();
}

std::unique_ptr<PreferencesDatabase> openEmpty(const QString& filePath)
{
    try {
        return std::make_unique<PreferencesDatabase>(filePath);
    } catch (const PreferencesError& error) {
        warnNotKept(error);
        return nullptr;
    }
}

// The app starts whatever state the file is in: an unreadable file is replaced by an empty one, and a file
// that cannot be opened leaves the store in memory only.
std::unique_ptr<PreferencesDatabase> openAndRead(const QString& filePath,
                                                 QHash<QString, PreferenceValue>& values)
{
    try {
        auto database = std::make_unique<PreferencesDatabase>(filePath);
        values = database->readAll();
        return database;
    } catch (const UnreadablePreferencesFile& error) {
        const QString reason = QString::fromUtf8(error.what());
        const std::optional<QString> aside = moveAside(filePath);
        if (!aside) {
            qCWarning(lcPreferences).noquote()
                << QStringLiteral("The preferences file is unreadable (%1) and could not be moved aside; "
                                  "preferences will not be kept")
                       .arg(reason);
            return nullptr;
        }
        qCWarning(lcPreferences).noquote()
            << QStringLiteral("The preferences file is unreadable (%1); moved it to %2 and starting empty")
                   .arg(reason, *aside);
    } catch (const PreferencesError& error) {
        warnNotKept(error);
        return nullptr;
    }
    return openEmpty(filePath);
}

} // namespace

SqlitePreferencesStore::SqlitePreferencesStore(QString filePath, QObject* parent)
    : PreferencesStore(parent)
    , m_database(openAndRead(filePath, m_values))
    , m_writer(std::make_unique<QThreadPool>())
{
    m_writer->setMaxThreadCount(1);
    m_writer->setExpiryTimeout(-1);
}

SqlitePreferencesStore::~SqlitePreferencesStore()
{
    // Writes under way finish before the connection closes.
    m_writer->waitForDone();
}

std::optional<PreferenceValue> SqlitePreferencesStore::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

QStringList SqlitePreferencesStore::keys() const
{
    return m_values.keys();
}

QCoro::Task<void> SqlitePreferencesStore::set(const QString& key, PreferenceValue value)
{
    // The caller's key may be a temporary: keep a copy across the suspension.
    const QString stored = key;
    const RequestGuard guard(this);
    const quint64 write = ++m_writesIssued;
    const EncodedPreference encoded = encodePreference(value);
    PreferencesDatabase& database = writableDatabase();
    // The writer gets references into this frame, which lives until the write has ended.
    co_await runInBackground([&database, &stored, &encoded] { database.write(stored, encoded); },
                             m_writer.get());
    if (!guard || !isNewestCommitted(stored, write))
        co_return;
    m_values.insert(stored, std::move(value));
    emit valueChanged(stored);
}

QCoro::Task<void> SqlitePreferencesStore::remove(const QString& key)
{
    const QString removed = key;
    const RequestGuard guard(this);
    const quint64 write = ++m_writesIssued;
    PreferencesDatabase& database = writableDatabase();
    co_await runInBackground([&database, &removed] { database.remove(removed); }, m_writer.get());
    if (!guard || !isNewestCommitted(removed, write))
        co_return;
    m_values.remove(removed);
    emit valueChanged(removed);
}

PreferencesDatabase& SqlitePreferencesStore::writableDatabase() const
{
    if (!m_database)
        throw PreferencesError("the preferences file is not available");
    return *m_database;
}

bool SqlitePreferencesStore::isNewestCommitted(const QString& key, quint64 write)
{
    // A write that ended before its caller awaited it resumes at once, possibly ahead of an older write to
    // the same key whose completion is still queued to this thread; the older one must not win in memory.
    quint64& newest = m_newestCommitted[key];
    if (write < newest)
        return false;
    newest = write;
    return true;
}

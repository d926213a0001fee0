/*
 * Exercises SqlitePreferencesStore on real files in a temporary folder: typed values across a
 * reopen, change signals, write order, damaged files, refused writes, file modes and disk syncs.
 * Writes are QCoro tasks; failureOf() runs one to its end and turns a PreferencesError into text,
 * so a test can expect either outcome. Two tests touch state of the whole process, so their places
 * in the class matter. The allocation counter test comes first, and the sync test, which replaces
 * SQLite's default file system for later connections, comes last.
 */
#include "AwaitTask.h"
#include "FileModes.h"
#include "preferences/SqlitePreferencesStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// Lets a PreferenceValue travel through the QTest data table, which holds its cells as QVariant.
Q_DECLARE_METATYPE(PreferenceValue)

namespace QTest {
// QCOMPARE prints both sides with this when they differ. The type name comes first, so the integer
// 12 reads: integer 12, and the text reads: text "12". The string is made with qstrdup because
// QTest releases it with delete[].
template<> char* toString(const PreferenceValue& value)
{
    // Indexed by value.index(), so the order has to match the alternatives of PreferenceValue, and
    // a new alternative needs a new name here.
    static const char* const types[] = {"text", "integer", "real", "boolean", "text list"};
    const QString shown = std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Integers and booleans share the last branch, where true is shown as 1. Reals get 17
            // significant digits, enough to tell any two different doubles apart.
            if constexpr (std::is_same_v<T, QString>)
                return QStringLiteral("\"%1\"").arg(v);
            else if constexpr (std::is_same_v<T, QStringList>)
                return QStringLiteral("[\"%1\"]").arg(v.join(QStringLiteral("\", \"")));
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(v, 'g', 17);
            else
                return QString::number(v);
        },
        value);
    return qstrdup(
        QStringLiteral("%1 %2").arg(QLatin1String(types[value.index()]), shown).toUtf8().constData());
}
} // namespace QTest

namespace {

const QString kFileName = QStringLiteral("preferences.sqlite");

// Counts the disk syncs SQLite asks for: a shim over the default file system that every connection
// opened after install() goes through.
namespace SyncCounter {

// Atomic, so that syncs can be counted on whichever thread SQLite makes them and read from the
// test's thread.
std::atomic<int> syncs{0};
// The file system that was the default before install(). Null means that the shim is not installed
// yet.
sqlite3_vfs* real = nullptr;
// The shim and its method table are static because SQLite keeps pointers to them, not copies, for
// as long as they are in use.
sqlite3_vfs shim{};
sqlite3_io_methods methods{};

// SQLite knows only the base part and casts between it and the whole, so base has to stay the
// first member. The real file object lies directly behind this struct in the same block of memory.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};

// Valid only for files that open() below has filled in, since it casts back to the wrapper.
sqlite3_file* inner(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->inner;
}

// Opens the real file into the memory behind the wrapper and gives SQLite the wrapper with the
// counting methods. Where File takes 16 bytes, the real file object begins at byte 16 of the
// block.
int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* wrapped = reinterpret_cast<File*>(file);
    wrapped->inner = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    // The real file system is passed its own structure rather than the shim, as its functions may
    // look up their data there.
    const int opened = real->xOpen(real, name, wrapped->inner, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    wrapped->base.pMethods = opened == SQLITE_OK ? &methods : nullptr;
    return opened;
}

void install()
{
    // A second pass would find the shim as the default and store it in real; open() would then
    // call itself without end.
    if (real)
        return;
    real = sqlite3_vfs_find(nullptr);
    // The copy keeps everything that is not replaced below, such as deleting a file or checking
    // access, on the default file system's own functions.
    shim = *real;
    shim.zName = "sync-counter";
    // SQLite reserves this many bytes for each file. The sum has to cover both objects, or the
    // real file system would write past the end of the block.
    shim.szOsFile = int(sizeof(File)) + real->szOsFile;
    shim.xOpen = open;
    // Every call goes on to the real file; version 3 keeps WAL's shared memory and memory mapping.
    methods.iVersion = 3;
    // The memory of both file objects belongs to SQLite, so there is nothing to free after the
    // real close.
    methods.xClose = [](sqlite3_file* f) {
        sqlite3_file* in = inner(f);
        return in->pMethods->xClose(in);
    };
    methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return inner(f)->pMethods->xRead(inner(f), b, n, o);
    };
    methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return inner(f)->pMethods->xWrite(inner(f), b, n, o);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
        return inner(f)->pMethods->xTruncate(inner(f), n);
    };
    // The one method that does more than pass the call on. It counts first, so a sync that fails
    // is counted too.
    methods.xSync = [](sqlite3_file* f, int flags) {
        ++syncs;
        return inner(f)->pMethods->xSync(inner(f), flags);
    };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
        return inner(f)->pMethods->xFileSize(inner(f), n);
    };
    methods.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return inner(f)->pMethods->xCheckReservedLock(inner(f), r);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return inner(f)->pMethods->xFileControl(inner(f), op, a);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
    };
    methods.xShmMap = [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
        return inner(f)->pMethods->xShmMap(inner(f), i, n, e, p);
    };
    methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
        return inner(f)->pMethods->xShmLock(inner(f), o, n, fl);
    };
    methods.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int d) { return inner(f)->pMethods->xShmUnmap(inner(f), d); };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return inner(f)->pMethods->xFetch(inner(f), o, n, p);
    };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return inner(f)->pMethods->xUnfetch(inner(f), o, p);
    };
    // The 1 makes the shim the default, so connections that name no file system use it. It stays
    // registered for the rest of the process.
    sqlite3_vfs_register(&shim, 1);
}

} // namespace SyncCounter

// Runs a write to its end: the PreferencesError it failed with, none when it succeeded.
std::optional<QString> failureOf(QCoro::Task<void> write)
{
    // Only PreferencesError counts as a refused write; another exception passes through to the
    // caller. A failure with an empty message is still a failure, because the optional then holds
    // a value.
    try {
        awaitTask(std::move(write));
        return std::nullopt;
    } catch (const PreferencesError& failure) {
        return QString::fromUtf8(failure.what());
    }
}

// For writes that have to work: the reason for a failure goes to the log, since the QVERIFY around
// the call would show only that it was false.
bool succeeds(QCoro::Task<void> write)
{
    if (const auto failure = failureOf(std::move(write))) {
        qWarning() << "The write failed:" << *failure;
        return false;
    }
    return true;
}

// Lets key lists be compared without relying on the order in which the store returns them.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Runs statements on the file through a connection of the test's own, as another process would.
void executeOn(const QString& filePath, const char* sql)
{
    sqlite3* connection = nullptr;
    // A failed check leaves only this function, not the test that called it. A caller that must
    // not go on asks QTest::currentTestFailed().
    QCOMPARE(sqlite3_open(filePath.toUtf8().constData(), &connection), SQLITE_OK);
    // Closes the connection on every way out from here, so it does not stay open beside the
    // store's own.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(connection, &sqlite3_close);
    char* error = nullptr;
    const int code = sqlite3_exec(connection, sql, nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text. After a success the pointer is null, which
    // gives a null string.
    const QString message = QString::fromUtf8(error);
    sqlite3_free(error);
    QVERIFY2(code == SQLITE_OK, qPrintable(message));
}

// Corruption is how a file is spoilt before a store opens it, Operation is the write that is
// tried, and Sabotage is what happens to the file of an open store before that write.
enum class Corruption { RandomBytes, ForeignTable, DamagedPages };
enum class Operation { Set, Remove };
// None is for a write that has to fail because of its value while the file is in order.
enum class Sabotage { None, ReplacedByFolder, Deleted, RefusedByDatabase };

} // namespace

// Placed after the unnamed namespace closes, because the macro has to be used at global scope.
Q_DECLARE_METATYPE(Corruption)
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Sabotage)

class SqlitePreferencesStoreTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    // First: it needs a process in which SQLite has not been used yet.
    void theFirstConnectionLeavesTheLibraryWithoutAllocationCounters();
    void valueKeepsItsTypeAcrossReopen_data();
    void valueKeepsItsTypeAcrossReopen();
    void valueChangedFollowsTheWrite();
    void removalAndKeysLastAcrossReopen();
    void writesIssuedWithoutAwaitingLandInOrder();
    void unreadableFileIsMovedAsideAndTheStoreStartsEmpty_data();
    void unreadableFileIsMovedAsideAndTheStoreStartsEmpty();
    void unopenableFileLeavesAStoreThatRefusesWrites();
    void failedWriteKeepsThePreviousValue_data();
    void failedWriteKeepsThePreviousValue();
    void refusedWriteLeavesTheStoreUsable();
    void filesAreReadableByTheUserAlone();
    void newFileIsMadeWithoutWaitingForTheDiskButWritesWait();

private:
    // Each call builds a new store on the same path. Tests reset the old store before they reopen,
    // so what the new one reports has come from the file.
    std::unique_ptr<SqlitePreferencesStore> open() const
    {
        return std::make_unique<SqlitePreferencesStore>(filePath());
    }
    QString filePath() const { return m_dir->filePath(kFileName); }

    // Stores are locals of the tests, so they are gone before their folder is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void SqlitePreferencesStoreTest::init()
{
    // QTest runs init() before each test function and each data row, so each starts in an empty
    // folder. The assignment destroys the previous QTemporaryDir, which deletes its folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void SqlitePreferencesStoreTest::theFirstConnectionLeavesTheLibraryWithoutAllocationCounters()
{
    // The preferences file is the first the app opens; SQLite takes its settings only before that.
    auto store = open();
    QVERIFY(succeeds(store->set(QStringLiteral("player/volume"), PreferenceValue(qint64(40)))));
    // The store is still open and holds memory from SQLite, so zero means that the counters are
    // off, not that nothing is allocated.
    QCOMPARE(sqlite3_memory_used(), sqlite3_int64(0));
}

void SqlitePreferencesStoreTest::valueKeepsItsTypeAcrossReopen_data()
{
    QTest::addColumn<PreferenceValue>("value");

    QTest::newRow("integer 12") << PreferenceValue(qint64(12));
    // The same characters as the integer above, so a store that kept only the text could not tell
    // the two apart.
    QTest::newRow("text \"12\"") << PreferenceValue(QStringLiteral("12"));
    // A double cannot hold 9223372036854775807 exactly, so a detour through a real would change
    // it.
    QTest::newRow("largest integer") << PreferenceValue(std::numeric_limits<qint64>::max());
    QTest::newRow("negative integer") << PreferenceValue(qint64(-7));
    QTest::newRow("real 0.1") << PreferenceValue(0.1);
    QTest::newRow("real 1e300") << PreferenceValue(1e300);
    // Has to come back as a real, although it equals the integer 2.
    QTest::newRow("whole real 2.0") << PreferenceValue(2.0);
    QTest::newRow("smallest real") << PreferenceValue(std::numeric_limits<double>::denorm_min());
    QTest::newRow("true") << PreferenceValue(true);
    QTest::newRow("false") << PreferenceValue(false);
    QTest::newRow("empty text") << PreferenceValue(QString(QLatin1String("")));
    QTest::newRow("unicode text") << PreferenceValue(QStringLiteral("Grüße – 東京 🎬 مرحبا"));
    // The items contain separators, quotes, brackets, a backslash and a line break, which a
    // plainly joined list would split or garble.
    QTest::newRow("text list with tricky items") << PreferenceValue(
        QStringList{QStringLiteral("a,b"), QStringLiteral("\"quoted\""), QStringLiteral("line\nbreak"),
                    QString(QLatin1String("")), QStringLiteral("[\"json\"]"), QStringLiteral("back\\slash"),
                    QStringLiteral(" spaced "), QStringLiteral("🎬")});
    QTest::newRow("text list of one empty item") << PreferenceValue(QStringList{QString(QLatin1String(""))});
    QTest::newRow("empty text list") << PreferenceValue(QStringList{});
}

void SqlitePreferencesStoreTest::valueKeepsItsTypeAcrossReopen()
{
    QFETCH(PreferenceValue, value);
    const QString key = QStringLiteral("player/value");

    auto store = open();
    QVERIFY(succeeds(store->set(key, value)));
    QCOMPARE(store->value(key).value_or(PreferenceValue()), value);
    store.reset();

    store = open();
    const auto reread = store->value(key);
    // Presence is checked on its own, so that a lost key is not taken for a stored value.
    QVERIFY(reread);
    QCOMPARE(*reread, value);
}

void SqlitePreferencesStoreTest::valueChangedFollowsTheWrite()
{
    const QString key = QStringLiteral("ui/theme");
    auto store = open();
    QList<std::optional<PreferenceValue>> seenAtSignal;
    // Reads the store from inside the signal. Reading only after the write has ended would not
    // show whether the value was already in place when listeners were called.
    connect(store.get(), &PreferencesStore::valueChanged, this,
            [&](const QString& changed) { seenAtSignal.append(store->value(changed)); });
    QSignalSpy changes(store.get(), &PreferencesStore::valueChanged);

    QVERIFY(succeeds(store->setString(key, QStringLiteral("dark"))));
    QVERIFY(succeeds(store->remove(key)));

    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toString(), key);
    QCOMPARE(changes.at(1).at(0).toString(), key);
    // Listeners read the new state when they hear of it.
    QVERIFY(seenAtSignal ==
            (QList<std::optional<PreferenceValue>>{PreferenceValue(QStringLiteral("dark")), std::nullopt}));
}

void SqlitePreferencesStoreTest::removalAndKeysLastAcrossReopen()
{
    auto store = open();
    QVERIFY(succeeds(store->setInt(QStringLiteral("a"), 1)));
    QVERIFY(succeeds(store->setString(QStringLiteral("b"), QStringLiteral("two"))));
    QVERIFY(succeeds(store->setBool(QStringLiteral("c"), true)));
    QVERIFY(succeeds(store->remove(QStringLiteral("b"))));
    // Removing what is not there succeeds.
    QVERIFY(succeeds(store->remove(QStringLiteral("never stored"))));
    QCOMPARE(sorted(store->keys()), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    store.reset();

    store = open();
    QCOMPARE(sorted(store->keys()), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    QVERIFY(!store->contains(QStringLiteral("b")));
    QCOMPARE(store->getInt(QStringLiteral("a")), std::optional<qint64>(1));
}

void SqlitePreferencesStoreTest::writesIssuedWithoutAwaitingLandInOrder()
{
    const QString counter = QStringLiteral("counter");
    const QString pair = QStringLiteral("pair");
    const QString gone = QStringLiteral("gone");
    constexpr int writes = 200;

    auto store = open();
    // Holds the tasks so that all 402 writes are issued before the first one is awaited.
    std::vector<QCoro::Task<void>> issued;
    for (int i = 0; i < writes; ++i) {
        issued.push_back(store->setInt(counter, i));
        // Even turns store the key and odd turns remove it. The last turn is 199, so the key has
        // to be absent at the end; a swap of the last two writes would leave 198 behind.
        issued.push_back(i % 2 ? store->remove(gone) : store->setInt(gone, i));
    }
    issued.push_back(store->setString(pair, QStringLiteral("first")));
    issued.push_back(store->setString(pair, QStringLiteral("second")));
    for (auto& write : issued)
        QVERIFY(succeeds(std::move(write)));

    QCOMPARE(store->getInt(counter), std::optional<qint64>(writes - 1));
    QCOMPARE(store->getString(pair), std::optional<QString>(QStringLiteral("second")));
    QVERIFY(!store->contains(gone));
    store.reset();

    // The checks are repeated on a new store, since the order has to hold in the file as well as
    // in the running store.
    store = open();
    QCOMPARE(store->getInt(counter), std::optional<qint64>(writes - 1));
    QCOMPARE(store->getString(pair), std::optional<QString>(QStringLiteral("second")));
    QVERIFY(!store->contains(gone));
}

void SqlitePreferencesStoreTest::unreadableFileIsMovedAsideAndTheStoreStartsEmpty_data()
{
    QTest::addColumn<Corruption>("corruption");

    QTest::newRow("random bytes") << Corruption::RandomBytes;
    QTest::newRow("table of another shape") << Corruption::ForeignTable;
    QTest::newRow("damaged pages") << Corruption::DamagedPages;
}

void SqlitePreferencesStoreTest::unreadableFileIsMovedAsideAndTheStoreStartsEmpty()
{
    QFETCH(Corruption, corruption);

    switch (corruption) {
    case Corruption::RandomBytes: {
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray noise(8192, Qt::Uninitialized);
        // A fixed pattern, the same in each run: it begins with 13, then (7919 + 13) % 251 = 151.
        // An SQLite file begins with the letter S, so this cannot pass for one.
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        file.write(noise);
        break;
    }
    // A sound database in which only the columns are foreign. SQLite itself finds nothing wrong
    // with it.
    case Corruption::ForeignTable:
        executeOn(filePath(), "CREATE TABLE preferences (name TEXT, setting INTEGER);"
                              "INSERT INTO preferences VALUES ('volume', 3);");
        break;
    case Corruption::DamagedPages: {
        {
            // The inner block closes the store before the file is overwritten. Closing the last
            // connection writes the log back, so the main file then holds the pages to be damaged.
            auto store = open();
            // 300 values of 200 characters are 60,000 characters, well over the four pages that
            // the size check below asks for.
            for (int i = 0; i < 300; ++i)
                QVERIFY(succeeds(
                    store->setString(QStringLiteral("key %1").arg(i), QString(200, QLatin1Char('x')))));
        }
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The damage covers bytes 4096 to 16383. A longer file makes sure that it overwrites pages
        // and does not just extend the file.
        QVERIFY(file.size() > 4 * 4096);
        // Past the header page: the schema stays readable, the table's pages do not.
        QVERIFY(file.seek(4096));
        file.write(QByteArray(3 * 4096, char(0xA5)));
        break;
    }
    }
    // Catches a failure inside executeOn(), which does not end this test by itself.
    QVERIFY(!QTest::currentTestFailed());
    QFile original(filePath());
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Read before the store opens, because opening moves the file away.
    const QByteArray originalBytes = original.readAll();
    original.close();

    // The expected warning has to appear, or the test fails. The line after it makes any other
    // warning with text a failure too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable.*moved it to")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    auto store = open();
    QVERIFY(store->keys().isEmpty());

    // The rest of the name is left open, so it is matched by a pattern; there has to be exactly
    // one such file.
    const QStringList aside =
        QDir(m_dir->path()).entryList({kFileName + QStringLiteral(".corrupt-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile moved(m_dir->filePath(aside.first()));
    QVERIFY(moved.open(QIODevice::ReadOnly));
    // Byte for byte the file that was found, so nothing was repaired or rewritten before the move.
    QCOMPARE(moved.readAll(), originalBytes);

    // The fresh file works and keeps what is written.
    QVERIFY(succeeds(store->setInt(QStringLiteral("volume"), 40)));
    store.reset();
    store = open();
    QCOMPARE(store->keys(), QStringList{QStringLiteral("volume")});
    QCOMPARE(store->getInt(QStringLiteral("volume")), std::optional<qint64>(40));
}

void SqlitePreferencesStoreTest::unopenableFileLeavesAStoreThatRefusesWrites()
{
    // A folder where the file should be: nothing to move aside, nothing to open.
    QVERIFY(QDir(m_dir->path()).mkdir(kFileName));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("will not be kept")));
    auto store = open();
    QVERIFY(store->keys().isEmpty());
    QSignalSpy changes(store.get(), &PreferencesStore::valueChanged);
    QVERIFY(failureOf(store->setInt(QStringLiteral("volume"), 40)));
    // The refused value must not live on in memory either, where it would look stored until the
    // next start.
    QVERIFY(!store->contains(QStringLiteral("volume")));
    QCOMPARE(changes.count(), 0);
    // The folder stays as it was, and the listing below shows that nothing was created beside it.
    QVERIFY(QFileInfo(filePath()).isDir());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{kFileName});
}

void SqlitePreferencesStoreTest::failedWriteKeepsThePreviousValue_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Sabotage>("sabotage");
    QTest::addColumn<PreferenceValue>("newValue");

    const PreferenceValue replacement(QStringLiteral("new"));
    QTest::newRow("set, file replaced by a folder")
        << Operation::Set << Sabotage::ReplacedByFolder << replacement;
    // A removal has no use for the new value; it only fills the column.
    QTest::newRow("remove, file replaced by a folder")
        << Operation::Remove << Sabotage::ReplacedByFolder << replacement;
    QTest::newRow("set, file deleted") << Operation::Set << Sabotage::Deleted << replacement;
    QTest::newRow("set, refused by the database")
        << Operation::Set << Sabotage::RefusedByDatabase << replacement;
    QTest::newRow("remove, refused by the database")
        << Operation::Remove << Sabotage::RefusedByDatabase << replacement;
    // SQLite turns a NaN into NULL when it is bound, so it could not be read back as a real. The
    // write has to fail although the file is in order.
    QTest::newRow("set, real that is not a number")
        << Operation::Set << Sabotage::None << PreferenceValue(std::nan(""));
}

void SqlitePreferencesStoreTest::failedWriteKeepsThePreviousValue()
{
    QFETCH(Operation, operation);
    QFETCH(Sabotage, sabotage);
    QFETCH(PreferenceValue, newValue);
    const QString key = QStringLiteral("account/active");
    const PreferenceValue previous(QStringLiteral("old"));

    auto store = open();
    QVERIFY(succeeds(store->set(key, previous)));

    switch (sabotage) {
    case Sabotage::None:
        break;
    case Sabotage::ReplacedByFolder:
        // On Linux an open descriptor follows a renamed file, so a connection could go on writing
        // to the old one. The write has to fail all the same, because the file is no longer at its
        // path.
        QVERIFY(QFile::rename(filePath(), filePath() + QStringLiteral(".elsewhere")));
        QVERIFY(QDir(m_dir->path()).mkdir(kFileName));
        break;
    case Sabotage::Deleted:
        // A deleted file also stays writable through an open descriptor, and what is written there
        // vanishes on close.
        QVERIFY(QFile::remove(filePath()));
        break;
    case Sabotage::RefusedByDatabase:
        // A second connection adds the triggers while the store is open; SQLite notices the
        // changed schema at the store's next statement. RAISE(ABORT) undoes that statement and
        // reports an error.
        executeOn(filePath(), "CREATE TRIGGER refuse_insert BEFORE INSERT ON preferences "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                              "CREATE TRIGGER refuse_delete BEFORE DELETE ON preferences "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        break;
    }
    QVERIFY(!QTest::currentTestFailed());

    // Created after the first write, so only a signal from the failed one would be counted.
    QSignalSpy changes(store.get(), &PreferencesStore::valueChanged);
    const auto failure =
        failureOf(operation == Operation::Set ? store->set(key, newValue) : store->remove(key));
    QVERIFY(failure);
    QCOMPARE(store->value(key).value_or(PreferenceValue()), previous);
    QCOMPARE(changes.count(), 0);
}

void SqlitePreferencesStoreTest::refusedWriteLeavesTheStoreUsable()
{
    const QString key = QStringLiteral("volume");
    auto store = open();
    executeOn(filePath(), "CREATE TRIGGER refuse_insert BEFORE INSERT ON preferences "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    QVERIFY(failureOf(store->setInt(key, 1)));

    // Changing the schema from another connection needs the write lock, so this would also fail if
    // the refused write had left a write transaction open.
    executeOn(filePath(), "DROP TRIGGER refuse_insert;");
    QVERIFY(succeeds(store->setInt(key, 2)));
    store.reset();
    store = open();
    QCOMPARE(store->getInt(key), std::optional<qint64>(2));
}

void SqlitePreferencesStoreTest::filesAreReadableByTheUserAlone()
{
    // Under this umask a file created with the usual 0666 would become 0644, so 0600 shows that
    // the mode does not come from the umask.
    const UmaskScope usualUmask(022);
    auto store = open();
    QVERIFY(succeeds(store->setString(QStringLiteral("current_user"), QStringLiteral("{}"))));
    // The write-ahead log and its index exist while the store is open.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString path = filePath() + QLatin1String(suffix);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(fileMode(path), 0600);
    }
}

void SqlitePreferencesStoreTest::newFileIsMadeWithoutWaitingForTheDiskButWritesWait()
{
    SyncCounter::install();
    // The counter belongs to the whole process, so it is cleared right before the store is opened.
    SyncCounter::syncs = 0;
    auto store = open();
    // Shows that the file has already been made when the syncs are counted, so the zero does not
    // come from putting off its creation.
    QVERIFY(QFile::exists(filePath()));
    // A first start shows its first screen without waiting for the disk.
    QCOMPARE(SyncCounter::syncs.load(), 0);

    QVERIFY(succeeds(store->setString(QStringLiteral("ui/theme"), QStringLiteral("dark"))));
    // A value the user set is on the disk before the write reports success.
    QVERIFY(SyncCounter::syncs.load() > 0);
    store.reset();
    QCOMPARE(open()->value(QStringLiteral("ui/theme")), PreferenceValue(QStringLiteral("dark")));
}

QTEST_GUILESS_MAIN(SqlitePreferencesStoreTest)
#include "tst_sqlite_preferences_store.moc"

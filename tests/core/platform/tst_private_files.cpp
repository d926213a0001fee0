// Profile folders and files are owner-only whatever the umask, including the files SQLite makes beside a
// database (journal, WAL, shared memory).
#include "core/platform/PrivateFiles.h"

#include <FileModes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include <memory>

namespace {

// No umask, and the usual one that leaves new files readable by everyone.
void addUmaskRows()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0;
    // The literal is octal: 022 clears the write bits of group and others, so a file requested as
    // 0666 comes out as 0644 unless the tested code narrows it.
    QTest::newRow("umask 022") << 022;
}

void execute(sqlite3* connection, const char* sql)
{
    char* error = nullptr;
    const int code = sqlite3_exec(connection, sql, nullptr, nullptr, &error);
    // Copied before sqlite3_free releases SQLite's buffer; on success the pointer is still null
    // and gives an empty message.
    const QString message = QString::fromUtf8(error);
    sqlite3_free(error);
    QVERIFY2(code == SQLITE_OK, qPrintable(message));
}

} // namespace

class PrivateFilesTest : public QObject {
    Q_OBJECT

private slots:
    void newFoldersAreOwnerOnly_data();
    void newFoldersAreOwnerOnly();
    void existingOpenFolderIsRestricted();
    void databaseAndItsCompanionsAreOwnerOnly_data();
    void databaseAndItsCompanionsAreOwnerOnly();
    void existingOpenDatabaseFilesAreRestricted();
};

void PrivateFilesTest::newFoldersAreOwnerOnly_data()
{
    addUmaskRows();
}

void PrivateFilesTest::newFoldersAreOwnerOnly()
{
    QFETCH(int, mask);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Neither "share" nor the folder below it exists yet, so one ensureFolder call has to create
    // both levels, and both modes are checked.
    const QString parent = root.filePath(QStringLiteral("share"));
    const QString folder = parent + QStringLiteral("/corvane");
    {
        // The block limits the mask to the ensureFolder call; the checks run after the scope
        // object is gone.
        const UmaskScope scope(mask);
        QVERIFY(PrivateFiles::ensureFolder(folder));
    }
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(fileMode(folder), 0700);
    QCOMPARE(fileMode(parent), 0700);
}

void PrivateFilesTest::existingOpenFolderIsRestricted()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("corvane"));
    QVERIFY(QDir().mkdir(folder));
    // What mkdir leaves depends on the umask of the test run, so the open mode is set explicitly
    // to give a known start.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    QVERIFY(PrivateFiles::ensureFolder(folder));
    QCOMPARE(fileMode(folder), 0700);
}

void PrivateFilesTest::databaseAndItsCompanionsAreOwnerOnly_data()
{
    addUmaskRows();
}

void PrivateFilesTest::databaseAndItsCompanionsAreOwnerOnly()
{
    QFETCH(int, mask);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString path = root.filePath(QStringLiteral("catalogue.sqlite"));
    // Unlike in the folder test, the mask stays in force to the end, because SQLite creates its
    // companion files later, during execute().
    const UmaskScope scope(mask);
    QVERIFY(PrivateFiles::prepareDatabaseFile(path));
    QCOMPARE(fileMode(path), 0600);

    sqlite3* connection = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &connection,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    // The connection must stay open through the loop below: closing the last connection to a WAL
    // database normally removes the -wal and -shm files.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(connection, &sqlite3_close);
    // Writing in WAL mode is what brings the -wal and -shm files into being.
    execute(connection, "PRAGMA journal_mode = WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1);");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QCOMPARE(fileMode(file), 0600);
    }
}

void PrivateFilesTest::existingOpenDatabaseFilesAreRestricted()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString path = root.filePath(QStringLiteral("preferences.sqlite"));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile file(path + QLatin1String(suffix));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(::chmod(QFile::encodeName(file.fileName()).constData(), 0644) == 0);
    }
    // Only the database path is passed, yet the companions opened to 0644 above must be narrowed
    // by the same call.
    QVERIFY(PrivateFiles::prepareDatabaseFile(path));
    for (const char* suffix : {"", "-wal", "-shm"})
        QCOMPARE(fileMode(path + QLatin1String(suffix)), 0600);
}

QTEST_GUILESS_MAIN(PrivateFilesTest)
#include "tst_private_files.moc"

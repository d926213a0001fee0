// A catalogue file that cannot be read as a database is found before any screen opens it, set aside
// under a dated name, and a new catalogue starts on the same path.
#include "CatalogueTestSupport.h"
#include "core/database/CatalogueFileCheck.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// One value for each state a catalogue file can be in when the check meets it. The data table
// pairs each with the state the check must report, and damage() turns the value into a change on
// disk.
enum class Damage { none, missing, empty, text, randomBytesOverAll, randomPages, truncatedToHalf };

// A file of a few hundred pages, written and closed through a connection of its own.
void writeCatalogue(const QString& path)
{
    execOnFile(path, QStringLiteral("CREATE TABLE kept (id INTEGER PRIMARY KEY, name TEXT, blob BLOB)"));
    execOnFile(path, QStringLiteral("CREATE INDEX kept_name ON kept (name)"));
    execOnFile(
        path, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                             "INSERT INTO kept (name, blob) SELECT 'title ' || i, randomblob(300) FROM n"));
}

// Replaces everything from byte `from` to the end with noise and leaves the file size as it was. A
// failed QVERIFY here leaves just this helper, not the test that called it, though the failure is
// still recorded.
void overwrite(const QString& path, qint64 from)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray noise(file.size() - from, Qt::Uninitialized);
    // The fixed seed gives the same noise on each run, so a failing row can be repeated.
    QRandomGenerator generator(35);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    QVERIFY(file.seek(from));
    QCOMPARE(file.write(noise), noise.size());
}

// Expects a closed, complete file at the path. The file object stays unopened in most cases:
// remove, resize and size then work through the name, and overwrite() opens the file on its own.
void damage(const QString& path, Damage kind)
{
    QFile file(path);
    switch (kind) {
    case Damage::none:
        return;
    case Damage::missing:
        QVERIFY(file.remove());
        return;
    case Damage::empty:
        QVERIFY(file.resize(0));
        return;
    case Damage::text:
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("These are the notes of another program, not a database.\n");
        return;
    // From byte 0 the SQLite header goes too, so the file is no longer recognisable as a database.
    case Damage::randomBytesOverAll:
        return overwrite(path, 0);
    case Damage::randomPages:
        // The header and the first pages stay: the file still opens, the quick check finds the damage.
        return overwrite(path, file.size() / 4);
    // The header survives but names more pages than the file still has.
    case Damage::truncatedToHalf:
        QVERIFY(file.resize(file.size() / 2));
        return;
    }
}

} // namespace

Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(CatalogueFileState)

class CatalogueFileCheckTest : public QObject {
    Q_OBJECT

private slots:
    void eachDamageIsSetAsideAndANewCatalogueStarts_data();
    void eachDamageIsSetAsideAndANewCatalogueStarts();
    void asideNamesAreDatedAndNeverReused();
};

void CatalogueFileCheckTest::eachDamageIsSetAsideAndANewCatalogueStarts_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<CatalogueFileState>("state");

    QTest::newRow("a sound catalogue stays") << Damage::none << CatalogueFileState::sound;
    QTest::newRow("no file: nothing to set aside") << Damage::missing << CatalogueFileState::missing;
    QTest::newRow("an empty file") << Damage::empty << CatalogueFileState::empty;
    QTest::newRow("not a database") << Damage::text << CatalogueFileState::damaged;
    QTest::newRow("random bytes over all of it") << Damage::randomBytesOverAll << CatalogueFileState::damaged;
    QTest::newRow("random bytes over its pages: the integrity check fails")
        << Damage::randomPages << CatalogueFileState::damaged;
    QTest::newRow("truncated to half") << Damage::truncatedToHalf << CatalogueFileState::damaged;
}

void CatalogueFileCheckTest::eachDamageIsSetAsideAndANewCatalogueStarts()
{
    QFETCH(Damage, damage);
    QFETCH(CatalogueFileState, state);
    const CatalogueFile catalogue;
    writeCatalogue(catalogue.path());
    ::damage(catalogue.path(), damage);
    // Read after the damage and before the check, to compare with the file set aside later. A
    // missing file gives an empty array, which is not compared because nothing is set aside then.
    const QByteArray damagedBytes = [&] {
        QFile file(catalogue.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    const CatalogueFileCheck::Outcome outcome =
        awaitTask(CatalogueFileCheck::checkAndSetAside(catalogue.path()), std::chrono::seconds(30));

    QCOMPARE(outcome.state, state);
    // Two of the four states move the file. An empty file counts although it holds no data, while
    // a sound or missing one must give an empty asidePath.
    const bool setAside = state == CatalogueFileState::damaged || state == CatalogueFileState::empty;
    QCOMPARE(!outcome.asidePath.isEmpty(), setAside);
    if (setAside) {
        QVERIFY(!QFile::exists(catalogue.path()));
        QVERIFY2(QFileInfo(outcome.asidePath).fileName().startsWith(QStringLiteral("velnor.sqlite.damaged-")),
                 qPrintable(outcome.asidePath));
        // The file set aside must hold the same bytes as before: it is kept as found, with no
        // repair and no truncation.
        QFile kept(outcome.asidePath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damagedBytes);
    }
    // A sound file stays on its path with its content: the 3000 rows writeCatalogue() made are
    // still there.
    if (state == CatalogueFileState::sound)
        QCOMPARE(queryOnFile(catalogue.path(), QStringLiteral("SELECT COUNT(*) FROM kept")),
                 QStringList{"3000"});

    // The path takes a new catalogue.
    const auto database = catalogue.open();
    // Runs for each state. In the sound row the file still holds the table `kept`, so the
    // catalogue must also start beside a table it does not know.
    awaitTask(database->insertMovies(listOf(movieModel("1", "Fresh"))));
    QCOMPARE(namesOf(awaitTask(database->getAllMovies())), QStringList{"Fresh"});
}

void CatalogueFileCheckTest::asideNamesAreDatedAndNeverReused()
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("velnor.sqlite"));
    // A fixed time makes the names predictable. Hour 5 and second 7 must come out padded, as 05
    // and 07.
    const QDateTime when(QDate(2026, 12, 17), QTime(5, 49, 7), Qt::UTC);
    QStringList names;
    // Both rounds use the same path and the same time, so the second name would collide with the
    // first unless setAside() picks another.
    for (int i = 0; i < 2; ++i) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // SQLite pairs a write-ahead log with its database by name. One left behind would sit
        // beside the new catalogue on the old path, so it has to move along.
        QFile wal(path + QStringLiteral("-wal"));
        QVERIFY(wal.open(QIODevice::WriteOnly));
        wal.close();
        names.append(QFileInfo(CatalogueFileCheck::setAside(path, when)).fileName());
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }
    // The first name carries the time alone; the second, taken in the same second, gets the suffix
    // -2.
    QCOMPARE(names, (QStringList{"velnor.sqlite.damaged-20261217-054907",
                                 "velnor.sqlite.damaged-20261217-054907-2"}));
    // The log takes the full new name of its database, suffix included, so the two still belong
    // together.
    QVERIFY(QFile::exists(folder.filePath(names.at(1) + QStringLiteral("-wal"))));
}

QTEST_GUILESS_MAIN(CatalogueFileCheckTest)
#include "tst_catalogue_file_check.moc"

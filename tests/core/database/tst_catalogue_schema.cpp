/*
 * Checks the database file that AppDatabase creates, upgrades and sets up. Creating the object
 * leaves the disk alone and the first statement does the opening, so tests await a read before
 * they look at the result. They look either through the same object or by path with queryOnFile.
 * For upgrades, execOnFile first writes an old layout and its user_version, and AppDatabase then
 * has to bring that file to version 3 without losing rows. The remaining tests cover defaults,
 * growing ids, and what statements do after a failed opening or a close.
 */
#include "CatalogueTestSupport.h"
#include "core/database/CatalogueSchema.h"

#include <FileModes.h>

#include <QFile>
#include <QtTest>

namespace {

// The version-1 layout: movies without progress columns, channels without direct_source.
const char* const versionOneSchema = R"(
CREATE TABLE "movies" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL DEFAULT '',
  "stream_id" TEXT NOT NULL DEFAULT '', "stream_icon" TEXT NOT NULL DEFAULT '', "rating" TEXT NOT NULL DEFAULT '',
  "category_id" TEXT NOT NULL DEFAULT '', "added" TEXT NOT NULL DEFAULT '',
  "is_favourite" INTEGER NOT NULL DEFAULT 0 CHECK ("is_favourite" IN (0, 1)),
  "is_watched" INTEGER NOT NULL DEFAULT 0 CHECK ("is_watched" IN (0, 1)));
CREATE TABLE "series" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "series_id" TEXT NOT NULL DEFAULT '',
  "name" TEXT NOT NULL DEFAULT '', "cover" TEXT NOT NULL DEFAULT '', "rating" TEXT NOT NULL DEFAULT '',
  "last_modified" TEXT NOT NULL DEFAULT '', "category_id" TEXT NOT NULL DEFAULT '',
  "is_favourite" INTEGER NOT NULL DEFAULT 0 CHECK ("is_favourite" IN (0, 1)),
  "is_watched" INTEGER NOT NULL DEFAULT 0 CHECK ("is_watched" IN (0, 1)));
CREATE TABLE "channels" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "stream_id" TEXT NOT NULL DEFAULT '',
  "name" TEXT NOT NULL DEFAULT '', "stream_icon" TEXT NOT NULL DEFAULT '', "category_id" TEXT NOT NULL DEFAULT '',
  "category_name" TEXT NOT NULL DEFAULT '', "tv_archive" INTEGER NOT NULL DEFAULT 0,
  "epg_channel_id" INTEGER NOT NULL DEFAULT 0,
  "is_favourite" INTEGER NOT NULL DEFAULT 0 CHECK ("is_favourite" IN (0, 1)));
CREATE TABLE "channel_categories" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  "category_id" TEXT NOT NULL DEFAULT '', "category_name" TEXT NOT NULL DEFAULT '',
  "parent_id" TEXT NOT NULL DEFAULT '0', "type" TEXT NOT NULL DEFAULT 'live',
  "is_hidden" INTEGER NOT NULL DEFAULT 0 CHECK ("is_hidden" IN (0, 1)));
INSERT INTO "movies" ("name", "stream_id") VALUES ('Old movie', '7');
INSERT INTO "channels" ("name", "stream_id") VALUES ('Old channel', '9');
)";

// Meant for queries with a single column: QVariantMap sorts by key, so with several columns the
// first value would be that of the alphabetically first name. No rows gives a null string, which
// then fails the comparison with an expected value.
QString firstValue(AppDatabase& db, const QString& sql)
{
    const QList<QVariantMap> rows = awaitTask(db.selectRows(sql));
    return rows.isEmpty() ? QString() : rows.first().first().toString();
}

// name type notnull default pk, one line per column.
QStringList columnsOf(const QString& path, const QString& table)
{
    // The word notnull is quoted because it is an SQL keyword. coalesce is needed because joining
    // text with NULL gives NULL, which would lose the whole line for a column without a default.
    // For example, the id column becomes "id INTEGER 1 - 1", and an empty text default shows as
    // two quotes.
    return queryOnFile(path,
                       QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || "
                                      "coalesce(dflt_value, '-') || ' ' || pk FROM pragma_table_info('%1');")
                           .arg(table));
}

} // namespace

// Slots that need a file make their own CatalogueFile, so nothing carries over from one test to
// the next. Qt Test calls a slot ending in _data first, and then runs the slot of the same name
// once for each row it added.
class CatalogueSchemaTest : public QObject {
    Q_OBJECT

private slots:
    void creatingAnObjectTouchesNoFile();
    void newFileGetsTheFourTablesAtVersionThree();
    void newFileAndItsCompanionsAreReadableByTheUserAlone();
    void newFileColumnsFollowTheirDefinitions_data();
    void newFileColumnsFollowTheirDefinitions();
    void newFileStoresTheExactCreateStatements_data();
    void newFileStoresTheExactCreateStatements();
    void upgradeAddsColumnsWithTheExactDefinitions_data();
    void upgradeAddsColumnsWithTheExactDefinitions();
    void connectionEnforcesForeignKeysInWriteAheadMode();
    void olderFilesAreUpgradedToVersionThree_data();
    void olderFilesAreUpgradedToVersionThree();
    void failedUpgradeLeavesFileAndVersionAsTheyWere();
    void concurrentOpeningsOfAnOldFileBothSucceed();
    void insertFormLeavesMarksAndParentAtTheirDefaults();
    void idsKeepGrowingAfterEveryRowIsDeleted();
    void failedOpeningIsRepeatedForEveryLaterStatement();
    void statementsAfterCloseFail();
};

void CatalogueSchemaTest::creatingAnObjectTouchesNoFile()
{
    CatalogueFile file;
    {
        AppDatabase db(file.path());
        // Closing an object that never ran a statement must not bring about the opening either.
        // The inner scope also ends the object's life before the check, so its destructor is
        // covered too.
        db.close();
    }
    QVERIFY(!QFile::exists(file.path()));
}

void CatalogueSchemaTest::newFileGetsTheFourTablesAtVersionThree()
{
    CatalogueFile file;
    auto db = file.open();
    // This read brings about the opening, so the tables exist before the file is inspected. A new
    // catalogue has no movies, hence 0.
    QCOMPARE(awaitTask(db->getAllMovies()).size(), 0);
    QCOMPARE(firstValue(*db, QStringLiteral("SELECT user_version FROM pragma_user_version();")),
             QStringLiteral("3"));
    // The filter leaves out sqlite_sequence, a table SQLite adds by itself for AUTOINCREMENT.
    // Sorting by rowid gives the order of creation, so the expected list fixes that order too.
    QCOMPARE(
        queryOnFile(file.path(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                "name NOT LIKE 'sqlite_%' ORDER BY rowid;")),
        (QStringList{"movies", "series", "channels", "channel_categories"}));
    // An INTEGER PRIMARY KEY is the rowid itself and needs no index, so the count stays at 0
    // unless a definition adds an index or a UNIQUE rule.
    QCOMPARE(
        queryOnFile(file.path(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index';")),
        QStringList{"0"});
}

void CatalogueSchemaTest::newFileAndItsCompanionsAreReadableByTheUserAlone()
{
    // Under a umask of 022 a newly created file is usually readable by everyone. Setting it here
    // makes sure that the strict mode found below comes from the database code and not from a
    // strict umask on the machine running the test.
    const UmaskScope usualUmask(022);
    CatalogueFile file;
    auto db = file.open();
    // The read opens the connection, and db has to stay alive through the loop, because SQLite
    // normally removes the two extra files when the last connection closes.
    QCOMPARE(awaitTask(db->getAllMovies()).size(), 0);
    // The write-ahead log and its index exist while the connection is open.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // The first suffix is empty and stands for the database file itself.
        const QString path = file.path() + QLatin1String(suffix);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // Octal 0600 gives the owner read and write access and gives nothing to the group or to
        // others.
        QCOMPARE(fileMode(path), 0600);
    }
}

void CatalogueSchemaTest::newFileColumnsFollowTheirDefinitions_data()
{
    // Each expected line follows the format of columnsOf. "name TEXT 1 '' 0" means a text column
    // that is NOT NULL, defaults to empty text and is not part of the primary key.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("movies") << "movies"
                            << QStringList{"id INTEGER 1 - 1",
                                           "name TEXT 1 '' 0",
                                           "stream_id TEXT 1 '' 0",
                                           "stream_icon TEXT 1 '' 0",
                                           "rating TEXT 1 '' 0",
                                           "category_id TEXT 1 '' 0",
                                           "added TEXT 1 '' 0",
                                           "is_favourite INTEGER 1 0 0",
                                           "is_watched INTEGER 1 0 0",
                                           "watch_progress INTEGER 1 0 0",
                                           "watch_duration INTEGER 1 0 0",
                                           "last_watched_at INTEGER 1 0 0"};
    QTest::newRow("series") << "series"
                            << QStringList{"id INTEGER 1 - 1",        "series_id TEXT 1 '' 0",
                                           "name TEXT 1 '' 0",        "cover TEXT 1 '' 0",
                                           "rating TEXT 1 '' 0",      "last_modified TEXT 1 '' 0",
                                           "category_id TEXT 1 '' 0", "is_favourite INTEGER 1 0 0",
                                           "is_watched INTEGER 1 0 0"};
    // In a new file direct_source stands before tv_archive. An upgraded file has it last, because
    // ALTER TABLE appends columns, so code that reads channels must not rely on column positions
    // being the same in both.
    QTest::newRow("channels") << "channels" << QStringList{"id INTEGER 1 - 1",
                                                           "stream_id TEXT 1 '' 0",
                                                           "name TEXT 1 '' 0",
                                                           "stream_icon TEXT 1 '' 0",
                                                           "category_id TEXT 1 '' 0",
                                                           "category_name TEXT 1 '' 0",
                                                           "direct_source TEXT 1 '' 0",
                                                           "tv_archive INTEGER 1 0 0",
                                                           "epg_channel_id INTEGER 1 0 0",
                                                           "is_favourite INTEGER 1 0 0"};
    // The quotes tell the defaults apart: parent_id defaults to the text '0', while is_hidden
    // defaults to the number 0.
    QTest::newRow("channel_categories")
        << "channel_categories"
        << QStringList{"id INTEGER 1 - 1",       "category_id TEXT 1 '' 0", "category_name TEXT 1 '' 0",
                       "parent_id TEXT 1 '0' 0", "type TEXT 1 'live' 0",    "is_hidden INTEGER 1 0 0"};
}

void CatalogueSchemaTest::newFileColumnsFollowTheirDefinitions()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    CatalogueFile file;
    auto db = file.open();
    // columnsOf reads the file by path and would find no columns before the opening. Awaiting this
    // read makes sure that the tables are there, whichever table the row is about.
    awaitTask(db->getAllChannels());
    QCOMPARE(columnsOf(file.path(), table), columns);
}

void CatalogueSchemaTest::newFileStoresTheExactCreateStatements_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("statement");
    // Builds one row from the table name, the generated statement and the column definitions. Only
    // the definitions are spelled out in each call; the text around them is the same for the four
    // tables, and the table name doubles as the row's label.
    const auto row = [](const char* table, const QString& created, const QString& definitions) {
        QTest::newRow(table)
            << table << created
            << QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2);").arg(table, definitions);
    };
    // The definitions are compared as text, so spacing, quotes and column order count as much as
    // the types and defaults.
    row("movies", createTableSql<MoviesTable>(),
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"name\" TEXT NOT NULL DEFAULT '', "
        "\"stream_id\" TEXT NOT NULL DEFAULT '', \"stream_icon\" TEXT NOT NULL DEFAULT '', "
        "\"rating\" TEXT NOT NULL DEFAULT '', \"category_id\" TEXT NOT NULL DEFAULT '', "
        "\"added\" TEXT NOT NULL DEFAULT '', "
        "\"is_favourite\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_favourite\" IN (0, 1)), "
        "\"is_watched\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_watched\" IN (0, 1)), "
        "\"watch_progress\" INTEGER NOT NULL DEFAULT 0, \"watch_duration\" INTEGER NOT NULL DEFAULT 0, "
        "\"last_watched_at\" INTEGER NOT NULL DEFAULT 0");
    row("series", createTableSql<SeriesTable>(),
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"series_id\" TEXT NOT NULL DEFAULT '', "
        "\"name\" TEXT NOT NULL DEFAULT '', \"cover\" TEXT NOT NULL DEFAULT '', "
        "\"rating\" TEXT NOT NULL DEFAULT '', \"last_modified\" TEXT NOT NULL DEFAULT '', "
        "\"category_id\" TEXT NOT NULL DEFAULT '', "
        "\"is_favourite\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_favourite\" IN (0, 1)), "
        "\"is_watched\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_watched\" IN (0, 1))");
    row("channels", createTableSql<ChannelsTable>(),
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"stream_id\" TEXT NOT NULL DEFAULT '', "
        "\"name\" TEXT NOT NULL DEFAULT '', \"stream_icon\" TEXT NOT NULL DEFAULT '', "
        "\"category_id\" TEXT NOT NULL DEFAULT '', \"category_name\" TEXT NOT NULL DEFAULT '', "
        "\"direct_source\" TEXT NOT NULL DEFAULT '', \"tv_archive\" INTEGER NOT NULL DEFAULT 0, "
        "\"epg_channel_id\" INTEGER NOT NULL DEFAULT 0, "
        "\"is_favourite\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_favourite\" IN (0, 1))");
    row("channel_categories", createTableSql<ChannelCategoriesTable>(),
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"category_id\" TEXT NOT NULL DEFAULT '', "
        "\"category_name\" TEXT NOT NULL DEFAULT '', \"parent_id\" TEXT NOT NULL DEFAULT '0', "
        "\"type\" TEXT NOT NULL DEFAULT 'live', "
        "\"is_hidden\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_hidden\" IN (0, 1))");
}

void CatalogueSchemaTest::newFileStoresTheExactCreateStatements()
{
    QFETCH(QString, table);
    QFETCH(QString, created);
    QFETCH(QString, statement);
    // A difference in the generated text ends the test here, before a file is made, so a failure
    // further down concerns what was stored.
    QCOMPARE(created, statement);

    // SQLite keeps the statement's text from the table name on, without the final semicolon.
    CatalogueFile file;
    auto db = file.open();
    QCOMPARE(awaitTask(db->getAllMovies()).size(), 0);
    QString stored = statement;
    // With both changes, a statement of the form CREATE TABLE IF NOT EXISTS "movies" (...);
    // becomes CREATE TABLE "movies" (...), which is the form found in sqlite_master.
    stored.remove(QStringLiteral("IF NOT EXISTS "));
    stored.chop(1);
    // Comparing with a list of one element also demands that exactly one object has this name.
    QCOMPARE(queryOnFile(file.path(),
                         QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1';").arg(table)),
             QStringList{stored});
}

void CatalogueSchemaTest::upgradeAddsColumnsWithTheExactDefinitions_data()
{
    // Each added column needs the same type, default and NOT NULL rule as in the CREATE statement,
    // so that new and upgraded files behave alike. SQLite accepts a NOT NULL column in ALTER TABLE
    // only with a default that is not NULL, since existing rows need a value at once.
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("statement");
    QTest::newRow("watch_progress")
        << addColumnSql<MoviesTable>("watch_progress")
        << "ALTER TABLE \"movies\" ADD COLUMN \"watch_progress\" INTEGER NOT NULL DEFAULT 0;";
    QTest::newRow("watch_duration")
        << addColumnSql<MoviesTable>("watch_duration")
        << "ALTER TABLE \"movies\" ADD COLUMN \"watch_duration\" INTEGER NOT NULL DEFAULT 0;";
    QTest::newRow("last_watched_at")
        << addColumnSql<MoviesTable>("last_watched_at")
        << "ALTER TABLE \"movies\" ADD COLUMN \"last_watched_at\" INTEGER NOT NULL DEFAULT 0;";
    QTest::newRow("direct_source")
        << addColumnSql<ChannelsTable>("direct_source")
        << "ALTER TABLE \"channels\" ADD COLUMN \"direct_source\" TEXT NOT NULL DEFAULT '';";
}

void CatalogueSchemaTest::upgradeAddsColumnsWithTheExactDefinitions()
{
    QFETCH(QString, added);
    QFETCH(QString, statement);
    // This compares text and opens no file; olderFilesAreUpgradedToVersionThree runs the upgrade
    // on real rows.
    QCOMPARE(added, statement);
}

void CatalogueSchemaTest::connectionEnforcesForeignKeysInWriteAheadMode()
{
    CatalogueFile file;
    auto db = file.open();
    // The foreign key setting belongs to a connection and is not stored in the file, so it has to
    // be asked through db; a query by path would report the setting of its own connection.
    QCOMPARE(firstValue(*db, QStringLiteral("SELECT foreign_keys FROM pragma_foreign_keys();")),
             QStringLiteral("1"));
    // Write-ahead mode, by contrast, is recorded in the file and stays in force for later
    // connections.
    QCOMPARE(firstValue(*db, QStringLiteral("SELECT journal_mode FROM pragma_journal_mode();")),
             QStringLiteral("wal"));
}

void CatalogueSchemaTest::olderFilesAreUpgradedToVersionThree_data()
{
    QTest::addColumn<int>("storedVersion");
    QTest::addColumn<QString>("schema");
    // Each older layout grows out of the one before: version 2 is version 1 plus the three
    // progress columns, and the newer file below adds direct_source to that.
    const QString versionTwo =
        QString::fromUtf8(versionOneSchema) +
        QStringLiteral("ALTER TABLE movies ADD COLUMN watch_progress INTEGER NOT NULL DEFAULT 0;"
                       "ALTER TABLE movies ADD COLUMN watch_duration INTEGER NOT NULL DEFAULT 0;"
                       "ALTER TABLE movies ADD COLUMN last_watched_at INTEGER NOT NULL DEFAULT 0;");
    QTest::newRow("version 1 gains the progress columns and direct_source")
        << 1 << QString::fromUtf8(versionOneSchema);
    // SQLite refuses to add a column that already exists, so running the first step again on this
    // file would make the opening fail.
    QTest::newRow("version 2 gains only direct_source") << 2 << versionTwo;
    // The stored 4 is above the current version and all columns are already there. A step run by
    // mistake would fail on a duplicate column, and the stored number still ends up as 3.
    QTest::newRow("a newer version gets no step and is marked 3")
        << 4
        << versionTwo +
               QStringLiteral("ALTER TABLE channels ADD COLUMN direct_source TEXT NOT NULL DEFAULT '';");
}

void CatalogueSchemaTest::olderFilesAreUpgradedToVersionThree()
{
    QFETCH(int, storedVersion);
    QFETCH(QString, schema);
    CatalogueFile file;
    // A file starts with user_version 0, so the script sets the number itself, after the tables
    // and their two rows are in place.
    execOnFile(file.path(), schema + QStringLiteral("PRAGMA user_version = %1;").arg(storedVersion));

    auto db = file.open();
    const QList<Movy> movies = awaitTask(db->getAllMovies());
    // The row written under the old layout has to survive the upgrade, with the added columns at
    // their defaults.
    QCOMPARE(movies.size(), 1);
    QCOMPARE(movies.first().name, QStringLiteral("Old movie"));
    QCOMPARE(movies.first().watchProgress, 0);
    QCOMPARE(movies.first().lastWatchedAt, 0);
    const QList<Channel> channels = awaitTask(db->getAllChannels());
    QCOMPARE(channels.size(), 1);
    // QString treats null and empty text as equal, so this accepts the column's empty default.
    QCOMPARE(channels.first().directSource, QString());
    QCOMPARE(firstValue(*db, QStringLiteral("SELECT user_version FROM pragma_user_version();")),
             QStringLiteral("3"));
    // Progress writes work on the upgraded columns.
    awaitTask(db->setMovieWatchProgress(StreamId(QStringLiteral("7")), 60, 120, 1700000000));
    // Stream id 7 is the row from the old schema. The call above passes 60 as progress and 120 as
    // duration, so reading 120 back shows that the two were not swapped.
    QCOMPARE(awaitTask(db->getMovieByStreamId(QStringLiteral("7")))->watchDuration, 120);
}

void CatalogueSchemaTest::failedUpgradeLeavesFileAndVersionAsTheyWere()
{
    CatalogueFile file;
    // A version-1 file whose channels table is missing: the second upgrade step fails.
    execOnFile(file.path(), QString::fromUtf8(versionOneSchema) +
                                QStringLiteral("DROP TABLE channels; PRAGMA user_version = 1;"));
    {
        // The inner scope destroys the object that failed, so that its connection is gone before
        // the file is examined and changed by path.
        auto db = file.open();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitTask(db->getAllMovies()));
    }
    // user_version lives in the database file and follows the transaction, so a rollback restores
    // it together with the tables.
    QCOMPARE(queryOnFile(file.path(), QStringLiteral("SELECT user_version FROM pragma_user_version();")),
             QStringList{"1"});
    // The first step was undone too, so a later opening can run every step again.
    QVERIFY(
        !columnsOf(file.path(), QStringLiteral("movies")).join(QLatin1Char('|')).contains("watch_progress"));

    // Two columns are enough here: the second step only has to find a channels table to add
    // direct_source to, and the read that follows uses movies alone.
    execOnFile(file.path(), QStringLiteral("CREATE TABLE channels (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                           "stream_id TEXT NOT NULL DEFAULT '');"));
    // A new object is needed, because one whose opening has failed keeps reporting that failure.
    // The 1 movie is the row from the old schema, still present after both attempts.
    auto reopened = file.open();
    QCOMPARE(awaitTask(reopened->getAllMovies()).size(), 1);
}

void CatalogueSchemaTest::concurrentOpeningsOfAnOldFileBothSucceed()
{
    CatalogueFile file;
    execOnFile(file.path(), QString::fromUtf8(versionOneSchema) + QStringLiteral("PRAGMA user_version = 1;"));
    auto first = file.open();
    auto second = file.open();
    // Both reads are issued before either is awaited, so the two openings can overlap on a file
    // marked version 1. The one that comes second must cope with the columns already being there
    // instead of adding them again.
    auto firstRead = first->getAllMovies();
    auto secondRead = second->getAllMovies();
    // A QCoro task can be moved but not copied, so it is handed over to awaitTask with std::move.
    QCOMPARE(awaitTask(std::move(firstRead)).size(), 1);
    QCOMPARE(awaitTask(std::move(secondRead)).size(), 1);
}

void CatalogueSchemaTest::insertFormLeavesMarksAndParentAtTheirDefaults()
{
    CatalogueFile file;
    auto db = file.open();
    // The model passed in here is given a stream id and a name, so the marks and progress values
    // read back below are those of a row that nobody has touched yet.
    awaitTask(db->insertMovies({movieModel(QStringLiteral("1"), QStringLiteral("Film"))}));
    CategoryResponseModel category =
        categoryModel(QStringLiteral("4"), QStringLiteral("Drama"), CategoryType::movie);
    awaitTask(db->insertMovieCategories({category}));

    const Movy movie = *awaitTask(db->getMovieByStreamId(QStringLiteral("1")));
    QVERIFY(!movie.isFavourite);
    QVERIFY(!movie.isWatched);
    QCOMPARE(movie.watchProgress, 0);
    QCOMPARE(movie.watchDuration, 0);
    QCOMPARE(movie.lastWatchedAt, 0);
    const QList<ChannelCategory> categories = awaitTask(db->getCategoriesByType(CategoryType::movie));
    QCOMPARE(categories.size(), 1);
    // The type has to come from the inserted category, since the column's own default is 'live'.
    // The parent, on the other hand, matches the column default '0'.
    QCOMPARE(categories.first().type, QStringLiteral("movie"));
    QCOMPARE(categories.first().parentId, QStringLiteral("0"));
    QVERIFY(!categories.first().isHidden);
}

void CatalogueSchemaTest::idsKeepGrowingAfterEveryRowIsDeleted()
{
    CatalogueFile file;
    auto db = file.open();
    awaitTask(db->insertChannels({channelModel("1", "A"), channelModel("2", "B")}));
    // Taking the last row as the highest id relies on rows coming back in the order they were
    // inserted.
    const qint64 highest = awaitTask(db->getAllChannels()).last().id;
    // Clearing must leave SQLite's record of used ids alone. Without that record an emptied table
    // would start again at 1.
    awaitTask(db->clearAllContent());
    awaitTask(db->clearAllContent()); // on an empty catalogue too
    awaitTask(db->insertChannels({channelModel("3", "C")}));
    // In a new file the first two channels get ids 1 and 2, so this one must get at least 3. An id
    // held from before the clearing can then never point to a different channel.
    QVERIFY(awaitTask(db->getAllChannels()).first().id > highest);
}

void CatalogueSchemaTest::failedOpeningIsRepeatedForEveryLaterStatement()
{
    CatalogueFile file;
    // The folder of the file does not exist, so SQLite cannot create it.
    AppDatabase db(file.path() + QStringLiteral("/missing/velnor.sqlite"));
    // Stays empty if no DatabaseError arrives, which the check after the try block turns into a
    // failure.
    QString first;
    try {
        awaitTask(db.getAllMovies());
    } catch (const DatabaseError& error) {
        first = QString::fromUtf8(error.what());
    }
    QVERIFY(!first.isEmpty());
    try {
        // A write through a different method is used on purpose: the failure belongs to the
        // object, not to the call that met it first, so the message must be the same.
        awaitTask(db.setChannelFavourite(StreamId(QStringLiteral("1")), true));
        QFAIL("a statement after a failed opening succeeded");
    } catch (const DatabaseError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), first);
    }

    // An object made with a default-constructed path must fail as well, at its first statement and
    // not in the constructor.
    AppDatabase withoutFolder{QString()};
    QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitTask(withoutFolder.getAllSeries()));
}

void CatalogueSchemaTest::statementsAfterCloseFail()
{
    CatalogueFile file;
    auto db = file.open();
    // Opens the file first, so that close() ends a working connection and not an object that was
    // never used.
    awaitTask(db->getAllMovies());
    db->close();
    try {
        awaitTask(db->getAllMovies());
        QFAIL("a statement after close succeeded");
    } catch (const DatabaseError& error) {
        // The first statement normally opens the file, but after close() that must not happen
        // again. Only part of the message is compared, so the rest of its wording is free to
        // change.
        QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("cannot be reopened")));
    }
}

QTEST_GUILESS_MAIN(CatalogueSchemaTest)
#include "tst_catalogue_schema.moc"

#include "CatalogueMigration.h"

#include "CatalogueSchema.h"
#include "SqliteConnection.h"

int CatalogueMigration::storedVersion(SqliteConnection& connection)
{
    SqliteStatement statement = connection.prepareOnce(QStringLiteral("PRAGMA user_version;"));
    return statement.step() ? int(statement.integer(0)) : 0;
}

void CatalogueMigration::create(SqliteConnection& connection)
{
    connection.execute(createTableSql<MoviesTable>());
    connection.execute(createTableSql<SeriesTable>());
    connection.execute(createTableSql<ChannelsTable>());
    connection.execute(createTableSql<ChannelCategoriesTable>());
}

void CatalogueMigration::upgrade(SqliteConnection& connection, int from)
{
    if (from < 2) {
        connection.execute(addColumnSql<MoviesTable>("watch_progress"));
        connection.execute(addColumnSql<MoviesTable>("watch_duration"));
        connection.execute(addColumnSql<MoviesTable>("last_watched_at"));
    }
    if (from < 3)
        connection.execute(addColumnSql<ChannelsTable>("direct_source"));
}

void CatalogueMigration::beforeOpen(SqliteConnection& connection)
{
    connection.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
}

void CatalogueMigration::run(SqliteConnection& connection)
{
    // The lists sort whole tables (no index): the sort and the pages stay in memory instead of
    // spilling to temporary files, and reads map the file instead of copying every page.
    connection.execute(QStringLiteral("PRAGMA cache_size = -%1;").arg(kListPageCacheKib));
    connection.execute(QStringLiteral("PRAGMA temp_store = MEMORY;"));
    connection.execute(QStringLiteral("PRAGMA mmap_size = 268435456;"));
    // Readers go on while the catalogue download holds its long write transaction.
    connection.execute(QStringLiteral("PRAGMA journal_mode = WAL;"));
    // Outside any transaction: SQLite ignores this pragma inside one.
    beforeOpen(connection);
    if (storedVersion(connection) == schemaVersion)
        return;
    // Another instance may be opening the same file: the write lock makes one of them do the work and
    // the other see its result.
    connection.atomically([&connection] {
        const int version = storedVersion(connection);
        if (version == 0)
            create(connection);
        else
            upgrade(connection, version);
        if (version != schemaVersion)
            connection.execute(QStringLiteral("PRAGMA user_version = %1;").arg(schemaVersion));
    });
}

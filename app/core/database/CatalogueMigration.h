#pragma once

class SqliteConnection;

// Creation and upgrades of the catalogue file, run while a connection opens.
namespace CatalogueMigration {

inline constexpr int schemaVersion = 3;

// The version stored in the file's user_version header; 0 for a new file.
int storedVersion(SqliteConnection& connection);
// New file: the four tables in the order movies, series, channels, channel_categories.
void create(SqliteConnection& connection);
// Older or other version: the column additions after `from`, in order.
void upgrade(SqliteConnection& connection, int from);
// Run on every opening, new file or not.
void beforeOpen(SqliteConnection& connection);

// The whole opening sequence. Creation, upgrade and the new version commit together, so a failed
// step leaves the file and its version as they were and the next opening starts over.
void run(SqliteConnection& connection);

} // namespace CatalogueMigration

/*
 * Publishes a preferences store backed by an SQLite file in the user's configuration folder.
 */
#include "PreferencesStorePlugin.h"

#include "core/platform/PluginRegistry.h"
#include "core/platform/PrivateFiles.h"
#include "preferences/SqlitePreferencesStore.h"

#include <QDir>
#include <QStandardPaths>

void PreferencesStorePlugin::registerWith(PluginRegistrar& registrar)
{
    // This path contains the application name, so main() has to set the name before the main
    // window registers its plug-ins.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Done before the store gets its path: SQLite can create a missing database file but not a
    // missing folder.
    PrivateFiles::ensureFolder(folder);
    registrar.publish(new SqlitePreferencesStore(QDir(folder).filePath(QStringLiteral("preferences.sqlite"))));
}

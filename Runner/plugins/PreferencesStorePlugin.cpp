#include "PreferencesStorePlugin.h"

#include "core/platform/PluginRegistry.h"
#include "preferences/SqlitePreferencesStore.h"

#include <QDir>
#include <QStandardPaths>

void PreferencesStorePlugin::registerWith(PluginRegistrar& registrar)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    registrar.publish(new SqlitePreferencesStore(QDir(folder).filePath(QStringLiteral("preferences.sqlite"))));
}

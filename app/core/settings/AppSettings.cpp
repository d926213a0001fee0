/*
 * Provides one process-wide settings object that passes the store's change signal on to
 * notifyChanged and runs writes without making the setter wait.
 */
#include "AppSettings.h"

#include "core/logging/Logging.h"
#include "core/platform/Platform.h"

#include <QQmlEngine>

AppSettings::AppSettings(PreferencesStore& store, QObject* parent)
    : QObject(parent)
    , m_store(&store)
{
    connect(&store, &PreferencesStore::valueChanged, this, &AppSettings::notifyChanged);
}

AppSettings& AppSettings::instance()
{
    static AppSettings* settings = new AppSettings(Platform::preferences());
    return *settings;
}

AppSettings* AppSettings::create(QQmlEngine*, QJSEngine*)
{
    // Without explicit C++ ownership the QML engine could delete the shared object it is handed
    // here.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void AppSettings::startWrite(const QString& key, QCoro::Task<void> write)
{
    // Started here and left to run: a view's assignment does not wait for the store.
    [](QPointer<AppSettings> self, QString key, QCoro::Task<void> write) -> QCoro::Task<void> {
        try {
            co_await std::move(write);
        } catch (const PreferencesError& error) {
            qCWarning(lcPreferences) << "A setting could not be stored:" << key << error.what();
            // The write can outlast this object; the QPointer is null then, and the warning is all
            // that remains.
            if (self) {
                emit self->writeFailed(key);
                self->notifyChanged(key);
            }
        }
    }(QPointer<AppSettings>(this), key, std::move(write));
}

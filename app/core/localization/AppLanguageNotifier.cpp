#include "AppLanguageNotifier.h"

#include "core/platform/PreferencesStore.h"
#include "core/settings/PreferenceTable.h"

#include <QQmlEngine>

AppLanguageNotifier& AppLanguageNotifier::instance()
{
    static AppLanguageNotifier* notifier = new AppLanguageNotifier;
    return *notifier;
}

AppLanguageNotifier* AppLanguageNotifier::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void AppLanguageNotifier::setCode(const QString& code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit codeChanged(m_code);
}

AppLanguageNotifier& appLanguageNotifier()
{
    return AppLanguageNotifier::instance();
}

QCoro::Task<void> loadAppLanguage(PreferencesStore& preferences)
{
    appLanguageNotifier().setCode(Settings::settingsLanguage.read(preferences));
    co_return;
}

QCoro::Task<void> changeAppLanguage(PreferencesStore& preferences, QString code)
{
    co_await Settings::settingsLanguage.write(preferences, code);
    appLanguageNotifier().setCode(code);
}

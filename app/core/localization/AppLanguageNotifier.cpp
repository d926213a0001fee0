#include "AppLanguageNotifier.h"

#include "core/platform/PreferencesStore.h"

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
    const QString stored = preferences.getString(QString::fromLatin1(LanguagePreferences::kSettingsLanguage))
                               .value_or(QString::fromLatin1(LanguagePreferences::kDefaultLanguage));
    appLanguageNotifier().setCode(stored);
    co_return;
}

QCoro::Task<void> changeAppLanguage(PreferencesStore& preferences, QString code)
{
    co_await preferences.setString(QString::fromLatin1(LanguagePreferences::kSettingsLanguage), code);
    appLanguageNotifier().setCode(code);
}

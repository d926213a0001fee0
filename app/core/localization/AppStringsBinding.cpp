#include "AppStringsBinding.h"

#include "core/localization/AppLanguageNotifier.h"

#include <QQmlEngine>

AppStringsBinding::AppStringsBinding()
{
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this,
            &AppStringsBinding::currentChanged);
}

AppStringsBinding& AppStringsBinding::instance()
{
    static AppStringsBinding* binding = new AppStringsBinding;
    return *binding;
}

AppStringsBinding* AppStringsBinding::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

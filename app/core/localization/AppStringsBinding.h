#pragma once

#include "core/localization/AppStrings.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// QML's way to the texts: `Strings.current.settings`, `Strings.current.moviesCount(n)`. `current`
// changes with the interface language, so every binding that reads it shows the new language at once.
class AppStringsBinding : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Strings)
    QML_SINGLETON
    Q_PROPERTY(AppStrings current READ current NOTIFY currentChanged)

public:
    static AppStringsBinding& instance();
    static AppStringsBinding* create(class QQmlEngine*, class QJSEngine*);

    AppStrings current() const { return AppStrings::of(); }

signals:
    void currentChanged();

private:
    AppStringsBinding();
};

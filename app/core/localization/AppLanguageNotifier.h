#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class PreferencesStore;

// The process-wide interface language. Views and AppStrings follow `code`; "ar" reads right to left.
class AppLanguageNotifier : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppLanguage)
    QML_SINGLETON
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY codeChanged)

public:
    static AppLanguageNotifier& instance();
    static AppLanguageNotifier* create(class QQmlEngine*, class QJSEngine*);

    QString code() const { return m_code; }
    bool rightToLeft() const { return isRightToLeft(m_code); }
    void setCode(const QString& code);

    static bool isRightToLeft(const QString& code) { return code == QLatin1String("ar"); }

signals:
    void codeChanged(const QString& code);

private:
    AppLanguageNotifier() = default;
    QString m_code = QStringLiteral("en");
};

AppLanguageNotifier& appLanguageNotifier();

// Reads the stored language (absent means "en") into the notifier.
QCoro::Task<void> loadAppLanguage(PreferencesStore& preferences);
// Stores the code first and publishes it only once the store succeeded; a store failure reaches the
// caller and the language stays.
QCoro::Task<void> changeAppLanguage(PreferencesStore& preferences, QString code);

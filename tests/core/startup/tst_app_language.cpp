/*
 * Tests loading and changing the app language against fake preferences. Loading takes the stored
 * code, or English when there is none, into the one notifier that the tests share; changing writes
 * the store first and publishes second. Because of that order a failed write leaves both the
 * stored code and the published one as they were.
 */
#include "FakePlatform.h"
#include "core/localization/AppLanguageNotifier.h"

#include <QSignalSpy>
#include <QtTest>
#include "AwaitTask.h"

Q_DECLARE_METATYPE(std::optional<QString>)

class AppLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before each test function and each data row. The notifier outlives them, so
    // a language left by one, such as ar, would otherwise be the starting point of the next.
    void init() { appLanguageNotifier().setCode(QStringLiteral("en")); }

    void loadsTheStoredLanguage_data();
    void loadsTheStoredLanguage();
    void changeStoresBeforePublishing();
    void failedStoreKeepsTheLanguage();
};

void AppLanguageTest::loadsTheStoredLanguage_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("rightToLeft");

    QTest::newRow("nothing stored reads English") << std::optional<QString>() << "en" << false;
    QTest::newRow("Arabic reads right to left") << std::optional<QString>("ar") << "ar" << true;
    QTest::newRow("German") << std::optional<QString>("de") << "de" << false;
    QTest::newRow("a code outside the eight is kept, left to right") << std::optional<QString>("pt") << "pt"
                                                                       << false;
}

void AppLanguageTest::loadsTheStoredLanguage()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, code);
    QFETCH(bool, rightToLeft);

    FakePlatform platform;
    if (stored)
        awaitTask(platform.preferences->setString("settings_language", *stored));

    awaitTask(loadAppLanguage(*platform.preferences));

    QCOMPARE(appLanguageNotifier().code(), code);
    QCOMPARE(appLanguageNotifier().rightToLeft(), rightToLeft);
}

void AppLanguageTest::changeStoresBeforePublishing()
{
    FakePlatform platform;
    std::optional<QString> storedWhenPublished;
    // Reads the store at the moment of the signal. Had the change been published first, the lambda
    // would not find ar there yet.
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this,
            [&] { storedWhenPublished = platform.preferences->getString("settings_language"); });

    awaitTask(changeAppLanguage(*platform.preferences, QStringLiteral("ar")));

    QCOMPARE(appLanguageNotifier().code(), QStringLiteral("ar"));
    QVERIFY(appLanguageNotifier().rightToLeft());
    QCOMPARE(storedWhenPublished, std::optional<QString>("ar"));
    // The lambda refers to locals of this function, while the notifier and the test object live
    // on; a later change would call it with dead references.
    disconnect(&appLanguageNotifier(), nullptr, this, nullptr);
}

void AppLanguageTest::failedStoreKeepsTheLanguage()
{
    FakePlatform platform;
    // The code fr differs from both the en set by init and the ar that will fail, so the later
    // checks show which value survived. Writes are made to fail, and the spy attached, only after
    // this change.
    awaitTask(changeAppLanguage(*platform.preferences, QStringLiteral("fr")));
    platform.preferences->failWrites = true;
    QSignalSpy changes(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged);

    bool failed = false;
    try {
        awaitTask(changeAppLanguage(*platform.preferences, QStringLiteral("ar")));
    } catch (const PreferencesError&) {
        failed = true;
    }

    QVERIFY2(failed, "the store failure reaches the caller");
    QCOMPARE(appLanguageNotifier().code(), QStringLiteral("fr"));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(platform.preferences->getString("settings_language"), std::optional<QString>("fr"));
}

QTEST_GUILESS_MAIN(AppLanguageTest)
#include "tst_app_language.moc"

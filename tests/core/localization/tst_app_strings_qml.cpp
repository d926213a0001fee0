/*
 * Creates a small QML object whose properties are bound to the app's texts, switches the language
 * in C++ and checks that the same object then shows the new texts. Each data row is one language
 * with the four values expected after the switch. The current language sits in the notifier behind
 * appLanguageNotifier(), which all rows share, so it has to return to English between them.
 */
#include "QmlWarningGuard.h"
#include "core/localization/AppLanguageNotifier.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

namespace {
// What a screen writes: texts, a text with a count, a translated value and a lookup by key.
const QByteArray kScreen = R"(
import QtQml
import Corvane.Core

QtObject {
    property string title: Strings.current.settings
    property string count: Strings.current.moviesCount(12)
    property string trial: Strings.current.localizedBool(true)
    property string byKey: Strings.current._text("live_tv")
}
)";
} // namespace

class AppStringsQmlTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlWarnings::failTests(); }
    // Runs after each row, even one that failed halfway, so the next row's first check for
    // SETTINGS does not meet the language left by the row before.
    void cleanup() { appLanguageNotifier().setCode(QStringLiteral("en")); }

    void openBindingsChangeWithTheLanguage_data();
    void openBindingsChangeWithTheLanguage();
};

void AppStringsQmlTest::openBindingsChangeWithTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("trial");
    QTest::addColumn<QString>("byKey");

    QTest::newRow("German") << "de"
                            << "EINSTELLUNGEN"
                            << "12 Filme"
                            << "Ja"
                            << "LIVE-TV";
    QTest::newRow("Arabic") << "ar"
                            << "الإعدادات"
                            << "12 فيلم"
                            << "نعم"
                            << "البث المباشر";
    QTest::newRow("Turkish") << "tr"
                             << "AYARLAR"
                             << "12 film"
                             << "Evet"
                             << "CANLI TV";
}

void AppStringsQmlTest::openBindingsChangeWithTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, count);
    QFETCH(QString, trial);
    QFETCH(QString, byKey);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(kScreen, QUrl(QStringLiteral("qrc:/tst_app_strings_qml/Screen.qml")));
    // create() returns null when the QML does not compile, hence the check with errorString()
    // below. The object belongs to the caller and, declared after the engine, is destroyed before
    // it.
    const std::unique_ptr<QObject> screen(component.create());
    QVERIFY2(screen, qPrintable(component.errorString()));
    QCOMPARE(screen->property("title").toString(), QStringLiteral("SETTINGS"));
    QCOMPARE(screen->property("count").toString(), QStringLiteral("12 movies"));

    // Nothing is created again from here on: only bindings that re-evaluate by themselves can
    // deliver the new texts.
    appLanguageNotifier().setCode(language);

    QCOMPARE(screen->property("title").toString(), title);
    QCOMPARE(screen->property("count").toString(), count);
    QCOMPARE(screen->property("trial").toString(), trial);
    QCOMPARE(screen->property("byKey").toString(), byKey);

    // No texts exist for "pt", so the title has to go from, say, AYARLAR back to the English
    // SETTINGS.
    appLanguageNotifier().setCode(QStringLiteral("pt"));
    QCOMPARE(screen->property("title").toString(), QStringLiteral("SETTINGS"));
}

QTEST_GUILESS_MAIN(AppStringsQmlTest)
#include "tst_app_strings_qml.moc"

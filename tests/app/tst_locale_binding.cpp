// The application's locale, text direction and the toolkit's own control texts for each interface
// language, as the root view applies them.
#include "QmlWarningGuard.h"
#include "LocaleBinding.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QtTest>

namespace {

// A text of the toolkit's own dialog buttons, as its controls show it.
QString toolkitCancelText()
{
    // With no translator installed for it, translate() returns the source text, so "Cancel" means
    // untranslated.
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

class LocaleBindingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlWarnings::failTests(); }
    void cleanup();
    void toolkitControlsFollowOnlyTheInterfaceLanguages_data();
    void toolkitControlsFollowOnlyTheInterfaceLanguages();
    void localeIsTheLanguageWithoutAnInventedCountry_data();
    void localeIsTheLanguageWithoutAnInventedCountry();
    void leavingALanguageDropsItsToolkitTexts();
};

// Locale, direction and installed translators belong to the process and outlast a test's engine.
// Going back to English after each row keeps one language from leaking into the next.
void LocaleBindingTest::cleanup()
{
    QQmlEngine engine;
    LocaleBinding::apply(engine, QStringLiteral("en"));
}

void LocaleBindingTest::toolkitControlsFollowOnlyTheInterfaceLanguages_data()
{
    QTest::addColumn<QString>("code");
    // Whether the toolkit's "Cancel" must come out different from its English source text.
    QTest::addColumn<bool>("translated");

    QTest::newRow("English needs no translation") << "en" << false;
    QTest::newRow("German") << "de" << true;
    QTest::newRow("Arabic") << "ar" << true;
    QTest::newRow("Turkish") << "tr" << true;
    QTest::newRow("Portuguese is no interface language: no Brazilian texts") << "pt" << false;
    QTest::newRow("Japanese is no interface language") << "ja" << false;
    QTest::newRow("an unknown code") << "xx" << false;
}

void LocaleBindingTest::toolkitControlsFollowOnlyTheInterfaceLanguages()
{
    QFETCH(QString, code);
    QFETCH(bool, translated);
    QQmlEngine engine;

    LocaleBinding::apply(engine, code);

    QCOMPARE(toolkitCancelText() != QLatin1String("Cancel"), translated);
    // The engine is given the code as it stands, even "xx", for which the toolkit has no texts.
    QCOMPARE(engine.uiLanguage(), code);
}

void LocaleBindingTest::localeIsTheLanguageWithoutAnInventedCountry_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    QTest::newRow("Arabic, right to left") << "ar" << QLocale::Arabic << Qt::RightToLeft;
    QTest::newRow("English") << "en" << QLocale::English << Qt::LeftToRight;
}

void LocaleBindingTest::localeIsTheLanguageWithoutAnInventedCountry()
{
    QFETCH(QString, code);
    QFETCH(QLocale::Language, language);
    QFETCH(Qt::LayoutDirection, direction);
    QQmlEngine engine;

    LocaleBinding::apply(engine, code);

    QCOMPARE(QLocale().language(), language);
    // A QLocale made from the language alone would pick a likely country, such as Egypt for
    // Arabic, and bring its conventions along; World means that none was chosen.
    QCOMPARE(QLocale().territory(), QLocale::World);
    QCOMPARE(QGuiApplication::layoutDirection(), direction);
}

void LocaleBindingTest::leavingALanguageDropsItsToolkitTexts()
{
    QQmlEngine engine;
    LocaleBinding::apply(engine, QStringLiteral("de"));
    // Proves that the German texts were really in place, or the check after the next change would
    // show nothing.
    QCOMPARE(toolkitCancelText(), QStringLiteral("Abbrechen"));

    // Portuguese brings no toolkit texts of its own to cover the German ones, so a translator left
    // behind would still answer "Abbrechen".
    LocaleBinding::apply(engine, QStringLiteral("pt"));

    QCOMPARE(toolkitCancelText(), QStringLiteral("Cancel"));
    // The locale follows the code even where the toolkit's texts do not.
    QCOMPARE(QLocale().language(), QLocale::Portuguese);
}

QTEST_MAIN(LocaleBindingTest)
#include "tst_locale_binding.moc"

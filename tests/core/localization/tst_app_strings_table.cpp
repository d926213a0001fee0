/*
 * Checks the app's real string table for completeness and consistency across its languages, and
 * the fallback rules of StringTable on a tiny table made here. The checks on the real table mostly
 * read a language's own map through language(), because lookup() would fill a gap with English and
 * hide it. The fallback test uses fixtureTable() instead, where the gaps are known and do not
 * depend on the app's translations.
 */
#include "core/localization/StringTable.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {
// The order counts: it is compared as a list with languageCodes(), and the upper-case test skips
// the first two entries by position.
const QStringList kLanguages = {"en", "ar", "de", "es", "fr", "it", "nl", "tr"};

// Returns the {…} markers of a text, repeats included. They are sorted because a translation may
// place them in another order: "{b} of {a}" and "{a}: {b}" both give {a}, {b}.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("\\{[^{}]*\\}"));
    QStringList found;
    for (const QRegularExpressionMatch& match : marker.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

// English and German are complete; French lacks the hint.
StringTable fixtureTable()
{
    QList<StringTable::Language> languages;
    languages.append({"en", {{"title", "Title"}, {"hint", "Hint"}}});
    languages.append({"de", {{"title", "Titel"}, {"hint", "Hinweis"}}});
    languages.append({"fr", {{"title", "Titre"}}});
    return StringTable({"title", "hint"}, languages);
}
} // namespace

class AppStringsTableTest : public QObject {
    Q_OBJECT

private slots:
    void holdsTheEightLanguagesAndEveryKeyOnce();
    void everyLanguageHasEveryKeyWithTheEnglishPlaceholders_data();
    void everyLanguageHasEveryKeyWithTheEnglishPlaceholders();
    void upperCaseTitlesStayUpperCase_data();
    void upperCaseTitlesStayUpperCase();
    void builtinEngineIsOneTextInEveryLanguage();
    void lookupFallsBackToEnglishThenToTheKey_data();
    void lookupFallsBackToEnglishThenToTheKey();
};

void AppStringsTableTest::holdsTheEightLanguagesAndEveryKeyOnce()
{
    const StringTable& table = appStringsTable();
    QCOMPARE(table.languageCodes(), kLanguages);
    QCOMPARE(table.keys().size(), 212);
    // A set drops repeats, so the same size as the list means that no key is listed twice. Adding
    // or removing a key means changing both numbers.
    QCOMPARE(QSet<QString>(table.keys().begin(), table.keys().end()).size(), 212);
    // The first and last keys pin the two ends of the key order.
    QCOMPARE(table.keys().first(), QStringLiteral("settings"));
    QCOMPARE(table.keys().last(), QStringLiteral("try_another_name_or_change_filter"));
}

void AppStringsTableTest::everyLanguageHasEveryKeyWithTheEnglishPlaceholders_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void AppStringsTableTest::everyLanguageHasEveryKeyWithTheEnglishPlaceholders()
{
    QFETCH(QString, language);
    const StringTable& table = appStringsTable();
    // A pointer to the language's own texts, null when the table lacks the language; the check
    // below stops the test before it is dereferenced.
    const QHash<QString, QString>* texts = table.language(language);
    const QHash<QString, QString>* english = table.language(QStringLiteral("en"));
    QVERIFY(texts && english);
    // With the keys unique, equal sizes plus the contains() check in the loop also rule out texts
    // under keys the table does not list.
    QCOMPARE(texts->size(), table.keys().size());

    for (const QString& key : table.keys()) {
        QVERIFY2(texts->contains(key), qPrintable(key));
        const QString text = texts->value(key);
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(key));
        QVERIFY2(text == text.trimmed(), qPrintable(key + QStringLiteral(": stray blank at an end")));
        QVERIFY2(placeholders(text) == placeholders(english->value(key)),
                 qPrintable(key + QStringLiteral(": ") + text));
    }
}

void AppStringsTableTest::upperCaseTitlesStayUpperCase_data()
{
    QTest::addColumn<QString>("language");
    // Arabic script has no letter case.
    for (const QString& language : kLanguages.mid(2))
        QTest::newRow(qPrintable(language)) << language;
}

void AppStringsTableTest::upperCaseTitlesStayUpperCase()
{
    QFETCH(QString, language);
    const StringTable& table = appStringsTable();
    const QHash<QString, QString>* english = table.language(QStringLiteral("en"));
    const QHash<QString, QString>* texts = table.language(language);
    QVERIFY(texts && english);

    int titles = 0;
    for (const QString& key : table.keys()) {
        const QString title = english->value(key);
        // Only English texts in capitals count as titles. "SETTINGS" stays in, "Settings" differs
        // from its upper case and is skipped, and a text such as "12", which has no letters to
        // change, equals its lower case and is skipped too.
        if (title != title.toUpper() || title.toLower() == title)
            continue;
        ++titles;
        const QString text = texts->value(key);
        QVERIFY2(text == text.toUpper(), qPrintable(key + QStringLiteral(": ") + text));
    }
    // Keeps the test from passing with little or nothing compared, should the filter above stop
    // finding titles.
    QVERIFY(titles >= 14);
}

void AppStringsTableTest::builtinEngineIsOneTextInEveryLanguage()
{
    const StringTable& table = appStringsTable();
    const QString english = table.lookup(QStringLiteral("en"), QStringLiteral("builtin_engine"));
    // value() below gives an empty string for an absent key, so an empty English text would make a
    // missing translation look equal.
    QVERIFY(!english.isEmpty());
    // Reads each language's own map: lookup() would return the English text for a language that
    // lacks the key, and the comparison would pass.
    for (const QString& language : kLanguages)
        QCOMPARE(table.language(language)->value(QStringLiteral("builtin_engine")), english);
}

void AppStringsTableTest::lookupFallsBackToEnglishThenToTheKey_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the language's own text") << "de"
                                             << "hint"
                                             << "Hinweis";
    QTest::newRow("a key the language lacks reads English") << "fr"
                                                            << "hint"
                                                            << "Hint";
    QTest::newRow("a language outside the table reads English") << "pt"
                                                                << "title"
                                                                << "Title";
    QTest::newRow("an empty language code reads English") << ""
                                                          << "title"
                                                          << "Title";
    // The last step of the chain: neither German nor English has the key, so the key itself comes
    // back.
    QTest::newRow("a key no language has shows as the key") << "de"
                                                            << "missing_key"
                                                            << "missing_key";
}

void AppStringsTableTest::lookupFallsBackToEnglishThenToTheKey()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QCOMPARE(fixtureTable().lookup(language, key), expected);
}

QTEST_GUILESS_MAIN(AppStringsTableTest)
#include "tst_app_strings_table.moc"

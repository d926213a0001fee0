#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"

#include <QMetaProperty>
#include <QtTest>

#include <functional>

namespace {
using Accessor = std::function<QString(const AppStrings&, const QVariant&)>;

// The accessors that take an argument, by name, so one table covers them all.
const QHash<QString, Accessor>& accessorsWithArgument()
{
    static const QHash<QString, Accessor> accessors = {
        {"moviesCount", [](const AppStrings& s, const QVariant& v) { return s.moviesCount(v.toInt()); }},
        {"seriesCount", [](const AppStrings& s, const QVariant& v) { return s.seriesCount(v.toInt()); }},
        {"resultsCount", [](const AppStrings& s, const QVariant& v) { return s.resultsCount(v.toInt()); }},
        {"movieWithRating",
         [](const AppStrings& s, const QVariant& v) { return s.movieWithRating(v.toString()); }},
        {"seriesWithRating",
         [](const AppStrings& s, const QVariant& v) { return s.seriesWithRating(v.toString()); }},
        {"continueWatchingMovieMessage",
         [](const AppStrings& s, const QVariant& v) { return s.continueWatchingMovieMessage(v.toString()); }},
        {"fpsValue", [](const AppStrings& s, const QVariant& v) { return s.fpsValue(v.toString()); }},
        {"seasonNumber", [](const AppStrings& s, const QVariant& v) { return s.seasonNumber(v.toString()); }},
        {"localizedBool", [](const AppStrings& s, const QVariant& v) { return s.localizedBool(v.toBool()); }},
        {"localizedQualityValue",
         [](const AppStrings& s, const QVariant& v) { return s.localizedQualityValue(v.toString()); }},
        {"localizedAccountValue",
         [](const AppStrings& s, const QVariant& v) { return s.localizedAccountValue(v.toString()); }},
    };
    return accessors;
}
} // namespace

class AppStringsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { appLanguageNotifier().setCode(QStringLiteral("en")); }

    void textAccessorsReadTheirKeys_data();
    void textAccessorsReadTheirKeys();
    void exposesOneAccessorPerUsedKey();
    void accessorsWithArgumentFillTheirPlaceholder_data();
    void accessorsWithArgumentFillTheirPlaceholder();
    void placeholderValueIsNotScannedAgain_data();
    void placeholderValueIsNotScannedAgain();
    void valueAccessorsTranslateKnownValuesOnly_data();
    void valueAccessorsTranslateKnownValuesOnly();
    void ofFollowsTheInterfaceLanguage();
};

void AppStringsTest::textAccessorsReadTheirKeys_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QString>("expected");

    QTest::newRow("continue is read through continueText") << "en"
                                                           << "continueText"
                                                           << "Continue";
    QTest::newRow("delete is read through deleteText") << "es"
                                                       << "deleteText"
                                                       << "Eliminar";
    QTest::newRow("auto is read through autoText") << "de"
                                                   << "autoText"
                                                   << "Automatisch";
    QTest::newRow("a digit in the key") << "en"
                                        << "every3Days"
                                        << "Every 3 Days";
    QTest::newRow("an upper-case title as stored") << "fr"
                                                   << "settings"
                                                   << "PARAMÈTRES";
    QTest::newRow("Arabic text") << "ar"
                                 << "errorLogin"
                                 << "اسم المستخدم أو كلمة المرور أو السيرفر غير صحيح";
    QTest::newRow("a language outside the eight reads English") << "pt"
                                                                << "liveTv"
                                                                << "LIVE TV";
    QTest::newRow("a regional code reads English") << "de_DE"
                                                   << "settings"
                                                   << "SETTINGS";
}

void AppStringsTest::textAccessorsReadTheirKeys()
{
    QFETCH(QString, language);
    QFETCH(QString, accessor);
    QFETCH(QString, expected);

    // Read as QML reads it: through the named property.
    const AppStrings strings = AppStrings::of(language);
    const int index = AppStrings::staticMetaObject.indexOfProperty(accessor.toLatin1().constData());
    QVERIFY2(index >= 0, qPrintable(accessor));
    QCOMPARE(AppStrings::staticMetaObject.property(index).readOnGadget(&strings).toString(), expected);
}

void AppStringsTest::exposesOneAccessorPerUsedKey()
{
    const QMetaObject& meta = AppStrings::staticMetaObject;
    // 194 texts without a placeholder, plus the language code.
    QCOMPARE(meta.propertyCount(), 195);
    for (const char* name :
         {"moviesCount", "seriesCount", "resultsCount", "movieWithRating", "seriesWithRating",
          "continueWatchingMovieMessage", "fpsValue", "seasonNumber"}) {
        bool found = false;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            found = found || meta.method(i).name() == name;
        QVERIFY2(found, name);
    }
    // Keys that nothing reads have no accessor.
    QCOMPARE(meta.indexOfProperty("portalCode"), -1);
    QCOMPARE(meta.indexOfProperty("volume"), -1);
}

void AppStringsTest::accessorsWithArgumentFillTheirPlaceholder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("expected");

    QTest::newRow("movie count in French") << "fr"
                                           << "moviesCount" << QVariant(12) << "12 films";
    QTest::newRow("movie count in English") << "en"
                                            << "moviesCount" << QVariant(12) << "12 movies";
    QTest::newRow("series count in German") << "de"
                                            << "seriesCount" << QVariant(3) << "3 Serien";
    QTest::newRow("result count without digit grouping")
        << "en"
        << "resultsCount" << QVariant(12345) << "12345 results";
    QTest::newRow("movie rating") << "en"
                                  << "movieWithRating" << QVariant("7.8") << "Movie • ★ 7.8";
    QTest::newRow("series rating in Arabic") << "ar"
                                             << "seriesWithRating" << QVariant("8") << "مسلسل • ★ 8";
    QTest::newRow("frame rate") << "en"
                                << "fpsValue" << QVariant("29.97") << "29.97 FPS";
    QTest::newRow("season number comes first in Turkish") << "tr"
                                                          << "seasonNumber" << QVariant("2") << "2. Sezon";
    QTest::newRow("continue-watching question in Italian")
        << "it"
        << "continueWatchingMovieMessage" << QVariant("Dune")
        << "Vuoi continuare a guardare Dune o iniziare dall’inizio?";
    QTest::newRow("a name holding the marker is shown as it is")
        << "en"
        << "continueWatchingMovieMessage" << QVariant("{name}")
        << "Do you want to continue watching {name} or start from the beginning?";
    QTest::newRow("a rating holding another marker is shown as it is")
        << "en"
        << "movieWithRating" << QVariant("{count}") << "Movie • ★ {count}";
    QTest::newRow("a language outside the eight reads English") << "pt"
                                                                << "moviesCount" << QVariant(2) << "2 movies";
}

void AppStringsTest::accessorsWithArgumentFillTheirPlaceholder()
{
    QFETCH(QString, language);
    QFETCH(QString, accessor);
    QFETCH(QVariant, argument);
    QFETCH(QString, expected);

    QCOMPARE(accessorsWithArgument().value(accessor)(AppStrings::of(language), argument), expected);
}

void AppStringsTest::placeholderValueIsNotScannedAgain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("every marker is replaced") << "{n} and {n}"
                                              << "x"
                                              << "x and x";
    QTest::newRow("a value holding the marker stays") << "a {n} b"
                                                      << "{n}{n}"
                                                      << "a {n}{n} b";
    QTest::newRow("a marker formed where value and text meet stays") << "{n}n}"
                                                                     << "{"
                                                                     << "{n}";
    QTest::newRow("a text without the marker is unchanged") << "plain"
                                                            << "x"
                                                            << "plain";
}

void AppStringsTest::placeholderValueIsNotScannedAgain()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    QCOMPARE(AppStrings::replacePlaceholder(text, u"{n}", value), expected);
}

void AppStringsTest::valueAccessorsTranslateKnownValuesOnly_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("expected");

    QTest::newRow("true reads yes") << "de"
                                    << "localizedBool" << QVariant(true) << "Ja";
    QTest::newRow("false reads no") << "tr"
                                    << "localizedBool" << QVariant(false) << "Hayır";
    QTest::newRow("quality auto in upper case")
        << "es"
        << "localizedQualityValue" << QVariant("AUTO") << "Automático";
    QTest::newRow("quality auto in mixed case")
        << "de"
        << "localizedQualityValue" << QVariant("Auto") << "Automatisch";
    QTest::newRow("quality 1080p unchanged") << "de"
                                             << "localizedQualityValue" << QVariant("1080p") << "1080p";
    QTest::newRow("account active in upper case") << "de"
                                                  << "localizedAccountValue" << QVariant("ACTIVE") << "Aktiv";
    QTest::newRow("account unknown") << "es"
                                     << "localizedAccountValue" << QVariant("Unknown") << "Desconocido";
    QTest::newRow("account yes") << "ar"
                                 << "localizedAccountValue" << QVariant("yes") << "نعم";
    QTest::newRow("account no") << "nl"
                                << "localizedAccountValue" << QVariant("No") << "Nee";
    QTest::newRow("account Expired unchanged") << "fr"
                                               << "localizedAccountValue" << QVariant("Expired") << "Expired";
    QTest::newRow("account empty unchanged") << "fr"
                                             << "localizedAccountValue" << QVariant("") << "";
}

void AppStringsTest::valueAccessorsTranslateKnownValuesOnly()
{
    QFETCH(QString, language);
    QFETCH(QString, accessor);
    QFETCH(QVariant, argument);
    QFETCH(QString, expected);

    QCOMPARE(accessorsWithArgument().value(accessor)(AppStrings::of(language), argument), expected);
}

void AppStringsTest::ofFollowsTheInterfaceLanguage()
{
    QCOMPARE(AppStrings::of().settings(), QStringLiteral("SETTINGS"));
    appLanguageNotifier().setCode(QStringLiteral("nl"));
    const AppStrings strings = AppStrings::of();
    QCOMPARE(strings.languageCode(), QStringLiteral("nl"));
    QCOMPARE(strings.settings(), QStringLiteral("INSTELLINGEN"));
    // A value made earlier keeps its language.
    appLanguageNotifier().setCode(QStringLiteral("it"));
    QCOMPARE(strings.settings(), QStringLiteral("INSTELLINGEN"));
    QCOMPARE(AppStrings::of().settings(), QStringLiteral("IMPOSTAZIONI"));
}

QTEST_GUILESS_MAIN(AppStringsTest)
#include "tst_app_strings.moc"

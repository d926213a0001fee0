/*
 * Checks the rules that turn a provider's raw account values into what the page shows: dates,
 * trial flag, colours, branding and localised words. Nearly all tests are tables of input and
 * expected output passed through one function. The rules form a chain, since the date and trial
 * rules return words such as "Unknown" and "yes", which displayValue() then translates. Text that
 * a rule cannot interpret is passed on unchanged, except for colours, which become an empty
 * optional. Tests that format real dates fix the time zone first, because the calendar day depends
 * on it.
 */
#include "AccountData.h"
#include "AccountValueRules.h"
#include "ScopedTimeZone.h"
#include "core/localization/AppStrings.h"

#include <QtTest>

#include <optional>

using namespace AccountValueRules;
using Json = nlohmann::ordered_json;

// Test data columns accept only types known to Qt's meta-type system. The macro has to stand at
// global scope, before the first column of this type.
Q_DECLARE_METATYPE(std::optional<QRgb>)

namespace {

// Exactly midnight, so any zone west of UTC falls on the day before, and in the year before.
constexpr auto kFirstSecondOf2025Utc = "1735689600";

} // namespace

class AccountValuesTest : public QObject {
    Q_OBJECT

private slots:
    void unixDateIsTheLocalCalendarDay_data();
    void unixDateIsTheLocalCalendarDay();
    void textThatIsNoPositiveIntegerIsShownAsItIs_data();
    void textThatIsNoPositiveIntegerIsShownAsItIs();
    void dateBeyondTheRangeOfDatesIsShownAsSent_data();
    void dateBeyondTheRangeOfDatesIsShownAsSent();
    void trialRule_data();
    void trialRule();
    void colourRule_data();
    void colourRule();
    void brandingFromServerDetails_data();
    void brandingFromServerDetails();
    void displayValueLocalisesAccountWords_data();
    void displayValueLocalisesAccountWords();
    void onlyActiveInAnyCaseIsAnActiveStatus();
};

void AccountValuesTest::unixDateIsTheLocalCalendarDay_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("expected");

    // POSIX zone texts: no zone database needed; "-9" is nine hours east of UTC.
    QTest::newRow("UTC itself") << QByteArray("UTC0") << kFirstSecondOf2025Utc << "01/01/2025";
    // Zone texts east of UTC carry a minus sign. Here it is 09:00 on the same day, and 14:00 in
    // the next row.
    QTest::newRow("east of UTC") << QByteArray("JST-9") << kFirstSecondOf2025Utc << "01/01/2025";
    QTest::newRow("far east of UTC") << QByteArray("LINT-14") << kFirstSecondOf2025Utc << "01/01/2025";
    // Five hours behind is 19:00 on 31 December, so day, month and year all change.
    QTest::newRow("west of UTC is the day before")
        << QByteArray("EST5") << kFirstSecondOf2025Utc << "31/12/2024";
    // The smallest whole-hour step already crosses midnight: 23:00 on 31 December.
    QTest::newRow("one hour west") << QByteArray("AZOT1") << kFirstSecondOf2025Utc << "31/12/2024";
    // Noon on 5 March 2026, written day first with leading zeros.
    QTest::newRow("day and month keep two digits") << QByteArray("UTC0") << "1772712000"
                                                   << "05/03/2026";
}

void AccountValuesTest::unixDateIsTheLocalCalendarDay()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, seconds);
    QFETCH(QString, expected);

    // Must be in place before the date is formatted. It restores the previous zone when the row
    // ends, even if the comparison fails.
    const ScopedTimeZone timeZone(zone);
    QCOMPARE(_formatUnixDate(seconds), expected);
}

void AccountValuesTest::textThatIsNoPositiveIntegerIsShownAsItIs_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty reads Unknown") << ""
                                         << "Unknown";
    // Zero is not read as 1 January 1970, nor is the negative value below read as the day before
    // it.
    QTest::newRow("zero stays") << "0"
                                << "0";
    QTest::newRow("negative stays") << "-86400"
                                    << "-86400";
    QTest::newRow("words stay") << "never"
                                << "never";
    // The text must not be cut down to its whole part, which would be a valid date.
    QTest::newRow("a fraction is no integer") << "1735689600.5"
                                              << "1735689600.5";
}

void AccountValuesTest::textThatIsNoPositiveIntegerIsShownAsItIs()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // No zone is fixed here because none of these rows reaches the calendar conversion.
    QCOMPARE(_formatUnixDate(value), expected);
}

void AccountValuesTest::dateBeyondTheRangeOfDatesIsShownAsSent_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // 8640000000000 seconds are 100,000,000 days of 86,400 seconds after 1 January 1970. This
    // limit is still a date, and its year has six digits.
    QTest::newRow("last second a date can hold") << "8640000000000"
                                                 << "13/09/275760";
    QTest::newRow("one second later") << "8640000000001"
                                      << "8640000000001";
    // This number fits into 64 bits, even in milliseconds, so an overflow check alone would not
    // catch it.
    QTest::newRow("fourteen digits") << "99999999999999"
                                     << "99999999999999";
    // Here the conversion to a number already fails, and the text is still shown as sent.
    QTest::newRow("beyond 64 bits") << "99999999999999999999999"
                                    << "99999999999999999999999";
}

void AccountValuesTest::dateBeyondTheRangeOfDatesIsShownAsSent()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The last valid second is midnight UTC, so a zone to the west would show 12/09 instead of
    // 13/09.
    const ScopedTimeZone utc("UTC0");
    QCOMPARE(_formatUnixDate(value), expected);
}

void AccountValuesTest::trialRule_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // Upper and lower case make no difference.
    QTest::newRow("TRUE in capitals") << "TRUE"
                                      << "yes";
    QTest::newRow("1") << "1"
                       << "yes";
    QTest::newRow("False") << "False"
                           << "no";
    QTest::newRow("0") << "0"
                       << "no";
    // Only 0, 1, true and false are given a meaning here; another number stays visible as it came.
    QTest::newRow("2 stays 2") << "2"
                               << "2";
    // The lower-case word matters to callers that compare the raw value; displayValue() translates
    // it for the page.
    QTest::newRow("empty") << ""
                           << "unknown";
}

void AccountValuesTest::trialRule()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(_formatTrial(value), expected);
}

void AccountValuesTest::colourRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QRgb>>("expected");

    // Expected values are written as alpha, red, green, blue. Six digits leave alpha out, so FF is
    // added.
    QTest::newRow("# and 6 digits are opaque") << "#1A2B3C" << std::optional<QRgb>(0xFF1A2B3C);
    QTest::newRow("6 digits without #") << "1a2b3c" << std::optional<QRgb>(0xFF1A2B3C);
    QTest::newRow("8 digits keep their alpha") << "#801A2B3C" << std::optional<QRgb>(0x801A2B3C);
    // The order counts: removing the signs leaves " 1A2B3C ", and the trim must come after that to
    // leave six digits.
    QTest::newRow("every # removed, then trimmed") << "# #1A2B3C " << std::optional<QRgb>(0xFF1A2B3C);
    // Six characters long, so the length alone does not make a colour; the digits must be
    // hexadecimal too.
    QTest::newRow("junk") << "orange" << std::optional<QRgb>();
    QTest::newRow("empty") << "" << std::optional<QRgb>();
    QTest::newRow("only #") << "#" << std::optional<QRgb>();
    // Read as a plain number, F00 would be 0x00000F00, whose alpha is zero. It would be an
    // invisible colour instead of none.
    QTest::newRow("three digits are no colour, not a transparent one") << "F00" << std::optional<QRgb>();
    QTest::newRow("five digits are no colour") << "#12345" << std::optional<QRgb>();
}

void AccountValuesTest::colourRule()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QRgb>, expected);
    // An empty optional differs from a colour of value 0, so "no colour" cannot be confused with
    // transparent black.
    QCOMPARE(parseColor(text), expected);
}

void AccountValuesTest::brandingFromServerDetails_data()
{
    QTest::addColumn<QByteArray>("details");
    QTest::addColumn<std::optional<QRgb>>("dark");
    QTest::addColumn<std::optional<QRgb>>("theme");
    QTest::addColumn<QString>("icon");

    QTest::newRow("capitalised keys")
        << QByteArray(R"({"Colors": {"Dark": "#101010", "Theme": "#80FF0000"}, "Icon": "http://x/i.png"})")
        << std::optional<QRgb>(0xFF101010) << std::optional<QRgb>(0x80FF0000) << "http://x/i.png";
    QTest::newRow("lower-case keys")
        << QByteArray(R"({"colors": {"dark": "202020", "theme": "303030"}, "icon": "http://x/j.png"})")
        << std::optional<QRgb>(0xFF202020) << std::optional<QRgb>(0xFF303030) << "http://x/j.png";
    // A colour that cannot be read gives none, and a missing icon gives an empty address.
    QTest::newRow("colours that do not parse give none")
        << QByteArray(R"({"Colors": {"Dark": "night", "Theme": ""}})") << std::optional<QRgb>()
        << std::optional<QRgb>() << "";
    // The capitalised key wins by being present, even with an unusable value. The valid "#202020"
    // under the lower-case key is not used.
    QTest::newRow("Colors that is no map hides the lower-case one")
        << QByteArray(R"({"Colors": "#101010", "colors": {"dark": "#202020"}})") << std::optional<QRgb>()
        << std::optional<QRgb>() << "";
    QTest::newRow("no details") << QByteArray() << std::optional<QRgb>() << std::optional<QRgb>() << "";
}

void AccountValuesTest::brandingFromServerDetails()
{
    QFETCH(QByteArray, details);
    QFETCH(std::optional<QRgb>, dark);
    QFETCH(std::optional<QRgb>, theme);
    QFETCH(QString, icon);

    // Empty bytes stand for a record without details. They must not reach the parser, which throws
    // on empty input.
    const std::optional<Json> parsed =
        details.isEmpty() ? std::nullopt : std::optional<Json>(Json::parse(details.toStdString()));
    const AccountBranding branding = AccountBranding::fromServerDetails(parsed);
    QCOMPARE(branding.darkColor, dark);
    QCOMPARE(branding.themeColor, theme);
    QCOMPARE(branding.iconUrl, icon);
}

void AccountValuesTest::displayValueLocalisesAccountWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // Languages are named explicitly, so the rows do not depend on the current one. The expected
    // words come from the same string tables, not from copies in the test.
    const AppStrings english = AppStrings::of(QStringLiteral("en"));
    const AppStrings arabic = AppStrings::of(QStringLiteral("ar"));
    QTest::newRow("Active is key active") << "en"
                                          << "ACTIVE" << english.active();
    // A status without a translation here is shown as the provider sent it.
    QTest::newRow("Expired stays") << "en"
                                   << "Expired"
                                   << "Expired";
    QTest::newRow("empty is key unknown") << "en"
                                          << "" << english.unknown();
    // The date rule's capitalised fallback must be recognised as well as the lower-case word.
    QTest::newRow("Unknown date is key unknown") << "ar"
                                                 << "Unknown" << arabic.unknown();
    QTest::newRow("yes in Arabic") << "ar"
                                   << "yes" << arabic.yes();
    QTest::newRow("connections stay") << "ar"
                                      << "1 / 2"
                                      << "1 / 2";
}

void AccountValuesTest::displayValueLocalisesAccountWords()
{
    QFETCH(QString, language);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(displayValue(AppStrings::of(language), value), expected);
}

void AccountValuesTest::onlyActiveInAnyCaseIsAnActiveStatus()
{
    QVERIFY(isActiveStatus(QStringLiteral("Active")));
    QVERIFY(isActiveStatus(QStringLiteral("active")));
    QVERIFY(!isActiveStatus(QStringLiteral("Expired")));
    // "inactive" contains "active", so the whole text has to match and not just a part of it.
    QVERIFY(!isActiveStatus(QStringLiteral("inactive")));
    QVERIFY(!isActiveStatus(QString()));
}

QTEST_GUILESS_MAIN(AccountValuesTest)
#include "tst_account_values.moc"

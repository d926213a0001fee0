/*
 * Table-driven checks of how a playlist gets its colours and display name from server details that
 * may be incomplete or malformed. The lookups share one pattern: candidates are tried in a fixed
 * order, unusable ones are passed over, and a fallback is returned at the end. The order of the
 * candidates is therefore part of what the rows fix. Whether a code is an address also matters,
 * since direct addresses get fixed default colours.
 */
#include "core/accounts/PlaylistBranding.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

// Qt Test pairs the slots by name: a slot ending in _data fills the table, and its partner runs
// once for each row. Renaming one without the other breaks the pair.
class PlaylistBrandingTest : public QObject {
    Q_OBJECT

private slots:
    void isDirect_data();
    void isDirect();
    void themeHex_data();
    void themeHex();
    void darkHex_data();
    void darkHex();
    void forAccount_data();
    void forAccount();
    void providerDisplayName_data();
    void providerDisplayName();
};

// Placed at global scope and ahead of the first table that has a JSON column, as the macro
// specialises a Qt template.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

void PlaylistBrandingTest::isDirect_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("direct");

    // Each address below contains a dot, a colon or a slash, and none of the rows that expect
    // false does.
    QTest::newRow("letters and digits are a code") << "abc123" << false;
    QTest::newRow("empty is not direct") << "" << false;
    QTest::newRow("blanks are not trimmed into an address") << "  code  " << false;
    QTest::newRow("dotted ipv4") << "10.0.0.1" << true;
    QTest::newRow("host with port") << "host:8080" << true;
    QTest::newRow("scheme separator") << "http://host" << true;
    QTest::newRow("slash") << "panel/live" << true;
}

void PlaylistBrandingTest::isDirect()
{
    QFETCH(QString, code);
    QFETCH(bool, direct);
    QCOMPARE(PlaylistBranding::isDirect(code), direct);
}

void PlaylistBrandingTest::themeHex_data()
{
    QTest::addColumn<Json>("details");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");

    // Only the blanks are removed; the # and the letter case come back as stored.
    QTest::newRow("Colors.Theme with # and blanks is trimmed")
        << Json{{"Colors", {{"Theme", "  #A1B2C3  "}}}} << ""
        << "#A1B2C3";
    // The search goes on after an unusable value instead of stopping at the first key present. The
    // 0x prefix and all eight digits are returned unchanged.
    QTest::newRow("colour word is passed over for a top-level 0x eight-digit colour")
        << Json{{"Colors", {{"Theme", "red"}}}, {"primary_color", "0xFF00aa11"}} << ""
        << "0xFF00aa11";
    QTest::newRow("lower-case theme inside Colors") << Json{{"Colors", {{"theme", "abcdef"}}}} << ""
                                                    << "abcdef";
    QTest::newRow("colors map when Colors has none")
        << Json{{"Colors", Json::object()}, {"colors", {{"Theme", "#123456"}}}} << ""
        << "#123456";
    QTest::newRow("Colors that is not a map contributes nothing")
        << Json{{"Colors", "#111111"}, {"themeColor", "#222222"}} << ""
        << "#222222";
    // ordered_json keeps main_color first, yet theme_color wins, so the order is that of the
    // lookup and not of the details.
    QTest::newRow("top-level keys in their order")
        << Json{{"main_color", "#333333"}, {"theme_color", "#444444"}} << ""
        << "#444444";
    // As text, 123456 would pass for six hex digits, so this row shows that the value's type is
    // checked.
    QTest::newRow("a number is not a colour text") << Json{{"themeColor", 123456}} << ""
                                                   << "";
    QTest::newRow("five digits are not a colour") << Json{{"themeColor", "#12345"}} << ""
                                                  << "";
    // The fallback is trimmed and checked like any other candidate, so " #0000FF " gives "#0000FF"
    // and the next row's "blue" gives nothing.
    QTest::newRow("valid fallback when nothing qualifies") << Json{{"themeColor", "blue"}} << " #0000FF "
                                                           << "#0000FF";
    QTest::newRow("invalid fallback gives nothing") << Json::object() << "blue"
                                                    << "";
    // The parentheses matter: braces around nullptr would build an array holding a null.
    QTest::newRow("details that are not a map give the fallback") << Json(nullptr) << "#ABCDEF"
                                                                  << "#ABCDEF";
}

void PlaylistBrandingTest::themeHex()
{
    QFETCH(Json, details);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QCOMPARE(PlaylistBranding::themeHex(details, fallback), expected);
}

// darkHex takes no fallback, so a row in which nothing qualifies expects empty text.
void PlaylistBrandingTest::darkHex_data()
{
    QTest::addColumn<Json>("details");
    QTest::addColumn<QString>("expected");

    // Both colours are present, so taking the theme colour by mistake would show.
    QTest::newRow("Colors.Dark") << Json{{"Colors", {{"Dark", "#101010"}, {"Theme", "#FFFFFF"}}}}
                                 << "#101010";
    QTest::newRow("colors.dark") << Json{{"colors", {{"dark", "0X202020"}}}} << "0X202020";
    QTest::newRow("background_color last") << Json{{"background_color", "#303030"}} << "#303030";
    QTest::newRow("theme keys do not count") << Json{{"themeColor", "#404040"}} << "";
}

void PlaylistBrandingTest::darkHex()
{
    QFETCH(Json, details);
    QFETCH(QString, expected);
    QCOMPARE(PlaylistBranding::darkHex(details), expected);
}

void PlaylistBrandingTest::forAccount_data()
{
    QTest::addColumn<Json>("details");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Json>("expected");

    const Json own{{"Name", "Own"}, {"Colors", {{"Theme", "#00FF00"}, {"Dark", "#001100"}}}};
    // The pair of colours that replaces whatever a direct address brings along.
    const Json direct{{"Theme", "#FF3008"}, {"Dark", "#2A0402"}};
    // The colours are written to four places, which cover both spellings of the map and the
    // top-level keys. The Name survives; only the colours of "own" are replaced.
    QTest::newRow("direct address gets the default colours over its own") << own << "http://host:8080"
                                                                          << Json{{"Name", "Own"},
                                                                                  {"Colors", direct},
                                                                                  {"colors", direct},
                                                                                  {"themeColor", "#FF3008"},
                                                                                  {"darkColor", "#2A0402"}};
    // The details must come back untouched, without the extra colour keys that a direct address
    // gets.
    QTest::newRow("provider code keeps its details") << own << "code1" << own;
    // Null details count as an empty map, so the result holds the colour keys alone.
    QTest::newRow("no details for a direct address")
        << Json(nullptr) << "1.2.3.4"
        << Json{{"Colors", direct}, {"colors", direct}, {"themeColor", "#FF3008"}, {"darkColor", "#2A0402"}};
}

void PlaylistBrandingTest::forAccount()
{
    QFETCH(Json, details);
    QFETCH(QString, code);
    QFETCH(Json, expected);
    // Comparing the dumped text makes the order of the keys count, so the expected objects list
    // them in the order they are written.
    QCOMPARE(PlaylistBranding::forAccount(details, code).dump(), expected.dump());
}

// The candidates are Name, then name from the details, then the server name, and last the product
// name. A candidate that is blank, equals the code or looks like an address is skipped, so a user
// is not shown a host as a title.
void PlaylistBrandingTest::providerDisplayName_data()
{
    QTest::addColumn<Json>("details");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("serverName");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain Name that differs from the code") << Json{{"Name", " Star TV "}} << "star"
                                                           << ""
                                                           << ""
                                                           << "Star TV";
    // The code is trimmed before it is compared: " star " equals "star", so the lower-case key is
    // used next.
    QTest::newRow("Name equal to the code is skipped")
        << Json{{"Name", "star"}, {"name", "Star Media"}} << " star "
        << ""
        << ""
        << "Star Media";
    QTest::newRow("dotted host name is an address") << Json{{"Name", "tv.example.com"}} << "c"
                                                    << "Server"
                                                    << ""
                                                    << "Server";
    // It has no dot, colon or slash to give it away, so the word itself has to be recognised.
    QTest::newRow("localhost is an address") << Json{{"Name", "localhost"}} << "c"
                                             << ""
                                             << ""
                                             << "Corvane";
    QTest::newRow("bracketed ipv6 is an address") << Json{{"Name", "[::1]"}} << "c"
                                                  << ""
                                                  << ""
                                                  << "Corvane";
    // The host is taken out of the address, giving "myhost", and is then found in the server name,
    // where the colon ends the word.
    QTest::newRow("server name holding the host as a word is skipped")
        << Json::object() << "http://myhost:8080"
        << "myhost:8080"
        << "http://myhost:8080"
        << "Corvane";
    // The address may be a bare host without a scheme, and the end of the text also ends a word.
    QTest::newRow("host at the end of the name is skipped") << Json::object() << ""
                                                            << "Panel myhost"
                                                            << "myhost"
                                                            << "Corvane";
    // "myhost" is found at the start, but the letters "ess" follow it, so this is another word and
    // the name is kept.
    QTest::newRow("host inside a longer word is not the host") << Json::object() << ""
                                                               << "myhostess"
                                                               << "myhost"
                                                               << "myhostess";
    // The number is not turned into the text "42"; the server name follows as the next candidate.
    QTest::newRow("non-text Name is passed over") << Json{{"Name", 42}} << "c"
                                                  << "Server"
                                                  << ""
                                                  << "Server";
    QTest::newRow("everything skipped gives the product name") << Json::object() << "c"
                                                               << "  "
                                                               << ""
                                                               << "Corvane";
}

void PlaylistBrandingTest::providerDisplayName()
{
    QFETCH(Json, details);
    QFETCH(QString, code);
    QFETCH(QString, serverName);
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(PlaylistBranding::providerDisplayName(details, code, serverName, address), expected);
}

QTEST_GUILESS_MAIN(PlaylistBrandingTest)
#include "tst_playlist_branding.moc"

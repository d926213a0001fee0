// The provider accent colour read from server details, and the text colour drawn on it.
#include "core/theme/ThemeColours.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

// Qt Test pairs slots by name: a slot ending in _data fills a table, and the slot without that
// ending runs once per row. Renaming one slot of a pair alone leaves the other without its rows.
// Colours are compared as QRgb numbers, 0xAARRGGBB, so a wrong alpha fails a row as surely as a
// wrong hue.
class ThemeColoursTest : public QObject {
    Q_OBJECT

private slots:
    void extractThemeColor_data();
    void extractThemeColor();
    void colourRule_data();
    void colourRule();
    void textColorOn_data();
    void textColorOn();
};

void ThemeColoursTest::extractThemeColor_data()
{
    QTest::addColumn<QByteArray>("details");
    QTest::addColumn<QRgb>("colour");
    const QRgb fallback = ThemeColours::kDefaultAccent;

    QTest::newRow("no colours") << QByteArray(R"({"Name": "Star"})") << fallback;
    QTest::newRow("colours not a map") << QByteArray(R"({"Colors": "#112233"})") << fallback;
    QTest::newRow("details not an object") << QByteArray(R"([])") << fallback;
    QTest::newRow("six digits are opaque")
        << QByteArray(R"({"Colors": {"Theme": "#1E88E5"}})") << QRgb(0xFF1E88E5);
    QTest::newRow("eight digits keep their alpha")
        << QByteArray(R"({"Colors": {"Theme": "801E88E5"}})") << QRgb(0x801E88E5);
    QTest::newRow("lower-case keys") << QByteArray(R"({"colors": {"theme": "1e88e5"}})") << QRgb(0xFF1E88E5);
    // The two values differ in their last digit, so the result names the map that was read: 1 for
    // "Colors", 2 for "colors".
    QTest::newRow("capitalised map wins")
        << QByteArray(R"({"Colors": {"Theme": "#000001"}, "colors": {"theme": "#000002"}})")
        << QRgb(0xFF000001);
    QTest::newRow("every # removed, blanks trimmed")
        << QByteArray(R"({"Colors": {"Theme": " ##1E88E5 "}})") << QRgb(0xFF1E88E5);
    QTest::newRow("not hexadecimal") << QByteArray(R"({"Colors": {"Theme": "#GGHHII"}})") << fallback;
    QTest::newRow("0x prefix is not hexadecimal here")
        << QByteArray(R"({"Colors": {"Theme": "0x1E88E5"}})") << fallback;
    QTest::newRow("missing theme") << QByteArray(R"({"Colors": {"Dark": "#000000"}})") << fallback;
    QTest::newRow("three digits keep the default")
        << QByteArray(R"({"Colors": {"Theme": "F00"}})") << fallback;
}

void ThemeColoursTest::extractThemeColor()
{
    QFETCH(QByteArray, details);
    QFETCH(QRgb, colour);
    // rgba() keeps the alpha byte, which rgb() would replace with FF, and the 0x801E88E5 row
    // depends on it. Json::parse throws on malformed text, so each row must hold valid JSON even
    // where its shape is wrong.
    QCOMPARE(ThemeColours::extractThemeColor(Json::parse(details)).rgba(), colour);
}

// The table cells travel through QVariant, so these types need a meta-type. The macro has to stand
// at global scope, ahead of the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(std::optional<QRgb>)
Q_DECLARE_METATYPE(ThemeColours::ColourPrefix)

// One rule for every screen; only the prefix a screen removes differs.
void ThemeColoursTest::colourRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ThemeColours::ColourPrefix>("prefix");
    QTest::addColumn<std::optional<QRgb>>("colour");
    const auto hashes = ThemeColours::ColourPrefix::Hashes;
    const auto hashOrHex = ThemeColours::ColourPrefix::HashOrHexPrefix;
    // Text that is no colour gives an empty optional here, while extractThemeColor() turns the
    // same case into the default accent.
    const std::optional<QRgb> none;

    QTest::newRow("six digits are opaque") << "#1E88E5" << hashes << std::optional<QRgb>(0xFF1E88E5);
    QTest::newRow("eight digits are AARRGGBB") << "801E88E5" << hashes << std::optional<QRgb>(0x801E88E5);
    QTest::newRow("three digits are no colour, not a transparent one") << "F00" << hashes << none;
    QTest::newRow("three digits after # are no colour") << "#F00" << hashOrHex << none;
    QTest::newRow("five digits are no colour") << "12345" << hashes << none;
    QTest::newRow("seven digits are no colour") << "#1234567" << hashOrHex << none;
    QTest::newRow("nine digits are no colour") << "123456789" << hashes << none;
    // Six characters long, so a check of the length alone would let it through; the characters
    // have to be checked too.
    QTest::newRow("a sign is no digit") << "+12345" << hashes << none;
    QTest::newRow("blanks inside are no digits") << "12 3456" << hashes << none;
    QTest::newRow("empty is no colour") << "" << hashOrHex << none;
    // Without its three # signs the text is " 1E88E5 ", and trimming leaves six digits.
    QTest::newRow("every # removed, then trimmed")
        << " #1E#88E5# " << hashes << std::optional<QRgb>(0xFF1E88E5);
    QTest::newRow("0x is no digit where only # is removed") << "0x123456" << hashes << none;
    QTest::newRow("0x removed where the screen removes it")
        << "0x123456" << hashOrHex << std::optional<QRgb>(0xFF123456);
    QTest::newRow("0X in capitals too") << " 0X80AABBCC " << hashOrHex << std::optional<QRgb>(0x80AABBCC);
    // Taking one # away leaves "#112233", whose remaining # is not a digit.
    QTest::newRow("only one prefix is removed") << "##112233" << hashOrHex << none;
    const auto every = ThemeColours::ColourPrefix::EveryHashOrHex;
    QTest::newRow("every # and 0x removed where the screen removes them all")
        << " ##0x112233 " << every << std::optional<QRgb>(0xFF112233);
    QTest::newRow("0X in capitals, eight digits")
        << "0X0X80AABBCC" << every << std::optional<QRgb>(0x80AABBCC);
    // With # and 0x gone, "1234567" is left: seven digits, so still no colour.
    QTest::newRow("still six or eight digits") << "#0x1234567" << every << none;
}

void ThemeColoursTest::colourRule()
{
    QFETCH(QString, text);
    QFETCH(ThemeColours::ColourPrefix, prefix);
    QFETCH(std::optional<QRgb>, colour);
    // Two optionals are equal when both are empty or both hold the same number, so one comparison
    // serves the rows with and without a colour.
    QCOMPARE(ThemeColours::parseColourText(text, prefix), colour);
}

// The answer is opaque white or opaque black. Among the greys the change lies between 0x80, which
// still takes white, and 0xBD, which takes black.
void ThemeColoursTest::textColorOn_data()
{
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("text");
    QTest::newRow("default accent") << QRgb(ThemeColours::kDefaultAccent) << QRgb(0xFFFFFFFF);
    QTest::newRow("blue") << QRgb(0xFF1E88E5) << QRgb(0xFFFFFFFF);
    QTest::newRow("mid grey") << QRgb(0xFF808080) << QRgb(0xFFFFFFFF);
    QTest::newRow("light grey") << QRgb(0xFFBDBDBD) << QRgb(0xFF000000);
    QTest::newRow("yellow") << QRgb(0xFFFFEB3B) << QRgb(0xFF000000);
    QTest::newRow("white") << QRgb(0xFFFFFFFF) << QRgb(0xFF000000);
}

void ThemeColoursTest::textColorOn()
{
    QFETCH(QRgb, background);
    QFETCH(QRgb, text);
    QCOMPARE(ThemeColours::textColorOn(QColor::fromRgba(background)).rgba(), text);
}

QTEST_MAIN(ThemeColoursTest)
#include "tst_theme_colours.moc"

// The provider accent colour read from server details, and the text colour drawn on it.
#include "core/theme/ThemeColours.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

class ThemeColoursTest : public QObject {
    Q_OBJECT

private slots:
    void extractThemeColor_data();
    void extractThemeColor();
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
    QTest::newRow("capitalised map wins")
        << QByteArray(R"({"Colors": {"Theme": "#000001"}, "colors": {"theme": "#000002"}})")
        << QRgb(0xFF000001);
    QTest::newRow("every # removed, blanks trimmed")
        << QByteArray(R"({"Colors": {"Theme": " ##1E88E5 "}})") << QRgb(0xFF1E88E5);
    QTest::newRow("not hexadecimal") << QByteArray(R"({"Colors": {"Theme": "#GGHHII"}})") << fallback;
    QTest::newRow("0x prefix is not hexadecimal here")
        << QByteArray(R"({"Colors": {"Theme": "0x1E88E5"}})") << fallback;
    QTest::newRow("missing theme") << QByteArray(R"({"Colors": {"Dark": "#000000"}})") << fallback;
    QTest::newRow("short text read as it is")
        << QByteArray(R"({"Colors": {"Theme": "FFF"}})") << QRgb(0x00000FFF);
}

void ThemeColoursTest::extractThemeColor()
{
    QFETCH(QByteArray, details);
    QFETCH(QRgb, colour);
    QCOMPARE(ThemeColours::extractThemeColor(Json::parse(details)).rgba(), colour);
}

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

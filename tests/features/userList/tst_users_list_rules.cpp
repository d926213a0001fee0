// How the saved playlists screen reads provider colour texts and shows expiry dates. Runs with the
// local time zone fixed at UTC+9 (see CMakeLists.txt), so a date that differs from the UTC one proves
// the conversion to local time.
#include "UsersListController.h"

#include <QtTest>

// Lets a table column hold an optional colour. An empty optional stands for a text that must be
// refused.
Q_DECLARE_METATYPE(std::optional<QColor>)

class UsersListRulesTest : public QObject {
    Q_OBJECT

private slots:
    void expiryDate_data();
    void expiryDate();
    void colourText_data();
    void colourText();
};

void UsersListRulesTest::expiryDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // 2026-03-04T20:00:00Z is already 5 March in the test's zone.
    QTest::newRow("ten characters are seconds, shown in local time") << "1772654400"
                                                                     << "05/03/2026";
    // The length picks the unit. Read as milliseconds, the ten digits of the row above would give
    // 21 January 1970.
    QTest::newRow("thirteen characters are milliseconds of the same date") << "1772654400000"
                                                                           << "05/03/2026";
    QTest::newRow("blanks around a number are ignored") << "  1772654400 "
                                                        << "05/03/2026";
    QTest::newRow("ISO date keeps its calendar day") << "2026-03-05"
                                                     << "05/03/2026";
    // 20:00 UTC plus nine hours is 05:00 on the next day, so the shown day moves from 4 to 5
    // March.
    QTest::newRow("ISO instant in UTC moves to local time") << "2026-03-04T20:00:00Z"
                                                            << "05/03/2026";
    // Only the inner text is kept as it is: the outer blanks are removed here too.
    QTest::newRow("a word is shown unchanged") << " Unlimited "
                                               << "Unlimited";
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("blank gives empty") << "   "
                                       << "";
    // Twenty digits do not fit in a signed 64-bit integer, whose maximum has nineteen, so the text
    // must come back instead of an overflowed date.
    QTest::newRow("integer too large for any date is shown unchanged") << "99999999999999999999"
                                                                       << "99999999999999999999";
    // This is 100,000,000 days of 86,400,000 ms after the epoch: midnight UTC, 09:00 in the test's
    // zone, so the day is the same in both.
    QTest::newRow("last representable instant is a date") << "8640000000000000"
                                                          << "13/09/275760";
    QTest::newRow("one millisecond later is shown unchanged") << "8640000000000001"
                                                              << "8640000000000001";
    QTest::newRow("as far before the epoch is shown unchanged") << "-8640000000000001"
                                                                << "-8640000000000001";
}

void UsersListRulesTest::expiryDate()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(UsersListController::_formatExpireDate(text), shown);
}

void UsersListRulesTest::colourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QColor>>("colour");
    const std::optional<QColor> none;

    // QColor's own name parser takes this short form, so the row fails if parsing is simply handed
    // over to it.
    QTest::newRow("three digits are no colour") << "#abc" << none;
    QTest::newRow("five digits are no colour") << "12345" << none;
    QTest::newRow("seven digits are no colour") << "#1234567" << none;
    // fromRgba takes the alpha in the top byte: 0x80 is alpha 128 and AA is red.
    QTest::newRow("upper-case 0X with eight digits is read as AARRGGBB")
        << "0X80AABBCC" << std::optional(QColor::fromRgba(0x80AABBCC));
    QTest::newRow("hash with six digits is opaque")
        << "#1a2B3c" << std::optional(QColor::fromRgba(0xFF1A2B3C));
    QTest::newRow("blanks around are trimmed")
        << "  0x112233 " << std::optional(QColor::fromRgba(0xFF112233));
    // With one hash gone, "#112233" is left, which still holds a character that is no hex digit.
    QTest::newRow("only one prefix is removed") << "##112233" << none;
    // Six characters long, so a check of the length alone would let it through to a number parser
    // that may accept the plus.
    QTest::newRow("a sign is not a digit") << "+12345" << none;
    QTest::newRow("a colour word is no colour") << "orange" << none;
    QTest::newRow("empty is no colour") << "" << none;
}

void UsersListRulesTest::colourText()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QColor>, colour);
    const std::optional<QColor> parsed = UsersListController::_parseColor(text);
    // A failed QCOMPARE returns from the test, so parsed is not dereferenced below when it is
    // empty. Comparing rgba() covers the alpha as well.
    QCOMPARE(parsed.has_value(), colour.has_value());
    if (colour)
        QCOMPARE(parsed->rgba(), colour->rgba());
}

QTEST_GUILESS_MAIN(UsersListRulesTest)
#include "tst_users_list_rules.moc"

/*
 * Checks how series rows are sorted, how their number texts are read and how a search text picks
 * titles, by calling the functions under test on small hand-made lists. Each `_data` method fills
 * a table, and Qt Test runs the method of the same name once per table row, which fetches the
 * columns by their names. Sorted rows are compared through their names alone, so a plain list of
 * texts states an expected order. The tests share no state.
 */
#include "SeriesOrder.h"
#include "TitleFilter.h"

#include <QtTest>

namespace {

// The name also serves as the series id, so rows with different names differ in both. A field the
// caller leaves out stays a null text, which equals an empty one.
Sery series(const QString& name, const QString& lastModified = {}, const QString& rating = {})
{
    Sery row;
    row.seriesId = name;
    row.name = name;
    row.lastModified = lastModified;
    row.rating = rating;
    return row;
}

QStringList names(const QList<Sery>& rows)
{
    QStringList result;
    for (const Sery& row : rows)
        result.append(row.name);
    return result;
}

} // namespace

class SeriesOrderTest : public QObject {
    Q_OBJECT

private slots:
    void sortsByTheRulesOfEachOrder_data();
    void sortsByTheRulesOfEachOrder();
    void leavesTheGivenListUnchanged();
    void newestKeepsTheTwentyLargestLastModified();
    void numberReadingCountsOtherTextsAsZero_data();
    void numberReadingCountsOtherTextsAsZero();
    void filterTrimsAndIgnoresLetterCase_data();
    void filterTrimsAndIgnoresLetterCase();
};

void SeriesOrderTest::sortsByTheRulesOfEachOrder_data()
{
    QTest::addColumn<QList<Sery>>("rows");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QStringList>("expected");

    // Compared as texts, "999" would rank above "1000". Read as numbers the four are 999, 1000, 0
    // and 5, since the blanks around " 5 " are dropped, so newest first gives b, a, d, c.
    const QList<Sery> modified{series("a", "999"), series("b", "1000"), series("c", ""), series("d", " 5 ")};
    QTest::newRow("newest first compares last modified as numbers, 1000 before 999")
        << modified << int(SeriesSortType::newestFirst) << QStringList{"b", "a", "d", "c"};
    QTest::newRow("oldest first puts an empty last modified first")
        << modified << int(SeriesSortType::oldestFirst) << QStringList{"c", "d", "a", "b"};

    // By character code capitals sort before small letters, which would put "Mango" and "Zebra"
    // ahead of "apple".
    const QList<Sery> named{series("Zebra"), series("apple"), series("Mango")};
    QTest::newRow("a to z ignores letter case: apple before Zebra")
        << named << int(SeriesSortType::aToZ) << QStringList{"apple", "Mango", "Zebra"};
    QTest::newRow("z to a ignores letter case")
        << named << int(SeriesSortType::zToA) << QStringList{"Zebra", "Mango", "apple"};

    // "empty" and "text" both count as 0, and their expected order is the one they have in the
    // list, so rows with equal keys must not swap places.
    const QList<Sery> rated{series("ten", {}, "10"), series("empty", {}, ""), series("text", {}, "abc"),
                            series("eight", {}, "8.5")};
    QTest::newRow("rating high: 10 above 8.5, then the empty and abc ratings as 0")
        << rated << int(SeriesSortType::ratingHighToLow) << QStringList{"ten", "eight", "empty", "text"};
    QTest::newRow("rating low: the empty and abc ratings as 0 first")
        << QList<Sery>{series("ten", {}, "10"), series("empty", {}, ""), series("eight", {}, "8.5")}
        << int(SeriesSortType::ratingLowToHigh) << QStringList{"empty", "eight", "ten"};
    // A real nan compares false with every number, which breaks the strict ordering a sort relies
    // on. Read as 0, nan and inf tie with "zero", and the three keep their list order behind 10
    // and 8.5.
    QTest::newRow("rating high: nan and inf rank as 0, in list order")
        << QList<Sery>{series("nan", {}, "nan"), series("ten", {}, "10"), series("inf", {}, "inf"),
                       series("eight", {}, "8.5"), series("zero", {}, "0")}
        << int(SeriesSortType::ratingHighToLow) << QStringList{"ten", "eight", "nan", "inf", "zero"};
}

void SeriesOrderTest::sortsByTheRulesOfEachOrder()
{
    QFETCH(QList<Sery>, rows);
    QFETCH(int, sort);
    QFETCH(QStringList, expected);

    QCOMPARE(names(SeriesOrder::sortSeries(rows, SeriesSortType(sort))), expected);
}

void SeriesOrderTest::leavesTheGivenListUnchanged()
{
    // The rows start in the reverse of A to Z, so a sort that worked in place would change them
    // and fail the comparison with the copy.
    const QList<Sery> rows{series("b", "1"), series("a", "2")};
    const QList<Sery> copy = rows;
    SeriesOrder::sortSeries(rows, SeriesSortType::aToZ);
    QCOMPARE(rows, copy);
}

void SeriesOrderTest::newestKeepsTheTwentyLargestLastModified()
{
    QList<Sery> rows;
    // The keys run upwards from 0 to 29, so the twenty largest are 29 down to 10, and a function
    // that merely took the first twenty rows would fail.
    for (int i = 0; i < 30; ++i)
        rows.append(series(QString::number(i), QString::number(i)));
    const QList<Sery> newest = SeriesOrder::newestSeries(rows);
    QCOMPARE(newest.size(), 20);
    QCOMPARE(newest.first().name, QStringLiteral("29"));
    QCOMPARE(newest.last().name, QStringLiteral("10"));
    // With fewer than twenty rows all of them come back, still with the largest first.
    QCOMPARE(names(SeriesOrder::newestSeries(rows.first(3))), (QStringList{"2", "1", "0"}));
}

void SeriesOrderTest::numberReadingCountsOtherTextsAsZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<double>("real");

    QTest::newRow("blanks around") << " 42 " << qint64(42) << 42.0;
    QTest::newRow("sign") << "-7" << qint64(-7) << -7.0;
    // The whole-number reading does not cut 8.5 down to 8: a text that is no whole number as it
    // stands gives 0.
    QTest::newRow("real text is no whole number") << "8.5" << qint64(0) << 8.5;
    QTest::newRow("empty") << "" << qint64(0) << 0.0;
    QTest::newRow("letters") << "abc" << qint64(0) << 0.0;
    QTest::newRow("not a number") << "nan" << qint64(0) << 0.0;
    QTest::newRow("infinity") << "inf" << qint64(0) << 0.0;
    QTest::newRow("negative infinity, other case") << " -Inf " << qint64(0) << 0.0;
}

void SeriesOrderTest::numberReadingCountsOtherTextsAsZero()
{
    QFETCH(QString, text);
    QFETCH(qint64, integer);
    QFETCH(double, real);

    QCOMPARE(SeriesOrder::toInt(text), integer);
    QCOMPARE(SeriesOrder::toDouble(text), real);
}

void SeriesOrderTest::filterTrimsAndIgnoresLetterCase_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<qsizetype>>("expected"); // empty with `all`: every title
    QTest::addColumn<bool>("all");

    QTest::newRow("spaces only show the whole list") << "   " << QList<qsizetype>{} << true;
    // Trimmed, the search is "harbor": it matches place 0 at the start of the name and place 2
    // after "The ", there in capitals.
    QTest::newRow("spaces around and other letter case, at the start and inside")
        << "  hArBoR " << QList<qsizetype>{0, 2} << false;
    QTest::newRow("no match") << "zzz" << QList<qsizetype>{} << false;
}

void SeriesOrderTest::filterTrimsAndIgnoresLetterCase()
{
    QFETCH(QString, search);
    QFETCH(QList<qsizetype>, expected);
    QFETCH(bool, all);

    QList<BrowseTitle> titles(3);
    titles[0].name = QStringLiteral("Harbor Lights");
    titles[1].name = QStringLiteral("Midnight Station");
    titles[2].name = QStringLiteral("The HARBOR");
    TitleFilter filter;
    filter.setTitles(titles);

    const std::optional<QList<qsizetype>> places = filter.matches(search, {0, 1, 2});
    // No value means that nothing was searched for and the whole list stays, while an empty list
    // means that no title matched. The two must stay distinct, or a failed search would show
    // everything.
    QCOMPARE(!places.has_value(), all);
    if (places)
        QCOMPARE(*places, expected);
}

QTEST_GUILESS_MAIN(SeriesOrderTest)
#include "tst_series_order.moc"

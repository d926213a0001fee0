/*
 * Checks the rules that shape movie lists in memory, with no database involved: how a rating text
 * becomes a number, which rows count as one title, how the rating sorts order rows, and how the
 * first twenty titles are gathered from pages. The rows come from movie(), which sets an id and a
 * provider id and leaves the rest at its defaults. The order test judges its result with
 * numericRating, so it relies on the rating table having proved that function first.
 */
#include "core/database/CatalogueListRules.h"

#include <QSet>
#include <QtTest>

Q_DECLARE_METATYPE(MovieSortType)

using namespace CatalogueListRules;

namespace {
Movy movie(qint64 id, const QString& streamId)
{
    Movy row;
    row.id = id;
    row.streamId = streamId;
    return row;
}
} // namespace

class CatalogueListRulesTest : public QObject {
    Q_OBJECT

private slots:
    void numericRatingReadsDecimalNumbersOnly_data();
    void numericRatingReadsDecimalNumbersOnly();
    void titlesWithoutProviderIdAreKeyedByTheirRow();
    void titleSetKeepsEveryKeyWhileItGrows();
    void ratingOrdersKeepEveryRowOnceInOrder_data();
    void ratingOrdersKeepEveryRowOnceInOrder();
    void otherSortsLeaveTheListAsItIs();
    void firstTitlesStopsAtTwentyAndAdvancesByWholePages();
};

// The whole text must be a number once the spaces around it are gone; anything else counts as 0,
// not as the number it starts with. So "7,5" gives 0 and not 7, and "0x10" gives 0 and not 16.
void CatalogueListRulesTest::numericRatingReadsDecimalNumbersOnly_data()
{
    QTest::addColumn<QString>("rating");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "10" << 10.0;
    QTest::newRow("fraction with spaces") << " 8.1 " << 8.1;
    QTest::newRow("plus sign and exponent") << "+1e1" << 10.0;
    QTest::newRow("negative") << "-2.5" << -2.5;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "1." << 1.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("words") << "N/A" << 0.0;
    QTest::newRow("exponent without digits") << "1e" << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << 0.0;
    QTest::newRow("infinity") << "inf" << 0.0;
    QTest::newRow("not a number") << "nan" << 0.0;
    QTest::newRow("decimal comma") << "7,5" << 0.0;
    QTest::newRow("two signs") << "--1" << 0.0;
    QTest::newRow("tabs and line breaks around") << "\t9\r\n" << 9.0;
    // A no-break space takes two bytes in UTF-8, so the byte form has to trim it as a sequence,
    // not byte by byte.
    QTest::newRow("no-break spaces around") << "\u00a07.5\u00a0" << 7.5;
    // U+0665 is a digit in Unicode, but not one of the ASCII digits 0 to 9, so it does not count.
    QTest::newRow("other letters") << "\u0665" << 0.0;
    // Seventy ones would be a valid decimal number; the length alone makes it 0.
    QTest::newRow("too long for a number") << QString(70, QLatin1Char('1')) << 0.0;
}

void CatalogueListRulesTest::numericRatingReadsDecimalNumbersOnly()
{
    QFETCH(QString, rating);
    QFETCH(double, value);
    QCOMPARE(numericRating(rating), value);
    // The stored bytes read as the text does.
    const QByteArray utf8 = rating.toUtf8();
    QCOMPARE(numericRating(std::string_view(utf8.constData(), std::size_t(utf8.size()))), value);
}

// insert() returns true for a title not seen before. Rows with a provider id are compared by that
// id, rows with an empty one by their row id: rows 5 and 6 are two titles, and row 5 given again
// is a repeat.
void CatalogueListRulesTest::titlesWithoutProviderIdAreKeyedByTheirRow()
{
    TitleSet seen;
    QVERIFY(seen.insert(movie(1, "b")));
    QVERIFY(!seen.insert(movie(2, "b")));
    QVERIFY(seen.insert(movie(3, " "))); // spaces are an id
    QVERIFY(!seen.insert(movie(4, " ")));
    QVERIFY(seen.insert(movie(5, "")));
    QVERIFY(seen.insert(movie(6, "")));
    QVERIFY(!seen.insert(movie(5, "")));
    QVERIFY(seen.insert(movie(7, "B"))); // case-sensitive
}

void CatalogueListRulesTest::titleSetKeepsEveryKeyWhileItGrows()
{
    TitleSet seen;
    // Ten thousand keys, two from each round: the provider id "5" and row 5 without an id must
    // stay different titles. A null id counts as an empty one.
    for (int i = 0; i < 5000; ++i) {
        QVERIFY(seen.insert(movie(i, QString::number(i))));
        QVERIFY(seen.insert(movie(i, QString())));
    }
    for (int i = 0; i < 5000; ++i) {
        // The row id differs from the first pass, so only the provider id can make this a repeat.
        QVERIFY(!seen.insert(movie(i + 5000, QString::number(i))));
        QVERIFY(!seen.insert(movie(i, QString())));
    }
    // A provider id that reads like a row key is that key.
    QVERIFY(!seen.insert(movie(9999, QStringLiteral("row:17"))));
}

void CatalogueListRulesTest::ratingOrdersKeepEveryRowOnceInOrder_data()
{
    QTest::addColumn<MovieSortType>("sort");
    QTest::newRow("highest first") << MovieSortType::ratingHighToLow;
    QTest::newRow("lowest first") << MovieSortType::ratingLowToHigh;
}

void CatalogueListRulesTest::ratingOrdersKeepEveryRowOnceInOrder()
{
    QFETCH(MovieSortType, sort);
    // Ratings with ties, texts that are no number, and rows already in place.
    QList<Movy> rows;
    for (int i = 0; i < 200; ++i) {
        Movy row = movie(i, QString::number(i));
        // Gives values from 0 to 11 in steps of a half: row 1 has 37 % 23 = 14, so 7, and row 2
        // has 74 % 23 = 5, so 2.5. With 23 possible values for 200 rows, ties are certain.
        row.rating = i % 7 == 0 ? QStringLiteral("N/A") : QString::number((i * 37) % 23 / 2.0);
        rows.append(row);
    }
    const QList<Movy> sorted = sortMoviesInMemoryIfNeeded(rows, sort);

    QCOMPARE(sorted.size(), rows.size());
    QSet<qint64> ids;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        ids.insert(sorted.at(i).id);
        QCOMPARE(sorted.at(i).streamId, QString::number(sorted.at(i).id)); // each row moved whole
        if (i == 0)
            continue;
        const double previous = numericRating(sorted.at(i - 1).rating);
        const double current = numericRating(sorted.at(i).rating);
        // Ties may stand in either order. "N/A" counts as 0 and so belongs beside the rows rated
        // "0".
        QVERIFY(sort == MovieSortType::ratingHighToLow ? previous >= current : previous <= current);
    }
    // With equal list sizes, as many different ids as rows means that none was lost or doubled.
    QCOMPARE(ids.size(), rows.size());
}

void CatalogueListRulesTest::otherSortsLeaveTheListAsItIs()
{
    // Sorting by highest rating would swap these two, so a sort that wrongly touched the list that
    // way would show.
    QList<Movy> rows{movie(1, "a"), movie(2, "b")};
    rows[0].rating = QStringLiteral("1");
    rows[1].rating = QStringLiteral("9");
    QCOMPARE(sortMoviesInMemoryIfNeeded(rows, MovieSortType::zToA), rows);
}

void CatalogueListRulesTest::firstTitlesStopsAtTwentyAndAdvancesByWholePages()
{
    FirstTitles<Movy> titles;
    QList<Movy> page;
    // One hundred rows but 15 titles, as the ids run from 0 to 14 and repeat. The offset counts
    // rows read, not titles kept.
    for (int i = 0; i < 100; ++i)
        page.append(movie(i, QString::number(i % 15)));
    titles.take(page);
    QCOMPARE(titles.rows().size(), 15);
    QCOMPARE(titles.offset(), 100);
    QVERIFY(titles.wantsMore());

    QList<Movy> next;
    for (int i = 100; i < 200; ++i)
        next.append(movie(i, QString::number(i)));
    titles.take(next);
    QCOMPARE(titles.rows().size(), 20);
    // Five titles were missing, so rows 100 to 104 fill the list. The offset still moves past the
    // whole page, to 200.
    QCOMPARE(titles.rows().last().id, 104);
    QCOMPARE(titles.offset(), 200);
    QVERIFY(!titles.wantsMore());

    // A catalogue with fewer than twenty titles must end the reading too, or the caller would ask
    // for pages for ever.
    FirstTitles<Movy> small;
    small.take({movie(1, "a")});
    small.take({});
    QVERIFY(!small.wantsMore());
    QCOMPARE(small.rows().size(), 1);
}

QTEST_GUILESS_MAIN(CatalogueListRulesTest)
#include "tst_catalogue_list_rules.moc"

// The one rule that writes a metadata rating with one decimal, ties included.
#include "core/metadata/MetadataRating.h"

#include <QtTest>

class MetadataRatingTest : public QObject {
    Q_OBJECT

private slots:
    void halvesRoundUpAsWritten_data();
    void halvesRoundUpAsWritten();
};

void MetadataRatingTest::halvesRoundUpAsWritten_data()
{
    QTest::addColumn<double>("rating");
    QTest::addColumn<QString>("text");
    // Each tie below is stored a little below, exactly on or a little above its half in binary.
    QTest::newRow("7.25 exact half goes up") << 7.25 << "7.3";
    QTest::newRow("7.35 stored below its half goes up") << 7.35 << "7.4";
    QTest::newRow("7.45 stored above its half goes up") << 7.45 << "7.5";
    QTest::newRow("8.05 tie") << 8.05 << "8.1";
    QTest::newRow("0.05 tie") << 0.05 << "0.1";
    QTest::newRow("9.95 carries into the unit") << 9.95 << "10.0";
    QTest::newRow("7.46 rounds up") << 7.46 << "7.5";
    QTest::newRow("7.449 stays down") << 7.449 << "7.4";
    QTest::newRow("6.849 stays down") << 6.849 << "6.8";
    QTest::newRow("whole number keeps one decimal") << 8.0 << "8.0";
    QTest::newRow("three decimals") << 7.123 << "7.1";
}

void MetadataRatingTest::halvesRoundUpAsWritten()
{
    QFETCH(double, rating);
    QFETCH(QString, text);
    QCOMPARE(MetadataRating::oneDecimal(rating), text);
}

QTEST_GUILESS_MAIN(MetadataRatingTest)
#include "tst_metadata_rating.moc"

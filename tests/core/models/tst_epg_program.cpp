/*
 * Feeds small JSON listings to EpgProgram::fromJson and checks the start time, end time and title
 * that come out. Each test pairs a _data function, whose rows name a listing and the expected
 * value, with a short function that runs once per row and compares. Expected times are built as
 * local wall-clock times, so the tables hold only in a UTC+05:30 zone, which initTestCase confirms
 * first. Input that can't be read as a time is expected to give the Unix epoch, and a title that
 * doesn't decode is expected back unchanged.
 */
#include "core/models/EpgProgram.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

// QtTest stores column values in QVariant, so the JSON type has to be a known metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

// Runs with TZ=Asia/Kolkata (UTC+05:30, no daylight saving): local times differ visibly from UTC.
class EpgProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startTimes_data();
    void startTimes();
    void endFallsBackToEnd_data();
    void endFallsBackToEnd();
    void titles_data();
    void titles();
};

namespace {

QDateTime local(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

// Zero seconds UTC is 05:30 local on 1 January 1970. The tables use it as the result for missing
// or unreadable times.
QDateTime epoch()
{
    return local(1970, 1, 1, 5, 30);
}

} // namespace

void EpgProgramTest::initTestCase()
{
    // 19800 s is 5.5 hours. When this fails, QtTest skips the other tests, so a wrong zone shows
    // as one clear failure instead of many shifted times.
    QCOMPARE(QDateTime::fromSecsSinceEpoch(0).offsetFromUtc(), 19800);
}

void EpgProgramTest::startTimes_data()
{
    QTest::addColumn<Json>("listing");
    QTest::addColumn<QDateTime>("expected");

    // 86400 s is one day after the epoch, hence the same 05:30 a day later.
    QTest::newRow("seconds as text") << Json{{"start_timestamp", "86400"}} << local(1970, 1, 2, 5, 30);
    QTest::newRow("seconds as a json number") << Json{{"start_timestamp", 86400}} << local(1970, 1, 2, 5, 30);
    QTest::newRow("seconds with blanks") << Json{{"start_timestamp", " 86400 "}} << local(1970, 1, 2, 5, 30);
    QTest::newRow("ten digits are still seconds")
        << Json{{"start_timestamp", "1700000000"}} << local(2023, 11, 15, 3, 43, 20);
    QTest::newRow("hexadecimal seconds") << Json{{"start_timestamp", "0x15180"}} << local(1970, 1, 2, 5, 30);
    QTest::newRow("negative seconds") << Json{{"start_timestamp", "-3600"}} << local(1970, 1, 1, 4, 30);
    // Thirteen digits are not scaled down from milliseconds; the stamp counts as unreadable.
    QTest::newRow("millisecond stamp gives the epoch")
        << Json{{"start_timestamp", "1700000000000"}} << epoch();
    QTest::newRow("millisecond stamp as a number gives the epoch")
        << Json{{"start_timestamp", 1700000000000}} << epoch();
    QTest::newRow("real number gives the epoch") << Json{{"start_timestamp", 86400.5}} << epoch();
    QTest::newRow("date text without zone is local time")
        << Json{{"start", "2024-03-05 20:15:00"}} << local(2024, 3, 5, 20, 15);
    QTest::newRow("null stamp falls back to start")
        << Json{{"start_timestamp", nullptr}, {"start", "2024-03-05 20:15:00"}} << local(2024, 3, 5, 20, 15);
    // The stamp "0" yields the same value as the fallback, but start names a day in 2024, so the
    // epoch here shows that start was not consulted.
    QTest::newRow("stamp wins over start")
        << Json{{"start_timestamp", "0"}, {"start", "2024-03-05 20:15:00"}} << epoch();
    QTest::newRow("iso with Z") << Json{{"start", "2024-03-05T20:15:00Z"}} << local(2024, 3, 6, 1, 45);
    QTest::newRow("iso with offset") << Json{{"start", "2024-03-05T20:15:00+02:00"}}
                                     << local(2024, 3, 5, 23, 45);
    // 20:15 at -01:30 is 21:45 UTC, and adding 05:30 gives 03:15 on the next day.
    QTest::newRow("iso with negative basic offset")
        << Json{{"start", "2024-03-05T20:15:00-0130"}} << local(2024, 3, 6, 3, 15);
    QTest::newRow("iso with fraction")
        << Json{{"start", "2024-03-05T20:15:00.250"}} << local(2024, 3, 5, 20, 15, 0, 250);
    QTest::newRow("date only is local midnight") << Json{{"start", "2024-03-05"}} << local(2024, 3, 5, 0, 0);
    QTest::newRow("basic form") << Json{{"start", "20240305T201500"}} << local(2024, 3, 5, 20, 15);
    // The day must not roll over into March.
    QTest::newRow("impossible date gives the epoch") << Json{{"start", "2024-02-30 10:00:00"}} << epoch();
    QTest::newRow("words give the epoch") << Json{{"start", "tomorrow"}} << epoch();
    QTest::newRow("blank gives the epoch") << Json{{"start", "  "}} << epoch();
    QTest::newRow("absent gives the epoch") << Json::object() << epoch();
}

void EpgProgramTest::startTimes()
{
    QFETCH(Json, listing);
    QFETCH(QDateTime, expected);
    const QDateTime start = EpgProgram::fromJson(listing).start();
    QCOMPARE(start, expected);
    QCOMPARE(start.timeSpec(), Qt::LocalTime);
    // QDateTime equality compares instants, so a UTC value for the same moment would pass the
    // first check. The spec and clock time are compared separately for that reason.
    QCOMPARE(start.time(), expected.time());
}

void EpgProgramTest::endFallsBackToEnd_data()
{
    QTest::addColumn<Json>("listing");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("stop stamp") << Json{{"stop_timestamp", "90000"}} << local(1970, 1, 2, 6, 30);
    QTest::newRow("end text when the stop stamp is absent")
        << Json{{"end", "2024-03-05 21:00:00"}} << local(2024, 3, 5, 21, 0);
    // The listing has a start but no end, which shows that the end is not borrowed from the start.
    QTest::newRow("neither gives the epoch") << Json{{"start_timestamp", "90000"}} << epoch();
}

void EpgProgramTest::endFallsBackToEnd()
{
    QFETCH(Json, listing);
    QFETCH(QDateTime, expected);
    QCOMPARE(EpgProgram::fromJson(listing).end(), expected);
}

void EpgProgramTest::titles_data()
{
    QTest::addColumn<Json>("listing");
    QTest::addColumn<QString>("expected");

    QTest::newRow("base64 of utf-8 with accents")
        << Json{{"title", "Q2Fmw6kgQ3LDqG1l"}} << QStringLiteral("Café Crème");
    QTest::newRow("base64 of ascii") << Json{{"title", "b2s/Pg=="}} << QStringLiteral("ok?>");
    QTest::newRow("News is valid base64 but not utf-8") << Json{{"title", "News"}} << QStringLiteral("News");
    QTest::newRow("plain title with blanks")
        << Json{{"title", "Match of the Day"}} << QStringLiteral("Match of the Day");
    // Six characters are not a multiple of four, so strict decoding refuses them and the text
    // stays as it is.
    QTest::newRow("missing padding is not base64") << Json{{"title", "Q2FmZQ"}} << QStringLiteral("Q2FmZQ");
    QTest::newRow("url-safe alphabet is not base64") << Json{{"title", "----"}} << QStringLiteral("----");
    QTest::newRow("bytes that are not utf-8") << Json{{"title", "++8="}} << QStringLiteral("++8=");
    QTest::newRow("number title keeps its text") << Json{{"title", 1234}} << QStringLiteral("1234");
    // QString equality treats null and empty as the same, so this row accepts either.
    QTest::newRow("null title") << Json{{"title", nullptr}} << QString();
    QTest::newRow("absent title") << Json::object() << QString();
}

void EpgProgramTest::titles()
{
    QFETCH(Json, listing);
    QFETCH(QString, expected);
    QCOMPARE(EpgProgram::fromJson(listing).title(), expected);
}

QTEST_GUILESS_MAIN(EpgProgramTest)
#include "tst_epg_program.moc"

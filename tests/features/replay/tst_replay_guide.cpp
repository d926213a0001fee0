/*
 * Checks the functions that turn archive answers into programmes and the arithmetic behind the
 * replay grid, without network, database or controller. Rows hold raw JSON text, so a quoted
 * number and a bare one can be told apart, and each test parses the text before passing it on. The
 * tests build up from single times and titles through programme lists to whole answers, then turn
 * to time labels, the time fraction and layout sizes. Unreadable values mostly give an empty
 * result, while a time out of range or a body that is no JSON fails by exception.
 */
#include "ReplayGeometry.h"
#include "ReplayGuide.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {

// The text has to carry its own zone, such as the final Z, because Qt reads an ISO time without
// one as local time.
QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Builds the expected value in the machine's own zone, so the rows hold wherever the tests run.
QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

} // namespace

// The archive table's readers as pure functions: times, titles, programme lists, the time fraction and
// the layout's sizes.
class ReplayGuideTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void timesReadSecondsMillisecondsAndIsoWithoutOverflow_data();
    void timesReadSecondsMillisecondsAndIsoWithoutOverflow();
    void titlesDecodeStrictBase64InEitherAlphabetElseStayLiteral_data();
    void titlesDecodeStrictBase64InEitherAlphabetElseStayLiteral();
    void programmesKeepOrderAndTitlePrecedence_data();
    void programmesKeepOrderAndTitlePrecedence();
    void answersTakeTheFirstListKeyAndFailWhole_data();
    void answersTakeTheFirstListKeyAndFailWhole();
    void timeRangeNeedsBothTimes();
    void currentTimeFractionCountsWholeMinutesOfTheHour_data();
    void currentTimeFractionCountsWholeMinutesOfTheHour();
    void headerLabelsStartAtNowsHour();
    void sizesFollowTheContentAreaWithinBounds_data();
    void sizesFollowTheContentAreaWithinBounds();
};

void ReplayGuideTest::initTestCase()
{
    // Fixes the locale before the first test, since expected texts such as "10:00 AM" would differ
    // under a system locale with a 24-hour clock.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void ReplayGuideTest::timesReadSecondsMillisecondsAndIsoWithoutOverflow_data()
{
    QTest::addColumn<QString>("json");
    // An invalid date stands for "no time found"; the last column separates that from input that
    // must throw.
    QTest::addColumn<QDateTime>("expected"); // invalid: none
    QTest::addColumn<bool>("outOfRange");

    const QDateTime instant = utc("2023-11-14T22:13:20Z");
    QTest::newRow("10-digit seconds as text") << R"("1700000000")" << instant << false;
    QTest::newRow("seconds as a JSON number") << "1700000000" << instant << false;
    QTest::newRow("13-digit milliseconds") << R"("1700000000000")" << instant << false;
    QTest::newRow("milliseconds as a JSON number") << "1700000000123" << instant.addMSecs(123) << false;
    // The text has 13 characters, but without its zeros only 10 digits are left, so it counts as
    // seconds.
    QTest::newRow("leading zeros do not make it milliseconds") << R"("0001700000000")" << instant << false;
    QTest::newRow("a plus sign and blanks") << R"("  +1700000000 ")" << instant << false;
    // The sign counts towards the length: a minus and 11 digits make 12 characters, still seconds.
    // One more digit makes 13 and switches the next row to milliseconds, one digit earlier than
    // for a positive number.
    QTest::newRow("minus sign counts: 12 characters are seconds")
        << R"("-10000000000")" << QDateTime::fromSecsSinceEpoch(-10000000000LL) << false;
    QTest::newRow("minus sign counts: 13 characters are milliseconds")
        << R"("-100000000000")" << QDateTime::fromMSecsSinceEpoch(-100000000000LL) << false;
    // This is 100,000,000 days of 86,400,000 ms each, the largest value accepted; the next row
    // adds 1 and must throw.
    QTest::newRow("the last representable millisecond")
        << R"("8640000000000000")" << QDateTime::fromMSecsSinceEpoch(8640000000000000LL) << false;
    QTest::newRow("one millisecond beyond the range fails") << R"("8640000000000001")" << QDateTime() << true;
    // The number does not fit in 64 bits, so it has to be refused before any conversion could turn
    // it into a wrong but plausible time.
    QTest::newRow("25 digits fail, never wrap") << R"("1234567890123456789012345")" << QDateTime() << true;
    // Length alone must not cause a failure: after the zeros are removed, this is the same
    // 10-digit number as in the first row.
    QTest::newRow("25 digits of leading zeros are seconds")
        << R"("0000000000000001700000000")" << instant << false;
    QTest::newRow("local date and time with a space")
        << R"("2024-03-05 10:30:00")" << local(2024, 3, 5, 10, 30) << false;
    QTest::newRow("local date and time without seconds")
        << R"("2024-03-05T10:30")" << local(2024, 3, 5, 10, 30) << false;
    QTest::newRow("a date alone is local midnight") << R"("2024-03-05")" << local(2024, 3, 5, 0, 0) << false;
    QTest::newRow("UTC zone") << R"("2024-03-05T10:30:00Z")" << utc("2024-03-05T10:30:00Z") << false;
    // 10:30 at two hours ahead of UTC is 08:30 UTC, and the 250 ms must survive the conversion.
    QTest::newRow("offset zone with a fraction")
        << R"("2024-03-05T10:30:00.250+02:00")" << utc("2024-03-05T08:30:00.250Z") << false;
    QTest::newRow("empty text") << R"("")" << QDateTime() << false;
    QTest::newRow("blank text") << R"("   ")" << QDateTime() << false;
    QTest::newRow("null") << "null" << QDateTime() << false;
    QTest::newRow("words") << R"("tomorrow")" << QDateTime() << false;
    // February has no 30th, so the value is refused and not moved on into March.
    QTest::newRow("an impossible date") << R"("2024-02-30 10:00")" << QDateTime() << false;
    QTest::newRow("a fraction is not a time stamp") << "1700000000.5" << QDateTime() << false;
    // JSON reads 1.7e9 as a floating-point number even though its value is whole, and only
    // integers are accepted.
    QTest::newRow("a whole float is not a time stamp either") << "1.7e9" << QDateTime() << false;
}

void ReplayGuideTest::timesReadSecondsMillisecondsAndIsoWithoutOverflow()
{
    QFETCH(QString, json);
    QFETCH(QDateTime, expected);
    QFETCH(bool, outOfRange);

    const Json value = Json::parse(json.toStdString());
    if (outOfRange) {
        QVERIFY_THROWS_EXCEPTION(ReplayTimeOutOfRange, ReplayGuide::readEpgTime(value));
        // A value that throws leaves no time to compare, so the row ends here.
        return;
    }
    const std::optional<QDateTime> time = ReplayGuide::readEpgTime(value);
    QCOMPARE(time.has_value(), expected.isValid());
    if (time) {
        // Compares the instant, not the displayed time, so an expected value in UTC matches a
        // result in local time.
        QCOMPARE(time->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        // The result is in local time even when the input named UTC or an offset, so labels can
        // format it directly.
        QCOMPARE(time->timeSpec(), Qt::LocalTime);
    }
}

void ReplayGuideTest::titlesDecodeStrictBase64InEitherAlphabetElseStayLiteral_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");

    QTest::newRow("accented UTF-8 in base64")
        << R"("VMOpbMOpIMOJZHVjYXRpb24g")" << QStringLiteral("Télé Éducation");
    QTest::newRow("standard alphabet") << R"("Q2Fmw6kgw78/")" << QStringLiteral("Café ÿ?");
    // Differs from the row above only in its last character, _ for /, and must give the same
    // title.
    QTest::newRow("URL-safe alphabet") << R"("Q2Fmw6kgw78_")" << QStringLiteral("Café ÿ?");
    QTest::newRow("plain text, trimmed") << R"("  Evening News ")" << QStringLiteral("Evening News");
    // Seven characters are not a multiple of four. Strict decoding refuses them, which keeps an
    // ordinary word from being turned into nonsense.
    QTest::newRow("unpadded base64 is shown literally") << R"("SGVsbG8")" << QStringLiteral("SGVsbG8");
    // The text is well-formed base64, but the result is not valid UTF-8, so the original text is
    // returned unchanged.
    QTest::newRow("base64 of bytes that are no UTF-8") << R"("/w==")" << QStringLiteral("/w==");
    QTest::newRow("a number is written as text") << "42" << QStringLiteral("42");
    QTest::newRow("empty") << R"("")" << QString();
    QTest::newRow("null") << "null" << QString();
}

void ReplayGuideTest::titlesDecodeStrictBase64InEitherAlphabetElseStayLiteral()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    QCOMPARE(ReplayGuide::decodeEpgText(Json::parse(json.toStdString())), expected);
}

void ReplayGuideTest::programmesKeepOrderAndTitlePrecedence_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("titles");

    // The number, the text, the null and the inner list are skipped without failing the rest, and
    // B stays ahead of A.
    QTest::newRow("objects only, in the answer's order")
        << R"([{"title": "B"}, 7, "text", null, [1], {"title": "A"}])" << QStringList{"B", "A"};
    QTest::newRow("a null title falls through to the name")
        << R"([{"title": null, "name": "Named"}])" << QStringList{"Named"};
    // Only a missing or null title makes way for the name. An empty one is taken as the title, and
    // the programme is then dropped for having none.
    QTest::newRow("an empty title does not fall through")
        << R"([{"title": "", "name": "Named"}])" << QStringList{};
    // The raw text is not blank, so the test for blankness has to come after decoding.
    QTest::newRow("a blank decoded title is dropped") << R"([{"title": "ICAg"}])" << QStringList{};
    QTest::newRow("neither title nor name") << R"([{"start": "1700000000"}])" << QStringList{};
    QTest::newRow("not a list") << R"({"title": "A"})" << QStringList{};
    // The later programme stays first, so callers must not assume that the list is in order of
    // time.
    QTest::newRow("nothing is sorted by time")
        << R"([{"title": "Late", "start": "1700007200"}, {"title": "Early", "start": "1700000000"}])"
        << QStringList{"Late", "Early"};
}

void ReplayGuideTest::programmesKeepOrderAndTitlePrecedence()
{
    QFETCH(QString, json);
    QFETCH(QStringList, titles);

    QStringList found;
    for (const ReplayProgram& programme : ReplayGuide::parseReplayPrograms(Json::parse(json.toStdString())))
        found.append(programme.title);
    QCOMPARE(found, titles);
}

void ReplayGuideTest::answersTakeTheFirstListKeyAndFailWhole_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("fails");

    QTest::newRow("epg_listings") << QByteArray(R"({"epg_listings": [{"title": "A"}]})") << QStringList{"A"}
                                  << false;
    QTest::newRow("listings") << QByteArray(R"({"listings": [{"title": "B"}]})") << QStringList{"B"} << false;
    QTest::newRow("epg") << QByteArray(R"({"epg": [{"title": "C"}]})") << QStringList{"C"} << false;
    // A null value counts as if the key were absent, so the search moves on to "listings".
    QTest::newRow("a null first key falls through")
        << QByteArray(R"({"epg_listings": null, "listings": [{"title": "B"}]})") << QStringList{"B"} << false;
    QTest::newRow("a list answer is empty") << QByteArray(R"([{"title": "A"}])") << QStringList{} << false;
    // The first key that is not null decides, even when it holds an object; the result is then
    // empty, not an error.
    QTest::newRow("a list key that is no list")
        << QByteArray(R"({"epg_listings": {"0": {"title": "A"}}})") << QStringList{} << false;
    QTest::newRow("no JSON fails") << QByteArray("<html>") << QStringList{} << true;
    // Programme A is readable, but it is discarded too: the caller gets either the complete list
    // or an exception.
    QTest::newRow("one out-of-range time fails the whole answer")
        << QByteArray(R"({"epg_listings": [{"title": "A"}, {"title": "B", "start": "99999999999999999"}]})")
        << QStringList{} << true;
    // Here start_timestamp is null, so start gives 1700000000; stop_timestamp and end are absent,
    // so stop gives 1700003600, one hour later.
    QTest::newRow("times: start_timestamp, then start; stop_timestamp, then end, then stop")
        << QByteArray(
               R"({"epg_listings": [{"title": "A", "start_timestamp": null, "start": "1700000000", "stop": "1700003600"}]})")
        << QStringList{"A"} << false;
}

void ReplayGuideTest::answersTakeTheFirstListKeyAndFailWhole()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, titles);
    QFETCH(bool, fails);

    QList<ReplayProgram> programmes;
    try {
        programmes = ReplayGuide::programmesFromAnswer(body);
        QVERIFY(!fails);
    } catch (...) {
        // Malformed JSON and an out-of-range time may throw different types, so any exception
        // counts, but only in rows that expect one.
        QVERIFY(fails);
        return;
    }
    QStringList found;
    for (const ReplayProgram& programme : programmes) {
        found.append(programme.title);
        // This number occurs only in the row about times; the other rows may have programmes
        // without a start or end, whose optionals must not be read.
        if (body.contains("1700003600")) {
            QCOMPARE(programme.start->toSecsSinceEpoch(), 1700000000);
            QCOMPARE(programme.end->toSecsSinceEpoch(), 1700003600);
        }
    }
    QCOMPARE(found, titles);
}

void ReplayGuideTest::timeRangeNeedsBothTimes()
{
    ReplayProgram programme{QStringLiteral("News"), local(2024, 3, 5, 10, 0), local(2024, 3, 5, 11, 30)};
    QCOMPARE(programme.timeRange(), QStringLiteral("10:00 AM - 11:30 AM"));
    // With the end gone, the range becomes empty instead of showing a start with nothing after the
    // dash.
    programme.end.reset();
    QCOMPARE(programme.timeRange(), QString());
}

void ReplayGuideTest::currentTimeFractionCountsWholeMinutesOfTheHour_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("fraction");

    QTest::newRow("on the hour") << local(2024, 3, 5, 10, 0) << 0.0;
    // The scale spans five hours, or 300 minutes, from the start of the current hour: 30 / 300 =
    // 0.1.
    QTest::newRow("10:30 is a tenth") << local(2024, 3, 5, 10, 30) << 0.1;
    QTest::newRow("10:59 is 59/300") << local(2024, 3, 5, 10, 59) << 59.0 / 300;
    // At 10:59:59 the result is still 59 / 300, so the marker moves once a minute.
    QTest::newRow("seconds do not count") << local(2024, 3, 5, 10, 59).addSecs(59) << 59.0 / 300;
}

void ReplayGuideTest::currentTimeFractionCountsWholeMinutesOfTheHour()
{
    QFETCH(QDateTime, now);
    QFETCH(double, fraction);
    QCOMPARE(ReplayGuide::currentTimeFraction(now), fraction);
}

void ReplayGuideTest::headerLabelsStartAtNowsHour()
{
    const QDateTime now = local(2024, 3, 5, 10, 30);
    // At 10:30 the labels begin at 10:00, not at the current time, and pass noon correctly. Five
    // hourly labels match the 300 minutes used by the time fraction.
    QCOMPARE(ReplayLayout::hourLabels(now),
             (QStringList{"10:00 AM", "11:00 AM", "12:00 PM", "1:00 PM", "2:00 PM"}));
    QCOMPARE(ReplayLayout::timeOfDay(now), QStringLiteral("10:30 AM"));
}

void ReplayGuideTest::sizesFollowTheContentAreaWithinBounds_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QList<double>>("sizes"); // preview height, video width, channel column, row

    // Width 1500 gives 510 (34%) and 300 (20%), both within their limits, while the row height
    // computed from 800 is too small and is raised to 64.
    QTest::newRow("1500 by 800, rows raised to 64") << 1500.0 << 800.0 << QList<double>{240, 510, 300, 64};
    QTest::newRow("2200 by 1300, each at its maximum")
        << 2200.0 << 1300.0 << QList<double>{360, 680, 390, 92};
    // The limits hold even where the sizes no longer fit: a width of 100 still gives a video 430
    // wide.
    QTest::newRow("a tiny area, each at its minimum") << 100.0 << 100.0 << QList<double>{240, 430, 270, 64};
}

void ReplayGuideTest::sizesFollowTheContentAreaWithinBounds()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QList<double>, sizes);

    // Preview and row height depend on the area's height, video and column width on its width;
    // swapping the arguments would still compile.
    QCOMPARE(ReplayLayout::previewHeight(height), sizes.at(0));
    QCOMPARE(ReplayLayout::previewWidth(width), sizes.at(1));
    QCOMPARE(ReplayLayout::channelColumnWidth(width), sizes.at(2));
    QCOMPARE(ReplayLayout::rowHeight(height), sizes.at(3));
    // These two widths do not come from the table, so the same check repeats in each row.
    QCOMPARE(ReplayLayout::searchFieldWidth(1600), 360.0);
    QCOMPARE(ReplayLayout::searchFieldWidth(880), 260.0);
}

QTEST_GUILESS_MAIN(ReplayGuideTest)
#include "tst_replay_guide.moc"

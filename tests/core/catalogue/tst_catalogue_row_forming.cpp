// The rows a catalogue answer becomes, and which answers are refused.
#include "core/catalogue/CatalogueAnswer.h"
#include "core/catalogue/CatalogueRowForming.h"
#include "core/errors/ProviderFormatError.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {

// "id/category/name" of each row, in order.
template<class Model> QStringList describe(const QList<Model>& rows)
{
    QStringList out;
    // A model other than the movie one must have a seriesId member; if constexpr keeps the branch
    // not taken from being compiled for the given model.
    for (const Model& row : rows) {
        if constexpr (std::is_same_v<Model, MovieResponseModel>)
            out.append(row.streamId + u'/' + row.categoryId + u'/' + row.name);
        else
            out.append(row.seriesId + u'/' + row.categoryId + u'/' + row.name);
    }
    return out;
}

// The same answer for series: "stream_id" renamed to "series_id".
Json asSeries(Json answer)
{
    // Elements that are no objects, or have no id, pass through unchanged, so the cases about
    // skipped elements test the series rows as well.
    for (Json& element : answer) {
        if (element.is_object() && element.contains("stream_id")) {
            element["series_id"] = element["stream_id"];
            element.erase("stream_id");
        }
    }
    return answer;
}

} // namespace

// Rows are formed in two ways here: the form...Rows functions take an already parsed Json, while
// formCatalogueList takes the raw bytes and a collector such as MovieRows. The first way is
// checked against written-out rows, and several later slots then use it as the reference for the
// second. A slot ending in _data fills the table for the slot of the same name, which runs once
// per table row.
class CatalogueRowFormingTest : public QObject {
    Q_OBJECT

private slots:
    void titlesBecomeOneRowPerCategory_data();
    void titlesBecomeOneRowPerCategory();
    void channelsAndCategoriesAreKeptAsTheyCome();
    void answersThatAreNotArraysAreRefused_data();
    void answersThatAreNotArraysAreRefused();
    void oddButValidAnswersAreRead_data();
    void oddButValidAnswersAreRead();
    void streamedAnswerGivesTheSameRowsAsTheWholeOne();
    void largeAnswerDecodedInPartsKeepsTheAnswerOrder();
    void downloadReadsEveryValueAsTheCompleteReader_data();
    void downloadReadsEveryValueAsTheCompleteReader();
};

void CatalogueRowFormingTest::titlesBecomeOneRowPerCategory_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("rows");

    // category_id comes first, then the members of category_ids in their order. The 5 is in both
    // but gives one row, so 5 with [3, 5, 7] becomes 5, 3, 7.
    QTest::newRow("three categories, three rows")
        << QByteArray(R"([{"stream_id": 1, "name": "A", "category_id": "5", "category_ids": [3, 5, 7]}])")
        << QStringList{"1/5/A", "1/3/A", "1/7/A"};
    // Numbers and texts are the same key: id 1 equals "1" and category 5 equals "5". The third
    // element therefore overwrites the first row in place, and C stands before B.
    QTest::newRow("listed twice in one category: first place, last content")
        << QByteArray(R"([{"stream_id": 1, "name": "A", "category_id": "5"},
                          {"stream_id": 2, "name": "B", "category_id": "5"},
                          {"stream_id": "1", "name": "C", "category_id": 5}])")
        << QStringList{"1/5/C", "2/5/B"};
    // A row is identified by id and category together. The third element has a known id but a new
    // pair, so it is appended and the row 1/5 stays.
    QTest::newRow("listed again in a new category: a row at the end")
        << QByteArray(R"([{"stream_id": 1, "name": "A", "category_id": "5"},
                          {"stream_id": 2, "name": "B", "category_id": "6"},
                          {"stream_id": 1, "name": "A", "category_id": "6"}])")
        << QStringList{"1/5/A", "2/6/B", "1/6/A"};
    // An empty text, an absent key and null all count as no id, whatever else the element holds.
    QTest::newRow("empty or missing id: not stored")
        << QByteArray(R"([{"stream_id": "", "name": "A", "category_id": "5"},
                          {"name": "B", "category_id": "5"},
                          {"stream_id": null, "name": "C"}])")
        << QStringList{};
    // The id is not trimmed before the check for emptiness, so a single space is kept as it is.
    QTest::newRow("blank id is an id")
        << QByteArray(R"([{"stream_id": " ", "name": "A"}])") << QStringList{" //A"};
    QTest::newRow("no category: one row without one")
        << QByteArray(R"([{"stream_id": 9, "name": "A"}])") << QStringList{"9//A"};
    // The object with id 3 sits inside a nested array and is not searched for; only direct
    // elements of the answer can become rows.
    QTest::newRow("only objects count")
        << QByteArray(
               R"([1, "x", null, [{"stream_id": 3}], {"stream_id": 4, "name": "D", "category_id": 2}])")
        << QStringList{"4/2/D"};
}

void CatalogueRowFormingTest::titlesBecomeOneRowPerCategory()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, rows);
    const Json movies = Json::parse(answer);
    QCOMPARE(describe(formMovieRows(movies)), rows);
    // The series rows must match the same expected texts, so a rule changed for only one of the
    // two kinds fails here.
    QCOMPARE(describe(formSeriesRows(asSeries(movies))), rows);
}

void CatalogueRowFormingTest::channelsAndCategoriesAreKeptAsTheyCome()
{
    // Unlike titles, channels need no id and are not merged. Of the five elements only the 7 is
    // dropped, which leaves four rows, the last two of them equal.
    const Json channels = Json::parse(R"([{}, {"stream_id": ""}, {"stream_id": 101, "category_id": "1"},
                                          7, {"stream_id": 101, "category_id": "1"}])");
    const QList<ChannelResponseModel> channelRows = formChannelRows(channels);
    QCOMPARE(channelRows.size(), 4);
    QCOMPARE(channelRows.at(2), channelRows.at(3));

    // The repeated category stays and only the text "x" is dropped, so four elements give three
    // rows.
    const Json categories = Json::parse(R"([{"category_id": "1"}, "x", {"category_id": "1"}, {}])");
    const QList<CategoryResponseModel> categoryRows = formCategoryRows(categories, CategoryType::series);
    QCOMPARE(categoryRows.size(), 3);
    QVERIFY(categoryRows.at(0).type == CategoryType::series);
    // This row comes from the empty object, so the "0" is the parent given when the answer names
    // none.
    QCOMPARE(categoryRows.at(2).parentId, QStringLiteral("0"));
}

void CatalogueRowFormingTest::answersThatAreNotArraysAreRefused_data()
{
    QTest::addColumn<QByteArray>("body");
    // This and the quoted text below are valid JSON; they are refused because the outermost value
    // is not an array.
    QTest::newRow("error object") << QByteArray(R"({"user_info": {"auth": 0}})");
    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("html page") << QByteArray("<html><body>Maintenance</body></html>");
    QTest::newRow("cut off") << QByteArray(R"([{"stream_id": 1}, {"stream_id")");
    QTest::newRow("a text") << QByteArray(R"("[]")");
    QTest::newRow("trailing comma") << QByteArray(R"([{"stream_id": 1},])");
    QTest::newRow("leading comma") << QByteArray(R"([, {"stream_id": 1}])");
    QTest::newRow("missing comma") << QByteArray(R"([{"stream_id": 1} {"stream_id": 2}])");
    QTest::newRow("text after the array") << QByteArray(R"([{"stream_id": 1}] x)");
    // Three brackets open and three close, so counting them is not enough; the kinds have to match
    // as well.
    QTest::newRow("crossed brackets") << QByteArray(R"([{"category_ids": [1}]])");
    // The closing brackets belong to the string that never ends, so they must not be taken for the
    // end of the array.
    QTest::newRow("unterminated string") << QByteArray(R"([{"name": "abc]}])");
    QTest::newRow("escaped closing quote") << QByteArray(R"([{"name": "abc\"}])");
    // Only element 9001 of 12000 is broken, by a trailing comma. One bad element deep inside the
    // answer must refuse all of it, not just lose its own row.
    QByteArray large = "[";
    for (int i = 0; i < 12000; ++i)
        large += (i ? "," : "") +
                 (i == 9001 ? QByteArray(R"({"stream_id": 1,})") : QByteArray(R"({"stream_id": 1})"));
    QTest::newRow("one broken element in a large answer") << large + "]";
}

void CatalogueRowFormingTest::answersThatAreNotArraysAreRefused()
{
    QFETCH(QByteArray, body);
    try {
        // The returned list is ignored because only the exception counts. An exception of another
        // type is not caught below, so it fails the test too.
        formCatalogueList(body, QStringLiteral("get_vod_streams"), MovieRows());
        QFAIL("the answer was accepted");
    } catch (const ProviderFormatError& error) {
        // The message is the same for every kind of broken body and names the action alone,
        // without any of the answer's content.
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Invalid catalogue response for get_vod_streams"));
    }
}

void CatalogueRowFormingTest::oddButValidAnswersAreRead_data()
{
    QTest::addColumn<QByteArray>("body");
    // The count is of the answer's elements, not of its rows; the two differ as soon as an element
    // is skipped or has several categories.
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("empty array") << QByteArray("[]") << qsizetype(0) << QStringList{};
    QTest::newRow("blank array with blanks around")
        << QByteArray(" \r\n[ \t]\n") << qsizetype(0) << QStringList{};
    // Brackets, commas and escaped quotes inside strings do not split or end elements.
    QTest::newRow("structure inside strings")
        << QByteArray(R"([{"stream_id": "a,]}", "name": "say \"hi\" [x]", "category_id": "1"},
                         {"stream_id": "b\\", "name": "{c", "category_id": "2"}])")
        << qsizetype(2) << QStringList{R"(a,]}/1/say "hi" [x])", R"(b\/2/{c)"};
    // Runs of backslashes before quotes and brackets, at every place within and across 64-byte blocks.
    QByteArray escapes = "[";
    QStringList escapedRows;
    for (int pad = 0; pad < 130; ++pad) {
        const QByteArray name = QByteArray(pad, 'x') + R"(\\\\\",]}\\)";
        escapes += (pad ? "," : "") + QByteArray(R"({"stream_id": )") + QByteArray::number(pad) +
                   R"(, "name": ")" + name + R"("})";
        // These titles have no category, hence the two slashes between id and name.
        escapedRows << QString::number(pad) + QStringLiteral("//") + QString(pad, QLatin1Char('x')) +
                           QStringLiteral(R"(\\",]}\)");
    }
    escapes += "]";
    QTest::newRow("escapes across blocks") << escapes << qsizetype(130) << escapedRows;
    // Category lists are flattened through arrays and objects, so [[1], {"x": [2]}] gives 1 and 2.
    // The first and last elements form no row but still count, which makes three.
    QTest::newRow("nested arrays and objects")
        << QByteArray(R"([[[]], {"stream_id": 5, "category_ids": [[1], {"x": [2]}]}, {}])") << qsizetype(3)
        << QStringList{"5/1/", "5/2/"};
}

void CatalogueRowFormingTest::oddButValidAnswersAreRead()
{
    QFETCH(QByteArray, body);
    QFETCH(qsizetype, count);
    QFETCH(QStringList, rows);
    const CatalogueList<MovieResponseModel> list =
        formCatalogueList(body, QStringLiteral("get_vod_streams"), MovieRows());
    QCOMPARE(list.count, count);
    QCOMPARE(describe(list.rows), rows);
}

void CatalogueRowFormingTest::largeAnswerDecodedInPartsKeepsTheAnswerOrder()
{
    // Enough titles to be decoded in several parts; the last ones list early titles again, so the
    // merge must keep each first place across parts and take the latest content.
    QByteArray body = "[";
    for (int i = 0; i < 20000; ++i) {
        // The last 1000 elements repeat ids 0 to 999: i = 19000 gives id 0 again. The categories
        // depend on the id alone, so a repeat brings new content but no new row.
        const int id = i < 19000 ? i : i - 19000;
        body +=
            (i ? "," : "") + QStringLiteral(R"({"stream_id": %1, "name": "N%2", "category_ids": "%3|%4"})")
                                 .arg(id)
                                 .arg(i)
                                 .arg(id % 7)
                                 .arg(id % 5)
                                 .toUtf8();
    }
    body += "]";
    const CatalogueList<MovieResponseModel> list =
        formCatalogueList(body, QStringLiteral("get_vod_streams"), MovieRows());
    QCOMPARE(list.count, 20000);
    QCOMPARE(describe(list.rows), describe(formMovieRows(Json::parse(body))));
    // Id 0 keeps the first place but carries the name from element 19000. The last row is still id
    // 18999, because the repeats after it append nothing.
    QCOMPARE(list.rows.constFirst().name, QStringLiteral("N19000"));
    QCOMPARE(list.rows.constLast().streamId, QStringLiteral("18999"));
}

void CatalogueRowFormingTest::streamedAnswerGivesTheSameRowsAsTheWholeOne()
{
    // Nested lists and objects inside an element reach the row model whole.
    const QByteArray body = R"([{"stream_id": 1, "name": "A", "category_ids": {"a": 4, "b": [8, "9|10"]}},
                                "skip", [1, 2], {"stream_id": 2, "name": "B", "category_id": "4"},
                                {"stream_id": 1, "name": "A2", "category_ids": "[8]"}])";
    const CatalogueList<MovieResponseModel> streamed =
        formCatalogueList(body, QStringLiteral("get_vod_streams"), MovieRows());
    // The text "skip" and the array [1, 2] are counted although they give no rows.
    QCOMPARE(streamed.count, 5);
    QCOMPARE(describe(streamed.rows), describe(formMovieRows(Json::parse(body))));
    // The first element's categories flatten to 4, 8, 9 and 10, with "9|10" split at the bar. The
    // text "[8]" of the last element is read as a list, so A2 replaces only the row 1/8, in its
    // place, and the other three keep the name A.
    QCOMPARE(describe(streamed.rows), (QStringList{"1/4/A", "1/8/A2", "1/9/A", "1/10/A", "2/4/B"}));
}

void CatalogueRowFormingTest::downloadReadsEveryValueAsTheCompleteReader_data()
{
    QTest::addColumn<QByteArray>("value");
    // Every column of every list gets the value; the download's reader must give what the complete
    // reader gives, down to the text form of numbers, lists and objects.
    const QList<QByteArray> values{
        "null", "true", "false", "0", "-0", "-0.0", "42", "-42", "12.0", "7.25", "0.1", "1e20", "1e21",
        "0.000001", "1.5e-7", "1e-400", "9223372036854775807", "-9223372036854775808", "9223372036854775808",
        "18446744073709551615", "1e30", "-9223372036854775808.0", "1.9", "-1.9",
        // beyond 64 bits: read as reals by the complete reader
        "18446744073709551616", "-9223372036854775809", "123456789012345678901234567890", R"("")",
        R"(" 17 ")", R"("0x1F")", R"("-0x10")", R"("+5")", R"("1.0")", R"("bbc.one.uk")", R"("3, 7|9")",
        R"("[4, 8]")", R"("[4, 8")", R"("[1],[2")", R"(" , |")", R"("\u0000a\n\"\\")",
        R"("\ud83c\udfac caf\u00e9")", "\"\u0645\u0633\u0644\u0633\u0644\"",
        R"([1, "a", null, [2.5], {"b": 1, "a": {"c": true}}])", R"([null, " ", ""])", R"([" 3 "])",
        R"({"b": 1, "a": 2, "b": 3})", R"({"x": {"k": 1, "k": [2, {"k": 3, "j": 4, "k": 5}]}, "y": 6})",
        R"([[["deep"]], {"": 1}])", R"([true, 1.0, -0, 1e21])", R"({})", R"([])"};
    // The JSON text itself names the row, so a failure shows at once which value was read
    // differently.
    for (const QByteArray& value : values)
        QTest::newRow(value.constData()) << value;
    QTest::newRow("nesting beyond the fast reader's depth")
        << QByteArray(2000, '[') + "7" + QByteArray(2000, ']');
}

void CatalogueRowFormingTest::downloadReadsEveryValueAsTheCompleteReader()
{
    QFETCH(QByteArray, value);
    // The columns of all the lists are put together, so that one body can be given to all four
    // collectors below.
    const QList<QByteArray> columns{"id",
                                    "name",
                                    "stream_id",
                                    "series_id",
                                    "stream_icon",
                                    "cover",
                                    "rating",
                                    "category_id",
                                    "category_ids",
                                    "added",
                                    "last_modified",
                                    "category_name",
                                    "direct_source",
                                    "tv_archive",
                                    "epg_channel_id",
                                    "parent_id",
                                    "type",
                                    "is_favourite"};
    QByteArray element = "{";
    // The trailing comma and space are needed because further members always follow after the
    // loop.
    for (const QByteArray& column : columns)
        element += '"' + column + "\": " + value + ", ";
    // The same names again, later ones win: ids given as plain texts.
    element += R"("stream_id": "s1", "series_id": "s1", "name": )" + value + "}";
    // This element leaves out most columns, so the handling of absent ones is compared too. Its
    // plain id makes sure that the category values under test reach a title.
    QByteArray lonely = R"({"stream_id": 2, "series_id": 2, "category_ids": )" + value +
                        R"(, "category_id": )" + value + ", \"name\": " + value + "}";
    // The value also stands as an element by itself: an object there is read as a title, while
    // anything else has to be skipped by both readers.
    const QByteArray body = "[" + element + ", " + lonely + ", " + value + "]";
    const Json whole = Json::parse(body);
    const QString action = QStringLiteral("get_vod_streams");

    // The same body and action go to every call; the collector decides which kind of row is
    // formed. The models themselves are compared here, not just the three fields that describe
    // prints.
    QCOMPARE(formCatalogueList(body, action, ChannelRows()).rows, formChannelRows(whole));
    QCOMPARE(formCatalogueList(body, action, CategoryRows(CategoryType::movie)).rows,
             formCategoryRows(whole, CategoryType::movie));
    const QList<MovieResponseModel> movies = formCatalogueList(body, action, MovieRows()).rows;
    QCOMPARE(movies, formMovieRows(whole));
    // Two empty lists would compare equal, so this makes sure that rows were formed at all.
    QVERIFY(!movies.isEmpty());
    QCOMPARE(formCatalogueList(body, action, SeriesRows()).rows, formSeriesRows(whole));
}

QTEST_MAIN(CatalogueRowFormingTest)
#include "tst_catalogue_row_forming.moc"

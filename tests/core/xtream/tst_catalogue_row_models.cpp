/*
 * Tests how loosely typed catalogue JSON becomes rows with fixed fields. Category ids from a
 * single value, list, object or delimited text are flattened into one ordered list without
 * duplicates, whose first entry becomes the item's own category. The models are then built from
 * whole objects, and an item is expanded into one copy for each of its categories. Rows carry JSON
 * as text, with a marker for an absent key, and the test functions parse it before the call.
 */
#include "core/json/JsonText.h"
#include "core/xtream/CatalogueModels.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {
// "<missing>" stands for an absent key.
const QString missing = QStringLiteral("<missing>");

// Json::parse throws on invalid text, so a row that stands for a JSON string has to carry the
// inner quotes as well.
Json parsed(const QString& text)
{
    return Json::parse(text.toStdString());
}

// One object with the given members, each written as JSON text.
Json object(std::initializer_list<std::pair<const char*, const char*>> members)
{
    // Starts as an object so that an empty member list gives {} and not null. The ordered type
    // keeps members in the order listed.
    Json result = Json::object();
    for (const auto& [key, value] : members)
        result[key] = Json::parse(value);
    return result;
}
} // namespace

class CatalogueRowModelsTest : public QObject {
    Q_OBJECT

private slots:
    void categoryIdsAreCollectedInOrderWithoutDuplicates_data();
    void categoryIdsAreCollectedInOrderWithoutDuplicates();
    void deeplyNestedCategoryIdsDoNotExhaustTheStack();
    void textFormOfJsonValues_data();
    void textFormOfJsonValues();
    void integerFieldsReadLeniently_data();
    void integerFieldsReadLeniently();
    void channelKeepsTextsAsSentAndReadsNumbersLeniently();
    void movieTakesItsFirstCategoryAndExpandsOneCopyPerCategory();
    void itemWithoutCategoriesExpandsToExactlyOneCopy();
    void seriesReadsItsOwnKeys();
    void categoryParentDefaultsOnlyWhenMissingOrNull_data();
    void categoryParentDefaultsOnlyWhenMissingOrNull();
};

void CatalogueRowModelsTest::categoryIdsAreCollectedInOrderWithoutDuplicates_data()
{
    QTest::addColumn<QString>("categoryIds");
    QTest::addColumn<QString>("categoryId");
    QTest::addColumn<QStringList>("expected");
    // The single id goes first: 5, then 3 from the list, and the second 5 is dropped.
    QTest::newRow("own category leads, duplicate dropped") << "[3, 5]"
                                                           << "5" << QStringList{"5", "3"};
    QTest::newRow("text split at commas and bars") << "\"3, 7|9\"" << missing << QStringList{"3", "7", "9"};
    QTest::newRow("text holding a JSON array is decoded") << "\"[4, 8]\"" << missing << QStringList{"4", "8"};
    // Decoding fails for lack of a closing bracket, so the comma splits the raw text and the
    // bracket stays part of the first id.
    QTest::newRow("text of broken JSON falls back to splitting")
        << "\"[4, 8\"" << missing << QStringList{"[4", "8"};
    // Members are taken in the order written, b before a; a container that sorted its keys would
    // give 6 first.
    QTest::newRow("object members by value, names ignored")
        << "{\"b\": \"2\", \"a\": 6}" << missing << QStringList{"2", "6"};
    QTest::newRow("integer id") << missing << "12" << QStringList{"12"};
    // Reals keep their text form, so 12.0 does not turn into the id 12.
    QTest::newRow("real id keeps its fraction") << missing << "12.0" << QStringList{"12.0"};
    QTest::newRow("neither key") << missing << missing << QStringList{};
    QTest::newRow("nulls and blanks add nothing") << "[null, \" \", \"\"]"
                                                  << "null" << QStringList{};
    // Trimming comes before the duplicate check: both texts become 3 and count once.
    QTest::newRow("ids are trimmed") << "[\" 3 \"]"
                                     << "\" 3\"" << QStringList{"3"};
    // Walks depth first: 1, then 2 from the inner list, 3 and 4 from the split text, 5 from the
    // list inside the object.
    QTest::newRow("nested lists and split texts in order")
        << "[[1, [2]], \"3|4\", {\"x\": [5]}]" << missing << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("comparison is case-sensitive")
        << "[\"a\", \"A\", \"a\"]" << missing << QStringList{"a", "A"};
    // The whole text is not valid JSON, so it is split at the comma; the piece [1] is then decoded
    // to 1, while [2 cannot be decoded and stays as it is.
    QTest::newRow("JSON text nested in a split piece") << "\"[1],[2\"" << missing << QStringList{"1", "[2"};
    QTest::newRow("boolean becomes its text") << "[true]" << missing << QStringList{"true"};
}

void CatalogueRowModelsTest::categoryIdsAreCollectedInOrderWithoutDuplicates()
{
    QFETCH(QString, categoryIds);
    QFETCH(QString, categoryId);
    QFETCH(QStringList, expected);
    // An absent key is passed as a null pointer, which is not the same as a pointer to a JSON
    // null. The values are named locals because the call takes their addresses.
    const Json ids = categoryIds == missing ? Json() : parsed(categoryIds);
    const Json id = categoryId == missing ? Json() : parsed(categoryId);
    QCOMPARE(parseContentCategoryIds(categoryIds == missing ? nullptr : &ids,
                                     categoryId == missing ? nullptr : &id),
             expected);
}

void CatalogueRowModelsTest::deeplyNestedCategoryIdsDoNotExhaustTheStack()
{
    // Deep enough that one stack frame per level would be likely to overflow the stack. The text
    // form below has 200000 opening and 200000 closing brackets around one digit, 400001
    // characters.
    constexpr int depth = 200000;
    const std::string text = std::string(depth, '[') + "7" + std::string(depth, ']');
    const Json nested = Json::parse(text);
    QCOMPARE(parseContentCategoryIds(&nested, nullptr), QStringList{"7"});
    // The same depth as a name: its text form is rendered without recursion as well.
    QCOMPARE(JsonText::text(nested).size(), qsizetype(2 * depth + 1));
}

void CatalogueRowModelsTest::textFormOfJsonValues_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("text");
    // Trimming belongs to the category ids; the plain text form must leave the spaces in place.
    QTest::newRow("string unchanged, not trimmed") << "\" 17 \""
                                                   << " 17 ";
    QTest::newRow("integer") << "42"
                             << "42";
    QTest::newRow("negative integer") << "-42"
                                      << "-42";
    QTest::newRow("integral real keeps .0") << "12.0"
                                            << "12.0";
    QTest::newRow("real") << "7.25"
                          << "7.25";
    QTest::newRow("shortest round-trip digits") << "0.1"
                                                << "0.1";
    // Plain digits still apply here: 1e20 is a 1 with twenty zeros and gets .0 appended, while the
    // next row, ten times larger, switches to an exponent.
    QTest::newRow("large real in plain digits") << "1e20"
                                                << "100000000000000000000.0";
    QTest::newRow("1e21 in exponent form") << "1e21"
                                           << "1e+21";
    QTest::newRow("small real in plain digits") << "0.000001"
                                                << "0.000001";
    QTest::newRow("below 1e-6 in exponent form") << "1.5e-7"
                                                 << "1.5e-7";
    // Minus zero compares equal to zero, so a test for less than zero would lose this sign.
    QTest::newRow("negative zero") << "-0.0"
                                   << "-0.0";
    QTest::newRow("true") << "true"
                          << "true";
    QTest::newRow("false") << "false"
                           << "false";
    // Strings inside a container lose their quotes and null is spelled out, so the result is
    // display text and not JSON that can be parsed back.
    QTest::newRow("list") << "[1, \"a\", null, [2.5]]"
                          << "[1, a, null, [2.5]]";
    QTest::newRow("object in member order") << "{\"b\": 1, \"a\": {\"c\": true}}"
                                            << "{b: 1, a: {c: true}}";
}

void CatalogueRowModelsTest::textFormOfJsonValues()
{
    QFETCH(QString, json);
    QFETCH(QString, text);
    QCOMPARE(JsonText::text(parsed(json)), text);
}

void CatalogueRowModelsTest::integerFieldsReadLeniently_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<qint64>("value");
    QTest::newRow("missing") << missing << qint64(0);
    QTest::newRow("null") << "null" << qint64(0);
    QTest::newRow("integer") << "3" << qint64(3);
    QTest::newRow("text 1") << "\"1\"" << qint64(1);
    // Reals lose their fraction toward zero, so 1.9 gives 1; rounding down would pass here but
    // give -2 in the next row.
    QTest::newRow("real 1.9 truncates") << "1.9" << qint64(1);
    QTest::newRow("real -1.9 truncates toward zero") << "-1.9" << qint64(-1);
    QTest::newRow("true is no number") << "true" << qint64(0);
    QTest::newRow("text between spaces") << "\" 2 \"" << qint64(2);
    QTest::newRow("signed text") << "\"+5\"" << qint64(5);
    QTest::newRow("hexadecimal text") << "\"0x1F\"" << qint64(31);
    QTest::newRow("negative hexadecimal text") << "\"-0x10\"" << qint64(-16);
    // Text must spell a whole number: 1.0 as text gives 0, although a JSON real would be truncated
    // to 1.
    QTest::newRow("text 1.0 is no integer") << "\"1.0\"" << qint64(0);
    QTest::newRow("guide name") << "\"bbc.one.uk\"" << qint64(0);
    QTest::newRow("largest integer text") << "\"9223372036854775807\"" << qint64(9223372036854775807LL);
    QTest::newRow("smallest integer text")
        << "\"-9223372036854775808\"" << std::numeric_limits<qint64>::min();
    // 2^63 is one more than qint64 can hold. It reads as 0, neither wrapped to a negative number
    // nor held at the maximum.
    QTest::newRow("text beyond 64 bits") << "\"9223372036854775808\"" << qint64(0);
    // 2^64 - 1 is kept by the JSON library as an unsigned number; converting it directly would
    // give -1.
    QTest::newRow("unsigned beyond 64 bits signed") << "18446744073709551615" << qint64(0);
    QTest::newRow("real beyond 64 bits") << "1e30" << qint64(0);
    // The value is exactly -2^63, which a double represents without rounding and qint64 still
    // holds, so it is accepted.
    QTest::newRow("real just below 2^63") << "-9223372036854775808.0" << std::numeric_limits<qint64>::min();
    QTest::newRow("list") << "[1]" << qint64(0);
}

void CatalogueRowModelsTest::integerFieldsReadLeniently()
{
    QFETCH(QString, json);
    QFETCH(qint64, value);
    // The doubled braces make an object with one member, since the inner pair starts with a
    // string; the absent case uses an object without the key.
    const Json channel = json == missing ? Json::object() : Json{{"tv_archive", parsed(json)}};
    QCOMPARE(ChannelResponseModel::fromJson(channel).tvArchive, value);
}

void CatalogueRowModelsTest::channelKeepsTextsAsSentAndReadsNumbersLeniently()
{
    // The stream id is sent as text and the category id as a number, yet both become text. The
    // null icon gives an empty text, and epg_channel_id is read as an integer, so news.uk gives 0.
    const ChannelResponseModel channel =
        ChannelResponseModel::fromJson(object({{"stream_id", "\" 17 \""},
                                               {"name", "\"News\""},
                                               {"stream_icon", "null"},
                                               {"category_id", "4"},
                                               {"category_name", "\"Live\""},
                                               {"direct_source", "\"http://x/1.ts\""},
                                               {"tv_archive", "\"1\""},
                                               {"epg_channel_id", "\"news.uk\""},
                                               {"unknown", "1"}}));
    QCOMPARE(channel.streamId, QStringLiteral(" 17 "));
    QCOMPARE(channel.name, QStringLiteral("News"));
    QCOMPARE(channel.streamIcon, QString());
    QCOMPARE(channel.categoryId, QStringLiteral("4"));
    QCOMPARE(channel.directSource, QStringLiteral("http://x/1.ts"));
    QCOMPARE(channel.tvArchive, 1);
    QCOMPARE(channel.epgChannelId, 0);
    // Not an object: every field at its default.
    QCOMPARE(ChannelResponseModel::fromJson(Json::array()), ChannelResponseModel());
}

void CatalogueRowModelsTest::movieTakesItsFirstCategoryAndExpandsOneCopyPerCategory()
{
    // The list alone would put 3 first; the single category_id makes the order 5, 3, and the first
    // entry becomes the movie's category.
    const MovieResponseModel movie = MovieResponseModel::fromJson(object({{"name", "\"Film\""},
                                                                          {"stream_id", "99"},
                                                                          {"rating", "7.5"},
                                                                          {"added", "\"1700000000\""},
                                                                          {"category_id", "5"},
                                                                          {"category_ids", "[3, 5]"}}));
    QCOMPARE(movie.streamId, QStringLiteral("99"));
    QCOMPARE(movie.rating, QStringLiteral("7.5"));
    QCOMPARE(movie.categoryIds, (QStringList{"5", "3"}));
    QCOMPARE(movie.categoryId, QStringLiteral("5"));

    QStringList categories;
    // Each copy gets its own categoryId, first 5 and then 3, but keeps the full list, so it still
    // knows the other category.
    for (const MovieResponseModel& copy : movie.expandCategoryMemberships()) {
        categories.append(copy.categoryId);
        QCOMPARE(copy.categoryIds, movie.categoryIds);
        QCOMPARE(copy.name, movie.name);
    }
    QCOMPARE(categories, (QStringList{"5", "3"}));
}

void CatalogueRowModelsTest::itemWithoutCategoriesExpandsToExactlyOneCopy()
{
    int copies = 0;
    // The expansion keeps its own copy: walking it over a temporary model is safe.
    for (const SeriesResponseModel& copy :
         SeriesResponseModel::fromJson(object({{"series_id", "\"8\""}})).expandCategoryMemberships()) {
        // An empty category list still gives one turn of the loop; with none, an item without a
        // category would disappear from the expansion.
        ++copies;
        QCOMPARE(copy.categoryId, QString());
        QCOMPARE(copy.seriesId, QStringLiteral("8"));
    }
    QCOMPARE(copies, 1);
}

void CatalogueRowModelsTest::seriesReadsItsOwnKeys()
{
    const SeriesResponseModel series = SeriesResponseModel::fromJson(object({{"series_id", "12"},
                                                                             {"name", "\"Show\""},
                                                                             {"cover", "\"http://c/1.jpg\""},
                                                                             {"rating", "\"8\""},
                                                                             {"last_modified", "1700000000"},
                                                                             {"category_ids", "\"2|6\""}}));
    QCOMPARE(series.seriesId, QStringLiteral("12"));
    QCOMPARE(series.cover, QStringLiteral("http://c/1.jpg"));
    QCOMPARE(series.lastModified, QStringLiteral("1700000000"));
    QCOMPARE(series.categoryId, QStringLiteral("2"));
    QCOMPARE(series.categoryIds, (QStringList{"2", "6"}));
}

void CatalogueRowModelsTest::categoryParentDefaultsOnlyWhenMissingOrNull_data()
{
    QTest::addColumn<QString>("parentId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null gives 0") << "null"
                                  << "0";
    QTest::newRow("missing gives 0") << missing << "0";
    // The default does not cover empty text, so users of parentId can meet a value that is neither
    // 0 nor a number.
    QTest::newRow("empty text stays empty") << "\"\""
                                            << "";
    QTest::newRow("number 0 gives 0") << "0"
                                      << "0";
    QTest::newRow("text kept") << "\"12\""
                               << "12";
}

void CatalogueRowModelsTest::categoryParentDefaultsOnlyWhenMissingOrNull()
{
    QFETCH(QString, parentId);
    QFETCH(QString, expected);
    Json json = object({{"category_id", "3"}, {"category_name", "\"Drama\""}});
    // Leaves the key out entirely for the marker, so that absence and null are tested separately.
    if (parentId != missing)
        json["parent_id"] = parsed(parentId);
    const CategoryResponseModel category = CategoryResponseModel::fromJson(json, CategoryType::series);
    QCOMPARE(category.parentId, expected);
    QCOMPARE(category.categoryId, QStringLiteral("3"));
    QCOMPARE(category.categoryName, QStringLiteral("Drama"));
    QVERIFY(category.type == CategoryType::series);
    QCOMPARE(CategoryResponseModel::fromJson(Json::object(), CategoryType::live).categoryName, QString());
}

QTEST_GUILESS_MAIN(CatalogueRowModelsTest)
#include "tst_catalogue_row_models.moc"

/*
 * Checks the catalogue's value types without opening a database: the text, JSON and column forms
 * of a row, its equality and hash, and the companions that mark each column as present or absent.
 * The expected strings are written out in full next to the calls, so a renamed, reordered or
 * retyped field shows up as a mismatch. The slots build their own values and share no state, so
 * they can run in any order.
 */
#include "core/database/CatalogueCompanions.h"
#include "core/database/CatalogueRows.h"
#include "core/xtream/CatalogueTypes.h"

#include <QSet>
#include <QtTest>

namespace {
// isWatched is the one field not set here, so the expected texts below also pin its default of
// false.
Movy sampleMovie()
{
    Movy movie;
    movie.id = 4;
    movie.name = QStringLiteral("Film");
    movie.streamId = QStringLiteral("17");
    movie.streamIcon = QStringLiteral("http://img/1.jpg");
    movie.rating = QStringLiteral("7.5");
    movie.categoryId = QStringLiteral("3");
    movie.added = QStringLiteral("1700000000");
    movie.isFavourite = true;
    movie.watchProgress = 60;
    movie.watchDuration = 120;
    movie.lastWatchedAt = 1700000100;
    return movie;
}
} // namespace

class CatalogueRowsTest : public QObject {
    Q_OBJECT

private slots:
    void rowTextFormListsEveryFieldInColumnOrder();
    void rowJsonKeepsFieldNamesOrderAndValueTypes();
    void rowsOfOneTitleInTwoCategoriesAreUnequal();
    void columnMapHoldsEveryColumnIncludingId();
    void companionTextFormShowsPresentAndAbsentSlots();
    void insertFormsLeaveIdAndMarksAbsent();
    void enumerationTextForms();
};

void CatalogueRowsTest::rowTextFormListsEveryFieldInColumnOrder()
{
    // The comparison is exact: strings stand without quotes, booleans as words, and a new field
    // has to be added here at its column position.
    QCOMPARE(
        sampleMovie().toString(),
        QStringLiteral("Movy(id: 4, name: Film, streamId: 17, streamIcon: http://img/1.jpg, rating: 7.5, "
                       "categoryId: 3, added: 1700000000, isFavourite: true, isWatched: false, "
                       "watchProgress: 60, watchDuration: 120, lastWatchedAt: 1700000100)"));
    ChannelCategory category;
    category.id = 1;
    category.categoryId = QStringLiteral("9");
    category.categoryName = QStringLiteral("News");
    category.parentId = QStringLiteral("0");
    category.type = QStringLiteral("live");
    QCOMPARE(category.toString(), QStringLiteral("ChannelCategory(id: 1, categoryId: 9, categoryName: News, "
                                                 "parentId: 0, type: live, isHidden: false)"));
}

void CatalogueRowsTest::rowJsonKeepsFieldNamesOrderAndValueTypes()
{
    // ordered_json keeps keys in the order they were added, while plain nlohmann::json sorts them
    // by name, so only this type lets dump() prove the field order.
    const nlohmann::ordered_json json = sampleMovie().toJson();
    QCOMPARE(QString::fromStdString(json.dump()),
             QStringLiteral(
                 "{\"id\":4,\"name\":\"Film\",\"streamId\":\"17\",\"streamIcon\":\"http://img/1.jpg\","
                 "\"rating\":\"7.5\",\"categoryId\":\"3\",\"added\":\"1700000000\",\"isFavourite\":true,"
                 "\"isWatched\":false,\"watchProgress\":60,\"watchDuration\":120,"
                 "\"lastWatchedAt\":1700000100}"));
    Channel channel;
    // The value 1 could pass for a flag, so the test makes sure it stays a number while
    // isFavourite stays a boolean.
    channel.tvArchive = 1;
    QVERIFY(channel.toJson()["tvArchive"].is_number_integer());
    QVERIFY(channel.toJson()["isFavourite"].is_boolean());
}

void CatalogueRowsTest::rowsOfOneTitleInTwoCategoriesAreUnequal()
{
    Movy first = sampleMovie();
    Movy second = first;
    QCOMPARE(first, second);
    // QSet needs equal rows to have equal hashes, or the duplicate below would not be found.
    QCOMPARE(qHash(first), qHash(second));
    // Only the id and the category differ from here on; the shared streamId 17 must not make the
    // two rows equal.
    second.id = 5;
    second.categoryId = QStringLiteral("8");
    QVERIFY(first != second);
    // Three rows go in and the repeated first one is dropped, which leaves 2.
    QCOMPARE(QSet<Movy>({first, second, first}).size(), 2);
}

void CatalogueRowsTest::columnMapHoldsEveryColumnIncludingId()
{
    const ColumnValues columns = sampleMovie().toColumns();
    QCOMPARE(columns.size(), std::size_t(12));
    QCOMPARE(columns.front().first, std::string_view("id"));
    // std::get throws when the variant holds another type, so this line checks the stored type as
    // well as the number.
    QCOMPARE(std::get<qint64>(columns.front().second), 4);
    // Column names use the database spelling, stream_id, where the JSON form has streamId.
    QCOMPARE(columns.at(2).first, std::string_view("stream_id"));
    QCOMPARE(std::get<QString>(columns.at(2).second), QStringLiteral("17"));
    QCOMPARE(columns.at(7).first, std::string_view("is_favourite"));
    // A boolean is carried as the integer 1, which fits the 0 or 1 check on the column.
    QCOMPARE(std::get<qint64>(columns.at(7).second), 1);
}

void CatalogueRowsTest::companionTextFormShowsPresentAndAbsentSlots()
{
    SeriesCompanion companion;
    companion.isFavourite = true;
    companion.name = QStringLiteral("Show");
    QCOMPARE(
        companion.toString(),
        QStringLiteral("SeriesCompanion(id: Value.absent(), seriesId: Value.absent(), name: Value(Show), "
                       "cover: Value.absent(), rating: Value.absent(), lastModified: Value.absent(), "
                       "categoryId: Value.absent(), isFavourite: Value(true), isWatched: Value.absent())"));
}

void CatalogueRowsTest::insertFormsLeaveIdAndMarksAbsent()
{
    const MoviesCompanion movie = MoviesCompanion::insert("Film", "1", "", "7", "3", "100");
    // The tests ask whether a slot is filled, not what it holds, so a slot holding false or 0
    // would fail here.
    QVERIFY(!movie.id && !movie.isFavourite && !movie.isWatched && !movie.watchProgress &&
            !movie.watchDuration && !movie.lastWatchedAt);
    QCOMPARE(*movie.categoryId, QStringLiteral("3"));
    const ChannelsCompanion channel = ChannelsCompanion::insert("1", "News", "", "2", "Live", "", 1, 0);
    QVERIFY(!channel.id && !channel.isFavourite);
    QCOMPARE(*channel.tvArchive, 1);
    // Zero is a value like any other: the slot is present and holds 0, which differs from an
    // absent slot.
    QCOMPARE(*channel.epgChannelId, 0);
}

void CatalogueRowsTest::enumerationTextForms()
{
    // toString puts the type name in front, while categoryTypeName gives the bare word.
    QCOMPARE(toString(CategoryType::series), QStringLiteral("CategoryType.series"));
    QCOMPARE(categoryTypeName(CategoryType::movie), QStringLiteral("movie"));
    QCOMPARE(toString(MovieSortType::ratingHighToLow), QStringLiteral("MovieSortType.ratingHighToLow"));
}

// The macro supplies a main with a QCoreApplication, so no display is needed; the moc include
// follows because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(CatalogueRowsTest)
#include "tst_catalogue_rows.moc"

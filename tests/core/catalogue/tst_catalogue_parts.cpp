// A large answer stored a part at a time: the table ends as the whole answer formed at once would make
// it, and a part that cannot be read leaves the catalogue as it was.
#include "AwaitTask.h"
#include "core/catalogue/CatalogueParts.h"
#include "core/database/AppDatabase.h"
#include "core/errors/ProviderFormatError.h"

#include <QTemporaryDir>
#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {

const QString kMoviesAction = QStringLiteral("get_vod_streams");

// Ten titles with the download's hard cases spread over the answer: a title listed again later with new
// content (in the same part or a later one), a title in two categories, a title without an id, an element
// that is no object, numbers as the provider wrote them.
QByteArray moviesAnswer()
{
    return R"json([
        {"stream_id": 1, "name": "Alpha", "category_id": "10", "rating": 7.50},
        {"stream_id": "2", "name": "Bravo", "category_ids": [10, 11]},
        "not a title",
        {"stream_id": "", "name": "No id", "category_id": "10"},
        {"stream_id": "3", "name": "Charlie", "category_id": "11", "added": "1700000000"},
        {"stream_id": 1, "name": "Alpha (new cut)", "category_id": "10", "rating": 8},
        {"stream_id": "4", "name": "Delta", "category_id": "12"},
        {"stream_id": "2", "name": "Bravo again", "category_id": "11"},
        {"stream_id": "5", "name": "Echo"},
        {"stream_id": "3", "name": "Charlie", "category_id": "13", "rating": 1e2}
    ])json";
}

std::shared_ptr<const LocatedAnswer> located(const QByteArray& body)
{
    return std::make_shared<const LocatedAnswer>(locateCatalogueAnswer(body, kMoviesAction));
}

QStringList describe(const QList<QVariantMap>& rows)
{
    QStringList out;
    for (const QVariantMap& row : rows) {
        out.append(row.value(QStringLiteral("stream_id")).toString() + u'/' +
                   row.value(QStringLiteral("category_id")).toString() + u'/' +
                   row.value(QStringLiteral("name")).toString() + u'/' +
                   row.value(QStringLiteral("rating")).toString());
    }
    return out;
}

QStringList storedMovies(AppDatabase& database)
{
    return describe(awaitTask(database.selectRows(
        QStringLiteral("SELECT stream_id, category_id, name, rating FROM movies ORDER BY id"))));
}

// How many times the store was asked to append and to replace.
struct Calls {
    int appends = 0;
    int replaces = 0;
};

// Clears the table and stores the answer in parts of the given size, inside one transaction.
QCoro::Task<void> storeMovies(AppDatabase& database, QByteArray body, qsizetype perPart, Calls& calls)
{
    const std::shared_ptr<const LocatedAnswer> answer = located(body);
    // Named before the co_await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
    AppDatabase::TransactionAction store = [answer, perPart, &calls](AppDatabase& transaction) -> QCoro::Task<void> {
        co_await transaction.clearAllContent();
        AppDatabase* const target = &transaction;
        const auto append = [target, &calls](QList<MovieResponseModel> rows) {
            ++calls.appends;
            return target->appendMovies(std::move(rows));
        };
        const auto replace = [target, &calls](QList<std::pair<qint64, MovieResponseModel>> rows) {
            ++calls.replaces;
            return target->replaceMovies(std::move(rows));
        };
        MovieRows collector;
        co_await storeAnswerInParts(answer, std::move(collector), kMoviesAction, append, replace, perPart);
    };
    co_await database.transaction(std::move(store));
}

} // namespace

class CataloguePartsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void partsStoreWhatTheWholeAnswerForms_data();
    void partsStoreWhatTheWholeAnswerForms();
    void unreadableLaterPartLeavesThePreviousCatalogue();
    void longPartsRewriteTheRightStoredRows();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_database;
};

void CataloguePartsTest::init()
{
    m_database.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_database = std::make_unique<AppDatabase>(m_dir->filePath(QString::fromLatin1(AppDatabase::fileName)));
}

void CataloguePartsTest::partsStoreWhatTheWholeAnswerForms_data()
{
    QTest::addColumn<qsizetype>("perPart");
    QTest::addColumn<bool>("replacesEarlierParts");
    // Alpha comes again in element 6, Bravo's second category in element 8, Charlie stays one title.
    QTest::newRow("one element a part") << qsizetype(1) << true;
    QTest::newRow("three elements a part") << qsizetype(3) << true;
    QTest::newRow("repeats inside one part") << qsizetype(8) << false;
    QTest::newRow("the whole answer") << qsizetype(100) << false;
}

void CataloguePartsTest::partsStoreWhatTheWholeAnswerForms()
{
    QFETCH(qsizetype, perPart);
    QFETCH(bool, replacesEarlierParts);
    const QStringList expected = {
        QStringLiteral("1/10/Alpha (new cut)/8"),
        QStringLiteral("2/10/Bravo/"),
        QStringLiteral("2/11/Bravo again/"),
        QStringLiteral("3/11/Charlie/"),
        QStringLiteral("4/12/Delta/"),
        QStringLiteral("5//Echo/"),
        QStringLiteral("3/13/Charlie/100.0"),
    };
    // What the whole answer formed at once gives, stored in one insert.
    AppDatabase& database = *m_database;
    const QList<MovieResponseModel> whole =
        formCatalogueList(moviesAnswer(), kMoviesAction, MovieRows()).rows;
    awaitTask(database.insertMovies(whole));
    QCOMPARE(storedMovies(database), expected);

    Calls calls;
    awaitTask(storeMovies(database, moviesAnswer(), perPart, calls));

    QCOMPARE(storedMovies(database), expected);
    QCOMPARE(calls.appends, int((10 + perPart - 1) / perPart));
    QCOMPARE(calls.replaces > 0, replacesEarlierParts);
}

void CataloguePartsTest::unreadableLaterPartLeavesThePreviousCatalogue()
{
    AppDatabase& database = *m_database;
    Calls previous;
    awaitTask(storeMovies(database, moviesAnswer(), 100, previous));
    awaitTask(database.setMovieFavourite(StreamId(QStringLiteral("4")), true));
    const QStringList before = storedMovies(database);

    // The eighth element is no JSON: the first parts are stored before it is reached.
    QByteArray broken = moviesAnswer();
    broken.replace(R"("name": "Bravo again")", R"("name": Bravo again)");
    Calls calls;
    QVERIFY_THROWS_EXCEPTION(ProviderFormatError, awaitTask(storeMovies(database, broken, 2, calls)));

    QCOMPARE(calls.appends, 3);
    QCOMPARE(storedMovies(database), before);
    QCOMPARE(describe(awaitTask(database.selectRows(QStringLiteral(
                 "SELECT stream_id, category_id, name, rating FROM movies WHERE is_favourite = 1")))),
             QStringList{QStringLiteral("4/12/Delta/")});
}

void CataloguePartsTest::longPartsRewriteTheRightStoredRows()
{
    // Parts far longer than one insert statement's rows; every seventh title of the first part is listed
    // again in the last one, in reverse order, so each rewrite must find the id its first listing got.
    constexpr int kTitles = 500;
    QByteArray body = "[";
    for (int title = 1; title <= kTitles; ++title) {
        body += QStringLiteral(R"({"stream_id": %1, "name": "Title %1", "category_ids": [%2, %3]},)")
                    .arg(title)
                    .arg(title % 5)
                    .arg(title % 3 + 10)
                    .toUtf8();
    }
    for (int title = 200; title >= 1; --title) {
        if (title % 7 == 0)
            body += QStringLiteral(R"({"stream_id": %1, "name": "Title %1 again", "category_id": "%2"},)")
                        .arg(title)
                        .arg(title % 3 + 10)
                        .toUtf8();
    }
    body.chop(1);
    body += ']';

    AppDatabase& database = *m_database;
    awaitTask(database.insertMovies(formCatalogueList(body, kMoviesAction, MovieRows()).rows));
    const QStringList whole = storedMovies(database);
    QCOMPARE(whole.size(), 2 * kTitles);
    QVERIFY(whole.contains(QStringLiteral("7/11/Title 7 again/")));

    Calls calls;
    awaitTask(storeMovies(database, body, 220, calls));
    QVERIFY(calls.replaces > 0);
    QCOMPARE(storedMovies(database), whole);
}

QTEST_GUILESS_MAIN(CataloguePartsTest)
#include "tst_catalogue_parts.moc"

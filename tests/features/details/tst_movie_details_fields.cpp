/*
 * Checks how MovieDetailsFields combines three sources: the catalogue row, the provider's JSON
 * answer and the title metadata. Fields start from the row, the provider's answer is laid over
 * them, and metadata takes precedence where it has a value. The tests are pure value checks with
 * no server, database or controller. The rating chip is tested separately because it is a free
 * function that chooses between the metadata rating, the row's text and a fallback text.
 */
#include "MovieDetailsFields.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {

// Supplies the name and icon that must show through wherever the provider's answer leaves the
// title or poster out.
Movy row()
{
    Movy movie;
    movie.streamId = QStringLiteral("7");
    movie.name = QStringLiteral("Row name");
    movie.streamIcon = QStringLiteral("http://img/row.jpg");
    return movie;
}

// Each value differs from what the row and the provider give, so a comparison shows which source
// won. No director is set here.
TitleMetadata metadata()
{
    TitleMetadata details;
    details.title = QStringLiteral("Metadata title");
    details.poster = QStringLiteral("http://meta/w500/p.jpg");
    details.overview = QStringLiteral("Metadata plot");
    details.genres = QStringLiteral("Drama");
    details.runtimeMinutes = 101;
    return details;
}

} // namespace

class MovieDetailsFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void providerAnswerFillsTheFields_data();
    void providerAnswerFillsTheFields();
    void metadataWinsInEitherArrivalOrder();
    void ratingChipTakesMetadataThenRowThenNoRating_data();
    void ratingChipTakesMetadataThenRowThenNoRating();
};

void MovieDetailsFieldsTest::providerAnswerFillsTheFields_data()
{
    QTest::addColumn<QByteArray>("answer");
    // The comment gives the order of the list, which has to match the order in which the test
    // collects the fields.
    QTest::addColumn<QStringList>("expected"); // title, poster, cast, extension, plot

    QTest::newRow("full answer, values trimmed")
        << QByteArray(R"({"info": {"movie_image": " http://img/p.jpg ", "cast": "A, B", "plot": " Plot "},
                          "movie_data": {"name": "Given", "container_extension": "mkv"}})")
        << QStringList{"Given", "http://img/p.jpg", "A, B", "mkv", "Plot"};
    // A JSON null counts as absent, so the actors text is used. The empty movie_data leaves the
    // row's name and the default mp4.
    QTest::newRow("cast absent: the actors text is the cast")
        << QByteArray(R"({"info": {"cast": null, "actors": "Anna Walker"}, "movie_data": {}})")
        << QStringList{"Row name", "http://img/row.jpg", "Anna Walker", "mp4", ""};
    // An empty string is still a value, so the actors text must not replace it. movie_data is
    // missing altogether here.
    QTest::newRow("cast present but empty stays empty")
        << QByteArray(R"({"info": {"cast": "", "actors": "Anna Walker"}})")
        << QStringList{"Row name", "http://img/row.jpg", "", "mp4", ""};
    // Here info is an array instead of an object, which must be read as no information and not as
    // an error.
    QTest::newRow("no container extension and an empty name: mp4 and the row's name")
        << QByteArray(R"({"info": [], "movie_data": {"name": "", "container_extension": ""}})")
        << QStringList{"Row name", "http://img/row.jpg", "", "mp4", ""};
}

void MovieDetailsFieldsTest::providerAnswerFillsTheFields()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, expected);

    MovieDetailsFields fields = MovieDetailsFields::fromRow(row());
    // The row is passed again because the answer falls back to it for missing values.
    fields.applyProviderAnswer(Json::parse(answer.toStdString()), row());

    QCOMPARE(
        (QStringList{fields.title, fields.posterUrl, fields.cast, fields.containerExtension, fields.plot}),
        expected);
}

void MovieDetailsFieldsTest::metadataWinsInEitherArrivalOrder()
{
    const Json answer =
        Json::parse(R"({"info": {"plot": "Provider plot", "director": "D", "duration": "01:30:00",
                                                  "genre": "Action"}, "movie_data": {"name": "Provider"}})");
    // Metadata first, then the provider's answer (which lays the held metadata over its values again).
    MovieDetailsFields before = MovieDetailsFields::fromRow(row());
    before.applyMetadata(metadata());
    before.applyProviderAnswer(answer, row());
    // The provider's answer has just replaced the title and plot, so without this second call the
    // provider's values would remain.
    before.applyMetadata(metadata());
    // The provider's answer first, then the metadata.
    MovieDetailsFields after = MovieDetailsFields::fromRow(row());
    after.applyProviderAnswer(answer, row());
    after.applyMetadata(metadata());

    for (const MovieDetailsFields& fields : {before, after}) {
        QCOMPARE(fields.title, QStringLiteral("Metadata title"));
        QCOMPARE(fields.posterUrl, QStringLiteral("http://meta/w500/p.jpg"));
        QCOMPARE(fields.plot, QStringLiteral("Metadata plot"));
        QCOMPARE(fields.genre, QStringLiteral("Drama"));
        // The metadata's 101 minutes replace the provider's "01:30:00".
        QCOMPARE(fields.duration, QStringLiteral("101 min"));
        QCOMPARE(fields.director, QStringLiteral("D")); // always the provider's
    }
}

void MovieDetailsFieldsTest::ratingChipTakesMetadataThenRowThenNoRating_data()
{
    QTest::addColumn<double>("metadataRating"); // negative: no metadata
    QTest::addColumn<QString>("rowRating");
    QTest::addColumn<QString>("expected");

    // 7.25 is an exact half in binary, so this row separates rounding up (7.3) from rounding to
    // even (7.2).
    QTest::newRow("metadata rating with one decimal") << 7.25 << "6"
                                                      << "7.3";
    // As a double, 7.35 lies slightly below the half, so rounding the stored value directly would
    // give 7.3.
    QTest::newRow("a half rounds up as written, as on the badges") << 7.35 << "6"
                                                                    << "7.4";
    // A metadata rating of 0 means unrated, so the row's text is used unchanged.
    QTest::newRow("metadata rating 0: the row's text") << 0.0 << "6.5"
                                                       << "6.5";
    QTest::newRow("metadata rating 0 and an empty row rating") << 0.0 << ""
                                                               << "No Rating";
    QTest::newRow("no metadata, empty row rating") << -1.0 << ""
                                                   << "No Rating";
}

void MovieDetailsFieldsTest::ratingChipTakesMetadataThenRowThenNoRating()
{
    QFETCH(double, metadataRating);
    QFETCH(QString, rowRating);
    QFETCH(QString, expected);

    std::optional<TitleMetadata> details;
    // A rating of 0 still creates details, while -1 leaves the optional empty, which keeps
    // "unrated" and "no metadata" apart.
    if (metadataRating >= 0) {
        details = TitleMetadata();
        details->rating = metadataRating;
    }
    QCOMPARE(ratingChipText(details, rowRating, QStringLiteral("No Rating")), expected);
}

QTEST_GUILESS_MAIN(MovieDetailsFieldsTest)
#include "tst_movie_details_fields.moc"

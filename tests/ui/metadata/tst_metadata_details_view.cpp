// What the metadata components show of a details document, without a window: the fact lines and
// their fallbacks, the provider cast line, the cast cards and genre chips with their tap rule, the
// sheet's facts line, the labels in both languages, the gallery's arrows in both directions and the
// title logo's box.
#include "MetadataDetailsArgument.h"
#include "MetadataDetailsView.h"
#include "MetadataGalleryState.h"
#include "MetadataRules.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {

// Checks the texts, cards and flags worked out from a details document, with setters followed
// directly by getters and no window or event loop between them. Most tests turn JSON into a view's
// input through detailsOf(), which dereferences the result of MetadataDetails::over(), so a
// document given to it must be one that over() accepts; those used here all carry an id. Each test
// builds its own MetadataDetailsView, adds the provider's fallbacks and a language where it needs
// them, and compares what comes out. The gallery arrows and the logo box are tested on
// MetadataGalleryState and MetadataRules, with the expected values held in data rows.
QVariant detailsOf(const Json& document)
{
    return MetadataDetailsArgument::toVariant(*MetadataDetails::over(document));
}

} // namespace

// Holds no members: what the tests share is the image origin in the environment, set once before
// the first of them.
class MetadataDetailsViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void factLines_data();
    void factLines();
    void castLineOnlyWithoutMetadataCast();
    void castCardsTappableOnlyWithNumericId();
    void genreChipsTappableOnlyWithNumericId();
    void sheetFactsLineLeavesOutEmptyParts_data();
    void sheetFactsLineLeavesOutEmptyParts();
    void labelsFollowTheLanguage();
    void documentMapIsAcceptedAndAnythingElseIsNone();
    void galleryArrows_data();
    void galleryArrows();
    void logoBoxHeight_data();
    void logoBoxHeight();
};

void MetadataDetailsViewTest::initTestCase()
{
    // Photo addresses are this origin followed by a size folder and the profile path, so the cast
    // card test can compare a full address without a server.
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", "https://images.test");
}

void MetadataDetailsViewTest::factLines_data()
{
    // The document travels as raw JSON and is parsed in the test. Plain literals streamed into a
    // row are stored as QString, which fits the text columns, while the documents are wrapped as
    // QByteArray to match theirs.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("fallbackDirector");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");

    QTest::newRow("original title equal to the title gives no line")
        << QByteArray(R"({"id":1,"title":"Echoes","original_title":"Echoes"})") << ""
        << "en"
        << "";
    // The adjacent raw literals join into one JSON text before QByteArray sees them. The row fixes
    // the order of the lines, the line break between them without one at the end, and the comma
    // that joins the countries.
    QTest::newRow("every line in order")
        << QByteArray(R"({"id":1,"title":"A","original_title":"B","director":"D","production_countries":)"
                      R"([{"name":"France"},{"name":"Spain"}],"status":"Ended","number_of_seasons":2,)"
                      R"("number_of_episodes":20})")
        << ""
        << "en"
        << "Original title: B\nDirector: D\nCountry: France, Spain\nStatus: Ended\nSeasons: 2\nEpisodes: 20";
    // The fallback is used when the document names no director; the next row gives both and
    // expects the document's.
    QTest::newRow("provider director stands in for a missing one")
        << QByteArray(R"({"id":1,"title":"A"})") << "Provider Director"
        << "en"
        << "Director: Provider Director";
    QTest::newRow("metadata director wins over the provider's")
        << QByteArray(R"({"id":1,"title":"A","director":"Meta"})") << "Provider"
        << "en"
        << "Director: Meta";
    QTest::newRow("no fallback from the sheet, no director line")
        << QByteArray(R"({"id":1,"title":"A"})") << ""
        << "en"
        << "";
    // The runtime of 90 gives no line here, as it belongs to the sheet's facts line. Seasons and
    // episodes are left out because the document has no counts for them.
    QTest::newRow("a movie has no seasons or episodes lines")
        << QByteArray(R"({"id":1,"title":"A","runtime":90,"status":"Released"})") << ""
        << "en"
        << "Status: Released";
    // Just the labels are translated. The status value comes from the document and stays "Ended".
    QTest::newRow("Arabic labels") << QByteArray(
                                          R"({"id":1,"title":"A","status":"Ended","number_of_seasons":3})")
                                   << ""
                                   << "ar" << QStringLiteral("الحالة: Ended\nالمواسم: 3");
}

void MetadataDetailsViewTest::factLines()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, fallbackDirector);
    QFETCH(QString, language);
    QFETCH(QString, text);
    MetadataDetailsView view;
    // The fallback and the language are set after the document, so the text must be worked out
    // from the values current at the time of reading and not fixed when the details arrive.
    view.setDetails(detailsOf(Json::parse(document.toStdString())));
    view.setFallbackDirector(fallbackDirector);
    view.setLanguageCode(language);
    QCOMPARE(view.factsText(), text);
}

void MetadataDetailsViewTest::castLineOnlyWithoutMetadataCast()
{
    MetadataDetailsView view;
    view.setFallbackCast(QStringLiteral("Ann, Bob"));
    // The document has no cast, so the provider's names fill the line and there are no cards to
    // show.
    view.setDetails(detailsOf({{"id", 1}, {"title", "A"}}));
    QCOMPARE(view.providerCastLine(), QStringLiteral("Cast: Ann, Bob"));
    QVERIFY(view.castCards().isEmpty());

    // The same view now gets a document with one cast member: the line empties and a single card
    // appears, though the fallback is still set. Json::array() states the list outright, because
    // nlohmann reads a brace list of text-led pairs as an object.
    view.setDetails(detailsOf({{"id", 1}, {"cast", Json::array({{{"id", 5}, {"name", "Cara"}}})}}));
    QCOMPARE(view.providerCastLine(), QString());
    QCOMPARE(view.castCards().size(), 1);

    // An empty value takes the document away. The line stays empty even though the fallback still
    // holds "Ann, Bob", since a view without details shows neither source.
    view.setDetails({});
    QCOMPARE(view.providerCastLine(), QString());
    QVERIFY(!view.available());
}

void MetadataDetailsViewTest::castCardsTappableOnlyWithNumericId()
{
    MetadataDetailsView view;
    // Three entries for three rules: a fractional number as id, a number written as text, and an
    // entry with neither id nor name whose character is a number.
    view.setDetails(detailsOf(
        {{"id", 1},
         {"cast",
          Json::array({{{"id", 42.9}, {"name", "Ann"}, {"character", "Queen"}, {"profile_path", "/a.jpg"}},
                       {{"id", "7"}, {"name", "Bob"}},
                       {{"character", 12}}})}}));
    const QVariantList cards = view.castCards();
    // Incomplete entries still get a card, so the positions match the document's cast.
    QCOMPARE(cards.size(), 3);
    const QVariantMap ann = cards.at(0).toMap();
    QCOMPARE(ann.value("name").toString(), QStringLiteral("Ann"));
    QCOMPARE(ann.value("character").toString(), QStringLiteral("Queen"));
    // The path is put behind the origin and the w185 folder; an entry without a path gets an empty
    // photo and not a bare origin.
    QCOMPARE(ann.value("photo").toString(), QStringLiteral("https://images.test/t/p/w185/a.jpg"));
    QVERIFY(ann.value("tappable").toBool());
    // The person map keeps every member and carries the id cut to an integer.
    const QVariantMap person = ann.value("person").toMap();
    // 42.9 is cut to 42, not rounded to 43.
    QCOMPARE(person.value("id").toLongLong(), 42);
    QCOMPARE(person.value("profile_path").toString(), QStringLiteral("/a.jpg"));
    // The id "7" looks like a number but is text, so the card shows without being tappable.
    QVERIFY(!cards.at(1).toMap().value("tappable").toBool());
    QCOMPARE(cards.at(1).toMap().value("photo").toString(), QString());
    const QVariantMap nameless = cards.at(2).toMap();
    QCOMPARE(nameless.value("name").toString(), QString());
    // A number where text is expected is shown as its digits, here "12", and the missing name
    // becomes an empty string.
    QCOMPARE(nameless.value("character").toString(), QStringLiteral("12"));
}

void MetadataDetailsViewTest::genreChipsTappableOnlyWithNumericId()
{
    MetadataDetailsView view;
    // The ids are a number, a text and a number without a name beside it, so the type of the id
    // and the presence of a name are tested apart.
    view.setDetails(detailsOf(
        {{"id", 1},
         {"genres",
          Json::array({{{"id", 18}, {"name", "Drama"}}, {{"id", "x"}, {"name", "Odd"}}, {{"id", 35}}})}}));
    const QVariantList chips = view.genreChips();
    QCOMPARE(chips.size(), 3);
    // The chip carries the document's id, 18, under genreId, for use when it is tapped.
    QCOMPARE(chips.at(0).toMap().value("genreId").toInt(), 18);
    QVERIFY(chips.at(0).toMap().value("tappable").toBool());
    QVERIFY(!chips.at(1).toMap().value("tappable").toBool());
    // A genre without a name keeps its chip, with an empty label.
    QCOMPARE(chips.at(2).toMap().value("name").toString(), QString());
}

void MetadataDetailsViewTest::sheetFactsLineLeavesOutEmptyParts_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("line");
    // Date, genres and runtime are joined by a bullet with a space on either side; the genres
    // among themselves are joined by commas, and the runtime gets its unit.
    QTest::newRow("all three")
        << QByteArray(
               R"({"id":1,"release_date":"2014-05-01","genres":[{"name":"Drama"},{"name":"War"}],"runtime":112})")
        << QStringLiteral("2014-05-01 \u2022 Drama, War \u2022 112 min");
    // A missing middle part must take its separator with it, so one bullet is left and not two.
    QTest::newRow("no genres") << QByteArray(R"({"id":1,"release_date":"2014-05-01","runtime":112})")
                               << QStringLiteral("2014-05-01 \u2022 112 min");
    // An empty date counts as missing, so the line is empty and not a lone separator.
    QTest::newRow("nothing") << QByteArray(R"({"id":1,"release_date":""})") << QString();
}

void MetadataDetailsViewTest::sheetFactsLineLeavesOutEmptyParts()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, line);
    MetadataDetailsView view;
    view.setDetails(detailsOf(Json::parse(document.toStdString())));
    QCOMPARE(view.sheetFactsLine(), line);
}

void MetadataDetailsViewTest::labelsFollowTheLanguage()
{
    // No details are set: the labels depend on the language alone. One view goes through the three
    // languages, so a label remembered from an earlier one would show up.
    MetadataDetailsView view;
    view.setLanguageCode(QStringLiteral("en"));
    QCOMPARE(view.moreInformationLabel(), QStringLiteral("More information"));
    QCOMPARE(view.castLabel(), QStringLiteral("Cast"));
    QCOMPARE(view.photosLabel(), QStringLiteral("Photos"));
    view.setLanguageCode(QStringLiteral("ar"));
    QCOMPARE(view.moreInformationLabel(), QStringLiteral("معلومات إضافية"));
    QCOMPARE(view.castLabel(), QStringLiteral("طاقم التمثيل"));
    QCOMPARE(view.photosLabel(), QStringLiteral("الصور"));
    view.setLanguageCode(QStringLiteral("fr")); // English for every other language
    QCOMPARE(view.moreInformationLabel(), QStringLiteral("More information"));
}

void MetadataDetailsViewTest::documentMapIsAcceptedAndAnythingElseIsNone()
{
    const QVariantMap document{{"id", 3}, {"title", "Mapped"}};
    // A plain map is accepted, not just the form toVariant() gives. The result is used through the
    // arrow at once, so this line needs the map to be recognised.
    QCOMPARE(MetadataDetailsArgument::from(document)->title(), QStringLiteral("Mapped"));
    // The id is what makes a map a details document; a title alone is not enough.
    QVERIFY(!MetadataDetailsArgument::from(QVariantMap{{"title", "No id"}}));
    QVERIFY(!MetadataDetailsArgument::from(QStringLiteral("text")));
    QVERIFY(!MetadataDetailsArgument::from(QVariant()));
}

void MetadataDetailsViewTest::galleryArrows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<bool>("leftEnabled");
    QTest::addColumn<int>("leftStep");
    QTest::addColumn<bool>("rightEnabled");
    QTest::addColumn<int>("rightStep");

    // The sign of a step depends on the direction alone: left is -1 and right is 1 in left to
    // right, the other way round in right to left. A disabled arrow still reports its step.
    QTest::newRow("one image: both disabled") << 1 << 0 << false << "1 / 1" << false << -1 << false << 1;
    QTest::newRow("one image right to left: both disabled")
        << 1 << 0 << true << "1 / 1" << false << 1 << false << -1;
    QTest::newRow("last image left to right: right disabled, left goes back")
        << 5 << 4 << false << "5 / 5" << true << -1 << false << 1;
    QTest::newRow("first image left to right") << 5 << 0 << false << "1 / 5" << false << -1 << true << 1;
    QTest::newRow("right to left: left arrow moves on")
        << 5 << 0 << true << "1 / 5" << true << 1 << false << -1;
    // An arrow is enabled if index + step stays within 0 to count - 1. Here 4 + 1 = 5 is past the
    // end of five images, so left is disabled, while 4 - 1 = 3 keeps right enabled.
    QTest::newRow("right to left: left disabled on the last")
        << 5 << 4 << true << "5 / 5" << false << 1 << true << -1;
    // From index 2 both 3 and 1 exist, so both arrows are enabled; the counter reads 2 + 1 = 3.
    QTest::newRow("middle right to left") << 5 << 2 << true << "3 / 5" << true << 1 << true << -1;
}

void MetadataDetailsViewTest::galleryArrows()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(bool, rightToLeft);
    MetadataGalleryState state;
    // The count goes in first, so the index already lies within it when it is set.
    state.setCount(count);
    state.setIndex(index);
    state.setRightToLeft(rightToLeft);
    // QTEST compares with the column of that name in the current row, so the expected values need
    // no QFETCH.
    QTEST(state.counterText(), "counter");
    QTEST(state.leftEnabled(), "leftEnabled");
    QTEST(state.leftStep(), "leftStep");
    QTEST(state.rightEnabled(), "rightEnabled");
    QTEST(state.rightStep(), "rightStep");
}

void MetadataDetailsViewTest::logoBoxHeight_data()
{
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<double>("height");
    // The rows cover both limits, a size between them and a missing size; 0 gives the same 72 as
    // 30 and not the lower limit of 64.
    QTest::newRow("20 gives the least, 64") << 20.0 << 64.0;
    QTest::newRow("30 gives 72") << 30.0 << 72.0;
    QTest::newRow("50 gives the most, 108") << 50.0 << 108.0;
    QTest::newRow("no size counts as 30") << 0.0 << 72.0;
}

void MetadataDetailsViewTest::logoBoxHeight()
{
    QFETCH(double, fontSize);
    // Doubles are compared with Qt's fuzzy comparison, so a rounding difference in the last digits
    // does not fail a row.
    QTEST(MetadataRules::logoBoxHeight(fontSize), "height");
}

// Creates a core application without a GUI, enough for these tests since they show nothing on a
// screen.
QTEST_GUILESS_MAIN(MetadataDetailsViewTest)
#include "tst_metadata_details_view.moc"

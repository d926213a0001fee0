// The title matcher: how provider titles are cleaned, normalised and matched to search results.
#include "core/metadata/MetadataTitleMatcher.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

class MetadataTitleMatcherTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void normalize_data();
    void normalize();
    void select_data();
    void select();
};

void MetadataTitleMatcherTest::parse_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("year"); // 0: none

    QTest::newRow("tags, dots and a bracketed year") << "The.Matrix.1080p.(1999)"
                                                     << "The Matrix" << 1999;
    QTest::newRow("bare year at the end") << "Heat 1995"
                                          << "Heat" << 1995;
    QTest::newRow("year only off the end") << "2001 A Space Odyssey"
                                           << "2001 A Space Odyssey" << 0;
    QTest::newRow("several tags and separators") << "Dune_Part-Two WEB-DL x265 HDR"
                                                 << "Dune Part Two" << 0;
    QTest::newRow("tag joined by an underscore stays") << "Movie_HD"
                                                       << "Movie HD" << 0;
    QTest::newRow("english dubbed after a dash") << "Frozen - Dubbed"
                                                 << "Frozen" << 0;
    QTest::newRow("english subbed, any case") << "Frozen SUBBED"
                                              << "Frozen" << 0;
    QTest::newRow("arabic subtitled after a colon") << "Frozen: مترجم"
                                                    << "Frozen" << 0;
    QTest::newRow("two marks in a row") << "Frozen - Dubbed | مترجم"
                                        << "Frozen" << 0;
    QTest::newRow("arabic dubbed then the year") << "الرحلة الأخيرة (2017) مدبلج"
                                                 << "الرحلة الأخيرة" << 2017;
    QTest::newRow("title of tags only keeps the input") << "  1080p.HEVC  "
                                                        << "1080p.HEVC" << 0;
    QTest::newRow("a bracketed year alone keeps it") << "(2019)"
                                                     << "(2019)" << 0;
    QTest::newRow("a bare year alone keeps it") << "2019"
                                                << "2019" << 0;
    QTest::newRow("year out of range stays") << "Colony 2299"
                                             << "Colony 2299" << 0;
    QTest::newRow("white space runs fold") << "  Many\t  Spaces   2010 "
                                           << "Many Spaces" << 2010;
    // Each pattern runs only where a quick check allows a match: these rows sit at those checks' edges.
    QTest::newRow("upper-case tags in the middle") << "Dune HEVC WEB.DL BluRay 2021"
                                                   << "Dune" << 2021;
    QTest::newRow("x265 and a hyphenated blu-ray") << "Arrival x265 Blu-Ray"
                                                   << "Arrival" << 0;
    QTest::newRow("kelvin sign in a 4K tag")
        << QString::fromUtf8("Heat 4\xE2\x84\xAA" "1995") << "Heat" << 1995;
    QTest::newRow("long s in an SD tag") << QString::fromUtf8("Heat\xC5\xBF"
                                                              "d")
                                         << "Heat" << 0;
    QTest::newRow("one tab between words") << "Silent\tHarbor"
                                           << "Silent Harbor" << 0;
    QTest::newRow("no-break space") << QString::fromUtf8("Silent\xC2\xA0Harbor 2014") << "Silent Harbor"
                                    << 2014;
    QTest::newRow("ideographic space")
        << QString::fromUtf8("Silent\xE3\x80\x80Harbor") << "Silent Harbor" << 0;
    QTest::newRow("arabic translation mark ending in ta marbuta") << "Frozen ترجمة"
                                                                  << "Frozen" << 0;
    QTest::newRow("arabic dubbing mark ending in ta marbuta") << "Frozen - دبلجة"
                                                              << "Frozen" << 0;
    QTest::newRow("mark word inside the title stays") << "Dubbed Lives"
                                                      << "Dubbed Lives" << 0;
    QTest::newRow("year inside the title stays") << "1917 Again"
                                                 << "1917 Again" << 0;
}

void MetadataTitleMatcherTest::parse()
{
    QFETCH(QString, title);
    QFETCH(QString, query);
    QFETCH(int, year);
    const ParsedMetadataTitle parsed = MetadataTitleMatcher::parse(title);
    QCOMPARE(parsed.query, query);
    QCOMPARE(parsed.year.value_or(0), year);
}

void MetadataTitleMatcherTest::normalize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");

    QTest::newRow("ampersand becomes and") << "Tom & Jerry"
                                           << "tom and jerry";
    QTest::newRow("ampersand without spaces") << "R&B"
                                              << "r and b";
    QTest::newRow("punctuation runs one space") << "Spider-Man: No Way Home!"
                                                << "spider man no way home";
    QTest::newRow("decomposed accents dropped")
        << QString::fromUtf8("Pok\xC3\xA9mon").normalized(QString::NormalizationForm_D) << "pokemon";
    QTest::newRow("arabic diacritics dropped") << "كِتَابٌ"
                                               << "كتاب";
    QTest::newRow("superscript alef dropped")
        << QString::fromUtf8("\xD9\x87\xD9\xB0\xD8\xB0\xD8\xA7") << "هذا";
    QTest::newRow("unicode letters and digits kept") << "Ölçü 2"
                                                     << "ölçü 2";
    QTest::newRow("nothing but marks") << "--!!--"
                                       << "";
}

void MetadataTitleMatcherTest::normalize()
{
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QCOMPARE(MetadataTitleMatcher::normalize(text), normalized);
}

void MetadataTitleMatcherTest::select_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("candidates");
    QTest::addColumn<int>("chosen"); // the id picked, 0: none

    const QByteArray sameName = R"([{"id": 1, "title": "Echoes", "release_date": "2019-03-01"},
                                    {"id": 2, "title": "Echoes", "release_date": "2018-05-01"}])";
    QTest::newRow("two of one name: the one dated in the year") << "Echoes (2018)" << sameName << 2;
    QTest::newRow("two of one name without a year: none") << "Echoes" << sameName << 0;
    QTest::newRow("a year away is inside the window")
        << "Heat 1995" << QByteArray(R"([{"id": 3, "title": "Heat", "release_date": "1996-01-01"}])") << 3;
    QTest::newRow("two years away is never picked")
        << "Heat 1995" << QByteArray(R"([{"id": 3, "title": "Heat", "release_date": "1997-01-01"}])") << 0;
    QTest::newRow("a candidate without a date stays in the window")
        << "Heat 1995" << QByteArray(R"([{"id": 3, "name": "Heat", "first_air_date": ""}])") << 3;
    QTest::newRow("original name matches")
        << "La Derniere Etoile"
        << QByteArray(R"([{"id": 4, "title": "The Last Star", "original_title": "La Dernière Étoile"},
                                                  {"id": 5, "title": "La Derniere Etoile"}])")
        << 5;
    QTest::newRow("loose: four letters inside a longer name")
        << "Dune" << QByteArray(R"([{"id": 6, "title": "Dune Part Two"}, {"id": 7, "title": "Arrival"}])")
        << 6;
    QTest::newRow("loose: a second such candidate gives none")
        << "Dune"
        << QByteArray(R"([{"id": 6, "title": "Dune Part Two"}, {"id": 8, "title": "Dune Messiah"}])") << 0;
    QTest::newRow("short names match only exactly")
        << "Up" << QByteArray(R"([{"id": 9, "title": "Upgrade"}])") << 0;
    // Four Arabic letters are eight bytes: counted as characters they are long enough to match loosely.
    QTest::newRow("characters, not bytes, decide the length")
        << "بيتي" << QByteArray(R"([{"id": 10, "name": "بيتي الجميل"}])") << 10;
    QTest::newRow("three arabic letters stay short")
        << "بيت" << QByteArray(R"([{"id": 11, "name": "بيت الأسرار"}])") << 0;
    QTest::newRow("empty wanted name") << "..." << QByteArray(R"([{"id": 12, "title": "..."}])") << 0;
}

void MetadataTitleMatcherTest::select()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, candidates);
    QFETCH(int, chosen);
    std::vector<Json> list;
    for (const Json& candidate : Json::parse(candidates.toStdString()))
        list.push_back(candidate);
    const auto match = MetadataTitleMatcher::select(title, list);
    QCOMPARE(match ? match->at("id").get<int>() : 0, chosen);
}

QTEST_GUILESS_MAIN(MetadataTitleMatcherTest)
#include "tst_metadata_title_matcher.moc"

// The trending rail through the QML engine under the offscreen platform: card sizes by window width,
// rank and rating texts, artwork fall-backs, activation and the right-to-left layout; and the hover tint of
// a catalogue rail's card as drawn.
#include "QmlWarningGuard.h"
#include "HomeRailModel.h"
#include "StoreTrendingSource.h"
#include "TrendingRailRules.h"
#include "core/metadata/TrendingTypes.h"

#include <FakePlatform.h>
#include <QuickItems.h>
#include <ViewWindow.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// The title doubles as the id, so entries of one list need different titles. An imageUrl left out
// means a card without artwork.
HomeTrendingEntry entry(const QString& title, std::optional<double> rating, const QString& imageUrl = {})
{
    return {.id = title, .title = title, .imageUrl = imageUrl, .rating = rating};
}

// windowWidth is passed to the rail separately from the scene's own width, which does not go below
// 400. That way a narrow window such as 300 can be tried while the scene keeps room to lay out the
// card. Mirroring is inherited, so the switch on the root reaches the items within the rail.
const QByteArray kRailScene = R"(
import QtQuick
import Corvane.Features.Home

Item {
    id: scene
    property var model: null
    property real windowWidth: 1000
    property bool mirrored: false
    property alias rail: rail
    width: Math.max(windowWidth, 400)
    height: 600
    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true

    TrendingRail {
        id: rail
        objectName: "rail"
        width: parent.width
        title: "Trending Movies"
        model: scene.model
        windowWidth: scene.windowWidth
    }
}
)";

} // namespace

class TrendingRailViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void cardSizesFollowTheWindowWidth_data();
    void cardSizesFollowTheWindowWidth();
    void cardsShowRankAndRating();
    void ratingTexts_data();
    void ratingTexts();
    void artworkIsTheBackdropElseThePoster_data();
    void artworkIsTheBackdropElseThePoster();
    void missingOrFailingArtworkShowsTheMovieIcon_data();
    void missingOrFailingArtworkShowsTheMovieIcon();
    void clickingACardActivatesItsRow();
    void rightToLeftPutsTheTitleAtTheRightAndTheRankAtTheLeft();
    void hoverTintsAPosterThatCoversItsCard_data();
    void hoverTintsAPosterThatCoversItsCard();

private:
    QQuickItem* show(const QList<HomeTrendingEntry>& entries, double windowWidth = 1000,
                     bool mirrored = false);
    QQuickItem* card(int index) const;
    // Finds an item inside one card. The search starts at the card, because each card has parts
    // with the same names.
    QQuickItem* part(QQuickItem* card, const char* name) const
    {
        return findQuickItem(card, QLatin1String(name));
    }

    QQmlEngine m_engine;
    ViewWindow m_view;
    // Filled again by each show(). The scene gets a plain pointer to it, so the model has to live
    // longer than a single test.
    HomeRailModel m_model;
};

void TrendingRailViewTest::initTestCase()
{
    QmlWarnings::failTests();
    QVERIFY(useAppQml(m_engine));
}

// Removes the previous test's scene, then sets the warning pattern, which Qt Test clears after
// each test function.
void TrendingRailViewTest::init()
{
    m_view.reset();
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

// Fills the model before the scene is created, so the rail has its cards from the start. It can be
// called several times in a test, each time with a new scene. The result is the scene's root,
// which the callers check for null.
QQuickItem* TrendingRailViewTest::show(const QList<HomeTrendingEntry>& entries, double windowWidth,
                                       bool mirrored)
{
    m_model.setCards(HomeRailModel::cardsOf(entries));
    QQmlComponent component(&m_engine);
    component.setData(kRailScene, QUrl(QStringLiteral("qrc:/tests/TrendingRailScene.qml")));
    return m_view.show(
        component,
        {{"model", QVariant::fromValue(&m_model)}, {"windowWidth", windowWidth}, {"mirrored", mirrored}});
}

// Waits for the card, since a view may create its delegates some time after the scene itself.
// Indexes start at 0, so the first card is railCard0.
QQuickItem* TrendingRailViewTest::card(int index) const
{
    return waitForQuickItem(m_view.item(), QStringLiteral("railCard%1").arg(index));
}

// The rows reach each limit of the width. At 400 the card takes 400 - 64 = 336; at 300 that would
// be 236, below the smallest width, so 260 is used. Wide windows stop at 360 times the scale: 360
// * 1.35 = 486 and 360 * 1.2 = 432.
void TrendingRailViewTest::cardSizesFollowTheWindowWidth_data()
{
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("cardWidth");

    QTest::newRow("1000 wide: scale 1, the widest card of scale 1") << 1000.0 << 1.0 << 360.0;
    QTest::newRow("2000 wide: scale capped at 1.35") << 2000.0 << 1.35 << 486.0;
    QTest::newRow("300 wide: the narrowest card") << 300.0 << 1.0 << 260.0;
    QTest::newRow("400 wide: the window less 64") << 400.0 << 1.0 << 336.0;
    QTest::newRow("1728 wide: scale 1.2") << 1728.0 << 1.2 << 432.0;
}

// Checks each size twice, as the rule computes it and as the card is drawn, so a QML file that
// stops using the rule is noticed.
void TrendingRailViewTest::cardSizesFollowTheWindowWidth()
{
    QFETCH(double, windowWidth);
    QFETCH(double, scale);
    QFETCH(double, cardWidth);
    QCOMPARE(TrendingRailRules::scale(windowWidth), scale);
    QCOMPARE(TrendingRailRules::cardWidth(windowWidth), cardWidth);

    QVERIFY(show({entry("Dune", 8.0)}, windowWidth));
    QQuickItem* first = card(0);
    QVERIFY(first);
    QCOMPARE(first->width(), cardWidth);
    // Cards are 16:9, so a width of 360 gives a height of 202.5.
    QCOMPARE(first->height(), cardWidth * 9 / 16);
    // The font size is rounded to whole pixels: 18 * 1.35 = 24.3 becomes 24, and 18 * 1.2 = 21.6
    // becomes 22.
    QCOMPARE(part(first, "title")->property("font").value<QFont>().pixelSize(), qRound(18 * scale));
}

// Three cards cover the three cases of a rating: a real one, none at all and zero. The last two
// must both hide the text, so that an unrated title does not read as a bad one.
void TrendingRailViewTest::cardsShowRankAndRating()
{
    QVERIFY(show({entry("Dune", 8.0), entry("Arrival", std::nullopt), entry("Heat", 0.0)}));
    // Ranks come from the position in the list and count from 1.
    const QStringList ranks{"#1", "#2", "#3"};
    for (int i = 0; i < 3; ++i) {
        QQuickItem* shown = card(i);
        QVERIFY(shown);
        QCOMPARE(part(shown, "rank")->property("text").toString(), ranks[i]);
    }
    QCOMPARE(part(card(0), "title")->property("text").toString(), QString("Dune"));
    QQuickItem* rating = part(card(0), "rating");
    QVERIFY(rating->isVisible());
    QCOMPARE(rating->property("text").toString(), QString("★ 8.0"));
    QVERIFY(!part(card(1), "rating")->isVisible());
    QVERIFY(!part(card(2), "rating")->isVisible());
    // Announced as a button: the rank, ". " and the title.
    QCOMPARE(card(0)->property("accessibleName").toString(), QString("1. Dune"));
    QCOMPARE(card(1)->property("accessibleName").toString(), QString("2. Arrival"));
}

// Ratings that are absent, zero or negative give an empty text. The value 7.35 has no exact binary
// form and is stored slightly below it, so plain rounding of the stored number would give 7.3; the
// expected 7.4 comes from rounding the decimal digits as written.
void TrendingRailViewTest::ratingTexts_data()
{
    QTest::addColumn<std::optional<double>>("rating");
    QTest::addColumn<QString>("text");
    QTest::newRow("absent") << std::optional<double>() << QString();
    QTest::newRow("zero") << std::optional<double>(0.0) << QString();
    QTest::newRow("negative") << std::optional<double>(-1.0) << QString();
    QTest::newRow("a whole number keeps one decimal") << std::optional<double>(8.0) << QString("★ 8.0");
    QTest::newRow("rounded to one decimal") << std::optional<double>(7.46) << QString("★ 7.5");
    QTest::newRow("a half rounds up as written, as on the badges") << std::optional<double>(7.35)
                                                                    << QString("★ 7.4");
}

void TrendingRailViewTest::ratingTexts()
{
    QFETCH(std::optional<double>, rating);
    QFETCH(QString, text);
    QCOMPARE(TrendingRailRules::ratingText(rating), text);
}

// An empty optional stands for a picture the catalogue does not have. The addresses are compared
// as text and no scene is shown, so nothing is fetched.
void TrendingRailViewTest::artworkIsTheBackdropElseThePoster_data()
{
    QTest::addColumn<std::optional<QString>>("backdrop");
    QTest::addColumn<std::optional<QString>>("poster");
    QTest::addColumn<QString>("shown");
    const QString backdrop = "https://images.example/w780/b.jpg";
    const QString poster = "https://images.example/w500/p.jpg";
    QTest::newRow("the backdrop first") << std::optional(backdrop) << std::optional(poster) << backdrop;
    QTest::newRow("the poster without a backdrop")
        << std::optional<QString>() << std::optional(poster) << poster;
    QTest::newRow("nothing without either")
        << std::optional<QString>() << std::optional<QString>() << QString();
}

// Tests the step from the metadata catalogue to the home screen's entries without any QML. Besides
// the picture, the rating and the local id must come through unchanged.
void TrendingRailViewTest::artworkIsTheBackdropElseThePoster()
{
    QFETCH(std::optional<QString>, backdrop);
    QFETCH(std::optional<QString>, poster);
    QFETCH(QString, shown);
    TrendingCatalog catalog;
    TrendingItem item;
    item.id = 7;
    item.title = "Dune";
    item.backdrop = backdrop;
    item.poster = poster;
    item.rating = 6.25;
    // The second value is the id of the matching title in the local catalogue; it must arrive as
    // localId.
    catalog.movies = {TrendingEntry{item, QString("55")}};
    const HomeTrendingCatalog home = StoreTrendingSource::homeCatalogOf(catalog);
    QCOMPARE(home.movies.size(), 1);
    QCOMPARE(home.movies.front().imageUrl, shown);
    QCOMPARE(home.movies.front().rating, std::optional<double>(6.25));
    QCOMPARE(home.movies.front().localId, std::optional<QString>("55"));
}

// Two ways to have no picture: no address was given, or loading from the given one fails. The card
// has to look the same in both.
void TrendingRailViewTest::missingOrFailingArtworkShowsTheMovieIcon_data()
{
    QTest::addColumn<QString>("imageUrl");
    QTest::newRow("no image") << QString();
    QTest::newRow("an address that cannot load") << QString("file:///nowhere/at/all.jpg");
}

void TrendingRailViewTest::missingOrFailingArtworkShowsTheMovieIcon()
{
    QFETCH(QString, imageUrl);
    QVERIFY(show({entry("Dune", 8.0, imageUrl)}));
    QQuickItem* shown = card(0);
    QVERIFY(shown);
    // Polled, because a failed load is reported after the card has been created.
    QTRY_VERIFY(part(shown, "fallbackIcon"));
    QCOMPARE(part(shown, "fallbackIcon")->property("name").toString(), QString("movie"));
    QCOMPARE(part(shown, "fallbackIcon")->property("size").toReal(), 48.0);
}

// Clicks the second card, since a rail that always reported row 0 would pass with the first. At a
// width of 2000 each card is 486 wide, so the second one lies well inside the window and its
// centre can be hit.
void TrendingRailViewTest::clickingACardActivatesItsRow()
{
    QVERIFY(show({entry("Dune", 8.0), entry("Arrival", 7.0)}, 2000));
    QQuickItem* rail = findQuickItem(m_view.item(), "rail");
    // The rail is a QML type without a C++ signal to point at, so the signal is named by its
    // signature.
    QSignalSpy activated(rail, SIGNAL(cardActivated(int)));
    QQuickItem* second = card(1);
    QVERIFY(second);
    // The click takes window coordinates, so the card's centre is mapped out of the card's own
    // ones.
    const QPointF centre = second->mapToScene(QPointF(second->width() / 2, second->height() / 2));
    QTest::mouseClick(m_view.window(), Qt::LeftButton, {}, centre.toPoint());
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.front().front().toInt(), 1);
}

// Shows the same Arabic title in both directions, so the layout setting and not the script of the
// text must be what moves the parts.
void TrendingRailViewTest::rightToLeftPutsTheTitleAtTheRightAndTheRankAtTheLeft()
{
    for (const bool mirrored : {false, true}) {
        QVERIFY(show({entry("كثبان", 8.0)}, 1000, mirrored));
        QQuickItem* shown = card(0);
        QVERIFY(shown);
        QQuickItem* titleBlock = part(shown, "titleBlock");
        QQuickItem* rank = part(shown, "rank");
        // Both sit inside the card's border.
        const double inner = titleBlock->parentItem()->width();
        // The title block keeps 18 from its own edge and 64 from the rank's, and the rank keeps 16
        // from its edge. Mirroring swaps the sides but not the distances: the block's left edge
        // goes from 18 to 64.
        if (!mirrored) {
            QCOMPARE(titleBlock->x(), 18.0);
            QCOMPARE(titleBlock->x() + titleBlock->width(), inner - 64);
            QCOMPARE(rank->x() + rank->width(), inner - 16);
        } else {
            QCOMPARE(titleBlock->x(), 64.0);
            QCOMPARE(titleBlock->x() + titleBlock->width(), inner - 18);
            QCOMPARE(rank->x(), 16.0);
        }
    }
}

void TrendingRailViewTest::hoverTintsAPosterThatCoversItsCard_data()
{
    QTest::addColumn<QString>("mediaType");
    QTest::newRow("movie") << "movie";
    QTest::newRow("series") << "series";
}

// Compares pictures of the window before and during the hover. An opaque cover is laid over the
// poster, so a tint drawn beneath the artwork would change nothing and the test would fail.
void TrendingRailViewTest::hoverTintsAPosterThatCoversItsCard()
{
    QFETCH(QString, mediaType);
    // The card's poster looks its title up through the app's services.
    const FakePlatform platform;
    QQmlComponent component(&m_engine);
    // The card stands 20 away from the corner, which leaves free background where the pointer can
    // rest without touching it.
    component.setData(R"(
import QtQuick
import Corvane.Features.Home
Rectangle {
    width: 240; height: 340
    color: "black"
    property alias card: card
    property alias cover: cover
    HomeCard { id: card; objectName: "card"; x: 20; y: 20; title: "Film"; accentColor: "#FFCDAE50" }
    // Stands for a loaded picture: the test lays it over the whole poster.
    Rectangle { id: cover; color: "#204060" }
})",
                      QUrl(QStringLiteral("qrc:/tests/HomeCardScene.qml")));
    QQuickItem* scene = m_view.show(component);
    QVERIFY(scene);
    QQuickItem* card = scene->property("card").value<QQuickItem*>();
    card->setProperty("mediaType", mediaType);
    QQuickItem* poster = findQuickItem(card, QStringLiteral("cardPoster"));
    QVERIFY(poster);
    QQuickItem* cover = scene->property("cover").value<QQuickItem*>();
    // Becomes a child of the poster, so its position and size are in the poster's coordinates and
    // it fills the poster exactly from 0, 0.
    cover->setParentItem(poster);
    cover->setPosition(QPointF(0, 0));
    cover->setSize(poster->size());
    QQuickWindow* window = m_view.window();

    // The area is used below as pixel positions in the grabbed image, which fits as long as one
    // scene unit is one pixel.
    const QRect area = poster->mapRectToScene(QRectF(0, 0, poster->width(), poster->height())).toRect();
    // Has to be taken before the pointer moves, as the untinted state everything else is compared
    // with.
    const QImage before = window->grabWindow();
    // Takes a new picture on each call, so the polling below sees the tint arrive. QRect's
    // bottom() and right() are the last row and column inside the area, hence the <= in both
    // loops.
    const auto changedPixels = [&] {
        const QImage now = window->grabWindow();
        int changed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                changed += before.pixel(x, y) != now.pixel(x, y);
        return changed;
    };
    QTest::mouseMove(window, area.center());
    // Every pixel of the poster but its rounded corners takes the tint.
    const int total = area.width() * area.height();
    // Nine tenths leaves room for the corners: of 60000 pixels, more than 54000 must differ.
    QTRY_VERIFY2(changedPixels() > total * 9 / 10, qPrintable(QStringLiteral("%1 of %2 changed")
                                                                   .arg(changedPixels())
                                                                   .arg(total)));
    // Takes the pointer off the card, so the next row does not begin with a card already hovered.
    QTest::mouseMove(window, QPoint(2, 2));
    // The card uses the platform's services, so the scene has to go before the local platform is
    // destroyed at the end of the function.
    m_view.reset();
}

QTEST_MAIN(TrendingRailViewTest)
#include "tst_trending_rail_view.moc"

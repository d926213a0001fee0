// Pieces of the details pages drawn in a real window under the offscreen platform.
#include "QuickItems.h"
#include <FakePlatform.h>

#include <QColor>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

// Draws pieces of the details pages from small inline QML scenes and checks what a user would see,
// by item geometry and, where that says too little, by pixels of the grabbed window. show() turns
// the QML text into a scene in an exposed window; the test then finds items by object name,
// changes properties and polls until the layout has settled. The background test loads the whole
// series page instead and builds its window itself. Fake services are set up before each scene,
// and scene, window and services are released in that order.
struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

class DetailsViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void episodeRowsOfOneSeriesCanBeToldApart_data();
    void episodeRowsOfOneSeriesCanBeToldApart();
    void genreChipsShareTheLineWithTheOtherChips();
    void castNamesCanBeScrolledIntoThePanel();
    void playLabelStaysInsideThePillOnTwoLines();
    void aLongSeasonNameIsCutInsideItsChip_data();
    void aLongSeasonNameIsCutInsideItsChip();
    void seriesPageShadesItsBackgroundWithOneBlackGradient();

private:
    // The scene keeps the size its QML gives it, as the window does not resize it; size is for the
    // window alone. The result is null if the QML has errors or the window is not exposed in time.
    QQuickItem* show(const QByteArray& qml, QSize size);

    // Declared first and so destroyed last: the engine has to outlive the items it created.
    QQmlEngine m_engine;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_scene;
};

void DetailsViewsTest::initTestCase()
{
    // Reading the address through a volatile pointer keeps the reference in an optimised build;
    // the function itself is not called.
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    // The style has to be chosen before the first component that uses Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void DetailsViewsTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // Any non-empty warning fails the test. Qt Test clears the patterns after each test function,
    // so they are set again here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void DetailsViewsTest::cleanup()
{
    m_scene.reset();
    m_window.reset();
    m_platform.reset();
}

QQuickItem* DetailsViewsTest::show(const QByteArray& qml, QSize size)
{
    QQmlComponent component(&m_engine);
    // The text has no file of its own; the address serves as the base for relative paths and as
    // the name shown in error messages.
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/DetailsScene.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
    m_scene.reset(qobject_cast<QQuickItem*>(object.release()));
    // Only the visual parent is set. The scene remains owned by m_scene, which is why cleanup()
    // deletes it before the window.
    m_scene->setParentItem(m_window->contentItem());
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get()) ? m_scene.get() : nullptr;
}

void DetailsViewsTest::episodeRowsOfOneSeriesCanBeToldApart_data()
{
    QTest::addColumn<int>("rowWidth");
    QTest::newRow("narrow panel") << 380;
    QTest::newRow("common panel") << 520;
}

// The two titles differ in a single digit near their end. A title cut at the right would lose it
// and both rows would look alike, so the labels are compared as drawn.
void DetailsViewsTest::episodeRowsOfOneSeriesCanBeToldApart()
{
    QFETCH(int, rowWidth);
    const QByteArray qml = R"(
import QtQuick
import Corvane.Features.Details
Rectangle {
    property real rowWidth: 400
    color: "black"
    width: rowWidth + 20; height: 400
    Column {
        x: 10; y: 10; spacing: 10
        SeriesEpisodeItem {
            objectName: "seventh"; rowIndex: 0; width: rowWidth
            title: "The Remarkably Long Name Of This Series (2014) - S01E07 - Harbor"
        }
        SeriesEpisodeItem {
            objectName: "eighth"; rowIndex: 1; width: rowWidth
            title: "The Remarkably Long Name Of This Series (2014) - S01E08 - Harbor"
        }
    }
})";
    QQuickItem* scene = show(qml, QSize(rowWidth + 20, 400));
    QVERIFY(scene);
    // The scene starts with rowWidth 400. Its own width and both rows are bound to the property,
    // so setting it lays all of them out again: 380 gives a 400 wide scene, 520 a 540 wide one.
    scene->setProperty("rowWidth", rowWidth);
    QQuickItem* seventh = findQuickItem(findQuickItem(scene, "seventh"), "episodeTitle");
    QQuickItem* eighth = findQuickItem(findQuickItem(scene, "eighth"), "episodeTitle");
    QVERIFY(seventh && eighth);
    QTRY_VERIFY(seventh->property("truncated").toBool()); // the title does not fit: it is cut somewhere

    // The grab is cropped with scene coordinates used as pixels, which fits as long as the device
    // pixel ratio is 1.
    const QImage shown = m_window->grabWindow();
    const auto drawn = [&shown](QQuickItem* label) {
        const QRect area = label->mapRectToScene(QRectF(0, 0, label->width(), label->height())).toRect();
        return shown.copy(area);
    };
    QVERIFY2(drawn(seventh) != drawn(eighth), "both rows draw the same title");
}

// At 1000 wide there is room for the rating and both genres on one line, so a genre group that
// starts a line of its own shows up as a different y.
void DetailsViewsTest::genreChipsShareTheLineWithTheOtherChips()
{
    const QByteArray qml = R"(
import QtQuick
import Corvane.Features.Details
MovieInfoPanel {
    width: 1000; height: 700
    title: "Silent Harbor"
    ratingText: "7.4"
    releaseDate: "2014-03-01"
    duration: "118 min"
    hasMetadata: true
    metadataGenres: ["Drama", "Crime"]
    metadata: ({ id: 7, title: "Silent Harbor", genres: [{ id: 18, name: "Drama" }, { id: 80, name: "Crime" }] })
})";
    QQuickItem* panel = show(qml, QSize(1000, 700));
    QVERIFY(panel);
    QQuickItem* rating = findQuickItem(panel, "ratingChip");
    QQuickItem* genres = findQuickItem(panel, "metadataGenreChips");
    QVERIFY(rating && genres);
    QTRY_VERIFY(findQuickItem(genres, "genreChip1"));
    // Room enough on one line: the genres follow the other chips on it.
    QTRY_COMPARE(genres->y(), rating->y());
    QVERIFY(genres->x() > rating->x());
    // The group itself must not wrap either: its two chips share one y.
    QCOMPARE(findQuickItem(genres, "genreChip1")->y(), findQuickItem(genres, "genreChip0")->y());
}

void DetailsViewsTest::castNamesCanBeScrolledIntoThePanel()
{
    // A panel shorter than its plot, facts and cast rail: the wheel over its text brings the cast in.
    const QByteArray qml = R"(
import QtQuick
import Corvane.Features.Details
MovieInfoPanel {
    width: 744; height: 500
    title: "Silent Harbor"
    ratingText: "7.4"
    hasMetadata: true
    plot: "A family faces the secrets of its past in a city that never sleeps."
    metadata: ({ id: 7, title: "Silent Harbor", director: "Anna Şahin", status: "Released",
                 cast: [{ id: 1, name: "Mateo Walker", character: "Jonas" },
                        { id: 2, name: "Björn Dubois", character: "Ilse" },
                        { id: 3, name: "Marco Fernández", character: "Rui" }] })
})";
    QQuickItem* panel = show(qml, QSize(744, 500));
    QVERIFY(panel);
    QQuickItem* scroll = findQuickItem(panel, "detailsInfoScroll");
    // The card is waited for rather than looked up at once, as it may not exist yet when the
    // window is first exposed.
    QQuickItem* card = waitForQuickItem(panel, "castCard0");
    QVERIFY(scroll && card);
    QQuickItem* name = findQuickItem(card, "castName");
    QVERIFY(name);
    QTest::qWait(100); // the sections above the cast laid out

    const auto sceneRect = [](QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    // The wheel turned over the names, which the panel's bottom edge cuts at first.
    const QRectF start = sceneRect(name) & sceneRect(scroll);
    // The name has to be partly visible at the start. With nothing showing there would be no point
    // on it for the wheel, and with all of it showing the test would pass without any scrolling.
    QVERIFY2(start.height() > 0 && start.height() < name->height(),
             qPrintable(QStringLiteral("%1 of the name shows before the wheel").arg(start.height())));
    // The point stays fixed while the content moves under it, as with a mouse held still. It is
    // taken from the visible part of the name, so the wheel events land inside the panel.
    const QPointF over = start.center();
    for (int notch = 0; notch < 30; ++notch) {
        // An angle delta of 120 is one notch of a common wheel, and a negative y scrolls towards
        // the end. The loop sends up to -3600 in total.
        QWheelEvent wheel(over, m_window->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // An event built by hand carries timestamp 0. Rising times from 100 to 3000 ms make the
        // notches look like a wheel turned steadily.
        wheel.setTimestamp(quint64(notch + 1) * 100);
        QGuiApplication::sendEvent(m_window.get(), &wheel);
        // Runs the event loop between notches so that the scrolling can advance.
        QTest::qWait(20);
    }
    // The list glides on after the last notch.
    QTRY_VERIFY2(sceneRect(scroll).contains(sceneRect(name)),
                 qPrintable(QStringLiteral("the name spans %1..%2, the panel shows %3..%4")
                                .arg(sceneRect(name).top())
                                .arg(sceneRect(name).bottom())
                                .arg(sceneRect(scroll).top())
                                .arg(sceneRect(scroll).bottom())));
}

// The label is far too long for a 200 by 50 button, so this checks that it is held to two lines
// and stays within the side insets and the height.
void DetailsViewsTest::playLabelStaysInsideThePillOnTwoLines()
{
    const QByteArray qml = R"(
import QtQuick
import Corvane.Features.Details
Item {
    width: 300; height: 120
    DetailsPlayButton {
        objectName: "play"; x: 20; y: 20; width: 200; height: 50; accent: "#CDAE50"
        label: "Continue Season 12 Episode 140 of a remarkably long programme"
    }
})";
    QQuickItem* scene = show(qml, QSize(300, 120));
    QVERIFY(scene);
    QQuickItem* play = findQuickItem(scene, "play");
    QQuickItem* label = findQuickItem(play, "playLabel");
    QQuickItem* icon = findQuickItem(play, "playIcon");
    QVERIFY(play && label && icon);
    QCOMPARE(icon->property("size").toReal(), 28.0); // 0.56 of the height
    QVERIFY(label->property("lineCount").toInt() <= 2);
    const QRectF drawn = label->mapRectToItem(play, QRectF(0, 0, label->width(), label->height()));
    // The inset is 0.52 of the height, 26 here, so the label may span 26 to 174. Half a pixel on
    // each side allows for rounding.
    QVERIFY2(drawn.left() >= 0.52 * 50 - 0.5 && drawn.right() <= 200 - 0.52 * 50 + 0.5,
             qPrintable(QStringLiteral("%1 .. %2").arg(drawn.left()).arg(drawn.right())));
    QVERIFY(drawn.top() >= 0 && drawn.bottom() <= 50);
}

void DetailsViewsTest::aLongSeasonNameIsCutInsideItsChip_data()
{
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

// One season with a name much wider than the 340 wide panel. The chip must shorten its label and
// end inside the list, not be clipped by the list's edge, in both layout directions.
void DetailsViewsTest::aLongSeasonNameIsCutInsideItsChip()
{
    QFETCH(bool, mirrored);
    const QByteArray qml = R"(
import QtQuick
import Corvane.Features.Details
SeriesEpisodesPanel {
    property bool mirrored
    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true
    width: 340; height: 400
    color: "black"
    accent: "#CDAE50"
    selectedSeason: "1"
    seasons: ListModel {
        ListElement { name: "A Provider's Remarkably Long Name For Its First Season"; number: "1" }
    }
})";
    QQuickItem* panel = show(qml, QSize(340, 400));
    QVERIFY(panel);
    // The direction is switched on the finished scene; LayoutMirroring is bound to the property
    // and passes the change on to the children.
    panel->setProperty("mirrored", mirrored);
    QQuickItem* list = waitForQuickItem(panel, "seasonChips");
    QQuickItem* chip = waitForQuickItem(panel, "seasonChip0");
    QVERIFY(list && chip);
    QQuickItem* label = findQuickItem(chip, "seasonChipLabel");
    QVERIFY(label);
    // Waiting for the cut also makes sure that the label is limited by the chip, before the chip
    // is measured.
    QTRY_VERIFY(label->property("truncated").toBool());

    // The chip's far end is its rounded end, drawn inside the list, where a chip cut by the list's edge
    // would run on in the accent colour.
    const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    const QRectF drawn = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
    QVERIFY2(shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn),
             qPrintable(QStringLiteral("the chip spans %1..%2, the list %3..%4")
                            .arg(drawn.left())
                            .arg(drawn.right())
                            .arg(shown.left())
                            .arg(shown.right())));
    // Picks the third pixel from the far end, which is the left one when mirrored. For a chip from
    // 10 to 110 that is x = 12 mirrored and x = 107 otherwise, since 109 is its last pixel.
    const int farEnd = mirrored ? int(drawn.left()) + 2 : int(drawn.right()) - 3;
    // Two pixels below the top, a rounded corner leaves the background visible, while a chip with
    // a straight cut would show its accent fill there.
    const QColor corner(m_window->grabWindow().pixel(farEnd, int(drawn.top()) + 2));
    QVERIFY2(corner != QColor(0xCD, 0xAE, 0x50), "the chip runs on to the list's edge");
}

void DetailsViewsTest::seriesPageShadesItsBackgroundWithOneBlackGradient()
{
    QQmlComponent component(
        &m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Details/SeriesDetailsScreen.qml")));
    std::unique_ptr<QObject> object(component.create()); // not started: the frame alone is under test
    QVERIFY2(object, qPrintable(component.errorString()));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(800, 600);
    m_scene.reset(qobject_cast<QQuickItem*>(object.release()));
    m_scene->setParentItem(m_window->contentItem());
    // The page has no layout above it to size it, so it is given the window's size directly.
    m_scene->setSize(QSizeF(800, 600));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QQuickItem* frame = findQuickItem(m_scene.get(), "detailsFrame");
    QVERIFY(frame);
    // Pure blue makes the shading readable from one channel: black lowers blue and leaves red and
    // green at 0.
    frame->setProperty("background", QColor(0, 0, 255));

    // No picture: at the top only black at 22 % over the background (the movie page's 18 % would leave 209).
    QTRY_VERIFY(qAbs(QColor(m_window->grabWindow().pixel(400, 0)).blue() - 199) <= 2);
    const QColor top(m_window->grabWindow().pixel(400, 0));
    // Any red or green here would mean that the shade is not plain black.
    QCOMPARE(top.red(), 0);
    QCOMPARE(top.green(), 0);
}

// The moc output for the Q_OBJECT class above is included below, after the class it refers to.
QTEST_MAIN(DetailsViewsTest)
#include "tst_details_views.moc"

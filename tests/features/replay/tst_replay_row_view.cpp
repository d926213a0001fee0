// A replay channel row through the QML engine under the offscreen platform, drawn and read back.
#include <QuickItems.h>
#include <ViewWindow.h>

#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// Each channel may differ by up to 23, which leaves room for smoothed edges. For the accent 32,
// 192, 160 that accepts red 9 to 55, green 169 to 215 and blue 137 to 183.
bool near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 24 && std::abs(qGreen(pixel) - colour.green()) < 24 &&
           std::abs(qBlue(pixel) - colour.blue()) < 24;
}

// The accent colour here must stay equal to the QColor that loadingSpinnerTakesTheAccentColour
// looks for.
const QByteArray kRowScene = R"(
import QtQuick
import Corvane.Features.Replay

Item {
    width: 900
    height: 80

    ReplayEpgRow {
        anchors.fill: parent
        channelName: "Corvane News HD"
        streamId: "101"
        isLoading: true
        accentColor: "#20C0A0"
        channelColumnWidth: 270
    }
}
)";

// The alias puts the row's programmes on the root item, so the test can set them at creation and
// replace them later without reaching into the row.
const QByteArray kGuideRowScene = R"(
import QtQuick
import Corvane.Features.Replay

Item {
    width: 900
    height: 80
    property alias programmes: row.shownProgrammes

    ReplayEpgRow {
        id: row
        anchors.fill: parent
        channelName: "Corvane News HD"
        streamId: "101"
        accentColor: "#20C0A0"
        channelColumnWidth: 270
    }
}
)";

// The time range is the same for every entry, so only the titles tell an old list from a new one.
QVariantList programmes(const QStringList& titles)
{
    QVariantList list;
    for (const QString& title : titles)
        list.append(QVariantMap{{QStringLiteral("title"), title},
                                {QStringLiteral("timeRange"), QStringLiteral("10:00 - 11:00")}});
    return list;
}

} // namespace

class ReplayRowViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void loadingSpinnerTakesTheAccentColour();
    void newProgrammesOfAsManyKeepTheBlocks();

private:
    // Declared before the view and therefore destroyed after it, so the engine outlives the items
    // shown there.
    QQmlEngine m_engine;
    ViewWindow m_view;
};

void ReplayRowViewTest::initTestCase()
{
    QVERIFY(useAppQml(m_engine));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void ReplayRowViewTest::loadingSpinnerTakesTheAccentColour()
{
    QQmlComponent component(&m_engine);
    component.setData(kRowScene, QUrl(QStringLiteral("qrc:/tests/ReplayRowScene.qml")));
    QQuickItem* scene = m_view.show(component);
    QVERIFY(scene);
    QQuickItem* spinner = findQuickItem(scene, QStringLiteral("replayRowLoading"));
    QVERIFY(spinner && spinner->isVisible());

    // The spinner's arc, wherever it turns, is drawn in the provider's accent colour.
    const QColor accent(0x20, 0xC0, 0xA0);
    // The item's rectangle is widened to whole pixels in scene coordinates. It fits the grabbed
    // image as long as one scene unit is one image pixel.
    const QRect box =
        spinner->mapRectToScene(QRectF(0, 0, spinner->width(), spinner->height())).toAlignedRect();
    // Once seen, it stays seen: QTRY evaluates its condition again after the loop, and a second grab of
    // the turning arc may catch fewer pixels.
    bool accentSeen = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        accentSeen = accentSeen ||
                     [&] {
                         const QImage image = m_view.window()->grabWindow().copy(box);
                         int accentPixels = 0;
                         for (int y = 0; y < image.height(); ++y) {
                             for (int x = 0; x < image.width(); ++x)
                                 accentPixels += near(image.pixel(x, y), accent) ? 1 : 0;
                         }
                         // More than ten matching pixels are asked for, so a few stray ones do not
                         // pass for the arc.
                         return accentPixels > 10;
                     }(),
        3000);
}

// A reused row re-reads its programmes; building the blocks again for every row that scrolls past is
// what made the list stutter.
void ReplayRowViewTest::newProgrammesOfAsManyKeepTheBlocks()
{
    QQmlComponent component(&m_engine);
    component.setData(kGuideRowScene, QUrl(QStringLiteral("qrc:/tests/ReplayGuideRowScene.qml")));
    QQuickItem* scene = m_view.show(
        component,
        {{"programmes", programmes({QStringLiteral("Morning Desk"), QStringLiteral("Harbour Talk")})}},
        QSize(900, 80));
    QVERIFY(scene);
    // A QPointer turns null when its item is destroyed, so a rebuilt block shows up below without
    // a dead pointer being used.
    const QPointer<QQuickItem> first = findQuickItem(scene, QStringLiteral("replayProgramBlock0"));
    const QPointer<QQuickItem> second = findQuickItem(scene, QStringLiteral("replayProgramBlock1"));
    QVERIFY(first && second);
    QCOMPARE(first->property("title").toString(), QStringLiteral("Morning Desk"));

    // Again two programmes: with the count unchanged, the existing blocks should take the new
    // titles.
    scene->setProperty("programmes", programmes({QStringLiteral("Noon News"), QStringLiteral("Match Day")}));
    // The block is looked up afresh on each try, so this waits for the new title whether or not
    // the item was replaced; the identity checks below settle that.
    QTRY_COMPARE(findQuickItem(scene, QStringLiteral("replayProgramBlock0"))->property("title").toString(),
                 QStringLiteral("Noon News"));
    QCOMPARE(findQuickItem(scene, QStringLiteral("replayProgramBlock1"))->property("title").toString(),
             QStringLiteral("Match Day"));
    QVERIFY(first && second);
    QCOMPARE(findQuickItem(scene, QStringLiteral("replayProgramBlock0")), first.data());
    QCOMPARE(findQuickItem(scene, QStringLiteral("replayProgramBlock1")), second.data());
}

// Unlike the guideless tests, this one opens a window and needs a GUI application.
QTEST_MAIN(ReplayRowViewTest)
#include "tst_replay_row_view.moc"

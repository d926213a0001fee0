// The live channel list through the QML engine under the offscreen platform: the guide the model holds
// reaches the drawn programme blocks of the selected row, and the now-marker leaves the hour labels
// readable at the smallest window.
#include "ChannelListModel.h"

#include <QuickItems.h>
#include <SeeThroughFills.h>
#include <ViewWindow.h>

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

namespace {

// The visible items of that name, delegates included.
QList<QQuickItem*> findItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    if (!root)
        return found;
    if (root->objectName() == name && root->isVisible())
        found.append(root);
    for (QQuickItem* child : root->childItems())
        found.append(findItems(child, name));
    return found;
}

// Where a label's text is painted, in scene coordinates.
QRectF paintedText(QQuickItem* label)
{
    const double width = label->property("contentWidth").toDouble();
    const double height = label->property("contentHeight").toDouble();
    const double left = label->property("leftPadding").toDouble();
    const double top = label->property("topPadding").toDouble();
    const double areaWidth = label->width() - left - label->property("rightPadding").toDouble();
    const double areaHeight = label->height() - top - label->property("bottomPadding").toDouble();
    const QRectF text(left + (areaWidth - width) / 2, top + (areaHeight - height) / 2, width, height);
    return label->mapRectToScene(text);
}

Channel channel(const QString& streamId, const QString& name)
{
    Channel result;
    result.streamId = streamId;
    result.name = name;
    return result;
}

const QByteArray kListScene = R"(
import QtQuick
import Corvane.Features.LiveTv

Item {
    id: scene
    property var channels: null
    property var now: new Date()
    property bool mirrored: false
    width: 758
    height: 316
    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true

    ChannelEpgList {
        anchors.fill: parent
        channels: scene.channels
        now: scene.now
        accentColor: "#CDAE50"
        infoWidth: 280
        rowHeight: 64
    }
}
)";

} // namespace

class LiveGuideViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void selectedRowDrawsItsGuideTitles_data();
    void selectedRowDrawsItsGuideTitles();
    void nowMarkerLeavesTheFirstHourReadable_data();
    void nowMarkerLeavesTheFirstHourReadable();
    void newGuideOfAsManyProgrammesKeepsTheBlocks();
    void listStopsOnWholePixels();
    void listRepaintsNoTallSeeThroughFill();

private:
    // The list at the size it has in a 1024 x 640 window.
    QQuickItem* show(const QDateTime& now, bool mirrored = false);
    QQuickItem* row(int index) const;
    // Forty channels, more than the list shows: its scrolling list item.
    QQuickItem* showLongList();

    QQmlEngine m_engine;
    ViewWindow m_view;
    std::unique_ptr<ChannelListModel> m_model;
};

void LiveGuideViewTest::initTestCase()
{
    QVERIFY(useAppQml(m_engine));
}

void LiveGuideViewTest::init()
{
    m_view.reset();
    m_model = std::make_unique<ChannelListModel>();
    m_model->setChannels({channel("101", "Corvane News HD"), channel("102", "Atlas Sport 1")});
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

QQuickItem* LiveGuideViewTest::show(const QDateTime& now, bool mirrored)
{
    QQmlComponent component(&m_engine);
    component.setData(kListScene, QUrl(QStringLiteral("qrc:/tests/LiveGuideScene.qml")));
    return m_view.show(
        component, {{"channels", QVariant::fromValue(m_model.get())}, {"now", now}, {"mirrored", mirrored}});
}

QQuickItem* LiveGuideViewTest::showLongList()
{
    QList<Channel> channels;
    for (int i = 0; i < 40; ++i)
        channels.append(channel(QString::number(200 + i), QStringLiteral("Channel %1").arg(i)));
    m_model->setChannels(channels);
    if (!show(QDateTime(QDate(2026, 3, 14), QTime(14, 20))))
        return nullptr;
    return findQuickItem(m_view.item(), QStringLiteral("liveChannelList"));
}

QQuickItem* LiveGuideViewTest::row(int index) const
{
    return waitForQuickItem(m_view.item(), QStringLiteral("liveChannelRow_%1").arg(index));
}

void LiveGuideViewTest::selectedRowDrawsItsGuideTitles_data()
{
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

// From the guide the model holds, through the rows' role, to the blocks the strip draws.
void LiveGuideViewTest::selectedRowDrawsItsGuideTitles()
{
    QFETCH(bool, mirrored);
    const QDateTime now(QDate(2026, 3, 14), QTime(14, 20));
    m_model->setSelectedStreamId(QStringLiteral("101"));
    QVERIFY(show(now, mirrored));
    QQuickItem* selected = row(0);
    QVERIFY(selected);
    QVERIFY(findQuickItem(selected, QStringLiteral("liveNoGuide"))->isVisible());

    // The guide arrives after the rows were made: the row follows the model's change.
    m_model->setGuide({{QStringLiteral("101"),
                        {EpgProgram(QStringLiteral("Morning Desk"), now.addSecs(-1200), now.addSecs(2400)),
                         EpgProgram(QStringLiteral("Harbour Talk"), now.addSecs(2400), now.addSecs(6000))}}});

    QTRY_COMPARE(findItems(selected, QStringLiteral("liveProgrammeTitle")).size(), 2);
    const QList<QQuickItem*> titles = findItems(selected, QStringLiteral("liveProgrammeTitle"));
    QCOMPARE(titles.at(0)->property("text").toString(), QStringLiteral("Morning Desk"));
    QCOMPARE(titles.at(1)->property("text").toString(), QStringLiteral("Harbour Talk"));
    QVERIFY(!findQuickItem(selected, QStringLiteral("liveNoGuide"))->isVisible());
    // The earliest programme stands next to the channel information.
    const QRectF first = titles.at(0)->mapRectToScene(QRectF(0, 0, titles.at(0)->width(), 1));
    const QRectF second = titles.at(1)->mapRectToScene(QRectF(0, 0, titles.at(1)->width(), 1));
    QCOMPARE(first.left() < second.left(), !mirrored);
    // The hours run the same way: the first one stands next to the channel information too.
    const QRectF firstHour = paintedText(findQuickItem(m_view.item(), QStringLiteral("liveHourLabel_0")));
    const QRectF lastHour = paintedText(findQuickItem(m_view.item(), QStringLiteral("liveHourLabel_4")));
    QCOMPARE(firstHour.left() < lastHour.left(), !mirrored);
    // Another row shows no programme.
    QVERIFY(findItems(row(1), QStringLiteral("liveProgrammeTitle")).isEmpty());
}

void LiveGuideViewTest::nowMarkerLeavesTheFirstHourReadable_data()
{
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("on the hour") << 0 << false;
    QTest::newRow("ten past") << 10 << false;
    QTest::newRow("on the hour, right to left") << 0 << true;
}

void LiveGuideViewTest::nowMarkerLeavesTheFirstHourReadable()
{
    QFETCH(int, minute);
    QFETCH(bool, mirrored);
    QVERIFY(show(QDateTime(QDate(2026, 3, 14), QTime(12, minute)), mirrored));
    QQuickItem* hour = findQuickItem(m_view.item(), QStringLiteral("liveHourLabel_0"));
    QQuickItem* marker = findQuickItem(m_view.item(), QStringLiteral("liveNowLabel"));
    QVERIFY(hour && marker);
    QCOMPARE(hour->property("text").toString(), QStringLiteral("12:00 PM"));
    const QRectF hourText = paintedText(hour);
    const QRectF markerBox = marker->mapRectToScene(QRectF(0, 0, marker->width(), marker->height()));
    QVERIFY2(!hourText.intersects(markerBox),
             qPrintable(QStringLiteral("hour text %1,%2 %3x%4 under the marker %5,%6 %7x%8")
                            .arg(hourText.x())
                            .arg(hourText.y())
                            .arg(hourText.width())
                            .arg(hourText.height())
                            .arg(markerBox.x())
                            .arg(markerBox.y())
                            .arg(markerBox.width())
                            .arg(markerBox.height())));
    // The label still lies inside the header.
    QVERIFY(hourText.bottom() <= hour->mapRectToScene(QRectF(0, 0, hour->width(), hour->height())).bottom());
}

// A row scrolled in or given a new guide is re-bound; building its blocks again for every row that
// scrolls past is what made the list stutter.
void LiveGuideViewTest::newGuideOfAsManyProgrammesKeepsTheBlocks()
{
    const QDateTime now(QDate(2026, 3, 14), QTime(14, 20));
    QVERIFY(show(now));
    QQuickItem* first = row(0);
    QVERIFY(first);
    m_model->setGuide({{QStringLiteral("101"),
                        {EpgProgram(QStringLiteral("Morning Desk"), now.addSecs(-1200), now.addSecs(2400)),
                         EpgProgram(QStringLiteral("Harbour Talk"), now.addSecs(2400), now.addSecs(6000))}}});
    QTRY_COMPARE(findItems(first, QStringLiteral("liveProgrammeTitle")).size(), 2);
    const QList<QQuickItem*> before = findItems(first, QStringLiteral("liveProgrammeTitle"));
    QList<QPointer<QQuickItem>> kept;
    for (QQuickItem* title : before)
        kept.append(title);

    m_model->setGuide({{QStringLiteral("101"),
                        {EpgProgram(QStringLiteral("Noon News"), now.addSecs(-600), now.addSecs(1800)),
                         EpgProgram(QStringLiteral("Match Day"), now.addSecs(1800), now.addSecs(7200))}}});
    QTRY_COMPARE(findItems(first, QStringLiteral("liveProgrammeTitle")).value(0)->property("text").toString(),
                 QStringLiteral("Noon News"));
    const QList<QQuickItem*> after = findItems(first, QStringLiteral("liveProgrammeTitle"));
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(1)->property("text").toString(), QStringLiteral("Match Day"));
    QCOMPARE(after, before);
    for (const QPointer<QQuickItem>& title : kept)
        QVERIFY(title);
}

// Without a GPU a row standing at a fraction of a pixel paints several times slower.
void LiveGuideViewTest::listStopsOnWholePixels()
{
    QQuickItem* list = showLongList();
    QVERIFY(list);
    list->setProperty("contentY", 130.4);
    QCOMPARE(list->property("contentY").toDouble(), 130.0);
}

// Without a GPU a see-through fill as tall as the list makes every scrolled frame wait for the painter's
// threads: the list's panel is drawn in lower pieces.
void LiveGuideViewTest::listRepaintsNoTallSeeThroughFill()
{
    QQuickItem* list = showLongList();
    QVERIFY(list);
    QVERIFY(row(0));
    const QStringList tall = SeeThroughFills::tallUnder(list->window(), list);
    QVERIFY2(tall.isEmpty(), qPrintable(tall.join(QStringLiteral("; "))));
}

QTEST_MAIN(LiveGuideViewTest)
#include "tst_live_guide_view.moc"

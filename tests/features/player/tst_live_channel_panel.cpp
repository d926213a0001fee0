// The live player's channel panel in a real Qt Quick window: a channel's name is drawn at the start of its
// row, beside its logo, whatever the direction of its own letters and of the layout.
#include "PlayerVideoItem.h"
#include "QmlTestScene.h"

namespace {

// The first and last columns, within `area`, of the pixels brighter than the panel.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area)
{
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) > 110) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// A list's cells are items of its content, not children of the objects above them.
QQuickItem* findItem(QQuickItem* under, const QString& objectName)
{
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

class LiveChannelPanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The panel lives in the player feature's module; the engine library must stay linked for its types.
        QVERIFY(PlayerVideoItem::staticMetaObject.className());
    }

    void namesStandBesideTheirLogos_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("name");
        QTest::newRow("an Arabic name, left to right") << false << QStringLiteral("قناة الوثائقية 5");
        QTest::newRow("a Latin name, right to left") << true << QStringLiteral("FR: Atlas Sport");
        QTest::newRow("a Latin name, left to right") << false << QStringLiteral("FR: Atlas Sport");
        QTest::newRow("an Arabic name, right to left") << true << QStringLiteral("قناة الوثائقية 5");
    }

    void namesStandBesideTheirLogos()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(QString, name);
        QmlTestScene scene;
        scene.window().setColor(Qt::black);
        QQuickItem* root = scene.load(R"(
import QtQuick
import Corvane.Features.Player

Item {
    width: 800
    height: 600
    property alias panel: panel
    property bool mirrored: false
    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true
    LiveChannelPanel {
        id: panel
        width: 400
        height: 300
        title: "News"
    }
}
)");
        QVERIFY(root);
        root->setProperty("mirrored", rightToLeft);
        auto* panel = root->property("panel").value<QQuickItem*>();
        QVERIFY(panel);
        panel->setProperty("rows", QVariantList{QVariantMap{{QStringLiteral("name"), name},
                                                            {QStringLiteral("logo"), QString()}}});
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = findItem(panel, QStringLiteral("liveChannelRow_0"))));
        QTRY_VERIFY(row->isVisible() && row->width() > 0);

        const QImage drawn = scene.window().grabWindow().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = drawn.devicePixelRatio();
        const QRectF rowArea = row->mapRectToScene(row->boundingRect());
        // The row's space after its logo (38 wide, 8 from the edge, 10 before the name).
        const QRectF nameArea =
            rightToLeft ? rowArea.adjusted(8, 0, -(8 + 38 + 10), 0) : rowArea.adjusted(8 + 38 + 10, 0, -8, 0);
        const QRect pixels(QPoint(int(nameArea.left() * ratio), int(nameArea.top() * ratio)),
                           QPoint(int(nameArea.right() * ratio) - 1, int(nameArea.bottom() * ratio) - 1));
        const auto [first, last] = inkColumns(drawn, pixels);
        QVERIFY2(first >= 0, "the name is not drawn");
        // The name is far shorter than its space: drawn at the start, it leaves most of it empty at the end.
        const int slack = int(6 * ratio);
        if (rightToLeft)
            QVERIFY2(
                last >= pixels.right() - slack,
                qPrintable(QStringLiteral("the name ends %1 px before the logo").arg(pixels.right() - last)));
        else
            QVERIFY2(first <= pixels.left() + slack,
                     qPrintable(
                         QStringLiteral("the name starts %1 px after the logo").arg(first - pixels.left())));
    }
};

QTEST_MAIN(LiveChannelPanelTest)
#include "tst_live_channel_panel.moc"

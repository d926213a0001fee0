// A replay channel row through the QML engine under the offscreen platform, drawn and read back.
#include <QuickItems.h>
#include <ViewWindow.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

bool near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 24 && std::abs(qGreen(pixel) - colour.green()) < 24 &&
           std::abs(qBlue(pixel) - colour.blue()) < 24;
}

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

} // namespace

class ReplayRowViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void loadingSpinnerTakesTheAccentColour();

private:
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
    const QRect box =
        spinner->mapRectToScene(QRectF(0, 0, spinner->width(), spinner->height())).toAlignedRect();
    int accentPixels = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QImage image = m_view.window()->grabWindow().copy(box);
            accentPixels = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    accentPixels += near(image.pixel(x, y), accent) ? 1 : 0;
            }
            return accentPixels > 10;
        }(),
        3000);
}

QTEST_MAIN(ReplayRowViewTest)
#include "tst_replay_row_view.moc"

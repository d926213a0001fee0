// RepaintArea in a real ListView under the software scene graph: it moves with the content and keeps
// covering the visible part, whatever the list's size and scroll, so the renderer repaints the view as
// one rectangle; it stays out of the delegates' way.
#include "QmlTestScene.h"

#include <QSGNode>
#include <QtQuick/private/qquickitem_p.h>

namespace {

QByteArray snippet(const char* orientation)
{
    return QByteArray("import QtQuick\nimport Corvane.Widgets\n"
                      "ListView {\n objectName: \"list\"\n width: 300; height: 200\n clip: true\n"
                      " orientation: ") +
           orientation +
           "\n model: 100\n"
           " RepaintArea { objectName: \"area\" }\n"
           " delegate: Rectangle { width: 50; height: 50; color: \"gray\" }\n}\n";
}

QRectF viewport(const QQuickItem* list)
{
    return QRectF(list->property("contentX").toReal(), list->property("contentY").toReal(), list->width(),
                  list->height());
}

} // namespace

class TestRepaintArea : public QObject {
    Q_OBJECT

private slots:
    void coversTheVisiblePartWhileTheListScrolls_data();
    void coversTheVisiblePartWhileTheListScrolls();
    void drawsOneNodeAboveTheDelegates();
};

void TestRepaintArea::coversTheVisiblePartWhileTheListScrolls_data()
{
    QTest::addColumn<QByteArray>("orientation");
    QTest::addColumn<QByteArray>("scrolled");
    QTest::newRow("vertical") << QByteArray("ListView.Vertical") << QByteArray("contentY");
    QTest::newRow("horizontal") << QByteArray("ListView.Horizontal") << QByteArray("contentX");
}

void TestRepaintArea::coversTheVisiblePartWhileTheListScrolls()
{
    QFETCH(QByteArray, orientation);
    QFETCH(QByteArray, scrolled);
    QmlTestScene scene;
    QQuickItem* list = scene.load(snippet(orientation.constData()));
    QVERIFY(list);
    auto* area = scene.find(QStringLiteral("area"));
    QVERIFY(area);
    // Inside the content, so the renderer sees it move with the delegates.
    QCOMPARE(area->parentItem(), list->property("contentItem").value<QQuickItem*>());
    QCOMPARE(QRectF(area->position(), area->size()), viewport(list));

    list->setProperty(scrolled.constData(), 730);
    QCOMPARE(QRectF(area->position(), area->size()), viewport(list));
    list->setSize(QSizeF(260, 180));
    QCOMPARE(QRectF(area->position(), area->size()), viewport(list));
}

void TestRepaintArea::drawsOneNodeAboveTheDelegates()
{
    QmlTestScene scene;
    QQuickItem* list = scene.load(snippet("ListView.Vertical"));
    QVERIFY(list);
    auto* area = scene.find(QStringLiteral("area"));
    QVERIFY(area);
    const auto delegates = list->property("contentItem").value<QQuickItem*>()->childItems();
    for (const QQuickItem* delegate : delegates) {
        if (delegate != area)
            QVERIFY(area->z() > delegate->z());
    }
    // The scene graph is software here (QT_QUICK_BACKEND=software): one transparent rectangle node.
    QVERIFY(QTest::qWaitFor([&] { return QQuickItemPrivate::get(area)->paintNode != nullptr; }));
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window()));
    const QImage before = scene.window().grabWindow();
    area->setVisible(false);
    QCOMPARE(scene.window().grabWindow(), before);
}

QTEST_MAIN(TestRepaintArea)
#include "tst_repaint_area.moc"

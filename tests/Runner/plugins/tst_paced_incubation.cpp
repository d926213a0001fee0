#include "PacedIncubation.h"
#include "SoftwareFramePacer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// An asynchronous loader of a few hundred items under the window's paced incubation.
class PacedIncubationTest : public QObject {
    Q_OBJECT

private slots:
    void asynchronousObjectsAreBuiltWithAndWithoutFrames_data();
    void asynchronousObjectsAreBuiltWithAndWithoutFrames();
};

void PacedIncubationTest::asynchronousObjectsAreBuiltWithAndWithoutFrames_data()
{
    QTest::addColumn<bool>("framesRunning");
    QTest::newRow("a window that draws no frame") << false;
    QTest::newRow("a window animating meanwhile") << true;
}

void PacedIncubationTest::asynchronousObjectsAreBuiltWithAndWithoutFrames()
{
    QFETCH(bool, framesRunning);

    QQuickWindow window;
    window.resize(320, 240);
    const auto* pacer = new SoftwareFramePacer(window);
    auto* incubation = new PacedIncubation(window, pacer->pacing());
    QQmlEngine engine;
    engine.setIncubationController(incubation);

    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Item {
            property alias loader: loader
            Rectangle {
                width: 20; height: 20; color: "red"
                NumberAnimation on x { from: 0; to: 200; duration: 500; loops: Animation.Infinite }
            }
            Loader {
                id: loader
                asynchronous: true
                sourceComponent: Column { Repeater { model: 400; Rectangle { width: 10; height: 2 } } }
            }
        })",
                      QUrl());
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* loader = root->property("loader").value<QObject*>();
    QVERIFY(loader);
    // Built in turns, not at once.
    QCOMPARE(loader->property("status").toInt(), 2 /* Loader.Loading */);

    if (framesRunning) {
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QTRY_COMPARE(loader->property("status").toInt(), 1 /* Loader.Ready */);
    auto* column = loader->property("item").value<QQuickItem*>();
    QVERIFY(column);
    QCOMPARE(column->childItems().size(), 401);
}

QTEST_MAIN(PacedIncubationTest)
#include "tst_paced_incubation.moc"

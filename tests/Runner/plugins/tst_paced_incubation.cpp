/*
 * Drives an asynchronous Loader of 4000 rectangles through a PacedIncubationController set on the
 * QML engine, in a window that a SoftwareFramePacer paces. A beforeRendering handler spends a
 * chosen time in each frame, and an endless rotation keeps frames coming when the row asks for it.
 * The loader is activated only once the window is exposed; the test then waits for it to be ready
 * while it counts swapped frames.
 */
#include "PacedIncubationController.h"
#include "QmlWarningGuard.h"
#include "SoftwareFramePacer.h"
#include "core/logging/MonotonicClock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// An asynchronous loader in a paced window: it must finish whether the window stands still, draws light
// frames, or draws frames that leave no time before the next one starts.
class PacedIncubationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void anAsynchronousLoaderFinishes_data();
    void anAsynchronousLoaderFinishes();
};

void PacedIncubationTest::initTestCase()
{
    QmlWarnings::failTests();
    // The graphics API has to be chosen before the first QQuickWindow is built, so it is set once
    // for all rows.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void PacedIncubationTest::anAsynchronousLoaderFinishes_data()
{
    QTest::addColumn<bool>("animating");
    QTest::addColumn<int>("frameCostMs");

    QTest::newRow("the window stands still") << false << 0;
    QTest::newRow("light frames every period") << true << 0;
    // A frame of 9 ms starts 15 ms before its slot: nothing fits between frames, and without a run
    // for objects that wait too long the loader would never finish while the animation runs.
    QTest::newRow("frames that leave no time between them") << true << 9;
}

void PacedIncubationTest::anAsynchronousLoaderFinishes()
{
    QFETCH(bool, animating);
    QFETCH(int, frameCostMs);

    QQuickWindow window;
    window.resize(320, 240);
    auto* pacer = new SoftwareFramePacer(window);
    // Built from the pacer's pacing, so the pacer has to exist first.
    auto* incubation = new PacedIncubationController(window, pacer->pacing());
    QQmlEngine engine;
    // Set before the component is created, so that the loader's objects are incubated under this
    // controller.
    engine.setIncubationController(incubation);
    connect(
        &window, &QQuickWindow::beforeRendering, &window,
        [frameCostMs] {
            // Widened before the multiplication, which would overflow an int from 2148 ms up. A
            // cost of 0 ends the loop at once.
            const qint64 until = monotonicNanoseconds() + qint64(frameCostMs) * 1'000'000;
            while (monotonicNanoseconds() < until) {
            }
        },
        Qt::DirectConnection);

    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Item {
            property alias spinning: spin.running
            property alias loader: loader
            Rectangle {
                width: 40; height: 40; color: "steelblue"
                RotationAnimation on rotation { id: spin; from: 0; to: 360; duration: 800; loops: Animation.Infinite }
            }
            Loader {
                id: loader
                active: false
                asynchronous: true
                sourceComponent: Column {
                    Repeater { model: 4000; Rectangle { width: 4; height: 1; color: "white" } }
                }
            }
        })",
                      QUrl::fromLocalFile(QStringLiteral("PacedIncubation.qml")));
    // Declared after the window and the engine, so the item tree is destroyed before them.
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(root, qPrintable(component.errorString()));
    root->setParentItem(window.contentItem());
    root->setProperty("spinning", animating);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Counted from here, so the frames that brought the window up do not satisfy the check below.
    int framesWhileLoading = 0;
    connect(&window, &QQuickWindow::frameSwapped, &window, [&framesWhileLoading] { ++framesWhileLoading; });
    auto* loader = root->property("loader").value<QObject*>();
    loader->setProperty("active", true);
    QTRY_COMPARE_WITH_TIMEOUT(loader->property("status").toInt(), 1 /* Loader.Ready */, 10000);
    if (animating)
        QVERIFY2(framesWhileLoading > 0, "the animation drew nothing while the loader built");
}

QTEST_MAIN(PacedIncubationTest)
#include "tst_paced_incubation.moc"

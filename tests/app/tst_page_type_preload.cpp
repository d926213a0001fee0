#include "PageTypePreload.h"
#include "QmlWarningGuard.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The pages preloaded for later are compiled only once the first screen is drawn, and stay compiled when
// the component cache is trimmed, as it is after every navigation.
class PageTypePreloadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QmlWarnings::failTests();
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    void compilesAfterTheFirstFrameAndKeepsThroughATrim();
};

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

void PageTypePreloadTest::compilesAfterTheFirstFrameAndKeepsThroughATrim()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A page and a type of its own, as a screen and the pieces beside it.
    writeFile(dir.filePath(QStringLiteral("Page.qml")), "import QtQuick\nItem { Part { width: 10 } }\n");
    writeFile(dir.filePath(QStringLiteral("Part.qml")), "import QtQuick\nRectangle { color: \"red\" }\n");
    const QUrl page = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Page.qml")));

    QQmlEngine engine;
    QQuickWindow window;
    window.resize(200, 100);
    PageTypePreload::startAfterFirstFrame(engine, window, {page});
    QTest::qWait(50);
    QVERIFY2(engine.findChildren<QQmlComponent*>().isEmpty(), "nothing compiles before the first frame");

    window.show();
    QTRY_COMPARE(engine.findChildren<QQmlComponent*>().size(), 1);
    QQmlComponent* preloaded = engine.findChildren<QQmlComponent*>().constFirst();
    QTRY_COMPARE(preloaded->status(), QQmlComponent::Ready);
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    window.contentItem()->setWidth(window.contentItem()->width() + 1);
    window.update();
    QVERIFY(frames.wait());
    QCoreApplication::processEvents();
    QCOMPARE(engine.findChildren<QQmlComponent*>().size(), 1); // once, not at every frame

    // With its files gone, the page can only be built from what was compiled.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Page.qml"))));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Part.qml"))));
    engine.trimComponentCache();
    QQmlComponent built(&engine, page);
    QCOMPARE(built.status(), QQmlComponent::Ready);
    const std::unique_ptr<QObject> item(built.create());
    QVERIFY(item);
    QCOMPARE(item->findChildren<QObject*>().size(), 1);
}

QTEST_MAIN(PageTypePreloadTest)
#include "tst_page_type_preload.moc"

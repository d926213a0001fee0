#include "AwaitTask.h"
#include "FakePlatform.h"
#include "QmlWarningGuard.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/platform/AppHostContext.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

extern "C" void corvane_app_main(AppHostContext* context);

// What the way to the first frame must not load: every library mapped is time before that frame.
class FirstScreenLibrariesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QmlWarnings::failTests();
        // What a machine without a GPU draws with, as the host chooses there.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    void firstFrameLoadsNoShaderCompilerNorEffectsModule();
    // After the test above: it loads the effects module.
    void roundedClipFindsItsMaskByAddress();

private:
    static QByteArray mappedFiles()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    }
};

void FirstScreenLibrariesTest::firstFrameLoadsNoShaderCompilerNorEffectsModule()
{
    FakePlatform platform;
    QQuickWindow window;
    window.resize(1280, 720);
    QQmlEngine engine;
    QString failure;
    AppHostContext context{&platform.registry, &window, &engine,
                           [&failure](const QString& reason) { failure = reason; }};
    bool framed = false;
    connect(&window, &QQuickWindow::frameSwapped, this, [&framed] { framed = true; });
    window.show();

    corvane_app_main(&context);

    QTRY_COMPARE(window.contentItem()->childItems().size(), 1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(Navigator::instance().pages().first().url, Pages::splash());
    QTRY_VERIFY(framed);
    const QByteArray maps = mappedFiles();
    QVERIFY(!maps.isEmpty());
    // The splash's panel is a rounded surface: its clip must not pull in the shader effects.
    QVERIFY2(!maps.contains("libQt6ShaderTools"), "the run-time shader compiler is loaded");
    QVERIFY2(!maps.contains("GraphicalEffects"), "the graphical effects module is loaded");

    qDeleteAll(window.contentItem()->childItems());
}

void FirstScreenLibrariesTest::roundedClipFindsItsMaskByAddress()
{
    // The address RoundedClip asks for, resolved against its own; the modules keep only compiled code.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent mask(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Widgets/RoundedClipMask.qml")));
    QVERIFY2(mask.isReady(), qPrintable(mask.errorString()));
    std::unique_ptr<QObject> effect(mask.create());
    QVERIFY(effect);
    QVERIFY(effect->metaObject()->indexOfProperty("maskSource") >= 0);
}

QTEST_MAIN(FirstScreenLibrariesTest)
#include "tst_first_screen_libraries.moc"

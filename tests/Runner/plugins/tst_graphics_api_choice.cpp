/*
 * Checks which graphics API is chosen from two backend names and the presence of a render node.
 * Each data row holds those three inputs, the API expected and a fragment of the expected reason;
 * the test method passes one row to chooseGraphicsApi and compares both results. The inputs are
 * plain values, so neither a window nor a GPU is needed.
 */
#include "GraphicsApiChoice.h"

#include <QtTest>

class GraphicsApiChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void drawsInSoftwareWithoutAGpuUnlessTold_data();
    void drawsInSoftwareWithoutAGpuUnlessTold();
};

void GraphicsApiChoiceTest::drawsInSoftwareWithoutAGpuUnlessTold_data()
{
    QTest::addColumn<QString>("quickBackend");
    QTest::addColumn<QString>("rhiBackend");
    QTest::addColumn<bool>("hasRenderNode");
    // Held as int so that the column, the expected constants and int(choice.api) compare as one
    // type.
    QTest::addColumn<int>("api");
    QTest::addColumn<QString>("reasonMentions");

    const int software = QSGRendererInterface::Software;
    const int openGl = QSGRendererInterface::OpenGL;
    QTest::newRow("no GPU: software") << ""
                                      << "" << false << software << "no GPU";
    QTest::newRow("a GPU: OpenGL") << ""
                                   << "" << true << openGl << "has a GPU";
    QTest::newRow("software asked for beside a GPU") << "software"
                                                     << "" << true << software << "QT_QUICK_BACKEND";
    QTest::newRow("OpenGL asked for without a GPU") << ""
                                                    << "opengl" << false << openGl << "QSG_RHI_BACKEND";
    QTest::newRow("software asked for wins over OpenGL")
        << "software"
        << "opengl" << true << software << "QT_QUICK_BACKEND";
    // Neither name decides the choice here, so it falls back to the render node, and the reason
    // speaks of the GPU.
    QTest::newRow("an unknown backend does not count") << "rhi"
                                                       << "vulkan" << false << software << "no GPU";
}

void GraphicsApiChoiceTest::drawsInSoftwareWithoutAGpuUnlessTold()
{
    QFETCH(QString, quickBackend);
    QFETCH(QString, rhiBackend);
    QFETCH(bool, hasRenderNode);
    QFETCH(int, api);
    QFETCH(QString, reasonMentions);

    const GraphicsApiChoice choice = chooseGraphicsApi({quickBackend, rhiBackend, hasRenderNode});
    QCOMPARE(int(choice.api), api);
    QVERIFY2(choice.reason.contains(reasonMentions), qPrintable(choice.reason));
}

QTEST_GUILESS_MAIN(GraphicsApiChoiceTest)
#include "tst_graphics_api_choice.moc"

#pragma once

#include <QSGRendererInterface>
#include <QString>

// The API the window's scene graph draws with, and the video output with it. Software drawing reaches the
// first frame in half the time and memory on a machine without a GPU, where OpenGL would only load a
// software rasteriser; a GPU draws video better through OpenGL.
struct GraphicsApiChoice {
    QSGRendererInterface::GraphicsApi api;
    QString reason;
};

// What the host asks the user's environment: Qt's own variables force either API
// (QT_QUICK_BACKEND=software, QSG_RHI_BACKEND=opengl); otherwise a GPU render node decides.
struct GraphicsEnvironment {
    QString quickBackend;
    QString rhiBackend;
    bool hasRenderNode = false;

    static GraphicsEnvironment current();
};

GraphicsApiChoice chooseGraphicsApi(const GraphicsEnvironment& environment);

// Before the first window: applies the choice for this process, logged once.
void applyGraphicsApiChoice();

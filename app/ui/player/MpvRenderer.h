#pragma once

#include "MpvRenderContext.h"

#include <QQuickFramebufferObject>

#include <memory>

class RenderNotifier;

// Draws one engine core into the OpenGL view's framebuffer on the scene graph's render thread, through
// libmpv's OpenGL render API; the render context lives on that thread.
class MpvRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvRenderer(std::shared_ptr<RenderNotifier> notifier);

protected:
    void synchronize(QQuickFramebufferObject* item) override;
    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override;
    void render() override;

private:
    std::shared_ptr<RenderNotifier> m_notifier;
    MpvRenderContext m_context;
};

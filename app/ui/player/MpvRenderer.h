#pragma once

#include <QQuickFramebufferObject>

#include <memory>

class MpvHandle;
class RenderNotifier;
struct mpv_render_context;

// Draws one engine core into the item's framebuffer on the render thread. The render context is created
// and freed here, on this thread, always before the core it belongs to is let go.
class MpvRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvRenderer(std::shared_ptr<RenderNotifier> notifier);
    ~MpvRenderer() override;

protected:
    void synchronize(QQuickFramebufferObject* item) override;
    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override;
    void render() override;

private:
    void createContext();
    void freeContext();

    std::shared_ptr<RenderNotifier> m_notifier;
    std::shared_ptr<MpvHandle> m_handle;
    mpv_render_context* m_context = nullptr;
    bool m_contextFailed = false; // for m_handle: not retried every frame
};

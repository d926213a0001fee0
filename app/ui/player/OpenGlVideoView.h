#pragma once

#include <QQuickFramebufferObject>

#include <memory>

class PlayerVideoItem;
class RenderNotifier;

// The video item's picture under the OpenGL scene graph: the engine draws straight into a framebuffer
// the size of the item in device pixels.
class OpenGlVideoView : public QQuickFramebufferObject {
    Q_OBJECT

public:
    OpenGlVideoView(PlayerVideoItem& owner, std::shared_ptr<RenderNotifier> notifier);

    PlayerVideoItem& owner() const { return m_owner; }
    Renderer* createRenderer() const override;

private:
    PlayerVideoItem& m_owner;
    std::shared_ptr<RenderNotifier> m_notifier;
};

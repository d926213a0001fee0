#pragma once

#include <QQuickItem>

#include <memory>

class PlayerVideoItem;
class RenderNotifier;
class SoftwareVideoRenderer;

// The video item's picture under the software scene graph (or any scene graph without OpenGL): the engine
// draws into memory on a thread of its own, and each finished picture becomes the item's texture.
class SoftwareVideoView : public QQuickItem {
    Q_OBJECT

public:
    SoftwareVideoView(PlayerVideoItem& owner, std::shared_ptr<RenderNotifier> notifier);
    ~SoftwareVideoView() override;

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    PlayerVideoItem& m_owner;
    std::unique_ptr<SoftwareVideoRenderer> m_renderer;
};

#include "SoftwareVideoView.h"

#include "PlayerVideoItem.h"
#include "SoftwareVideoRenderer.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>

SoftwareVideoView::SoftwareVideoView(PlayerVideoItem& owner, std::shared_ptr<RenderNotifier> notifier)
    : QQuickItem(&owner)
    , m_owner(owner)
    , m_renderer(std::make_unique<SoftwareVideoRenderer>(std::move(notifier)))
{
    setFlag(ItemHasContents);
}

SoftwareVideoView::~SoftwareVideoView() = default;

QSGNode* SoftwareVideoView::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    // Black behind the picture, and alone when there is no core to draw.
    auto* background = static_cast<QSGRectangleNode*>(node);
    if (!background) {
        background = window()->createRectangleNode();
        background->setColor(Qt::black);
    }
    const QRectF area = boundingRect();
    background->setRect(area);

    const std::shared_ptr<MpvHandle> handle = m_owner.renderHandle();
    const QSize pixels = (area.size() * window()->effectiveDevicePixelRatio()).toSize();
    m_renderer->synchronize(handle, pixels);
    const QImage picture = m_renderer->takeFrame();

    auto* shown = static_cast<QSGImageNode*>(background->firstChild());
    if (!handle) {
        delete shown; // a core let go leaves the view black
        return background;
    }
    if (!picture.isNull()) {
        const bool created = !shown;
        if (created) {
            shown = window()->createImageNode();
            shown->setOwnsTexture(true);
            shown->setFiltering(QSGTexture::Linear);
        }
        shown->setTexture(window()->createTextureFromImage(picture));
        shown->setSourceRect(QRectF(QPointF(), picture.size()));
        shown->setRect(area);
        // Joined only once it has a texture: the scene graph draws a node as soon as it is in the tree.
        if (created)
            background->appendChildNode(shown);
    } else if (shown) {
        shown->setRect(area); // until the picture at a new size is ready, the last one is stretched
    }
    return background;
}

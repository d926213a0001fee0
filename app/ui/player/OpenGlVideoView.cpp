/*
 * A child of the video item whose renderer is an MpvRenderer that shares its notifier.
 */
#include "OpenGlVideoView.h"

#include "MpvRenderer.h"
#include "PlayerVideoItem.h"

OpenGlVideoView::OpenGlVideoView(PlayerVideoItem& owner, std::shared_ptr<RenderNotifier> notifier)
    : QQuickFramebufferObject(&owner)
    , m_owner(owner)
    , m_notifier(std::move(notifier))
{
    // A resize makes Qt create a new framebuffer, so the picture is not stretched from the old
    // size.
    setTextureFollowsItemSize(true);
}

QQuickFramebufferObject::Renderer* OpenGlVideoView::createRenderer() const
{
    return new MpvRenderer(m_notifier);
}

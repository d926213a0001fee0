#include "MpvRenderContext.h"

#include "RenderNotifier.h"
#include "core/logging/Logging.h"
#include "core/player/MpvHandle.h"

#include <mpv/render.h>

MpvRenderContext::MpvRenderContext(std::shared_ptr<RenderNotifier> notifier)
    : m_notifier(std::move(notifier))
{
}

MpvRenderContext::~MpvRenderContext()
{
    setHandle(nullptr);
}

void MpvRenderContext::setHandle(std::shared_ptr<MpvHandle> handle)
{
    if (handle == m_handle)
        return;
    free();
    m_handle = std::move(handle);
    m_refused = false;
}

bool MpvRenderContext::prepare(mpv_render_param* params, UpdateCallback onUpdate, void* data)
{
    if (m_context)
        return true;
    if (!m_handle || m_refused)
        return false;
    if (mpv_render_context_create(&m_context, m_handle->get(), params) < 0) {
        m_context = nullptr;
        m_refused = true;
        qCWarning(lcPlayer) << "The video view could not set up the engine's renderer";
        return false;
    }
    mpv_render_context_set_update_callback(m_context, onUpdate, data);
    m_notifier->renderContextChanged(m_handle, true);
    return true;
}

void MpvRenderContext::render(mpv_render_param* params)
{
    if (!m_context)
        return;
    // Asked before drawing, as the render API expects: whether the engine has a video frame to show.
    const bool videoFrame = (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME) != 0;
    mpv_render_context_render(m_context, params);
    if (videoFrame)
        m_notifier->frameRendered();
}

void MpvRenderContext::free()
{
    if (!m_context)
        return;
    // No update callback runs once this returns; the core is still held, so it outlives its context.
    mpv_render_context_free(m_context);
    m_context = nullptr;
    m_notifier->renderContextChanged(m_handle, false);
}

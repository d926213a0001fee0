#include "MpvRenderer.h"

#include "PlayerVideoItem.h"
#include "RenderNotifier.h"
#include "core/logging/Logging.h"
#include "core/player/MpvHandle.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>

#include <mpv/render_gl.h>

namespace {

void* glProcAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

void frameUpdated(void* notifier)
{
    // An engine thread: only pass the word on.
    static_cast<RenderNotifier*>(notifier)->frameReady();
}

} // namespace

MpvRenderer::MpvRenderer(std::shared_ptr<RenderNotifier> notifier)
    : m_notifier(std::move(notifier))
{
}

MpvRenderer::~MpvRenderer()
{
    freeContext();
}

void MpvRenderer::synchronize(QQuickFramebufferObject* item)
{
    std::shared_ptr<MpvHandle> next = static_cast<PlayerVideoItem*>(item)->renderHandle();
    if (next == m_handle)
        return;
    freeContext();
    m_handle = std::move(next);
    m_contextFailed = false;
}

QOpenGLFramebufferObject* MpvRenderer::createFramebufferObject(const QSize& size)
{
    // The item's size in device pixels: the engine draws at the screen's own resolution.
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
    return new QOpenGLFramebufferObject(size, format);
}

void MpvRenderer::render()
{
    if (m_handle && !m_context && !m_contextFailed)
        createContext();
    QOpenGLFramebufferObject* target = framebufferObject();
    if (!m_context) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // Asked before drawing, as the render API expects: whether the engine has a video frame to show.
    const bool videoFrame = (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME) != 0;
    mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
    int flipY = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
    if (videoFrame)
        m_notifier->frameRendered();
    // The engine leaves its own GL state behind; the scene graph expects its own.
    QQuickOpenGLUtils::resetOpenGLState();
}

void MpvRenderer::createContext()
{
    mpv_opengl_init_params glInit{&glProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_context, m_handle->get(), params) < 0) {
        m_context = nullptr;
        m_contextFailed = true;
        qCWarning(lcPlayer) << "The video view could not set up the engine's OpenGL renderer";
        return;
    }
    mpv_render_context_set_update_callback(m_context, &frameUpdated, m_notifier.get());
    m_notifier->renderContextChanged(m_handle, true);
}

void MpvRenderer::freeContext()
{
    if (m_context) {
        // No update callback runs once this returns; the core is still held, so it outlives its context.
        mpv_render_context_free(m_context);
        m_context = nullptr;
        m_notifier->renderContextChanged(m_handle, false);
    }
    m_handle.reset();
}

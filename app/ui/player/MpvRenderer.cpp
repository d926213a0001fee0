/*
 * Connects Qt Quick's render cycle to libmpv. synchronize() takes over the core the item shows
 * now, then render() creates that core's context if needed and draws into the framebuffer Qt
 * provides. News of further frames arrives on engine threads at frameUpdated(), whose data pointer
 * is the shared notifier.
 */
#include "MpvRenderer.h"

#include "OpenGlVideoView.h"
#include "PlayerVideoItem.h"
#include "RenderNotifier.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>

#include <mpv/render_gl.h>

namespace {

void* glProcAddress(void*, const char* name)
{
    // libmpv looks up its GL functions through the context that is current on the calling thread;
    // with none current the answer is null.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

void frameUpdated(void* notifier)
{
    // An engine thread: only pass the word on.
    static_cast<RenderNotifier*>(notifier)->frameReady();
}

} // namespace

// m_context copies m_notifier, so the header must declare m_notifier first. Destruction runs the
// other way round: the context is freed while the notifier it calls still exists.
MpvRenderer::MpvRenderer(std::shared_ptr<RenderNotifier> notifier)
    : m_notifier(std::move(notifier))
    , m_context(m_notifier)
{
}

void MpvRenderer::synchronize(QQuickFramebufferObject* item)
{
    // Qt blocks the GUI thread during this call, so the item can be read here; render() works only
    // with the handle taken now.
    m_context.setHandle(static_cast<OpenGlVideoView*>(item)->owner().renderHandle());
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
    mpv_opengl_init_params glInit{&glProcAddress, nullptr};
    mpv_render_param init[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // With no core, or one whose context was refused, the framebuffer is cleared to opaque black
    // instead of keeping its former content.
    if (!m_context.prepare(init, &frameUpdated, m_notifier.get())) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    QOpenGLFramebufferObject* target = framebufferObject();
    // The closing 0 tells libmpv that the internal format is unknown.
    mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
    int flipY = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_context.render(params);
    // The engine leaves its own GL state behind; the scene graph expects its own.
    QQuickOpenGLUtils::resetOpenGLState();
}

#include "SoftwareVideoRenderer.h"

#include "RenderNotifier.h"

#include <mpv/render.h>

#include <cstdlib>
#include <optional>

namespace {

// The render API's fast paths want rows and the picture itself on 64-byte boundaries.
constexpr qsizetype kAlignment = 64;

qsizetype alignedStride(int width)
{
    return (qsizetype(width) * 4 + kAlignment - 1) / kAlignment * kAlignment;
}

} // namespace

SoftwareVideoRenderer::SoftwareVideoRenderer(std::shared_ptr<RenderNotifier> notifier)
    : m_notifier(std::move(notifier))
    , m_context(m_notifier)
    , m_thread([this] { run(); })
{
}

SoftwareVideoRenderer::~SoftwareVideoRenderer()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SoftwareVideoRenderer::synchronize(std::shared_ptr<MpvHandle> handle, QSize size)
{
    {
        const std::lock_guard lock(m_mutex);
        if (handle != m_wantedHandle) {
            m_wantedHandle = std::move(handle);
            m_handleChanged = true;
        }
        if (size != m_wantedSize) {
            m_wantedSize = size;
            m_redraw = true;
        }
        if (!m_handleChanged && !m_redraw)
            return;
    }
    m_wake.notify_one();
}

QImage SoftwareVideoRenderer::takeFrame()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_finished, QImage());
}

void SoftwareVideoRenderer::engineUpdated(void* self)
{
    // An engine thread: only wake the render thread.
    auto* renderer = static_cast<SoftwareVideoRenderer*>(self);
    {
        const std::lock_guard lock(renderer->m_mutex);
        renderer->m_redraw = true;
    }
    renderer->m_wake.notify_one();
}

void SoftwareVideoRenderer::run()
{
    mpv_render_param init[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_handleChanged || m_redraw; });
        if (m_stop)
            break;
        std::optional<std::shared_ptr<MpvHandle>> handle;
        if (std::exchange(m_handleChanged, false))
            handle = m_wantedHandle;
        m_redraw = false;
        const QSize size = m_wantedSize;
        // The engine and the UI thread may post new work while this thread draws.
        lock.unlock();
        if (handle)
            m_context.setHandle(std::move(*handle));
        QImage picture;
        if (m_context.prepare(init, &SoftwareVideoRenderer::engineUpdated, this) && !size.isEmpty())
            picture = draw(size);
        lock.lock();
        if (picture.isNull())
            continue;
        m_finished = std::move(picture);
        m_notifier->frameReady();
    }
    lock.unlock();
    m_context.setHandle(nullptr);
}

QImage SoftwareVideoRenderer::draw(QSize size)
{
    const qsizetype stride = alignedStride(size.width());
    void* pixels = std::aligned_alloc(kAlignment, stride * size.height());
    if (!pixels)
        return {};
    // The engine writes the picture opaque and leaves the bands around it (letterbox, pillarbox) fully
    // transparent, so the picture is drawn over the view's black as one with alpha: as an opaque format
    // the bands would reach the window see-through. "bgra" is Format_ARGB32_Premultiplied's byte order
    // in a little-endian 32-bit word ("argb" in a big-endian one).
    QImage picture(
        static_cast<uchar*>(pixels), size.width(), size.height(), stride, QImage::Format_ARGB32_Premultiplied,
        [](void* data) { std::free(data); }, pixels);
    int dimensions[2] = {size.width(), size.height()};
    size_t rowBytes = size_t(stride);
    char* format = const_cast<char*>(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "bgra" : "argb");
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, dimensions},  {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &rowBytes}, {MPV_RENDER_PARAM_SW_POINTER, pixels},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_context.render(params);
    return picture;
}

#pragma once

#include <memory>

class MpvHandle;
class RenderNotifier;
struct mpv_render_context;
struct mpv_render_param;

// One core's render context, for the thread that draws with it, whichever render API: created there on
// first need and freed there, always before the core it belongs to is let go (it holds the core until
// then); the view hears of both. A core whose context the engine refused is not retried every frame.
class MpvRenderContext {
public:
    using UpdateCallback = void (*)(void* data);

    explicit MpvRenderContext(std::shared_ptr<RenderNotifier> notifier);
    ~MpvRenderContext();

    MpvRenderContext(const MpvRenderContext&) = delete;
    MpvRenderContext& operator=(const MpvRenderContext&) = delete;

    const std::shared_ptr<MpvHandle>& handle() const { return m_handle; }
    // The core to draw from now on (null: none); the previous core's context is freed first.
    void setHandle(std::shared_ptr<MpvHandle> handle);
    // Creates the context with `params` unless it exists; false when there is no core or it was refused.
    // The engine calls `onUpdate` on its own threads whenever there is something new to draw.
    bool prepare(mpv_render_param* params, UpdateCallback onUpdate, void* data);
    // Draws one picture with `params`; one that carried a new video frame is counted for the view.
    void render(mpv_render_param* params);

private:
    void free();

    std::shared_ptr<RenderNotifier> m_notifier;
    std::shared_ptr<MpvHandle> m_handle;
    mpv_render_context* m_context = nullptr;
    bool m_refused = false; // for m_handle
};

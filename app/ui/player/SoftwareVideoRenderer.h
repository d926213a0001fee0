#pragma once

#include "MpvRenderContext.h"

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class MpvHandle;
class RenderNotifier;

// Draws one engine core into memory pictures through libmpv's software render API, on a thread of its own:
// the engine's update callback only wakes that thread, and the UI thread never waits for a picture, only
// takes the latest finished one. The render context is created and freed on that thread.
class SoftwareVideoRenderer {
public:
    explicit SoftwareVideoRenderer(std::shared_ptr<RenderNotifier> notifier);
    // Waits for a picture in progress, then frees the render context before the thread ends.
    ~SoftwareVideoRenderer();

    SoftwareVideoRenderer(const SoftwareVideoRenderer&) = delete;
    SoftwareVideoRenderer& operator=(const SoftwareVideoRenderer&) = delete;

    // While the scene graph synchronises: the core to draw (null: none) and the picture's size in device
    // pixels. A new size is drawn at once.
    void synchronize(std::shared_ptr<MpvHandle> handle, QSize size);
    // The latest finished picture, once; null when none came since the last call.
    QImage takeFrame();

private:
    static void engineUpdated(void* self);
    void run();
    QImage draw(QSize size);

    std::shared_ptr<RenderNotifier> m_notifier;
    MpvRenderContext m_context; // the render thread's only

    std::mutex m_mutex; // guards what follows
    std::condition_variable m_wake;
    std::shared_ptr<MpvHandle> m_wantedHandle;
    bool m_handleChanged = false;
    QSize m_wantedSize;
    bool m_redraw = false;
    bool m_stop = false;
    QImage m_finished;

    std::thread m_thread; // last: starts once everything above exists
};

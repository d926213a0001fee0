#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

class MpvHandle;
class PlayerVideoItem;

// Carries word from the render and engine threads to a video item on the UI thread: a new frame is
// ready, or the render context of a core now exists or is gone. Shared by the item and its renderer, and
// deleted on the UI thread when the last of them lets go.
class RenderNotifier : public QObject {
    Q_OBJECT

public:
    static std::shared_ptr<RenderNotifier> create(PlayerVideoItem* item);

    // Any thread.
    void frameReady();
    // A video frame was drawn into the item (counted on the render thread, told in batches).
    void frameRendered();
    void renderContextChanged(std::weak_ptr<MpvHandle> handle, bool ready);

private:
    explicit RenderNotifier(PlayerVideoItem* item);

    QPointer<PlayerVideoItem> m_item; // read on the UI thread only
    std::atomic_bool m_frameQueued{false};
    std::atomic_int m_renderedUntold{0};
};

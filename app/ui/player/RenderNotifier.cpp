/*
 * Turns calls from other threads into queued calls on this object's own thread, merging frame news
 * that piles up but passing on each context change separately.
 */
#include "RenderNotifier.h"

#include "PlayerVideoItem.h"

std::shared_ptr<RenderNotifier> RenderNotifier::create(PlayerVideoItem* item)
{
    // The last reference may go on another thread, so deletion is posted to the object's own.
    return std::shared_ptr<RenderNotifier>(new RenderNotifier(item),
                                           [](RenderNotifier* notifier) { notifier->deleteLater(); });
}

RenderNotifier::RenderNotifier(PlayerVideoItem* item)
    : m_item(item)
{
}

void RenderNotifier::frameReady()
{
    if (m_frameQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the redraw, so a frame arriving during it queues another call.
            m_frameQueued = false;
            if (m_item)
                m_item->redraw();
        },
        Qt::QueuedConnection);
}

void RenderNotifier::frameRendered()
{
    // Three frames before the report runs get 0, 1 and 2 here: one call is queued, and it reports
    // 3.
    if (m_renderedUntold.fetch_add(1) > 0)
        return; // a report is already on its way and will carry this frame too
    QMetaObject::invokeMethod(
        this,
        [this] {
            const int count = m_renderedUntold.exchange(0);
            if (m_item && count > 0)
                m_item->framesRendered(count);
        },
        Qt::QueuedConnection);
}

void RenderNotifier::renderContextChanged(std::weak_ptr<MpvHandle> handle, bool ready)
{
    QMetaObject::invokeMethod(
        this,
        [this, handle = std::move(handle), ready] {
            if (m_item)
                m_item->renderContextChanged(handle, ready);
        },
        Qt::QueuedConnection);
}

/*
 * Shows one notice at a time and keeps the others waiting in a queue. Both entry points put a
 * notice in the queue and leave it to showNext to take the front one, start the single-shot timer
 * and signal the change. The time-out and hideCurrent share one path to the next notice.
 */
#include "NoticeHost.h"

#include <QQmlEngine>

namespace {
constexpr std::chrono::milliseconds kDefaultDuration{4000};
}

NoticeHost& NoticeHost::instance()
{
    static NoticeHost* host = new NoticeHost(nullptr);
    return *host;
}

NoticeHost* NoticeHost::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

NoticeHost::NoticeHost(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultDuration);
    connect(&m_timer, &QTimer::timeout, this, &NoticeHost::hideCurrent);
}

void NoticeHost::show(const QString& text, const QColor& background)
{
    // The new notice replaces what is on screen but not what others queued behind it.
    m_queue.prepend(Notice{text, background});
    if (m_visible) {
        m_timer.stop();
        m_visible = false;
    }
    showNext();
}

void NoticeHost::enqueue(const QString& text, const QColor& background)
{
    m_queue.enqueue(Notice{text, background});
    if (!m_visible)
        showNext();
}

void NoticeHost::hideCurrent()
{
    if (!m_visible)
        return;
    m_timer.stop();
    m_visible = false;
    // Signals the hidden state before the next notice appears, so two notices with equal text
    // still register as two.
    emit currentChanged();
    showNext();
}

void NoticeHost::showNext()
{
    if (m_queue.isEmpty()) {
        // The last notice's text stays in m_current; only the visible flag tells that nothing is
        // shown.
        emit currentChanged();
        return;
    }
    m_current = m_queue.dequeue();
    m_visible = true;
    m_timer.start();
    emit currentChanged();
}

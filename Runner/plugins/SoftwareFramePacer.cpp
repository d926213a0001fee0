#include "SoftwareFramePacer.h"

#include <QEvent>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

namespace {

qint64 monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Sleeps with the least timer slack: the default 50 us would land every frame that much past its slot.
void sleepUntil(qint64 atNs)
{
    const timespec at{time_t(atNs / 1'000'000'000), long(atNs % 1'000'000'000)};
    const int slack = prctl(PR_GET_TIMERSLACK);
    prctl(PR_SET_TIMERSLACK, 1);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    if (slack > 0)
        prctl(PR_SET_TIMERSLACK, slack);
}

} // namespace

qint64 FramePacing::startAt(qint64 nowNs) const
{
    if (!m_hasShown)
        return nowNs;
    return std::max(nowNs, m_lastSlotNs + m_periodNs - m_frameTimeNs - kStartMarginNs);
}

qint64 FramePacing::presentAt(qint64 nowNs)
{
    const qint64 slot = m_lastSlotNs + m_periodNs;
    const qint64 at = m_hasShown && nowNs < slot ? slot : nowNs;
    m_hasShown = true;
    m_lastSlotNs = at;
    return at;
}

void FramePacing::noteFrameTime(qint64 durationNs)
{
    m_frameTimeNs =
        durationNs >= m_frameTimeNs ? durationNs : m_frameTimeNs - (m_frameTimeNs - durationNs) / 32;
}

qint64 FramePacing::periodForRefreshRate(qreal hz)
{
    if (!(hz >= 20 && hz <= 1000))
        hz = 60;
    return qint64(1e9 / hz);
}

SoftwareFramePacer::SoftwareFramePacer(QQuickWindow& window)
    : QObject(&window)
    , m_window(window)
    , m_pacing(FramePacing::periodForRefreshRate(0))
{
    // Frames are coalesced here now, so the platform's wait of 5 ms between an update request and the
    // frame would only take time from the frame. Read once, at the process's first update request.
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    followScreen();
    connect(&window, &QWindow::screenChanged, this, &SoftwareFramePacer::followScreen);

    m_deferredStart.setSingleShot(true);
    m_deferredStart.setTimerType(Qt::PreciseTimer);
    connect(&m_deferredStart, &QTimer::timeout, &window, &QWindow::requestUpdate);
    window.installEventFilter(this);
    // Emitted on the thread that paints, after the frame is painted and before it is flushed.
    connect(&window, &QQuickWindow::afterRendering, this, &SoftwareFramePacer::holdUntilSlot,
            Qt::DirectConnection);
}

bool SoftwareFramePacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window || event->type() != QEvent::UpdateRequest)
        return false;
    const qint64 now = monotonicNow();
    const qint64 waitMs = (m_pacing.startAt(now) - now) / 1'000'000;
    if (waitMs >= 1) {
        // Asked again when the timer fires; the render loop still has the update pending.
        m_deferredStart.start(int(waitMs));
        return true;
    }
    m_deferredStart.stop();
    m_frameStartedAt = now;
    return false;
}

void SoftwareFramePacer::followScreen()
{
    const QScreen* screen = m_window.screen();
    m_pacing.setPeriodNs(FramePacing::periodForRefreshRate(screen ? screen->refreshRate() : 0));
}

void SoftwareFramePacer::holdUntilSlot()
{
    const qint64 now = monotonicNow();
    // Frames the render loop draws by itself (a window exposed, a grab) had no update request to time.
    if (m_frameStartedAt != 0)
        m_pacing.noteFrameTime(now - m_frameStartedAt);
    m_frameStartedAt = 0;
    const qint64 at = m_pacing.presentAt(now);
    if (at > now)
        sleepUntil(at);
}

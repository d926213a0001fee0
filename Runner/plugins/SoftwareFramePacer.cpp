#include "SoftwareFramePacer.h"

#include "core/logging/MonotonicClock.h"

#include <QEvent>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

namespace {

// Sleeps on the clock of monotonicNanoseconds(), with the least timer slack: the default 50 us would
// land every frame that much past its slot.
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
    const qint64 estimate = frameTimeEstimateNs();
    // Frames of two periods or more meet no slot: their updates are only gathered, as Qt's timer does.
    // Shorter ones start as late as their slot allows, and a frame close to a period at once.
    if (estimate >= 2 * m_periodNs)
        return std::max(nowNs, m_lastSlotNs + kGatherNs);
    return std::max(nowNs, m_lastSlotNs + m_periodNs - estimate - kStartMarginNs);
}

qint64 FramePacing::presentAt(qint64 nowNs)
{
    const qint64 slot = m_lastSlotNs + m_periodNs;
    const bool held = m_hasShown && nowNs < slot;
    const qint64 at = held ? slot : nowNs;
    m_hasShown = true;
    m_lastSlotNs = at;
    return at;
}

void FramePacing::noteFrameTime(qint64 durationNs)
{
    m_recentFrameTimes[std::size_t(m_nextFrameTime)] = durationNs;
    m_nextFrameTime = (m_nextFrameTime + 1) % kRecentFrames;
}

qint64 FramePacing::frameTimeEstimateNs() const
{
    return *std::max_element(m_recentFrameTimes.begin(), m_recentFrameTimes.end());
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
    // The pacer gathers updates itself now (FramePacing::kGatherNs), so the platform's own wait of 5 ms
    // between an update request and the frame would only take time from the frame. Read once, at the
    // process's first update request; set here before the start-up's other threads exist.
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
    const qint64 now = monotonicNanoseconds();
    const qint64 waitNs = m_pacing.startAt(now) - now;
    if (waitNs >= 1'000'000) {
        // Asked again when the timer fires; the render loop keeps the update pending meanwhile.
        m_deferredStart.start(int(waitNs / 1'000'000));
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
    const qint64 now = monotonicNanoseconds();
    // Frames the render loop draws by itself (a window exposed, a grab) had no update request to time.
    if (m_frameStartedAt != 0)
        m_pacing.noteFrameTime(now - m_frameStartedAt);
    m_frameStartedAt = 0;
    const qint64 at = m_pacing.presentAt(now);
    if (at > now)
        sleepUntil(at);
}

#include "SoftwareFramePacer.h"

#include <QQuickWindow>
#include <QScreen>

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

qint64 FramePacing::presentAt(qint64 nowNs)
{
    const qint64 slot = m_lastSlotNs + m_periodNs;
    const qint64 at = m_hasShown && nowNs < slot ? slot : nowNs;
    m_hasShown = true;
    m_lastSlotNs = at;
    return at;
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
    // Emitted on the thread that paints, after the frame is painted and before it is flushed.
    connect(&window, &QQuickWindow::afterRendering, this, &SoftwareFramePacer::holdUntilSlot,
            Qt::DirectConnection);
}

void SoftwareFramePacer::followScreen()
{
    const QScreen* screen = m_window.screen();
    m_pacing.setPeriodNs(FramePacing::periodForRefreshRate(screen ? screen->refreshRate() : 0));
}

void SoftwareFramePacer::holdUntilSlot()
{
    const qint64 now = monotonicNow();
    const qint64 at = m_pacing.presentAt(now);
    if (at > now)
        sleepUntil(at);
}

#include "PacedIncubation.h"

#include "SoftwareFramePacer.h"
#include "core/logging/MonotonicClock.h"

#include <QQuickWindow>

namespace {

constexpr qint64 kMs = 1'000'000;
// What a turn leaves before the frame's start: building one object can take a while past the deadline.
constexpr qint64 kTurnMarginNs = 1 * kMs;

} // namespace

PacedIncubation::PacedIncubation(QQuickWindow& window, const FramePacing& pacing)
    : QObject(&window)
    , m_pacing(pacing)
{
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setTimerType(Qt::PreciseTimer);
    connect(&m_nextTurn, &QTimer::timeout, this, &PacedIncubation::takeTurn);
    // Just after a frame is shown the most time is left before the next one starts.
    connect(&window, &QQuickWindow::frameSwapped, this, [this] {
        if (incubatingObjectCount() > 0)
            m_nextTurn.start(0);
    });
}

void PacedIncubation::incubatingObjectCountChanged(int count)
{
    if (count > 0 && !m_nextTurn.isActive())
        m_nextTurn.start(0);
}

void PacedIncubation::takeTurn()
{
    if (incubatingObjectCount() == 0)
        return;
    const qint64 spareMs = (m_pacing.spareTimeNs(monotonicNanoseconds()) - kTurnMarginNs) / kMs;
    if (spareMs >= 1) {
        incubateFor(int(spareMs));
        if (incubatingObjectCount() > 0)
            m_nextTurn.start(0);
        return;
    }
    // No time before the next frame: the frame shown wakes this up, or a period without one.
    m_nextTurn.start(int(m_pacing.periodNs() / kMs));
}

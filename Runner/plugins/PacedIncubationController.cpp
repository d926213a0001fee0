#include "PacedIncubationController.h"

#include "SoftwareFramePacer.h"
#include "core/logging/MonotonicClock.h"

#include <QQuickWindow>

#include <algorithm>

PacedIncubationController::PacedIncubationController(QQuickWindow& window, const FramePacing& pacing)
    : QObject(&window)
    , m_pacing(pacing)
{
    m_next.setSingleShot(true);
    m_next.setTimerType(Qt::PreciseTimer);
    connect(&m_next, &QTimer::timeout, this, &PacedIncubationController::incubate);
    // A frame just shown leaves the most time before the next one starts.
    connect(&window, &QQuickWindow::frameSwapped, this, [this] {
        if (incubatingObjectCount() > 0)
            runSoon(0);
    });
}

void PacedIncubationController::incubatingObjectCountChanged(int count)
{
    if (count == 0) {
        m_next.stop();
        return;
    }
    if (!m_next.isActive()) {
        // Time spent waiting counts from the first object, not from a run long ago.
        if (m_lastRunNs == 0 || monotonicNanoseconds() - m_lastRunNs > kStarvationNs)
            m_lastRunNs = monotonicNanoseconds();
        runSoon(0);
    }
}

void PacedIncubationController::incubate()
{
    const qint64 now = monotonicNanoseconds();
    const qint64 thirdOfPeriodMs = std::max<qint64>(1, m_pacing.periodNs() / 3 / 1'000'000);
    qint64 budgetMs = m_pacing.incubationBudgetNs(now) / 1'000'000;
    if (budgetMs < 1 && now - m_lastRunNs >= kStarvationNs)
        budgetMs = thirdOfPeriodMs;
    if (budgetMs >= 1) {
        incubateFor(int(budgetMs));
        m_lastRunNs = monotonicNanoseconds();
    }
    // The next frame shown calls again; without one, this looks again after a pause that lets other
    // events in, as Qt's controller waits between its runs.
    if (incubatingObjectCount() > 0)
        runSoon(int(thirdOfPeriodMs));
}

void PacedIncubationController::runSoon(int afterMs)
{
    if (m_next.isActive() && m_next.remainingTime() <= afterMs)
        return;
    m_next.start(afterMs);
}

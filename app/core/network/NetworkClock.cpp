/*
 * Supplies wall time from QDateTime and monotonic time from the start point of a freshly started
 * timer.
 */
#include "NetworkClock.h"

#include <QElapsedTimer>

NetworkClock NetworkClock::system()
{
    return {[] { return QDateTime::currentMSecsSinceEpoch(); },
            [] {
                QElapsedTimer timer;
                timer.start();
                return timer.msecsSinceReference();
            }};
}

#pragma once

#include <QDateTime>

#include <functional>

// The two clocks of the provider services, replaceable so tests control time stamps and budgets.
struct NetworkClock {
    std::function<qint64()> epochMs;  // wall time: stored time stamps and subscription expiry
    std::function<qint64()> steadyMs; // monotonic: time-out budgets

    static NetworkClock system();

    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(epochMs(), Qt::UTC); }
};

/*
 * Runs a release function once navigation has settled, restarting one timer on each push, replace,
 * reset or pop.
 */
#include "HeapReleaseAfterNavigation.h"

#include "core/navigation/Navigator.h"
#include "core/platform/HeapRelease.h"

#include <QPointer>
#include <QQmlEngine>

HeapReleaseAfterNavigation::HeapReleaseAfterNavigation(Navigator& navigator, std::chrono::milliseconds quiet,
                                                       std::function<void()> release, QObject* parent,
                                                       std::shared_ptr<Clock> clock)
    : QObject(parent)
    , m_clock(std::move(clock))
{
    // Every change starts the quiet period again, so a burst of changes releases once.
    const auto restart = [this, quiet, release = std::move(release)] {
        // Replaces the timer before it: with a quiet period of 3 s, changes at 0 s and 2 s release
        // at about 5 s.
        m_quiet = m_clock->startTimer(quiet, release);
    };
    connect(&navigator, &Navigator::pushed, this, restart);
    connect(&navigator, &Navigator::replaced, this, restart);
    connect(&navigator, &Navigator::reset, this, restart);
    connect(&navigator, &Navigator::popped, this, restart);
}

void HeapReleaseAfterNavigation::install(QQmlEngine& engine, QObject& owner)
{
    // The engine may be gone when the timer fires; the heap release then still runs.
    const auto release = [engine = QPointer<QQmlEngine>(&engine)] {
        if (engine) {
            engine->trimComponentCache();
            engine->collectGarbage();
        }
        releaseFreedHeapLater();
    };
    // The owner deletes this object as its QObject parent, which also ends the connections.
    new HeapReleaseAfterNavigation(Navigator::instance(), kQuiet, release, &owner);
}

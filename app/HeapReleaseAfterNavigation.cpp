#include "HeapReleaseAfterNavigation.h"

#include "core/navigation/Navigator.h"
#include "core/platform/HeapRelease.h"

#include <QPointer>
#include <QQmlEngine>

HeapReleaseAfterNavigation::HeapReleaseAfterNavigation(Navigator& navigator, std::chrono::milliseconds quiet,
                                                       std::function<void()> release, QObject* parent)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quiet);
    connect(&m_quiet, &QTimer::timeout, this, std::move(release));
    // Every change starts the quiet period again, so a burst of changes releases once.
    const auto restart = [this] { m_quiet.start(); };
    connect(&navigator, &Navigator::pushed, this, restart);
    connect(&navigator, &Navigator::replaced, this, restart);
    connect(&navigator, &Navigator::reset, this, restart);
    connect(&navigator, &Navigator::popped, this, restart);
}

void HeapReleaseAfterNavigation::install(QQmlEngine& engine, QObject& owner)
{
    const auto release = [engine = QPointer<QQmlEngine>(&engine)] {
        if (engine) {
            engine->trimComponentCache();
            engine->collectGarbage();
        }
        releaseFreedHeapLater();
    };
    new HeapReleaseAfterNavigation(Navigator::instance(), kQuiet, release, &owner);
}

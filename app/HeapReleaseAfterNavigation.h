#pragma once

#include "core/async/Clock.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class Navigator;
class QQmlEngine;

// Hands freed heap back to the system once the pages have been quiet for a while after a change: a
// screen's first load (whole-catalogue lists, pictures, the previous page's teardown) frees far more than
// it keeps, and glibc would hold that for the life of the process.
class HeapReleaseAfterNavigation : public QObject {
public:
    static constexpr std::chrono::seconds kQuiet{3};

    HeapReleaseAfterNavigation(Navigator& navigator, std::chrono::milliseconds quiet,
                               std::function<void()> release, QObject* parent,
                               std::shared_ptr<Clock> clock = Clock::system());

    // The app's own: the views' unused components and script objects go first, then every arena's free
    // pages, off the UI thread.
    static void install(QQmlEngine& engine, QObject& owner);

private:
    std::shared_ptr<Clock> m_clock;
    std::unique_ptr<ClockTimer> m_quiet; // the quiet period running since the last change
};

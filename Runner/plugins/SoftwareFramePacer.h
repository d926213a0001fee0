#pragma once

#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <array>

class QQuickWindow;

// When a frame is drawn and when it goes to the screen. A window drawn without a GPU has no swap that
// waits for the display: each frame reaches the screen the moment it is painted, so a scroll whose frames
// take 3 ms and then 7 ms moves in uneven steps. Showing an early frame one refresh period after the one
// before gives the even steps a GPU's swap gives; a late frame, or the first after a pause, is never held.
// An early frame is also started late, just in time for its slot, so that the time it would be held stays
// with the UI thread's other work and the frame shows the newest state.
class FramePacing {
public:
    explicit FramePacing(qint64 periodNs)
        : m_periodNs(periodNs)
    {
    }

    // When a frame asked for at `nowNs` should start: as late as its slot allows, given how long frames
    // have been taking, and never before now. While frames take two periods or more (the first frames,
    // a screen being built), no sooner than kGatherNs after the last one instead.
    qint64 startAt(qint64 nowNs) const;

    // The time a frame finished at `nowNs` is shown; slots follow each other by one period from the last
    // one, so a late wake-up does not push the frames after it back. Late frames and the first after a
    // pause are shown at once; an early one always waits for its slot, as a GPU's swap waits for the
    // display, however early it is: shown at once, it would share a refresh with the frame before.
    qint64 presentAt(qint64 nowNs);

    // How long a frame took from its start to its end. The estimate is the longest of the last
    // kRecentFrames, so one quick frame does not make the next start too late.
    void noteFrameTime(qint64 durationNs);
    qint64 frameTimeEstimateNs() const;

    qint64 periodNs() const { return m_periodNs; }
    void setPeriodNs(qint64 periodNs) { m_periodNs = periodNs; }

    // The period of a screen refreshing `hz` times a second; 60 Hz when the screen does not say or says
    // something no display does.
    static qint64 periodForRefreshRate(qreal hz);

    // What a frame's start keeps in hand beyond the estimate: timers wake up to a millisecond late, and
    // Qt's incubation (asynchronous loaders, a view's cells beyond its edge) can hold the UI thread for
    // several ms just before a start.
    static constexpr qint64 kStartMarginNs = 6'000'000;
    static constexpr int kRecentFrames = 16;
    // While frames are slow, updates asked for this soon after the last frame wait and are drawn as one,
    // as Qt's own update timer gathers them.
    static constexpr qint64 kGatherNs = 5'000'000;

private:
    qint64 m_periodNs;
    bool m_hasShown = false;
    qint64 m_lastSlotNs = 0;
    std::array<qint64, kRecentFrames> m_recentFrameTimes{};
    int m_nextFrameTime = 0;
};

// Paces the frames of a window drawn with the software scene graph, whose render loop paints and flushes
// on the UI thread: it puts off an early update request until just before its slot, and holds the painted
// frame, before the flush, for what remains.
class SoftwareFramePacer : public QObject {
public:
    explicit SoftwareFramePacer(QQuickWindow& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followScreen();
    void holdUntilSlot();

    QQuickWindow& m_window;
    FramePacing m_pacing;
    QTimer m_deferredStart;
    qint64 m_frameStartedAt = 0;
};

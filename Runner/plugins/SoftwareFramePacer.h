#pragma once

#include <QObject>
#include <QtGlobal>

class QQuickWindow;

// When a finished frame goes to the screen. A window drawn without a GPU has no swap that waits for the
// display: each frame reaches the screen the moment it is painted, so a scroll whose frames take 3 ms and
// then 7 ms moves in uneven steps. Holding an early frame until one refresh period after the one before
// gives the even steps a GPU's swap gives; a late frame, or the first after a pause, is never held.
class FramePacing {
public:
    explicit FramePacing(qint64 periodNs)
        : m_periodNs(periodNs)
    {
    }

    // The time a frame finished at `nowNs` is shown; slots follow each other by one period from the last
    // one, so a late wake-up does not push the frames after it back.
    qint64 presentAt(qint64 nowNs);

    qint64 periodNs() const { return m_periodNs; }
    void setPeriodNs(qint64 periodNs) { m_periodNs = periodNs; }

    // The period of a screen refreshing `hz` times a second; 60 Hz when the screen does not say or says
    // something no display does.
    static qint64 periodForRefreshRate(qreal hz);

private:
    qint64 m_periodNs;
    bool m_hasShown = false;
    qint64 m_lastSlotNs = 0;
};

// Paces the frames of a window drawn with the software scene graph, whose render loop paints and flushes
// on the UI thread: it holds each painted frame, before the flush, until its slot. Built before any other
// thread starts: it sets the platform's update wait in the environment.
class SoftwareFramePacer : public QObject {
public:
    explicit SoftwareFramePacer(QQuickWindow& window);

private:
    void followScreen();
    void holdUntilSlot();

    QQuickWindow& m_window;
    FramePacing m_pacing;
};

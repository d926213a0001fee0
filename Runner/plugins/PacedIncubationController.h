#pragma once

#include <QObject>
#include <QQmlIncubationController>
#include <QTimer>
#include <QtGlobal>

class FramePacing;
class QQuickWindow;

// Builds asynchronously created objects (loaders, a view's cells beyond its edge) on the UI thread in the
// time a paced window leaves between frames. Qt's own controller, for a window painted on the UI thread,
// builds in 10 ms runs at whatever time they fall, so a run that begins just before a frame's start
// makes the frame late. Objects waiting longer than kStarvationNs get a third of a period at the next
// chance, so frames that fill their periods never keep a loader from finishing.
class PacedIncubationController : public QObject, public QQmlIncubationController {
public:
    PacedIncubationController(QQuickWindow& window, const FramePacing& pacing);

    static constexpr qint64 kStarvationNs = 50'000'000;

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    void incubate();
    void runSoon(int afterMs);

    const FramePacing& m_pacing;
    QTimer m_next;
    qint64 m_lastRunNs = 0;
};

#pragma once

#include <QObject>
#include <QQmlIncubationController>
#include <QTimer>

class FramePacing;
class QQuickWindow;

// Builds the views' asynchronously created objects (delegates ahead of a scrolled list, asynchronous
// loaders) in the UI thread's spare time between paced frames. Qt's own controller for a window drawn
// on the UI thread builds in fixed 10 ms batches, and a batch that lands just before a frame's start
// makes that frame late.
class PacedIncubation : public QObject, public QQmlIncubationController {
public:
    PacedIncubation(QQuickWindow& window, const FramePacing& pacing);

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    void takeTurn();

    const FramePacing& m_pacing;
    QTimer m_nextTurn;
};

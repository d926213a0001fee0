#pragma once

#include "core/async/Clock.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class PlayerControls;

// What a full-screen player shows over its picture, and when: the control overlay with its 5 s auto-hide,
// the single and double taps, the keys, the seek mark and the shortcuts help. Its actions go to the
// page's PlayerControls, which say through their signals when the overlay should show or step aside.
// A page's controller owns it beside the controls and must drop it first.
class PlayerOverlay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A player screen's controller owns its overlay")
    Q_PROPERTY(bool showControls READ showControls NOTIFY overlayChanged)
    Q_PROPERTY(int seekFeedbackSerial READ seekFeedbackSerial NOTIFY overlayChanged)
    Q_PROPERTY(int seekFeedbackSeconds READ seekFeedbackSeconds NOTIFY overlayChanged) // 0: no mark shown

public:
    explicit PlayerOverlay(PlayerControls& controls, QObject* parent = nullptr);

    // Starts the auto-hide; the controls are shown when the screen opens.
    void start();

    bool showControls() const { return m_showControls; }
    int seekFeedbackSerial() const { return m_seekFeedbackSerial; }
    int seekFeedbackSeconds() const { return m_seekFeedbackSeconds; }

    Q_INVOKABLE void showControlsNow();
    Q_INVOKABLE void singleTap();
    Q_INVOKABLE void doubleTapDown(double x);
    // `width`: the laid-out width of the screen (or the window's while it has none).
    Q_INVOKABLE void doubleTap(double width);
    // A key press from the view; true when the key is bound here (the view then accepts it).
    Q_INVOKABLE bool handleKey(int key, int modifiers);

    Q_INVOKABLE void openShortcutsHelp();
    Q_INVOKABLE void shortcutsHelpClosed();
    // [{keys, text}] in the interface language, for the player's kind.
    Q_INVOKABLE QVariantList helpRows() const;

signals:
    void overlayChanged(); // showControls, the seek mark
    void shortcutsHelpRequested();
    // A single tap hid the overlay (not the auto-hide): the live player's channel panel closes with it.
    void hiddenByTap();

private:
    bool closed() const;
    void setShown(bool shown);
    void startControlsTimer();
    void showSeekFeedback(int seconds);
    void stayShown();
    void stop();

    QPointer<PlayerControls> m_controls;
    std::shared_ptr<Clock> m_clock;
    std::unique_ptr<ClockTimer> m_controlsTimer;
    std::unique_ptr<ClockTimer> m_seekFeedbackTimer;
    bool m_showControls = true;
    int m_seekFeedbackSerial = 0;
    int m_seekFeedbackSeconds = 0;
    std::optional<double> m_lastDoubleTapX;
};

/*
 * Decides when the controls and the seek mark lie over the picture, and turns taps and keys into
 * calls on PlayerControls. That object answers through signals, so a seek asked for here comes
 * back as seekMarked before its mark appears. Two one-shot timers, one for hiding the controls and
 * one for clearing the mark, are held as members; dropping a timer is how a pending change is
 * called off. Views follow the state through the single overlayChanged signal.
 */
#include "PlayerOverlay.h"

#include "PlayerControlTexts.h"
#include "PlayerControls.h"
#include "PlayerShortcuts.h"
#include "core/localization/AppStrings.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kControlsShownFor = 5s;
constexpr auto kSeekFeedbackShownFor = 720ms;
constexpr auto kRelativeSeek = 10s;

} // namespace

PlayerOverlay::PlayerOverlay(PlayerControls& controls, QObject* parent)
    : QObject(parent)
    , m_controls(&controls)
    , m_clock(controls.sharedClock())
{
    connect(&controls, &PlayerControls::overlayWanted, this, &PlayerOverlay::showControlsNow);
    connect(&controls, &PlayerControls::seekMarked, this, &PlayerOverlay::showSeekFeedback);
    connect(&controls, &PlayerControls::playbackEnded, this, &PlayerOverlay::stayShown);
    connect(&controls, &PlayerControls::closed, this, &PlayerOverlay::stop);
}

void PlayerOverlay::start()
{
    startControlsTimer();
}

bool PlayerOverlay::closed() const
{
    // The QPointer turns null once the controls are destroyed, so that test must come before the
    // isClosed call.
    return !m_controls || m_controls->isClosed();
}

void PlayerOverlay::setShown(bool shown)
{
    if (m_showControls == shown)
        return;
    m_showControls = shown;
    emit overlayChanged();
}

void PlayerOverlay::startControlsTimer()
{
    // Storing the new timer replaces the running one, so the five seconds count from the latest
    // call: shown at 0 s and again at 3 s, the controls hide at 8 s.
    m_controlsTimer = m_clock->startTimer(kControlsShownFor, [this] {
        m_controlsTimer.reset();
        if (!closed())
            setShown(false);
    });
}

void PlayerOverlay::showControlsNow()
{
    if (closed())
        return;
    setShown(true);
    startControlsTimer();
}

// The last picture of an ended item stays with the controls over it, until the user moves on.
void PlayerOverlay::stayShown()
{
    m_controlsTimer.reset();
    setShown(true);
}

void PlayerOverlay::stop()
{
    m_controlsTimer.reset();
    m_seekFeedbackTimer.reset();
}

void PlayerOverlay::singleTap()
{
    if (m_showControls) {
        m_controlsTimer.reset();
        setShown(false);
        emit hiddenByTap();
    } else {
        showControlsNow();
    }
}

void PlayerOverlay::doubleTapDown(double x)
{
    m_lastDoubleTapX = x;
}

void PlayerOverlay::doubleTap(double width)
{
    if (closed())
        return;
    // The double tap itself brings only the width; its place comes from the preceding
    // doubleTapDown. With none recorded the middle is taken, 600 for a width of 1200.
    const double x = m_lastDoubleTapX.value_or(width / 2);
    // Where the variant has no seeking, the tap's place is ignored and a double tap anywhere
    // toggles play and pause.
    switch (m_controls->seeking() ? playerDoubleTapZoneForPosition(x, width) : PlayerDoubleTapZone::center) {
    case PlayerDoubleTapZone::backward:
        m_controls->seekRelativeTask(-kRelativeSeek);
        break;
    case PlayerDoubleTapZone::forward:
        m_controls->seekRelativeTask(kRelativeSeek);
        break;
    case PlayerDoubleTapZone::center:
        m_controls->togglePlayPauseTask();
        break;
    }
}

bool PlayerOverlay::handleKey(int key, int modifiers)
{
    if (!m_controls)
        return false;
    PlayerControls& controls = *m_controls;
    const std::optional<PlayerAction> action =
        playerActionForKey(key, Qt::KeyboardModifiers(modifiers), controls.variant().shortcuts);
    if (!action)
        return false;
    switch (*action) {
    case PlayerAction::PlayPause:
        controls.togglePlayPause();
        break;
    case PlayerAction::ToggleMute:
        controls.toggleMute();
        break;
    case PlayerAction::SeekBackward:
        controls.seekRelativeTask(-kRelativeSeek);
        break;
    case PlayerAction::SeekForward:
        controls.seekRelativeTask(kRelativeSeek);
        break;
    case PlayerAction::PreviousItem:
        controls.previousItem();
        break;
    case PlayerAction::NextItem:
        controls.nextItem();
        break;
    case PlayerAction::ToggleFullscreen:
        controls.toggleFullscreen();
        break;
    case PlayerAction::Exit:
        controls.exitPlayer();
        break;
    case PlayerAction::ShowHelp:
        openShortcutsHelp();
        break;
    }
    return true;
}

// A relative seek hides the controls and pops the mark in; the mark clears 720 ms after the last seek.
void PlayerOverlay::showSeekFeedback(int seconds)
{
    m_controlsTimer.reset();
    m_seekFeedbackTimer.reset();
    // Set directly instead of through setShown, so that hiding the controls and showing the mark
    // reach the view in one overlayChanged.
    m_showControls = false;
    // Two seeks of 10 seconds in a row leave the seconds at 10, but the serial goes from 1 to 2,
    // which lets the view tell them apart.
    ++m_seekFeedbackSerial;
    m_seekFeedbackSeconds = seconds;
    emit overlayChanged();
    m_seekFeedbackTimer = m_clock->startTimer(kSeekFeedbackShownFor, [this] {
        m_seekFeedbackTimer.reset();
        if (closed())
            return;
        m_seekFeedbackSeconds = 0;
        emit overlayChanged();
    });
}

void PlayerOverlay::openShortcutsHelp()
{
    if (closed())
        return;
    // Closing the help goes through showControlsNow, which starts the countdown afresh.
    m_controlsTimer.reset(); // the controls stay while the help is read
    emit shortcutsHelpRequested();
}

void PlayerOverlay::shortcutsHelpClosed()
{
    showControlsNow();
}

QVariantList PlayerOverlay::helpRows() const
{
    QVariantList rows;
    if (!m_controls)
        return rows;
    const AppStrings strings = AppStrings::of();
    for (const PlayerShortcutHelpRow& row : playerShortcutHelpRows(m_controls->variant().shortcuts))
        rows.append(QVariantMap{{QStringLiteral("keys"), row.keys},
                                {QStringLiteral("text"), strings._text(row.textKey)}});
    return rows;
}

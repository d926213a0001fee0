/*
 * Maps key presses to player actions and lists the same shortcuts for the help. Both functions
 * take the offer of the current player, so a key and its help row appear or vanish together. The
 * bindings and the rows are two separate lists: a changed binding needs a change in both.
 */
#include "PlayerShortcuts.h"

std::optional<PlayerAction> playerActionForKey(int key, Qt::KeyboardModifiers modifiers,
                                               const PlayerShortcutOffer& offer)
{
    // Without this a keypad key would fail the NoModifier test below and do nothing.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    // "?" arrives as the question mark with Shift (or as Shift and slash on some layouts).
    if (held == Qt::ShiftModifier)
        return key == Qt::Key_Question || key == Qt::Key_Slash ? std::optional(PlayerAction::ShowHelp)
                                                               : std::nullopt;
    // Shift alone has returned above; this stops combinations such as Control+F, which must not
    // toggle fullscreen.
    if (held != Qt::NoModifier)
        return std::nullopt;

    // An action the player does not offer gives none, as an unbound key does: Left without seeking
    // is simply not handled here.
    const auto offered = [](bool offeredHere, PlayerAction action) {
        return offeredHere ? std::optional(action) : std::nullopt;
    };
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_K:
    case Qt::Key_MediaTogglePlayPause:
    // Play and Pause are no separate commands: both ask for the same toggle as Space.
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
        return PlayerAction::PlayPause;
    case Qt::Key_M:
    case Qt::Key_VolumeMute:
        return PlayerAction::ToggleMute;
    case Qt::Key_Left:
    case Qt::Key_J:
    case Qt::Key_AudioRewind:
        return offered(offer.seeking, PlayerAction::SeekBackward);
    case Qt::Key_Right:
    case Qt::Key_L:
    case Qt::Key_AudioForward:
        return offered(offer.seeking, PlayerAction::SeekForward);
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return offered(offer.itemNavigation, PlayerAction::PreviousItem);
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return offered(offer.itemNavigation, PlayerAction::NextItem);
    case Qt::Key_F:
        return PlayerAction::ToggleFullscreen;
    case Qt::Key_Escape:
        return PlayerAction::Exit;
    case Qt::Key_F1:
        return PlayerAction::ShowHelp;
    default:
        return std::nullopt;
    }
}

QList<PlayerShortcutHelpRow> playerShortcutHelpRows(const PlayerShortcutOffer& offer)
{
    // The second value is a text key, not shown text, so whoever displays the rows has to look it
    // up.
    QList<PlayerShortcutHelpRow> rows{{QStringLiteral("Space / K"), QStringLiteral("play_pause")}};
    if (offer.seeking) {
        rows.append({QStringLiteral("\u2190 / J"), QStringLiteral("rewind_10_seconds")});
        rows.append({QStringLiteral("\u2192 / L"), QStringLiteral("forward_10_seconds")});
    }
    rows.append({QStringLiteral("M"), QStringLiteral("mute_unmute")});
    if (offer.itemNavigation) {
        rows.append({QStringLiteral("\u2191 / Page Up"), QStringLiteral("previous_channel_or_episode")});
        rows.append({QStringLiteral("\u2193 / Page Down"), QStringLiteral("next_channel_or_episode")});
    }
    rows.append({QStringLiteral("F"), QStringLiteral("toggle_fullscreen")});
    rows.append({QStringLiteral("Esc"), QStringLiteral("exit_player")});
    rows.append({QStringLiteral("? / F1"), QStringLiteral("keyboard_shortcuts")});
    return rows;
}

#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

// What a key of the player screens asks for.
enum class PlayerAction {
    PlayPause,
    ToggleMute,
    SeekBackward,
    SeekForward,
    PreviousItem,
    NextItem,
    ToggleFullscreen,
    Exit,
    ShowHelp,
};

// Which optional actions a player offers: the live player no seeking, the movie player no items.
struct PlayerShortcutOffer {
    bool seeking = false;
    bool itemNavigation = false;

    bool operator==(const PlayerShortcutOffer&) const = default;
};

// The action of one key press: a single key without Control, Alt, Meta or Shift (the help's "?" is
// Shift with slash); the keypad flag (Num Lock) does not matter and a held key repeats its action. None
// for a key that is not bound or whose action the player does not offer.
std::optional<PlayerAction> playerActionForKey(int key, Qt::KeyboardModifiers modifiers,
                                               const PlayerShortcutOffer& offer);

// One row of the shortcuts help: the keys as shown and the text key of the action.
struct PlayerShortcutHelpRow {
    QString keys;
    QString textKey;

    bool operator==(const PlayerShortcutHelpRow&) const = default;
};

// The help rows in their order; the media keys are bound but not listed.
QList<PlayerShortcutHelpRow> playerShortcutHelpRows(const PlayerShortcutOffer& offer);

/*
 * Checks which action a key press gives and which rows the shortcut help lists, both depending on
 * what the player offers. The offer is passed to playerActionForKey() and playerShortcutHelpRows()
 * alike, so a shortcut that an offer lacks should be missing from both results. Each test reads
 * its cases from a _data table, and nullopt as the expected action means that the key does
 * nothing.
 */
#include "PlayerShortcuts.h"

#include <QtTest>

// QTest::addColumn and QFETCH carry values through Qt's metatype system, so these types are
// declared before the test tables use them.
Q_DECLARE_METATYPE(std::optional<PlayerAction>)
Q_DECLARE_METATYPE(PlayerShortcutOffer)

namespace {

// Seeking and item navigation are separate flags. A movie has only the first, live only the second
// and a series both, which lets the tables show that each flag controls its own keys and rows.
const PlayerShortcutOffer kMovie{.seeking = true, .itemNavigation = false};
const PlayerShortcutOffer kLive{.seeking = false, .itemNavigation = true};
const PlayerShortcutOffer kSeries{.seeking = true, .itemNavigation = true};

} // namespace

class PlayerShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    void keyGivesItsAction_data();
    void keyGivesItsAction();
    void helpListsTheOfferedRows_data();
    void helpListsTheOfferedRows();
};

void PlayerShortcutsTest::keyGivesItsAction_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<PlayerShortcutOffer>("offer");
    QTest::addColumn<std::optional<PlayerAction>>("action");

    // The modifiers travel as an int and are turned back into flags by the test. Because the
    // action parameter is an optional, a row can pass either a plain PlayerAction or std::nullopt,
    // and the value streamed still has the column's exact type.
    const auto row = [](const char* name, int key, Qt::KeyboardModifiers modifiers, PlayerShortcutOffer offer,
                        std::optional<PlayerAction> action) {
        QTest::newRow(name) << key << int(modifiers) << offer << action;
    };
    row("space plays or pauses", Qt::Key_Space, Qt::NoModifier, kMovie, PlayerAction::PlayPause);
    row("K plays or pauses", Qt::Key_K, Qt::NoModifier, kLive, PlayerAction::PlayPause);
    row("media play/pause key", Qt::Key_MediaTogglePlayPause, Qt::NoModifier, kMovie,
        PlayerAction::PlayPause);
    row("M mutes", Qt::Key_M, Qt::NoModifier, kMovie, PlayerAction::ToggleMute);
    row("system mute key", Qt::Key_VolumeMute, Qt::NoModifier, kLive, PlayerAction::ToggleMute);
    row("left seeks back", Qt::Key_Left, Qt::NoModifier, kMovie, PlayerAction::SeekBackward);
    row("J seeks back", Qt::Key_J, Qt::NoModifier, kSeries, PlayerAction::SeekBackward);
    row("media rewind seeks back", Qt::Key_AudioRewind, Qt::NoModifier, kMovie, PlayerAction::SeekBackward);
    row("right seeks forward", Qt::Key_Right, Qt::NoModifier, kMovie, PlayerAction::SeekForward);
    row("L seeks forward", Qt::Key_L, Qt::NoModifier, kMovie, PlayerAction::SeekForward);
    // The keypad flag only says where the key sits, so it must not block the arrows the way Ctrl,
    // Alt or Meta do.
    row("keypad left still seeks (Num Lock)", Qt::Key_Left, Qt::KeypadModifier, kMovie,
        PlayerAction::SeekBackward);
    row("keypad right still seeks (Num Lock)", Qt::Key_Right, Qt::KeypadModifier, kSeries,
        PlayerAction::SeekForward);
    // The key itself is bound, but the live offer has no seeking, so the result is the same as for
    // an unbound key.
    row("live ignores left", Qt::Key_Left, Qt::NoModifier, kLive, std::nullopt);
    row("live ignores right", Qt::Key_Right, Qt::NoModifier, kLive, std::nullopt);
    row("live up is the previous channel", Qt::Key_Up, Qt::NoModifier, kLive, PlayerAction::PreviousItem);
    row("live page down is the next channel", Qt::Key_PageDown, Qt::NoModifier, kLive,
        PlayerAction::NextItem);
    // The mirror of the live rows: without item navigation, Up and Page Down give nothing.
    row("movie ignores up", Qt::Key_Up, Qt::NoModifier, kMovie, std::nullopt);
    row("movie ignores page down", Qt::Key_PageDown, Qt::NoModifier, kMovie, std::nullopt);
    row("F toggles full screen", Qt::Key_F, Qt::NoModifier, kMovie, PlayerAction::ToggleFullscreen);
    row("Escape exits", Qt::Key_Escape, Qt::NoModifier, kMovie, PlayerAction::Exit);
    row("F1 shows help", Qt::Key_F1, Qt::NoModifier, kLive, PlayerAction::ShowHelp);
    // A typed question mark can arrive as the slash key with Shift or as Key_Question with Shift,
    // so both forms have to open the help.
    row("shift and slash show help", Qt::Key_Slash, Qt::ShiftModifier, kMovie, PlayerAction::ShowHelp);
    row("question mark with shift shows help", Qt::Key_Question, Qt::ShiftModifier, kMovie,
        PlayerAction::ShowHelp);
    row("slash alone does nothing", Qt::Key_Slash, Qt::NoModifier, kMovie, std::nullopt);
    row("ctrl+space refused", Qt::Key_Space, Qt::ControlModifier, kMovie, std::nullopt);
    // Shift is accepted for the help key but not ignored in general: F with Shift gives nothing.
    row("shift+F refused", Qt::Key_F, Qt::ShiftModifier, kMovie, std::nullopt);
    row("alt+left refused", Qt::Key_Left, Qt::AltModifier, kMovie, std::nullopt);
    row("meta+M refused", Qt::Key_M, Qt::MetaModifier, kMovie, std::nullopt);
    // Shift and slash alone would show the help; adding Ctrl cancels it, so the modifiers are
    // matched as a whole and not just tested for Shift.
    row("ctrl+shift+slash refused", Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier, kMovie,
        std::nullopt);
    row("unbound key", Qt::Key_X, Qt::NoModifier, kSeries, std::nullopt);
}

void PlayerShortcutsTest::keyGivesItsAction()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(PlayerShortcutOffer, offer);
    QFETCH(std::optional<PlayerAction>, action);

    // Optionals are compared, so a row with nullopt passes only if the function returns no action
    // at all.
    QCOMPARE(playerActionForKey(key, Qt::KeyboardModifiers(modifiers), offer), action);
}

void PlayerShortcutsTest::helpListsTheOfferedRows_data()
{
    QTest::addColumn<PlayerShortcutOffer>("offer");
    QTest::addColumn<QStringList>("textKeys");

    // The lists are compared in order, so moving a row in the help breaks these cases as well as
    // adding or dropping one. A movie has the nine rows of a series less the two for items.
    QTest::newRow("movie: seven rows, no items")
        << kMovie
        << QStringList{"play_pause",        "rewind_10_seconds", "forward_10_seconds", "mute_unmute",
                       "toggle_fullscreen", "exit_player",       "keyboard_shortcuts"};
    // Live drops the two seeking rows instead, which again leaves seven.
    QTest::newRow("live: seven rows, no seeking")
        << kLive
        << QStringList{
               "play_pause",        "mute_unmute", "previous_channel_or_episode", "next_channel_or_episode",
               "toggle_fullscreen", "exit_player", "keyboard_shortcuts"};
    QTest::newRow("series: all nine") << kSeries
                                      << QStringList{"play_pause",
                                                     "rewind_10_seconds",
                                                     "forward_10_seconds",
                                                     "mute_unmute",
                                                     "previous_channel_or_episode",
                                                     "next_channel_or_episode",
                                                     "toggle_fullscreen",
                                                     "exit_player",
                                                     "keyboard_shortcuts"};
}

void PlayerShortcutsTest::helpListsTheOfferedRows()
{
    QFETCH(PlayerShortcutOffer, offer);
    QFETCH(QStringList, textKeys);

    const QList<PlayerShortcutHelpRow> rows = playerShortcutHelpRows(offer);
    QStringList keys;
    for (const PlayerShortcutHelpRow& row : rows)
        keys.append(row.textKey);
    // This comes before the first() and last() calls below on purpose: a failed QCOMPARE leaves
    // the function, so an empty list never reaches them.
    QCOMPARE(keys, textKeys);
    // The first and last rows are the same for all three offers, so their key labels can be
    // checked here without a column of their own.
    QCOMPARE(rows.first().keys, QStringLiteral("Space / K"));
    QCOMPARE(rows.last().keys, QStringLiteral("? / F1"));
}

QTEST_GUILESS_MAIN(PlayerShortcutsTest)
#include "tst_player_shortcuts.moc"

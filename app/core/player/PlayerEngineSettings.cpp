/*
 * Pushes remembered playback choices into a running engine: tracks by polling until the engine
 * lists them, the subtitle delay as a single property write.
 */
#include "PlayerEngineSettings.h"

#include "MediaPlayer.h"
#include "core/logging/Logging.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

#include <array>
#include <chrono>

using namespace std::chrono_literals;

QCoro::Task<void> restoreRememberedPlayerTracks(std::function<bool()> stillWanted, MediaPlayer* player,
                                                RememberedPlayerTracks remembered)
{
    if (remembered.isEmpty())
        co_return;
    // The engine can be destroyed during any wait below; the QPointer then turns null, where the
    // raw pointer would dangle.
    const QPointer<MediaPlayer> engine(player);
    constexpr std::array<TrackType, 3> order{TrackType::audio, TrackType::subtitle, TrackType::video};
    std::array<bool, 3> done{};
    // A type with nothing remembered counts as done from the start. With only an audio id, `done`
    // begins as {false, true, true} and the loop ends once audio is selected.
    for (std::size_t i = 0; i < order.size(); ++i)
        done[i] = !remembered.forType(order[i]).has_value();

    for (int pass = 0; pass < 20; ++pass) {
        if (!stillWanted() || !engine)
            co_return;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (done[i])
                continue;
            // Refers into this coroutine's own copy of `remembered`, so it stays valid across the
            // await below.
            const QString& id = *remembered.forType(order[i]);
            const QList<MediaTrack> listed = engine->state().tracks(order[i]);
            const bool offered = std::any_of(listed.cbegin(), listed.cend(),
                                             [&id](const MediaTrack& track) { return track.id == id; });
            if (!offered)
                continue;
            co_await engine->selectTrack(order[i], id);
            done[i] = true;
            if (!engine)
                co_return;
        }
        if (std::all_of(done.cbegin(), done.cend(), [](bool typeDone) { return typeDone; }))
            co_return;
        // Twenty waits of 150 ms give the engine about 3 seconds to list the tracks.
        co_await QCoro::sleepFor(150ms);
    }
}

QString subtitleDelayText(int delayMilliseconds)
{
    // Dividing by 1000.0 keeps the fraction, and three decimals hold every whole millisecond: 250
    // gives "0.250".
    return QString::number(delayMilliseconds / 1000.0, 'f', 3);
}

QCoro::Task<void> applyPlayerSubtitleDelay(MediaPlayer* player, int delayMilliseconds)
{
    if (!player)
        co_return;
    try {
        co_await player->setEngineProperty(QStringLiteral("sub-delay"), subtitleDelayText(delayMilliseconds));
    } catch (const std::exception& error) {
        qCDebug(lcPlayer) << "The engine refused the subtitle delay:" << error.what();
    }
}

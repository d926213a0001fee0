// `quit-while-engine-loads <ms>`: quits that long after the media engine began to load beside the first
// screen. Fails (6) when the engine was ready before it was seen loading: the quit then tested nothing.
#include "Road.h"
#include "core/player/MediaEngine.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The load begins and ends between two of the driver's polls, so a timer of its own watches for it.
struct EngineWatch {
    QTimer poll;
    QElapsedTimer sinceLoadBegan;
    bool readyUnseen = false;
};

RoadScript quitWhileEngineLoads()
{
    auto watch = std::make_shared<EngineWatch>();
    watch->poll.setInterval(1);
    QObject::connect(&watch->poll, &QTimer::timeout, [state = watch.get()] {
        const MediaEngine& engine = MediaEngine::instance();
        if (engine.isLoading())
            state->sinceLoadBegan.start();
        else if (engine.isReady())
            state->readyUnseen = true;
        else
            return;
        state->poll.stop();
    });
    watch->poll.start();
    return {
        {QStringLiteral("quit while the engine loads"),
         [watch](RoadContext& road) {
             return watch->readyUnseen ||
                    (watch->sinceLoadBegan.isValid() &&
                     watch->sinceLoadBegan.elapsed() >= road.arguments.value(0).toInt());
         },
         [watch](RoadContext& road) {
             if (watch->readyUnseen) {
                 road.fail(6, QStringLiteral("the engine was ready before it was seen loading"));
                 return;
             }
             std::printf("quitting %lld ms into the engine's load, %s\n", watch->sinceLoadBegan.elapsed(),
                         MediaEngine::instance().isLoading() ? "still loading" : "loaded");
         }},
    };
}

} // namespace

CORVANE_ROAD("quit-while-engine-loads", quitWhileEngineLoads);

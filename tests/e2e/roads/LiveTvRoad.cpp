// `live-tv`, after `sign-in`: the live browser, a category, a channel whose preview opens (and shows a
// frame when the machine allows it within the preview's start-up time), and a second press on it that
// opens the full-screen player.
#include "Road.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaPlayer.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

QObject* browser(RoadContext& road)
{
    return road.topPage() == Pages::liveBrowser() ? road.controller("LiveBrowserController") : nullptr;
}

// The page is loaded and its push transition is over: the stack view takes no input while it moves.
bool browserLoaded(RoadContext& road)
{
    QObject* controller = browser(road);
    return controller && !controller->property("loading").toBool() && road.settled();
}

// When the preview last began to open a stream.
QElapsedTimer& previewOpened()
{
    static QElapsedTimer opened;
    return opened;
}

QString pressedChannelId(RoadContext& road)
{
    QQuickItem* row = road.item(QStringLiteral("liveChannelRow_1"));
    return row ? row->property("streamId").toString() : QString();
}

RoadScript liveTv()
{
    return {
        {QStringLiteral("home, then its nav_live entry"),
         [](RoadContext& road) {
             return road.topPage() == Pages::home() && road.settled() &&
                    road.item(QStringLiteral("nav_live"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("nav_live"))); }},
        {QStringLiteral("live browser with its first category"),
         [](RoadContext& road) { return browserLoaded(road) && road.item(QStringLiteral("liveCategory_0")); },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("liveCategory_0"))); }},
        {QStringLiteral("the category's channels"),
         [](RoadContext& road) {
             return browserLoaded(road) &&
                    !browser(road)->property("selectedCategoryId").toString().isEmpty() &&
                    road.item(QStringLiteral("liveChannelRow_1"));
         },
         [](RoadContext& road) {
             auto* player =
                 qobject_cast<MediaPlayer*>(browser(road)->property("previewPlayer").value<QObject*>());
             QObject::connect(player, &MediaPlayer::openStarted, player, [] { previewOpened().start(); });
             road.click(road.item(QStringLiteral("liveChannelRow_1")));
         }},
        {QStringLiteral("the pressed channel's preview"),
         [](RoadContext& road) {
             QObject* controller = browser(road);
             if (!controller || controller->property("selectedStreamId").toString() != pressedChannelId(road))
                 return false;
             const auto* player =
                 qobject_cast<MediaPlayer*>(controller->property("previewPlayer").value<QObject*>());
             if (!player)
                 return false;
             // A frame, or an open that ended without one: a loaded machine may need more than the preview's
             // 6 s start-up, and the line below tells which it was.
             return player->state().frameShown ||
                    (previewOpened().isValid() && previewOpened().elapsed() > 7000 &&
                     !player->state().mediaOpen);
         },
         [](RoadContext& road) {
             const auto* player =
                 qobject_cast<MediaPlayer*>(browser(road)->property("previewPlayer").value<QObject*>());
             std::printf("preview frame shown: %s\n", player->state().frameShown ? "yes" : "no");
             std::fflush(stdout);
             road.click(road.item(QStringLiteral("liveChannelRow_1")));
         }},
        {QStringLiteral("the full-screen player"),
         [](RoadContext& road) { return road.topPage() == Pages::livePlayer(); }},
    };
}

} // namespace

CORVANE_ROAD("live-tv", liveTv);

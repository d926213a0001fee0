// `live-tv`, after `sign-in`: the live browser, a category, a channel whose preview shows a frame, and a
// second press on it that opens the full-screen player.
#include "Road.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaPlayer.h"

#include <QElapsedTimer>

namespace {

QObject* browser(RoadContext& road)
{
    return road.topPage() == Pages::liveBrowser() ? road.controller("LiveBrowserController") : nullptr;
}

// The page is loaded and its push transition is over: the stack view takes no input while it moves.
bool browserLoaded(RoadContext& road)
{
    static QElapsedTimer shown;
    QObject* controller = browser(road);
    if (!controller || controller->property("loading").toBool()) {
        shown.invalidate();
        return false;
    }
    if (!shown.isValid())
        shown.start();
    return shown.elapsed() > 1000;
}

QString pressedChannelId(RoadContext& road)
{
    QQuickItem* row = road.item(QStringLiteral("liveChannelRow_1"));
    return row ? row->property("streamId").toString() : QString();
}

RoadScript liveTv()
{
    return {
        {QStringLiteral("home"), [](RoadContext& road) { return road.topPage() == Pages::home(); },
         [](RoadContext&) {
             // The home screen's Live TV button is not merged yet: this first step opens the page the way
             // that button will; every later step acts with real clicks only.
             Navigator::instance().push(Pages::liveBrowser());
         }},
        {QStringLiteral("live browser with its first category"),
         [](RoadContext& road) { return browserLoaded(road) && road.item(QStringLiteral("liveCategory_0")); },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("liveCategory_0"))); }},
        {QStringLiteral("the category's channels"),
         [](RoadContext& road) {
             return browserLoaded(road) &&
                    !browser(road)->property("selectedCategoryId").toString().isEmpty() &&
                    road.item(QStringLiteral("liveChannelRow_1"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("liveChannelRow_1"))); }},
        {QStringLiteral("a preview frame of the pressed channel"),
         [](RoadContext& road) {
             QObject* controller = browser(road);
             if (!controller || controller->property("selectedStreamId").toString() != pressedChannelId(road))
                 return false;
             const auto* player =
                 qobject_cast<MediaPlayer*>(controller->property("previewPlayer").value<QObject*>());
             return player && player->state().frameShown;
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("liveChannelRow_1"))); }},
        {QStringLiteral("the full-screen player"),
         [](RoadContext& road) { return road.topPage() == Pages::livePlayer(); }},
    };
}

} // namespace

CORVANE_ROAD("live-tv", liveTv);

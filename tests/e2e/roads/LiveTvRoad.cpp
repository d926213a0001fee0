// `live-tv`, after `sign-in`: the live browser, a category, a channel whose preview shows video frames of
// that channel and whose row draws its guide, and a second press on it that opens the full-screen player,
// which shows frames too.
#include "Road.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaPlayer.h"

#include <QElapsedTimer>
#include <QPointer>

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

MediaPlayer* previewPlayer(RoadContext& road)
{
    QObject* controller = browser(road);
    return controller ? qobject_cast<MediaPlayer*>(controller->property("previewPlayer").value<QObject*>())
                      : nullptr;
}

int renderedFrames(const QQuickItem* video)
{
    return video ? video->property("renderedFrames").toInt() : 0;
}

// The pressed channel's stream in the preview: its open started, the previous picture went away and a
// new one came, and the video item's count of drawn frames when it came.
struct PressedPreview {
    bool opening = false;
    bool pictureGone = false;
    int framesWhenShown = -1;
};

// When the channel was last pressed: a preview gives up after its start-up limit (6 s), which a machine
// under heavy load can pass; the user then picks another channel and the first one again.
QElapsedTimer& pressedAt()
{
    static QElapsedTimer timer;
    return timer;
}

PressedPreview& pressed()
{
    static PressedPreview state;
    return state;
}

void watchPressedPreview(MediaPlayer* player, QPointer<QQuickItem> video)
{
    QObject::connect(player, &MediaPlayer::openStarted, player,
                     [player] { pressed() = {.opening = true, .pictureGone = !player->state().frameShown}; });
    QObject::connect(player, &MediaPlayer::mediaChanged, player, [player, video] {
        PressedPreview& state = pressed();
        if (!state.opening || state.framesWhenShown >= 0)
            return;
        if (!player->state().frameShown)
            state.pictureGone = true;
        else if (state.pictureGone)
            state.framesWhenShown = renderedFrames(video);
    });
}

QString pressedChannelId(RoadContext& road)
{
    QQuickItem* row = road.item(QStringLiteral("liveChannelRow_1"));
    return row ? row->property("streamId").toString() : QString();
}

// The first programme title drawn on the row's strip; empty while it shows "No EPG".
QString drawnProgrammeTitle(QQuickItem* item)
{
    if (!item || !item->isVisible())
        return {};
    if (item->objectName() == QLatin1String("liveProgrammeTitle"))
        return item->property("text").toString();
    for (QQuickItem* child : item->childItems()) {
        if (const QString title = drawnProgrammeTitle(child); !title.isEmpty())
            return title;
    }
    return {};
}

// A frame drawn after the new stream's first picture: the preview box really shows it.
bool previewDrawing(RoadContext& road)
{
    QObject* controller = browser(road);
    const PressedPreview& state = pressed();
    return controller && controller->property("selectedStreamId").toString() == pressedChannelId(road) &&
           state.framesWhenShown >= 0 &&
           renderedFrames(road.item(QStringLiteral("livePreviewVideo"))) > state.framesWhenShown;
}

// Far past the preview's start-up limit without a picture: it gave up. Pressing the selected channel again
// would open the full-screen player, so the user presses the next channel and then this one again.
RoadStep previewGivenUpOrDrawing()
{
    return {QStringLiteral("the pressed channel's preview drawing frames, or given up"),
            [](RoadContext& road) {
                return previewDrawing(road) ||
                       (browserLoaded(road) && pressedAt().isValid() && pressedAt().elapsed() > 20000);
            },
            [](RoadContext& road) {
                if (previewDrawing(road))
                    return;
                std::printf("the preview never started; the next channel, then this one again\n");
                std::fflush(stdout);
                road.click(road.item(QStringLiteral("liveChannelRow_2")));
                pressedAt().start();
                road.click(road.item(QStringLiteral("liveChannelRow_1")));
            }};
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
                    road.item(QStringLiteral("liveChannelRow_1")) &&
                    road.item(QStringLiteral("livePreviewVideo"));
         },
         [](RoadContext& road) {
             watchPressedPreview(previewPlayer(road), road.item(QStringLiteral("livePreviewVideo")));
             pressedAt().start();
             road.click(road.item(QStringLiteral("liveChannelRow_1")));
         }},
        previewGivenUpOrDrawing(),
        previewGivenUpOrDrawing(),
        {QStringLiteral("the pressed channel's preview drawing frames"), previewDrawing,
         [](RoadContext& road) {
             std::printf("preview frames drawn: %d\n",
                         renderedFrames(road.item(QStringLiteral("livePreviewVideo"))));
             std::fflush(stdout);
         }},
        {QStringLiteral("the selected row's guide drawn on its strip"),
         [](RoadContext& road) {
             return !drawnProgrammeTitle(road.item(QStringLiteral("liveChannelRow_1"))).isEmpty();
         },
         [](RoadContext& road) {
             std::printf("guide title in the selected row: %s\n",
                         qPrintable(drawnProgrammeTitle(road.item(QStringLiteral("liveChannelRow_1")))));
             std::fflush(stdout);
             road.click(road.item(QStringLiteral("liveChannelRow_1")));
         }},
        {QStringLiteral("the full-screen player drawing frames"),
         [](RoadContext& road) {
             return road.topPage() == Pages::livePlayer() &&
                    renderedFrames(road.item(QStringLiteral("playerVideo"))) > 1;
         },
         [](RoadContext& road) {
             std::printf("full-screen frames drawn: %d\n",
                         renderedFrames(road.item(QStringLiteral("playerVideo"))));
             std::fflush(stdout);
         }},
    };
}

} // namespace

CORVANE_ROAD("live-tv", liveTv);

// The home screen after sign-in: `home-rails` waits for the rails of the catalogue; `home-still` watches
// the home at rest for a second, in which a screen where nothing moves draws (next to) no frame;
// `home-live-keys` reaches the live rail with Tab and opens its second channel with the arrow and Enter keys;
// `home-live-mouse` clicks the second channel card. Both live roads end when the live player is pushed.
#include "Road.h"
#include "core/navigation/Pages.h"

#include <QElapsedTimer>

#include <memory>

namespace {

QQuickItem* card(RoadContext& road, const char* objectName)
{
    return road.item(QLatin1String(objectName));
}

bool onHome(RoadContext& road)
{
    return road.topPage() == Pages::home() || road.topPage() == Pages::savedHome();
}

RoadStep livePlayerOpened()
{
    return {QStringLiteral("live player pushed"),
            [](RoadContext& road) { return road.topPage() == Pages::livePlayer(); },
            [](RoadContext& road) {
                if (!road.visited.contains(Pages::livePlayer().fileName()))
                    road.fail(21, QStringLiteral("the live player was not pushed"));
            }};
}

RoadScript rails()
{
    return {
        {QStringLiteral("home rails from the catalogue"),
         [](RoadContext& road) {
             return onHome(road) && card(road, "liveRailCard0") && card(road, "newSeriesRailCard0") &&
                    card(road, "newMoviesRailCard0");
         },
         [](RoadContext& road) {
             if (road.item(QStringLiteral("emptyLibrary")))
                 road.fail(20, QStringLiteral("the empty library text shows beside the rails"));
         }},
    };
}

RoadScript still()
{
    struct Watch {
        QElapsedTimer since;
        int frames = 0;
        QMetaObject::Connection counting;
    };
    auto watch = std::make_shared<Watch>();
    return {
        {QStringLiteral("home at rest"), homeAtRest,
         [watch](RoadContext& road) {
             watch->counting = QObject::connect(&road.window, &QQuickWindow::frameSwapped, &road.window,
                                                [watch] { ++watch->frames; });
             watch->since.start();
         }},
        {QStringLiteral("a second watched"), [watch](RoadContext&) { return watch->since.hasExpired(1000); },
         [watch](RoadContext& road) {
             QObject::disconnect(watch->counting);
             // A late image or a clock may draw a few; a screen redrawn on every turn draws sixty.
             if (watch->frames > 10)
                 road.fail(23, QStringLiteral("the home drew %1 frames in a second while nothing moved")
                                   .arg(watch->frames));
         }},
    };
}

RoadScript liveWithKeys()
{
    auto tabs = std::make_shared<int>(0);
    return {
        {QStringLiteral("live rail reached with Tab"),
         [tabs](RoadContext& road) {
             if (!onHome(road) || !card(road, "liveRailCard1"))
                 return false;
             const QQuickItem* focused = road.window.activeFocusItem();
             // The list hands its focus on to its current card.
             if (focused && focused->objectName().startsWith(QLatin1String("liveRailCard")))
                 return true;
             if (++*tabs > 60) {
                 road.fail(22, QStringLiteral("Tab never reached the live rail"));
                 return true;
             }
             road.key(Qt::Key_Tab);
             return false;
         },
         [](RoadContext& road) {
             road.key(Qt::Key_Right);
             road.key(Qt::Key_Return);
         }},
        livePlayerOpened(),
    };
}

RoadScript liveWithMouse()
{
    return {
        {QStringLiteral("live card clicked"),
         // The saved home slides in over the splash; its rails may show before it stands still.
         [](RoadContext& road) { return onHome(road) && road.settled() && card(road, "liveRailCard1"); },
         [](RoadContext& road) { road.click(card(road, "liveRailCard1")); }},
        livePlayerOpened(),
    };
}

} // namespace

CORVANE_ROAD("home-rails", rails);
CORVANE_ROAD("home-still", still);
CORVANE_ROAD("home-live-keys", liveWithKeys);
CORVANE_ROAD("home-live-mouse", liveWithMouse);

// The home screen after sign-in: `home-rails` waits for the rails of the catalogue; `home-live-keys`
// reaches the live rail with Tab and opens its second channel with the arrow and Enter keys;
// `home-live-mouse` clicks the second channel card. Both live roads end when the live player is pushed.
#include "Road.h"
#include "core/navigation/Pages.h"

#include <memory>

namespace {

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
             return onHome(road) && road.item(QStringLiteral("liveRailCard0")) &&
                    road.item(QStringLiteral("newSeriesRailCard0")) &&
                    road.item(QStringLiteral("newMoviesRailCard0"));
         },
         [](RoadContext& road) {
             if (road.item(QStringLiteral("emptyLibrary")))
                 road.fail(20, QStringLiteral("the empty library text shows beside the rails"));
         }},
    };
}

RoadScript liveWithKeys()
{
    auto tabs = std::make_shared<int>(0);
    return {
        {QStringLiteral("live rail reached with Tab"),
         [tabs](RoadContext& road) {
             if (!onHome(road) || !road.item(QStringLiteral("liveRailCard1")))
                 return false;
             const QQuickItem* focused = road.window.activeFocusItem();
             if (focused && focused->objectName() == QLatin1String("liveRailList"))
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
         [](RoadContext& road) { return onHome(road) && road.item(QStringLiteral("liveRailCard1")); },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("liveRailCard1"))); }},
        livePlayerOpened(),
    };
}

} // namespace

CORVANE_ROAD("home-rails", rails);
CORVANE_ROAD("home-live-keys", liveWithKeys);
CORVANE_ROAD("home-live-mouse", liveWithMouse);

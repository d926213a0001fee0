// `replay`, after `sign-in`: home's quick replay entry, the replay browser with its first archived
// channel selected, and a press on another archived channel whose archived programmes appear as blocks.
#include "Road.h"
#include "core/navigation/Pages.h"

#include <QQuickItem>

namespace {

QObject* browser(RoadContext& road)
{
    return road.topPage() == Pages::replayBrowser() ? road.controller("ReplayController") : nullptr;
}

// The page is loaded and its push transition is over: the stack view takes no input while it moves.
bool browserLoaded(RoadContext& road)
{
    QObject* controller = browser(road);
    return controller && !controller->property("loading").toBool() && road.settled();
}

QString rowStreamId(RoadContext& road, const QString& row)
{
    QQuickItem* item = road.item(row);
    return item ? item->property("streamId").toString() : QString();
}

bool isInside(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// The selected channel is the one of `row` and that row's first block carries a title.
bool blocksShownFor(RoadContext& road, const QString& row)
{
    QObject* controller = browser(road);
    QQuickItem* rowItem = road.item(row);
    QQuickItem* block = road.item(QStringLiteral("replayProgramBlock0"));
    const QString streamId = rowStreamId(road, row);
    return controller && rowItem && block && block->isVisible() && isInside(block, rowItem) &&
           !streamId.isEmpty() && controller->property("selectedStreamId").toString() == streamId &&
           !block->property("title").toString().isEmpty();
}

// The first row below the selected one that shows another channel (a catalogue may list a channel twice).
QString& otherRow()
{
    static QString row;
    return row;
}

QString findOtherRow(RoadContext& road)
{
    const QString selected = rowStreamId(road, QStringLiteral("replayRow0"));
    for (int index = 1; index < 6; ++index) {
        const QString row = QStringLiteral("replayRow%1").arg(index);
        const QString streamId = rowStreamId(road, row);
        if (!streamId.isEmpty() && streamId != selected)
            return row;
    }
    return {};
}

RoadScript replay()
{
    return {
        {QStringLiteral("home, then its quick replay entry"),
         [](RoadContext& road) {
             return road.topPage() == Pages::home() && road.settled() &&
                    road.item(QStringLiteral("quickReplay"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("quickReplay"))); }},
        {QStringLiteral("the replay browser with its first archived channel's programmes"),
         [](RoadContext& road) {
             return browserLoaded(road) && blocksShownFor(road, QStringLiteral("replayRow0")) &&
                    road.item(QStringLiteral("replayRow1"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("replayRow1"))); }},
        {QStringLiteral("the pressed archived channel's programmes"),
         [](RoadContext& road) {
             return browserLoaded(road) && blocksShownFor(road, QStringLiteral("replayRow1"));
         }},
    };
}

} // namespace

CORVANE_ROAD("replay", replay);

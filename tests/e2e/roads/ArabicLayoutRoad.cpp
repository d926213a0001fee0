// `arabic-layout`, after `settings` (which leaves the settings screen in Arabic): the mirrored screens seen
// by where their named items stand. Settings cards and the home top bar show no scroll arrows while their
// lists fit; the home greeting and the provider's title stand at the right; the live guide's hours run
// from the right like its now-marker; the live and replay search icons keep clear of the typed text; the
// replay header's texts start at the right.
#include "BrowserSteps.h"
#include "Road.h"
#include "core/navigation/Pages.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void collectShown(QQuickItem* under, const QString& objectName, QList<QQuickItem*>* found)
{
    for (QQuickItem* child : under->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == objectName)
            found->append(child);
        collectShown(child, objectName, found);
    }
}

// Every scroll-button pair on screen whose list fits: the pair has nothing to scroll.
QStringList arrowsOverListsThatFit(RoadContext& road)
{
    QList<QQuickItem*> pairs;
    collectShown(road.window.contentItem(), QStringLiteral("scrollButtons"), &pairs);
    QStringList faults;
    for (QQuickItem* pair : pairs) {
        QQuickItem* arrows = pair->parentItem();
        while (arrows && !arrows->property("listItem").isValid())
            arrows = arrows->parentItem();
        const auto* list = arrows ? arrows->property("listItem").value<QQuickItem*>() : nullptr;
        if (!list)
            continue;
        const qreal content = list->property("contentWidth").toReal();
        if (content <= list->width())
            faults.append(QStringLiteral("arrows over a list of %1 in %2 at x %3")
                              .arg(content)
                              .arg(list->width())
                              .arg(sceneRect(pair).x()));
    }
    return faults;
}

// The item's right edge is at `edge`, give or take a pixel.
bool standsAtRight(const QQuickItem* item, qreal edge)
{
    return item && qAbs(sceneRect(item).right() - edge) <= 1;
}

// The search icon lies in the field's padding on the start (right) side, away from the text.
QString searchIconFault(RoadContext& road, const QString& fieldName, const QString& iconName)
{
    QQuickItem* field = road.item(fieldName);
    QQuickItem* icon = road.item(iconName);
    if (!field || !icon)
        return QStringLiteral("%1 or %2 missing").arg(fieldName, iconName);
    const QRectF box = sceneRect(field);
    const QRectF mark = sceneRect(icon);
    const qreal textEnd = box.right() - field->property("rightPadding").toReal();
    if (mark.left() < textEnd - 0.5 || mark.right() > box.right())
        return QStringLiteral("%1 spans %2..%3 while the text may run to %4")
            .arg(iconName)
            .arg(mark.left())
            .arg(mark.right())
            .arg(textEnd);
    return {};
}

// The rightmost column inside the item where its text is drawn (a light pixel on the dark page), or -1.
int drawnRight(const QImage& shown, const QQuickItem* item)
{
    const QRect box = sceneRect(item).toAlignedRect() & shown.rect();
    for (int x = box.right(); x >= box.left(); --x) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const QColor pixel = shown.pixelColor(x, y);
            if (qMax(pixel.red(), qMax(pixel.green(), pixel.blue())) >= 140)
                return x;
        }
    }
    return -1;
}

// The item's part that can be seen: cut by every clipping or scrolling item around it.
QRectF visiblePart(RoadContext& road, const QQuickItem* item)
{
    QRectF area(0, 0, road.window.width(), road.window.height());
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->clip() || parent->inherits("QQuickFlickable"))
            area &= sceneRect(parent);
    }
    return area & sceneRect(item);
}

void failOn(RoadContext& road, int code, const QStringList& faults)
{
    if (!faults.isEmpty())
        road.fail(code, faults.join(QStringLiteral("; ")));
}

QObject* liveBrowser(RoadContext& road)
{
    return loadedPage(road, Pages::liveBrowser(), "LiveBrowserController");
}

RoadScript arabicLayout()
{
    return {
        {QStringLiteral("settings in Arabic: no card shows arrows over a choice list that fits"),
         [](RoadContext& road) {
             return QGuiApplication::layoutDirection() == Qt::RightToLeft &&
                    loadedPage(road, Pages::settings(), "SettingsController") &&
                    road.item(QStringLiteral("choice_language_ar"));
         },
         [](RoadContext& road) { failOn(road, 40, arrowsOverListsThatFit(road)); }},
        backToHome(QStringLiteral("back to the home page")),
        {QStringLiteral("home in Arabic: greeting and title at the right, no arrows over the navigation"),
         [](RoadContext& road) { return homeAtRest(road) && road.item(QStringLiteral("homeTitle")); },
         [](RoadContext& road) {
             QStringList faults = arrowsOverListsThatFit(road);
             // The sections stand 24 inside the list on each side.
             const qreal edge = sceneRect(road.item(QStringLiteral("homeList"))).right() - 24;
             for (const QString& name : {QStringLiteral("homeGreeting"), QStringLiteral("homeTitle")}) {
                 QQuickItem* label = road.item(name);
                 if (!standsAtRight(label, edge))
                     faults.append(QStringLiteral("%1 ends at %2, not at %3")
                                       .arg(name)
                                       .arg(label ? sceneRect(label).right() : -1)
                                       .arg(edge));
             }
             failOn(road, 41, faults);
             road.click(road.item(QStringLiteral("nav_live")));
         }},
        {QStringLiteral("live browser with its first category"),
         [](RoadContext& road) { return liveBrowser(road) && road.item(QStringLiteral("liveCategory_0")); },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("liveCategory_0"))); }},
        {QStringLiteral("the guide's hours run from the right, the marker inside the first hour"),
         [](RoadContext& road) {
             return liveBrowser(road) && road.item(QStringLiteral("liveChannelRow_0")) &&
                    road.item(QStringLiteral("liveHourLabel_1")) &&
                    road.item(QStringLiteral("liveNowMarker"));
         },
         [](RoadContext& road) {
             QStringList faults;
             const QRectF first = sceneRect(road.item(QStringLiteral("liveHourLabel_0")));
             const QRectF second = sceneRect(road.item(QStringLiteral("liveHourLabel_1")));
             // In right-to-left the marker's line is its right edge.
             const qreal now = sceneRect(road.item(QStringLiteral("liveNowMarker"))).right();
             if (first.center().x() <= second.center().x())
                 faults.append(QStringLiteral("the first hour (%1) is left of the second (%2)")
                                   .arg(first.center().x())
                                   .arg(second.center().x()));
             if (now < first.left() - 2 || now > first.right() + 2)
                 faults.append(QStringLiteral("the marker at %1 is outside the first hour %2..%3")
                                   .arg(now)
                                   .arg(first.left())
                                   .arg(first.right()));
             const QString icon =
                 searchIconFault(road, QStringLiteral("liveSearchField"), QStringLiteral("liveSearchIcon"));
             if (!icon.isEmpty())
                 faults.append(icon);
             failOn(road, 42, faults);
         }},
        backToHome(QStringLiteral("back to the home page from the live browser")),
        homeEntry(QStringLiteral("home, then its quick replay entry"), QStringLiteral("quickReplay")),
        {QStringLiteral("replay browser: its search icon keeps clear of the text"),
         [](RoadContext& road) {
             return loadedPage(road, Pages::replayBrowser(), "ReplayController") &&
                    road.item(QStringLiteral("replaySearchField"));
         },
         [](RoadContext& road) {
             const QString icon = searchIconFault(road, QStringLiteral("replaySearchField"),
                                                  QStringLiteral("replaySearchIcon"));
             if (!icon.isEmpty())
                 road.fail(43, icon);
         }},
        {QStringLiteral("replay header: the selected channel's texts start at the right"),
         [](RoadContext& road) {
             QQuickItem* name = road.item(QStringLiteral("replaySelectedName"));
             return loadedPage(road, Pages::replayBrowser(), "ReplayController") && name &&
                    !name->property("text").toString().isEmpty() &&
                    road.item(QStringLiteral("replaySelectedTime"));
         },
         [](RoadContext& road) {
             QTest::qWait(300); // the header's texts drawn after the programme arrived
             const QImage shown = road.window.grabWindow();
             QStringList faults;
             for (const char* name : {"replaySelectedName", "replaySelectedCategory",
                                      "replaySelectedProgramme", "replaySelectedTime"}) {
                 const QQuickItem* label = road.item(QString::fromLatin1(name));
                 if (!label)
                     continue;
                 const qreal start = sceneRect(label).right() - label->property("rightPadding").toReal();
                 const int drawn = drawnRight(shown, label);
                 if (drawn < start - 8) // a glyph's side bearing, not a text at the other side
                     faults.append(QStringLiteral("%1 (%2) ends at %3, not at %4")
                                       .arg(QString::fromLatin1(name), label->property("text").toString())
                                       .arg(drawn)
                                       .arg(start));
             }
             failOn(road, 44, faults);
         }},
    };
}

// `arabic-details`, after `settings` with the metadata service: the newest movie's page in a small window.
RoadScript arabicDetails()
{
    return {
        backToHome(QStringLiteral("back to the home page from settings")),
        {QStringLiteral("home in Arabic, in a window of 1024 by 640"),
         [](RoadContext& road) {
             return QGuiApplication::layoutDirection() == Qt::RightToLeft && homeAtRest(road);
         },
         [](RoadContext& road) { road.window.resize(1024, 640); }},
        homeEntry(QStringLiteral("home, then its newest movie"), QStringLiteral("newMoviesRailCard0")),
        {QStringLiteral("movie page: the wheel brings the cast names whole into the panel"),
         [](RoadContext& road) {
             QObject* page = loadedPage(road, Pages::movieDetails(), "MovieDetailsController");
             return page && page->property("hasMetadata").toBool() && road.item(QStringLiteral("castName"));
         },
         [](RoadContext& road) {
             QTest::qWait(500); // the sections above the cast filled in
             // As a user does: the wheel over the panel, down to its end, where the cast rail stands. The
             // wheel stops there, as in every list, instead of carrying the column past it and back.
             if (QQuickItem* panel = road.item(QStringLiteral("detailsInfoScroll"))) {
                 const auto* column = panel->property("contentItem").value<QQuickItem*>();
                 qreal overshoot = 0;
                 for (int turn = 0; turn < 20; ++turn) {
                     road.turnWheel(sceneRect(panel).center(), -120);
                     for (int look = 0; look < 6; ++look) {
                         QTest::qWait(10);
                         if (column)
                             overshoot = std::max(overshoot,
                                                  std::abs(column->property("verticalOvershoot").toReal()));
                     }
                 }
                 if (overshoot > 1)
                     road.fail(
                         45, QStringLiteral("the wheel carried the panel %1 px past its end").arg(overshoot));
                 // The panel glides to rest, however slowly a busy machine draws it.
                 for (int wait = 0; wait < 100 && column && column->property("moving").toBool(); ++wait)
                     QTest::qWait(50);
                 QTest::qWait(100);
             }
             const QQuickItem* name = road.item(QStringLiteral("castName"));
             if (!name) {
                 road.fail(45, QStringLiteral("the cast name went away"));
                 return;
             }
             const QRectF whole = sceneRect(name);
             const QRectF seen = visiblePart(road, name);
             if (seen.height() < whole.height() - 0.5)
                 road.fail(45, QStringLiteral("the cast name spans %1..%2 but only %3..%4 shows")
                                   .arg(whole.top())
                                   .arg(whole.bottom())
                                   .arg(seen.top())
                                   .arg(seen.bottom()));
         }},
    };
}

} // namespace

CORVANE_ROAD("arabic-layout", arabicLayout);
CORVANE_ROAD("arabic-details", arabicDetails);

// Roads that look at what the window draws.
// `markup`, after `sign-in` against a provider whose names carry markup: the home rails, the live browser
// and a movie's details page show every such text as typed (plain text), never as rich text.
// `top-bar-clean`: the home page and then settings are scrolled down and back with the wheel; the fixed
// top bar's pixels on the screen are the same as before (nothing drawn while scrolling stays behind).
#include "BrowserSteps.h"
#include "core/navigation/Pages.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cstdio>
#include <memory>

namespace {

// Where the provider's markup is recognised: the test puts an image element into every name.
const QString kMarkup = QStringLiteral("<img");

// With CORVANE_ROAD_PICTURES set, the window as drawn is kept there under `name`, for a person to look at.
void keepPicture(RoadContext& road, const QString& name, const QImage& picture = {})
{
    const QString folder = qEnvironmentVariable("CORVANE_ROAD_PICTURES");
    if (folder.isEmpty())
        return;
    (picture.isNull() ? road.window.grabWindow() : picture).save(folder + QLatin1Char('/') + name + ".png");
}

// Every shown text item of the window whose text holds the markup; the road fails on one that would
// draw it as rich text. Gives how many were seen.
int markupTextsChecked(RoadContext& road, const QString& where)
{
    int seen = 0;
    QList<QQuickItem*> pending{road.window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeLast();
        if (!item->isVisible() || item->opacity() == 0)
            continue;
        pending += item->childItems();
        const bool isText = item->inherits("QQuickText") || item->inherits("QQuickTextEdit");
        if (!isText || !item->property("text").toString().contains(kMarkup))
            continue;
        ++seen;
        // Text.PlainText is 0; AutoText would take a text with markup for rich text.
        if (item->property("textFormat").toInt() != 0) {
            road.fail(60, QStringLiteral("%1: \"%2\" (%3) is drawn as rich text")
                              .arg(where, item->property("text").toString(), item->objectName()));
            return seen;
        }
    }
    std::printf("%s: %d texts with markup, all plain\n", qPrintable(where), seen);
    return seen;
}

// A step that waits until the page shows texts with markup, then requires every one to be plain.
RoadStep markupShownAsTyped(const QString& where, std::function<bool(RoadContext&)> ready, int atLeast)
{
    return {QStringLiteral("%1 shows the provider's markup as typed").arg(where),
            [ready, atLeast](RoadContext& road) {
                if (!ready(road))
                    return false;
                int count = 0;
                QList<QQuickItem*> pending{road.window.contentItem()};
                while (!pending.isEmpty()) {
                    QQuickItem* item = pending.takeLast();
                    if (!item->isVisible())
                        continue;
                    pending += item->childItems();
                    count += item->property("text").toString().contains(kMarkup) &&
                             (item->inherits("QQuickText") || item->inherits("QQuickTextEdit"));
                }
                return count >= atLeast;
            },
            [where](RoadContext& road) {
                markupTextsChecked(road, where);
                keepPicture(road, QStringLiteral("markup-") + QString(where).replace(QLatin1Char(' '), QLatin1Char('-')));
            }};
}

RoadScript markup()
{
    return {
        markupShownAsTyped(
            QStringLiteral("home"),
            [](RoadContext& road) {
                return homeAtRest(road) && road.item(QStringLiteral("liveRailCard0")) &&
                       road.item(QStringLiteral("newMoviesRailCard0"));
            },
            3),
        homeEntry(QStringLiteral("home, then its nav_live entry"), QStringLiteral("nav_live")),
        {QStringLiteral("live browser with its first category"),
         [](RoadContext& road) {
             return loadedPage(road, Pages::liveBrowser(), "LiveBrowserController") &&
                    road.item(QStringLiteral("liveCategory_0"));
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("liveCategory_0"))); }},
        markupShownAsTyped(
            QStringLiteral("live browser"),
            [](RoadContext& road) {
                QObject* live = loadedPage(road, Pages::liveBrowser(), "LiveBrowserController");
                return live && !live->property("selectedCategoryId").toString().isEmpty() &&
                       road.item(QStringLiteral("liveChannelRow_1"));
            },
            3),
        backToHome(QStringLiteral("back home from the live browser")),
        browserFromHome(QStringLiteral("movies")),
        firstCategory(QStringLiteral("movies")),
        firstTitleOfCategory(QStringLiteral("movies")),
        markupShownAsTyped(
            QStringLiteral("movie details"),
            [](RoadContext& road) {
                QObject* details = loadedPage(road, Pages::movieDetails(), "MovieDetailsController");
                return details && road.item(QStringLiteral("detailsPlay"));
            },
            2),
        backToHome(QStringLiteral("back home from the details")),
    };
}

// The part of the window above `belowOf` (the fixed top bar over a scrolled list), as the screen shows
// it: read back from the window system, since a fresh render of the scene would repaint every pixel.
QImage barOnScreen(RoadContext& road, QQuickItem* belowOf)
{
    const qreal top = belowOf->mapToScene(QPointF(0, 0)).y();
    QScreen* screen = road.window.screen();
    if (!screen || top < 8)
        return {};
    return screen->grabWindow(road.window.winId(), 0, 0, road.window.width(), int(top) - 2)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ by more than a little in any channel.
int differingPixels(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return before.width() * before.height();
    int count = 0;
    for (int y = 0; y < before.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            if (std::abs(qRed(a[x]) - qRed(b[x])) > 24 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 24 ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > 24)
                ++count;
        }
    }
    return count;
}

// True once `ready` has held and then the bar above `list` reads the same from the screen twice in a row:
// a busy machine may not yet have drawn the last frame of a slide or a glide. The bar read goes to `bar`.
std::function<bool(RoadContext&)> barSteady(std::function<bool(RoadContext&)> ready, const QString& list,
                                            std::shared_ptr<QImage> bar)
{
    auto previous = std::make_shared<QImage>();
    auto wasReady = std::make_shared<bool>(false);
    return [ready, list, bar, previous, wasReady](RoadContext& road) {
        if (!*wasReady && !ready(road))
            return false;
        *wasReady = true;
        const QImage now = barOnScreen(road, road.item(list));
        const bool steady = !now.isNull() && !previous->isNull() && differingPixels(*previous, now) == 0;
        *previous = now;
        if (steady)
            *bar = now;
        return steady;
    };
}

// Scrolls `list` until `last` shows, then back until `first` shows, and compares the bar above it.
RoadScript scrolledBarStaysClean(const QString& where, std::function<bool(RoadContext&)> ready,
                                 const QString& list, const QString& first, const QString& last)
{
    auto before = std::make_shared<QImage>();
    auto after = std::make_shared<QImage>();
    auto rests = std::make_shared<int>(0);
    return {
        {QStringLiteral("%1 at rest, its top bar read from the screen").arg(where),
         barSteady([ready, list](RoadContext& road) { return ready(road) && road.item(list); }, list, before),
         [before, last, where](RoadContext& road) {
             keepPicture(road, QStringLiteral("top-bar-%1-before").arg(where), *before);
             road.scrollIntoView(road.item(last));
         }},
        {QStringLiteral("%1 scrolled down").arg(where),
         [last](RoadContext& road) { return road.settled() && road.item(last); },
         [first](RoadContext& road) { road.scrollIntoView(road.item(first)); }},
        {QStringLiteral("%1 scrolled back, its top bar unchanged on the screen").arg(where),
         barSteady(
             [rests, list](RoadContext& road) {
                 // A few quiet polls, so the last frame of the glide has reached the screen.
                 QQuickItem* flickable = road.item(list);
                 if (!road.settled() || !flickable || flickable->property("moving").toBool()) {
                     *rests = 0;
                     return false;
                 }
                 return ++*rests > 5;
             },
             list, after),
         [before, after, where](RoadContext& road) {
             keepPicture(road, QStringLiteral("top-bar-%1-after").arg(where), *after);
             keepPicture(road, QStringLiteral("top-bar-%1-page").arg(where));
             const int changed = differingPixels(*before, *after);
             std::printf("%s: %d pixels of the top bar changed after scrolling\n", qPrintable(where), changed);
             if (changed > 0)
                 road.fail(62, QStringLiteral("%1: %2 pixels over the top bar changed after scrolling")
                                   .arg(where)
                                   .arg(changed));
         }},
    };
}

RoadScript topBarClean()
{
    RoadScript road = scrolledBarStaysClean(QStringLiteral("home"), homeAtRest, QStringLiteral("homeList"),
                                            QStringLiteral("homeGreeting"), QStringLiteral("newMoviesRail"));
    road += homeEntry(QStringLiteral("home, then settings"), QStringLiteral("quickSettings"));
    road += scrolledBarStaysClean(
        QStringLiteral("settings"),
        [](RoadContext& road) {
            return loadedPage(road, Pages::settings(), "SettingsController") &&
                   road.item(QStringLiteral("changePlaylist"));
        },
        QStringLiteral("settingsSections"), QStringLiteral("choice_language_en"), QStringLiteral("changePlaylist"));
    road += backToHome(QStringLiteral("back home from settings"));
    return road;
}

} // namespace

CORVANE_ROAD("markup", markup);
CORVANE_ROAD("top-bar-clean", topBarClean);

// The screen gallery (scripts/screens.sh): walks through every screen, sheet and dialog and saves what the
// window shows at each (`--shots=<folder>`; `--size=<width>x<height>` sizes the window first,
// `--language=<code>` chooses the language before the first picture).
// `gallery-sign-in`: the login screen, the download and the home page. `gallery`: the rest, from home.
// A picture whose screen does not come within its time is noted ("gallery: no <name>") and the walk goes
// on, so one missing screen does not hide the others.
#include "BrowserSteps.h"
#include "SignInSteps.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/navigation/Pages.h"
#include "core/platform/Platform.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using Check = std::function<bool(RoadContext&)>;
using Act = std::function<void(RoadContext&)>;

// A picture once `ready` has held for a moment (images and lists fill in), then `then`.
RoadStep picture(const QString& name, Check ready, Act then = {}, int patienceMs = 30000)
{
    auto waiting = std::make_shared<QElapsedTimer>();
    auto holding = std::make_shared<QElapsedTimer>();
    return {QStringLiteral("picture %1").arg(name),
            [=](RoadContext& road) {
                if (!waiting->isValid())
                    waiting->start();
                if (road.settled() && ready(road)) {
                    if (!holding->isValid())
                        holding->start();
                    return holding->hasExpired(900);
                }
                holding->invalidate();
                return waiting->hasExpired(patienceMs);
            },
            [=](RoadContext& road) {
                if (holding->isValid() && ready(road))
                    road.shot(name);
                else
                    std::printf("gallery: no %s\n", qPrintable(name));
                waiting->invalidate();
                holding->invalidate();
                if (then)
                    then(road);
            }};
}

// Clicks the item when it is on screen; a gallery notes what it could not click and goes on.
Act clickOn(const QString& objectName)
{
    return [objectName](RoadContext& road) {
        QQuickItem* item = road.item(objectName);
        if (item && road.settled()) {
            road.scrollIntoView(item);
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseClick(&road.window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        } else {
            std::printf("gallery: no %s to click\n", qPrintable(objectName));
        }
    };
}

Act press(Qt::Key key)
{
    return [key](RoadContext& road) { road.key(key); };
}

Check onPage(const QUrl& page, const QString& objectName = {})
{
    return [page, objectName](RoadContext& road) {
        return road.topPage() == page && (objectName.isEmpty() || road.item(objectName));
    };
}

Check loaded(const QUrl& page, const char* controller, const QString& objectName = {})
{
    return [page, controller, objectName](RoadContext& road) {
        return loadedPage(road, page, controller) && (objectName.isEmpty() || road.item(objectName));
    };
}

// The strip of a player's buttons, scrolled to its end as a user does to reach the last ones (a narrow
// window shows only the first few, and a list makes only the buttons it shows).
void scrollButtonStripToEnd(RoadContext& road)
{
    for (QQuickItem* item = road.item(QStringLiteral("playerButton_channels")); item;
         item = item->parentItem()) {
        if (item->inherits("QQuickListView")) {
            QMetaObject::invokeMethod(item, "positionViewAtEnd");
            return;
        }
    }
}

// A player's button, clicked once the controls show it whole: the controls fade after 5 s, and a click
// on faded controls only brings them back. Moving the pointer over the player shows them again.
// True while no pop-up is on screen: one still closing takes the clicks meant for the controls under it.
bool noSheetShown(RoadContext& road)
{
    const auto objects = road.window.contentItem()->findChildren<QObject*>();
    return std::none_of(objects.begin(), objects.end(), [](const QObject* object) {
        return object->inherits("QQuickPopup") && object->property("visible").toBool();
    });
}

RoadStep clickPlayerButton(const QString& objectName, int patienceMs = 15000)
{
    auto waiting = std::make_shared<QElapsedTimer>();
    auto moves = std::make_shared<int>(0);
    return {QStringLiteral("click %1 on the shown controls").arg(objectName),
            [=](RoadContext& road) {
                if (!waiting->isValid())
                    waiting->start();
                const QQuickItem* overlay = road.item(QStringLiteral("playerControlsOverlay"));
                const bool shown = overlay && overlay->isEnabled() && overlay->opacity() >= 1.0;
                if (shown && road.item(objectName) && road.settled() && noSheetShown(road))
                    return true;
                if (shown && !road.item(objectName))
                    scrollButtonStripToEnd(road);
                const QPoint inside(road.window.width() / 2 + (++*moves % 2) * 12, road.window.height() / 3);
                QTest::mouseMove(&road.window, inside);
                return waiting->hasExpired(patienceMs);
            },
            [=](RoadContext& road) {
                waiting->invalidate();
                clickOn(objectName)(road);
            }};
}

// A player's sheet (a pop-up, outside the item tree) open on that page.
Check sheetOpen(const QUrl& page, const QString& objectName)
{
    return [page, objectName](RoadContext& road) {
        const QObject* sheet = road.window.contentItem()->findChild<QObject*>(objectName);
        return road.topPage() == page && sheet && sheet->property("opened").toBool();
    };
}

int frames(RoadContext& road)
{
    QQuickItem* video = road.item(QStringLiteral("playerVideo"));
    return video ? video->property("renderedFrames").toInt() : 0;
}

Check playing(const QUrl& page)
{
    return [page](RoadContext& road) { return road.topPage() == page && frames(road) > 1; };
}

// Sizes the window and chooses the language the options ask for.
RoadStep prepareWindow()
{
    return {QStringLiteral("the window at its size, in its language"),
            [](RoadContext& road) { return road.topPage() == Pages::login() && road.settled(); },
            [](RoadContext& road) {
                const QStringList size = road.option(QStringLiteral("size")).split(QLatin1Char('x'));
                if (size.size() == 2)
                    road.window.resize(size[0].toInt(), size[1].toInt());
                const QString language = road.option(QStringLiteral("language"));
                if (!language.isEmpty())
                    changeAppLanguage(Platform::preferences(), language);
            }};
}

RoadScript gallerySignIn()
{
    return {
        prepareWindow(),
        picture(QStringLiteral("01-login"), onPage(Pages::login(), QStringLiteral("loginButton"))),
        typeLogin(QStringLiteral("login screen"), QStringLiteral("Gallery")),
        picture(QStringLiteral("02-download"), onPage(Pages::downloadData()), {}, 8000),
        homeAfterDownload(QStringLiteral("home after the download")),
    };
}

QString searched(RoadContext& road)
{
    return road.arguments.value(3);
}

RoadScript gallery()
{
    RoadScript walk{
        {QStringLiteral("home at rest"), homeAtRest},
        picture(QStringLiteral("03-home"), onPage(Pages::home(), QStringLiteral("homeTitle")),
                clickOn(QStringLiteral("nav_live"))),
        picture(QStringLiteral("04-live-browser"),
                loaded(Pages::liveBrowser(), "LiveBrowserController", QStringLiteral("liveCategory_0")),
                clickOn(QStringLiteral("liveCategory_0"))),
        picture(QStringLiteral("05-live-guide"),
                loaded(Pages::liveBrowser(), "LiveBrowserController", QStringLiteral("liveChannelRow_1")),
                clickOn(QStringLiteral("liveChannelRow_1"))),
        picture(QStringLiteral("06-live-preview"),
                loaded(Pages::liveBrowser(), "LiveBrowserController", QStringLiteral("liveChannelRow_1")),
                clickOn(QStringLiteral("liveChannelRow_1"))),
        picture(QStringLiteral("07-live-player"), playing(Pages::livePlayer())),
        clickPlayerButton(QStringLiteral("playerButton_channels")),
        picture(QStringLiteral("08-live-player-channels"),
                onPage(Pages::livePlayer(), QStringLiteral("liveChannelPanel"))),
        clickPlayerButton(QStringLiteral("playerButton_info")),
        picture(QStringLiteral("09-live-player-info"),
                sheetOpen(Pages::livePlayer(), QStringLiteral("playerInfoSheet")), press(Qt::Key_Escape)),
        picture(QStringLiteral("10-live-player-help"), onPage(Pages::livePlayer())),
        clickPlayerButton(QStringLiteral("playerHelpButton")),
        picture(QStringLiteral("11-live-player-help-open"),
                sheetOpen(Pages::livePlayer(), QStringLiteral("playerShortcutsHelp")), press(Qt::Key_Escape)),
        // The next channel is the one screens.sh makes fail.
        clickPlayerButton(QStringLiteral("liveNextButton")),
        picture(QStringLiteral("11b-live-player-error"),
                onPage(Pages::livePlayer(), QStringLiteral("playerErrorView")), {}, 60000),
        backToHome(QStringLiteral("home after live TV")),
        homeEntry(QStringLiteral("home, then replay"), QStringLiteral("quickReplay")),
        picture(QStringLiteral("12-replay"),
                loaded(Pages::replayBrowser(), "ReplayController", QStringLiteral("replayRow0"))),
        backToHome(QStringLiteral("home after replay")),
        browserFromHome(QStringLiteral("movies")),
        picture(
            QStringLiteral("13-movies"), [](RoadContext& road) { return browserShows(road, "movies"); },
            clickOn(QStringLiteral("browserSort"))),
        picture(QStringLiteral("14-movies-sort-menu"),
                onPage(Pages::moviesBrowser(), QStringLiteral("sortOption_0")), press(Qt::Key_Escape)),
        // The newest movie from home: the metadata service knows it, so its page has genre chips.
        backToHome(QStringLiteral("home after the movies browser")),
        homeEntry(QStringLiteral("home, then its newest movie"), QStringLiteral("newMoviesRailCard0")),
        // With the metadata's genre chips, one of which opens the collection.
        picture(
            QStringLiteral("15-movie-details"),
            [](RoadContext& road) {
                QObject* page = loadedPage(road, Pages::movieDetails(), "MovieDetailsController");
                return page && page->property("hasMetadata").toBool() &&
                       road.item(QStringLiteral("genreChip0"));
            },
            clickOn(QStringLiteral("genreChip0"))),
        picture(
            QStringLiteral("16-collection"),
            loaded(Pages::collection(), "CollectionController", QStringLiteral("collectionCell0")),
            [](RoadContext& road) {
                if (road.topPage() == Pages::collection())
                    clickOn(QStringLiteral("collectionBack"))(road);
            },
            20000),
        picture(QStringLiteral("17-movie-details-again"),
                loaded(Pages::movieDetails(), "MovieDetailsController"),
                clickOn(QStringLiteral("detailsPlay"))),
        picture(QStringLiteral("18-movie-player"), playing(Pages::moviePlayer())),
        clickPlayerButton(QStringLiteral("playerButton_speed")),
        picture(QStringLiteral("19-movie-player-sheet"),
                sheetOpen(Pages::moviePlayer(), QStringLiteral("playbackSpeedSheet")), press(Qt::Key_Escape)),
        picture(QStringLiteral("20-movie-player-again"), onPage(Pages::moviePlayer())),
        clickPlayerButton(QStringLiteral("playerHelpButton")),
        picture(QStringLiteral("21-movie-player-help"),
                sheetOpen(Pages::moviePlayer(), QStringLiteral("playerShortcutsHelp")),
                press(Qt::Key_Escape)),
        // The second newest movie is the one screens.sh makes fail.
        backToHome(QStringLiteral("home after the movie")),
        homeEntry(QStringLiteral("home, then its second newest movie"), QStringLiteral("newMoviesRailCard1")),
        {QStringLiteral("the failing movie's details; play"),
         [](RoadContext& road) {
             return loadedPage(road, Pages::movieDetails(), "MovieDetailsController") &&
                    road.item(QStringLiteral("detailsPlay"));
         },
         clickOn(QStringLiteral("detailsPlay"))},
        // Between its automatic reconnects: the error view with the reconnect badge.
        picture(QStringLiteral("21b-movie-player-error"),
                onPage(Pages::moviePlayer(), QStringLiteral("playerErrorView")), {}, 60000),
        backToHome(QStringLiteral("home after the movie")),
        browserFromHome(QStringLiteral("series")),
        picture(QStringLiteral("22-series"), [](RoadContext& road) { return browserShows(road, "series"); }),
        firstCategory(QStringLiteral("series")),
        firstTitleOfCategory(QStringLiteral("series")),
        picture(QStringLiteral("23-series-details"),
                loaded(Pages::seriesDetails(), "SeriesDetailsController", QStringLiteral("episodeItem0")),
                clickOn(QStringLiteral("episodeItem0"))),
        picture(QStringLiteral("24-series-player"), playing(Pages::seriesPlayer())),
        clickPlayerButton(QStringLiteral("playerButton_episodes")),
        picture(QStringLiteral("25-series-player-episodes"),
                onPage(Pages::seriesPlayer(), QStringLiteral("seriesEpisodeList")), press(Qt::Key_Escape)),
        backToHome(QStringLiteral("home after the series")),
        homeEntry(QStringLiteral("home, then search"), QStringLiteral("quickSearch")),
        {QStringLiteral("search loaded; type the title"), loaded(Pages::search(), "SearchController"),
         [](RoadContext& road) {
             road.click(road.item(QStringLiteral("searchField")));
             road.type(searched(road));
         }},
        picture(QStringLiteral("26-search"), onPage(Pages::search(), QStringLiteral("searchTile_movie_0"))),
        backToHome(QStringLiteral("home after search")),
        homeEntry(QStringLiteral("home, then settings"), QStringLiteral("quickSettings")),
        picture(QStringLiteral("27-settings"), loaded(Pages::settings(), "SettingsController"),
                clickOn(QStringLiteral("deleteWatchHistory"))),
        picture(QStringLiteral("28-settings-delete-history"),
                onPage(Pages::settings(), QStringLiteral("deleteCancel")),
                clickOn(QStringLiteral("deleteCancel"))),
        picture(QStringLiteral("29-settings-again"), loaded(Pages::settings(), "SettingsController"),
                clickOn(QStringLiteral("settingsAbout"))),
        picture(QStringLiteral("30-settings-about"), onPage(Pages::settings()), press(Qt::Key_Escape)),
        picture(QStringLiteral("31-settings-before-playlists"),
                loaded(Pages::settings(), "SettingsController"), clickOn(QStringLiteral("changePlaylist"))),
        picture(QStringLiteral("32-playlists"), onPage(Pages::usersList(), QStringLiteral("userCard_0"))),
        backToHome(QStringLiteral("home at the end")),
    };
    return walk;
}

} // namespace

CORVANE_ROAD("gallery-sign-in", gallerySignIn);
CORVANE_ROAD("gallery", gallery);

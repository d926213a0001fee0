// Page keys through the X server (xdotool), as a user's keyboard gives them: the shown page must hold the
// keyboard focus for them to arrive.
// `collection-keys`: from the newest movie's details, its first genre chip opens the collection, and
// Escape, Backspace and Alt+Left each lead back to the details page.
// `failing-download`: the login form typed, then the download that fails (the test arms the fault).
// `startup-download-escape`: the start-up download fails; Escape leads to the login screen.
// `player-help-escape`: in a movie's player, "?" opens the keyboard shortcuts sheet; the first Escape closes
// it and the player stays, the next one leaves the player.
#include "BrowserSteps.h"
#include "SignInSteps.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaPlayer.h"

#include <QElapsedTimer>

#include <memory>

namespace {

QObject* failedDownload(RoadContext& road, bool hideExit)
{
    QObject* download = loadedPage(road, Pages::downloadData(), "DownloadDataController");
    return download && download->property("failed").toBool() &&
                   download->property("hideExit").toBool() == hideExit
               ? download
               : nullptr;
}

bool detailsWithGenreChip(RoadContext& road)
{
    QObject* page = loadedPage(road, Pages::movieDetails(), "MovieDetailsController");
    return page && page->property("hasMetadata").toBool() && shown(road.item(QStringLiteral("genreChip0")));
}

// Set when the details page was left to open the movie again.
bool& reopening()
{
    static bool reopen = false;
    return reopen;
}

// When the details page first showed without its chips.
QElapsedTimer& shownWithoutChipsAt()
{
    static QElapsedTimer shown;
    return shown;
}

// The chips need the metadata key and a lookup; on a starved machine either can time out, and the
// page keeps the failure for a minute. After 70 s without chips the user leaves and opens the movie
// again, once the key and the lookup may be asked for anew.
RoadStep chipsShownOrGivenUp()
{
    return {QStringLiteral("details with genre chips, or none after 70 s"),
            [](RoadContext& road) {
                reopening() = false;
                if (detailsWithGenreChip(road))
                    return true;
                if (!loadedPage(road, Pages::movieDetails(), "MovieDetailsController"))
                    return false;
                if (!shownWithoutChipsAt().isValid())
                    shownWithoutChipsAt().start();
                return shownWithoutChipsAt().elapsed() > 70'000;
            },
            [](RoadContext& road) {
                shownWithoutChipsAt().invalidate();
                if (detailsWithGenreChip(road))
                    return;
                std::printf("no genre chips after 70 s; the movie is opened again\n");
                std::fflush(stdout);
                reopening() = true;
                road.click(road.item(QStringLiteral("detailsBack")));
            }};
}

RoadStep reopenedFromHome()
{
    return {QStringLiteral("home again, then its newest movie, when the details were left"),
            [](RoadContext& road) {
                return !reopening() || (road.topPage() == Pages::home() && road.settled() &&
                                        road.item(QStringLiteral("newMoviesRailCard0")));
            },
            [](RoadContext& road) {
                if (reopening())
                    road.click(road.item(QStringLiteral("newMoviesRailCard0")));
            }};
}

// On the details page: its genre chip, then on the collection the key; the details page again.
void addKeyRound(RoadScript* script, const QString& keys)
{
    script->append({QStringLiteral("details, then the first genre chip before %1").arg(keys), detailsWithGenreChip,
                    [](RoadContext& road) { road.click(road.item(QStringLiteral("genreChip0"))); }});
    script->append({QStringLiteral("the collection, then %1 through the X server").arg(keys),
                    [](RoadContext& road) {
                        return loadedPage(road, Pages::collection(), "CollectionController") != nullptr;
                    },
                    [keys](RoadContext& road) { road.keyThroughX(keys); }});
}

RoadScript collectionKeys()
{
    RoadScript script{homeEntry(QStringLiteral("home, then its newest movie"), QStringLiteral("newMoviesRailCard0"))};
    for (int attempt = 0; attempt < 2; ++attempt) {
        script.append(chipsShownOrGivenUp());
        script.append(reopenedFromHome());
    }
    for (const QString& keys : {QStringLiteral("Escape"), QStringLiteral("BackSpace"), QStringLiteral("alt+Left")})
        addKeyRound(&script, keys);
    script.append({QStringLiteral("the details page once more"), detailsWithGenreChip});
    script.append(backToHome(QStringLiteral("back home")));
    return script;
}

RoadScript failingDownload()
{
    return {
        typeLogin(QStringLiteral("login screen"), QStringLiteral("Road")),
        {QStringLiteral("the download after sign-in failed"),
         [](RoadContext& road) { return failedDownload(road, false) != nullptr; }},
    };
}

RoadScript startupDownloadEscape()
{
    return {
        {QStringLiteral("the start-up download failed, then Escape through the X server"),
         [](RoadContext& road) { return failedDownload(road, true) != nullptr; },
         [](RoadContext& road) { road.keyThroughX(QStringLiteral("Escape")); }},
        {QStringLiteral("the login screen"),
         [](RoadContext& road) { return road.topPage() == Pages::login() && road.settled(); }},
    };
}

// The player's shortcuts sheet; it is destroyed once closed.
QObject* helpSheet(RoadContext& road)
{
    return road.window.findChild<QObject*>(QStringLiteral("playerShortcutsHelp"));
}

RoadScript playerHelpEscape()
{
    RoadScript script = firstTitleFromHome(QStringLiteral("movies"));
    script.append({QStringLiteral("movie details, then Play"),
                   [](RoadContext& road) {
                       return loadedPage(road, Pages::movieDetails(), "MovieDetailsController") &&
                              road.item(QStringLiteral("detailsPlay"));
                   },
                   [](RoadContext& road) { road.click(road.item(QStringLiteral("detailsPlay"))); }});
    script.append({QStringLiteral("the player shows the movie, then ? through the X server"),
                   [](RoadContext& road) {
                       MediaPlayer* player = pagePlayer(road, Pages::moviePlayer(), "MoviePlayerController");
                       return road.settled() && player && player->state().frameShown;
                   },
                   [](RoadContext& road) { road.keyThroughX(QStringLiteral("question")); }});
    script.append({QStringLiteral("the shortcuts sheet open, then Escape through the X server"),
                   [](RoadContext& road) {
                       QObject* sheet = helpSheet(road);
                       return sheet && sheet->property("opened").toBool();
                   },
                   [](RoadContext& road) { road.keyThroughX(QStringLiteral("Escape")); }});
    script.append({QStringLiteral("the sheet closed, the player still shown; Escape again"),
                   [](RoadContext& road) {
                       if (road.topPage() != Pages::moviePlayer())
                           road.fail(51, QStringLiteral("Escape on the shortcuts sheet left the player"));
                       return helpSheet(road) == nullptr;
                   },
                   [](RoadContext& road) { road.keyThroughX(QStringLiteral("Escape")); }});
    script.append({QStringLiteral("the details after the second Escape"), [](RoadContext& road) {
                       return road.topPage() == Pages::movieDetails() && road.settled();
                   }});
    return script;
}

} // namespace

CORVANE_ROAD("collection-keys", collectionKeys);
CORVANE_ROAD("failing-download", failingDownload);
CORVANE_ROAD("startup-download-escape", startupDownloadEscape);
CORVANE_ROAD("player-help-escape", playerHelpEscape);

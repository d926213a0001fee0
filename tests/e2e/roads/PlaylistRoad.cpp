// `delete-history`, with `--continue-watching=<titles>` when titles were played before: from the home page
// into settings, Delete watch history, confirmed in its dialog; the notice says it was deleted and the
// home page no longer shows Continue Watching. `switch-playlist`, with `--second-address=`,
// `--second-user=` and `--second-password=`: settings, Change playlist, Add, a second playlist typed into
// the login screen and downloaded; then back through Change playlist to the first playlist's card and its
// Login option, which downloads the first playlist's catalogue again and ends on its home page.
#include "SignInSteps.h"
#include "core/localization/AppStrings.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"

namespace {

// The playlist names the sign-in road and this one type.
const QString kFirstPlaylist = QStringLiteral("Road");
const QString kSecondPlaylist = QStringLiteral("Second");

bool loaded(RoadContext& road, const QUrl& page, const char* controllerClass)
{
    QObject* controller = road.controller(controllerClass);
    return road.topPage() == page && road.settled() && controller &&
           !controller->property("loading").toBool();
}

bool onHome(RoadContext& road)
{
    return (road.topPage() == Pages::home() || road.topPage() == Pages::savedHome()) &&
           loaded(road, road.topPage(), "HomeController");
}

int continueWatchingTitles(RoadContext& road)
{
    const auto* rail = road.controller("HomeController")->property("continueWatchingRail").value<QObject*>();
    return rail ? rail->property("count").toInt() : 0;
}

// A button of a dialog: the click waits until the dialog has grown in and stands still.
RoadStep clickWhenShown(const QString& what, const QString& objectName)
{
    return {what, [objectName](RoadContext& road) { return road.settled() && road.item(objectName); },
            [objectName](RoadContext& road) { road.click(road.item(objectName)); }};
}

RoadStep openSettings(const QString& what)
{
    return {what,
            [](RoadContext& road) { return homeAtRest(road) && road.item(QStringLiteral("quickSettings")); },
            [](RoadContext& road) { road.click(road.item(QStringLiteral("quickSettings"))); }};
}

// Clicks the named item once the settings screen has loaded and shows it.
RoadStep inSettings(const QString& what, const QString& objectName)
{
    return {what,
            [objectName](RoadContext& road) {
                return loaded(road, Pages::settings(), "SettingsController") && road.item(objectName);
            },
            [objectName](RoadContext& road) { road.click(road.item(objectName)); }};
}

RoadScript deleteHistory()
{
    return {
        {QStringLiteral("home with what was watched, then its Settings action"),
         [](RoadContext& road) { return onHome(road) && road.item(QStringLiteral("quickSettings")); },
         [](RoadContext& road) {
             const QString expected = road.option(QStringLiteral("continue-watching"));
             const int titles = continueWatchingTitles(road);
             if (!expected.isEmpty() && titles != expected.toInt())
                 road.fail(
                     30,
                     QStringLiteral("Continue Watching shows %1 titles, not %2").arg(titles).arg(expected));
             road.click(road.item(QStringLiteral("quickSettings")));
         }},
        inSettings(QStringLiteral("settings loaded; Delete watch history"),
                   QStringLiteral("deleteWatchHistory")),
        clickWhenShown(QStringLiteral("the confirmation; Delete"), QStringLiteral("deleteConfirm")),
        {QStringLiteral("the deleted notice"),
         [](RoadContext& road) {
             return NoticeHost::instance().isVisible() &&
                    NoticeHost::instance().text() == AppStrings::of().watchHistoryDeleted();
         }},
        backToHome(QStringLiteral("back home")),
        {QStringLiteral("home without Continue Watching"), [](RoadContext& road) { return onHome(road); },
         [](RoadContext& road) {
             if (road.item(QStringLiteral("continueWatchingRail")) || continueWatchingTitles(road) > 0)
                 road.fail(31, QStringLiteral("Continue Watching still shows after the history was deleted"));
         }},
    };
}

QQuickItem* playlistCard(RoadContext& road, const QString& title)
{
    for (int index = 0; QQuickItem* card = road.item(QStringLiteral("userCard_%1").arg(index)); ++index) {
        if (card->property("title").toString() == title)
            return card;
    }
    return nullptr;
}

// The home page reached through a download is the named playlist's.
RoadScript homeOf(const QString& playlist)
{
    return {
        homeAfterDownload(QStringLiteral("%1's home after its download").arg(playlist)),
        {QStringLiteral("%1 greets on the home page").arg(playlist),
         // The greeting comes with the account's theme, after the lists.
         [](RoadContext& road) {
             return onHome(road) &&
                    !road.controller("HomeController")->property("greetingName").toString().isEmpty();
         },
         [playlist](RoadContext& road) {
             const QQuickItem* greeting = road.item(QStringLiteral("homeGreeting"));
             const QString text = greeting ? greeting->property("text").toString() : QString();
             if (!text.endsWith(playlist))
                 road.fail(32, QStringLiteral("the home page greets \"%1\", not %2").arg(text, playlist));
         }},
    };
}

RoadScript switchPlaylist()
{
    RoadScript script{
        openSettings(QStringLiteral("home, then its Settings action")),
        inSettings(QStringLiteral("settings loaded; Change playlist"), QStringLiteral("changePlaylist")),
        {QStringLiteral("saved playlists; Add"),
         [](RoadContext& road) {
             return loaded(road, Pages::usersList(), "UsersListController") &&
                    playlistCard(road, kFirstPlaylist) && road.item(QStringLiteral("usersAdd"));
         },
         [](RoadContext& road) {
             road.visited.clear();
             road.click(road.item(QStringLiteral("usersAdd")));
         }},
        typeLogin(QStringLiteral("login screen; the second playlist"), kSecondPlaylist,
                  [](RoadContext& road) {
                      return QStringList{road.option(QStringLiteral("second-address")),
                                         road.option(QStringLiteral("second-user")),
                                         road.option(QStringLiteral("second-password"))};
                  }),
    };
    script += homeOf(kSecondPlaylist);
    script += RoadScript{
        openSettings(QStringLiteral("home, then Settings again")),
        inSettings(QStringLiteral("settings loaded; Change playlist again"),
                   QStringLiteral("changePlaylist")),
        {QStringLiteral("both playlists; the first one's card"),
         [](RoadContext& road) {
             return loaded(road, Pages::usersList(), "UsersListController") &&
                    playlistCard(road, kFirstPlaylist) && playlistCard(road, kSecondPlaylist);
         },
         [](RoadContext& road) {
             road.visited.clear();
             road.click(playlistCard(road, kFirstPlaylist));
         }},
        clickWhenShown(QStringLiteral("its options; Login"), QStringLiteral("userOptionLogin")),
    };
    script += homeOf(kFirstPlaylist);
    return script;
}

} // namespace

CORVANE_ROAD("delete-history", deleteHistory);
CORVANE_ROAD("switch-playlist", switchPlaylist);

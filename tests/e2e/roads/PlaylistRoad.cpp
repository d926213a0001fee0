// `delete-history`: from the home page into settings, Delete watch history, confirmed in its dialog; the
// notice says it was deleted. `switch-playlist`, with `--second-address=`, `--second-user=` and
// `--second-password=`: settings, Change playlist, Add, a second playlist typed into the login screen and
// downloaded; then back through Change playlist to the first playlist's card and its Login option.
#include "SignInSteps.h"
#include "core/localization/AppStrings.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

bool loaded(RoadContext& road, const QUrl& page, const char* controllerClass)
{
    QObject* controller = road.controller(controllerClass);
    return road.topPage() == page && road.settled() && controller &&
           !controller->property("loading").toBool();
}

RoadStep openSettings(const QString& what)
{
    return {what,
            [](RoadContext& road) {
                return (road.topPage() == Pages::home() || road.topPage() == Pages::savedHome()) &&
                       road.settled() && road.item(QStringLiteral("quickSettings"));
            },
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
        openSettings(QStringLiteral("home, then its Settings action")),
        inSettings(QStringLiteral("settings loaded; Delete watch history"),
                   QStringLiteral("deleteWatchHistory")),
        {QStringLiteral("the confirmation; Delete"),
         [](RoadContext& road) {
             if (road.item(QStringLiteral("deleteConfirm")))
                 return true;
             // A user whose click showed nothing clicks again.
             static QElapsedTimer waiting;
             if (!waiting.isValid() || waiting.hasExpired(3000)) {
                 if (waiting.isValid() && road.item(QStringLiteral("deleteWatchHistory"))) {
                     std::printf("no confirmation yet; Delete watch history again\n");
                     road.click(road.item(QStringLiteral("deleteWatchHistory")));
                 }
                 waiting.start();
             }
             return false;
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("deleteConfirm"))); }},
        {QStringLiteral("the deleted notice"),
         [](RoadContext& road) {
             return NoticeHost::instance().isVisible() &&
                    NoticeHost::instance().text() == AppStrings::of().watchHistoryDeleted();
         }},
        backToHome(QStringLiteral("back home")),
    };
}

bool onHome(RoadContext& road)
{
    QObject* home = road.controller("HomeController");
    return (road.topPage() == Pages::home() || road.topPage() == Pages::savedHome()) && road.settled() &&
           home && !home->property("loading").toBool();
}

QQuickItem* firstPlaylistCard(RoadContext& road)
{
    for (int index = 0; QQuickItem* card = road.item(QStringLiteral("userCard_%1").arg(index)); ++index) {
        if (card->property("title").toString() == QLatin1String("Road"))
            return card;
    }
    return nullptr;
}

RoadScript switchPlaylist()
{
    return {
        openSettings(QStringLiteral("home, then its Settings action")),
        inSettings(QStringLiteral("settings loaded; Change playlist"), QStringLiteral("changePlaylist")),
        {QStringLiteral("saved playlists; Add"),
         [](RoadContext& road) {
             return loaded(road, Pages::usersList(), "UsersListController") &&
                    road.item(QStringLiteral("usersAdd"));
         },
         [](RoadContext& road) {
             road.visited.clear();
             road.click(road.item(QStringLiteral("usersAdd")));
         }},
        typeLogin(QStringLiteral("login screen; the second playlist"), QStringLiteral("Second"),
                  [](RoadContext& road) {
                      return QStringList{road.option(QStringLiteral("second-address")),
                                         road.option(QStringLiteral("second-user")),
                                         road.option(QStringLiteral("second-password"))};
                  }),
        homeAfterDownload(QStringLiteral("the second playlist's home after its download")),
        openSettings(QStringLiteral("home, then Settings again")),
        inSettings(QStringLiteral("settings loaded; Change playlist again"),
                   QStringLiteral("changePlaylist")),
        {QStringLiteral("both playlists; the first one's card"),
         [](RoadContext& road) {
             return loaded(road, Pages::usersList(), "UsersListController") && firstPlaylistCard(road);
         },
         [](RoadContext& road) { road.click(firstPlaylistCard(road)); }},
        {QStringLiteral("its options; Login"),
         [](RoadContext& road) { return road.item(QStringLiteral("userOptionLogin")) != nullptr; },
         [](RoadContext& road) {
             road.visited.clear();
             road.click(road.item(QStringLiteral("userOptionLogin")));
         }},
        {QStringLiteral("the first playlist's home"), [](RoadContext& road) { return onHome(road); },
         [](RoadContext& road) {
             if (road.controller("HomeController")->property("greetingName").toString() !=
                 QLatin1String("Road"))
                 road.fail(5, QStringLiteral("the home page is not the first playlist's"));
         }},
    };
}

} // namespace

CORVANE_ROAD("delete-history", deleteHistory);
CORVANE_ROAD("switch-playlist", switchPlaylist);

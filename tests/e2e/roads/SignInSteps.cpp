/*
 * Builds the login and home steps that roads put in their scripts, each pairing a condition on the
 * app's state with the input or check that goes with it.
 */
#include "SignInSteps.h"

#include "core/navigation/Pages.h"

QStringList positionalLogin(RoadContext& road)
{
    // With fewer than three arguments, mid returns a shorter list, so fewer lines are typed.
    return road.arguments.mid(0, 3);
}

bool homeHasCatalogue(RoadContext& road)
{
    QObject* home = road.controller("HomeController");
    if (!home || home->property("loading").toBool())
        return false;
    // A missing or non-object property gives null here, which counts as no catalogue yet.
    const auto* movies = home->property("newMoviesRail").value<QObject*>();
    return movies && movies->property("count").toInt() > 0;
}

RoadStep typeLogin(const QString& what, const QString& playlistName, LoginLines lines)
{
    return {what,
            [](RoadContext& road) {
                return road.topPage() == Pages::login() && road.settled() &&
                       road.item(QStringLiteral("loginPlaylistName")) &&
                       road.item(QStringLiteral("loginButton"));
            },
            [playlistName, lines](RoadContext& road) {
                road.click(road.item(QStringLiteral("loginPlaylistName")));
                road.type(playlistName);
                // Enter precedes each line, so it first confirms the playlist name, and the last
                // line is left for the button click.
                for (const QString& line : lines(road)) {
                    road.key(Qt::Key_Return);
                    road.type(line);
                }
                road.click(road.item(QStringLiteral("loginButton")));
            }};
}

RoadStep homeAfterDownload(const QString& what)
{
    return {what, [](RoadContext& road) { return road.topPage() == Pages::home() && homeHasCatalogue(road); },
            [](RoadContext& road) {
                // Reaching home is not enough: a catalogue that was already saved would also
                // satisfy the condition above.
                if (!road.visited.contains(Pages::downloadData().fileName()))
                    road.fail(3, QStringLiteral("the home page came without a download"));
            }};
}

#pragma once

#include <QFile>
#include <QUrl>
#include <QVariantMap>

// Where each screen's view lives and the properties its page takes; controllers navigate by these.
namespace Pages {
inline QUrl screen(const char* module, const char* file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/%1/%2.qml")
                    .arg(QString::fromLatin1(module), QString::fromLatin1(file)));
}

inline QUrl splash()
{
    return screen("Splash", "SplashScreen");
}
inline QUrl login()
{
    return screen("Auth", "LoginScreen");
}
// Page properties: user (a SaveUserItem), validator (a shared SavedAccountValidator),
// allowConfigRefresh, checkOnOpen.
inline QUrl savedHome()
{
    return screen("Home", "SavedHomeScreen");
}
inline QUrl home()
{
    return screen("Home", "HomeScreen");
}
inline QUrl usersList()
{
    return screen("UserList", "UsersListScreen");
}
inline QUrl account()
{
    return screen("Account", "AccountScreen");
}
inline QUrl downloadData()
{
    return screen("DownloadData", "DownloadDataScreen");
}

// The full-screen players; page property `request` (playerPageProperties in core/player/PlayerRequests.h).
inline QUrl livePlayer()
{
    return screen("Player", "LivePlayerScreen");
}
inline QUrl moviePlayer()
{
    return screen("Player", "MoviePlayerScreen");
}
inline QUrl seriesPlayer()
{
    return screen("Player", "SeriesPlayerScreen");
}

// The browsing screens. Page properties are each screen's own (see its QML file).
inline QUrl liveBrowser()
{
    return screen("LiveTv", "LiveBrowserScreen");
}
inline QUrl replayBrowser()
{
    return screen("Replay", "ReplayScreen");
}
inline QUrl moviesBrowser()
{
    return screen("Browse", "MoviesBrowserScreen");
}
inline QUrl seriesBrowser()
{
    return screen("Browse", "SeriesBrowserScreen");
}
inline QUrl movieDetails()
{
    return screen("Details", "MovieDetailsScreen");
}
inline QUrl seriesDetails()
{
    return screen("Details", "SeriesDetailsScreen");
}
inline QUrl collection()
{
    return screen("Collection", "CollectionScreen");
}
inline QUrl search()
{
    return screen("Search", "SearchScreen");
}
inline QUrl settings()
{
    return screen("Settings", "SettingsScreen");
}

// The pages that show video (a player, a channel preview): the navigator holds them back until the media
// engine runs.
inline bool showsVideo(const QUrl& page)
{
    return page == livePlayer() || page == moviePlayer() || page == seriesPlayer() || page == liveBrowser() ||
           page == replayBrowser();
}

// A page that only names a screen still to come; property `title`.
inline QUrl placeholder()
{
    return screen("Home", "PlaceholderScreen");
}
// `page` when its view is part of the app, else the placeholder (whose `title` the caller sets).
inline QUrl builtOrPlaceholder(const QUrl& page)
{
    return QFile::exists(QLatin1Char(':') + page.path()) ? page : placeholder();
}

// The catalogue download's three modes, as page properties.
inline QVariantMap downloadFlags(bool hideExit, bool keepAccount, bool captureUnowned, bool resetToHome)
{
    return {{QStringLiteral("hideExit"), hideExit},
            {QStringLiteral("keepAccount"), keepAccount},
            {QStringLiteral("captureUnowned"), captureUnowned},
            {QStringLiteral("resetToHome"), resetToHome}};
}
// After a fresh sign-in, in place of the login screen.
inline QVariantMap downloadSignInMode()
{
    return downloadFlags(false, false, false, true);
}
// At start-up, after a switch of playlist or a change of host.
inline QVariantMap downloadStartupMode()
{
    return downloadFlags(true, true, true, true);
}
// From the home screen, on top of it, awaiting true after a completed download.
inline QVariantMap downloadRefreshMode()
{
    return downloadFlags(false, true, true, false);
}
} // namespace Pages

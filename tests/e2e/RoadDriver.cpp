// Runs the real app (host window, platform plug-ins, app library) and plays the user on the sign-in
// road: `sign-in <address> <user> <password>` types a direct address into the login screen and waits
// for the home page; `restart` waits for the saved home. It prints every page it passed through and
// exits 0 when it reached its goal.
#include "AppLibrary.h"
#include "MainWindow.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickItem>
#include <QTimer>

#include <cstdio>

namespace {

QObject* findByClass(QObject* root, const char* className)
{
    const auto children = root->findChildren<QObject*>();
    for (QObject* child : children) {
        if (qstrcmp(child->metaObject()->className(), className) == 0)
            return child;
    }
    return nullptr;
}

QUrl topPage()
{
    const auto& pages = Navigator::instance().pages();
    return pages.isEmpty() ? QUrl() : pages.last().url;
}

} // namespace

int main(int argc, char* argv[])
{
    installRedactingLogHandler();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("corvane"));
    const QStringList arguments = QGuiApplication::arguments();
    const QString phase = arguments.value(1);

    QStringList visited;
    auto note = [&visited](int, const QUrl& url, const QVariantMap&) {
        visited.append(url.fileName());
        std::printf("page %s\n", qPrintable(url.fileName()));
        std::fflush(stdout);
    };
    QObject::connect(&Navigator::instance(), &Navigator::pushed, note);
    QObject::connect(&Navigator::instance(), &Navigator::replaced, note);
    QObject::connect(&Navigator::instance(), &Navigator::reset, note);

    MainWindow window;
    AppLibrary app(AppLibrary::besideExecutable());
    if (!app.start(window))
        return 2;

    bool typed = false;
    int result = 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QUrl top = topPage();
        if (phase == QLatin1String("sign-in")) {
            if (!typed && top == Pages::login()) {
                QObject* login = findByClass(&window, "LoginController");
                if (!login)
                    return;
                login->setProperty("playlistName", QStringLiteral("Road"));
                login->setProperty("code", arguments.value(2));
                login->setProperty("username", arguments.value(3));
                login->setProperty("password", arguments.value(4));
                QMetaObject::invokeMethod(login, "login");
                typed = true;
            }
            QObject* home = top == Pages::home() ? findByClass(&window, "HomeController") : nullptr;
            if (home && home->property("movieCount").toInt() > 0) {
                result = visited.contains(Pages::downloadData().fileName()) ? 0 : 3;
                QGuiApplication::quit();
            }
        } else if (top == Pages::savedHome()) {
            QObject* home = findByClass(&window, "HomeController");
            if (home && home->property("movieCount").toInt() > 0) {
                result = visited.contains(Pages::downloadData().fileName()) ? 4 : 0;
                QGuiApplication::quit();
            }
        }
    });
    poll.start(50);
    QTimer::singleShot(std::chrono::seconds(90), [] { QGuiApplication::exit(5); });
    const int code = QGuiApplication::exec();
    std::printf("result %d\n", code == 0 ? result : code);
    return code == 0 ? result : code;
}

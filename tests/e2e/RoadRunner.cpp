#include "RoadRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

int runRoad(const QTemporaryDir& home, const QStringList& arguments, QString* output,
            const RoadOptions& options)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(options.environment);
    environment.insert(QStringLiteral("CORVANE_ROAD_SECONDS"), QString::number(options.limit.count()));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane_road_driver"), arguments);
    if (!app.waitForStarted())
        return -1;
    QElapsedTimer clock;
    clock.start();
    // The driver ends itself at its limit; this is for a driver that hangs.
    const auto killAfter = std::chrono::milliseconds(options.limit + std::chrono::seconds(20));
    while (app.state() != QProcess::NotRunning && clock.elapsed() < killAfter.count())
        QTest::qWait(50);
    *output = QString::fromUtf8(app.readAll());
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished();
        return -2;
    }
    return app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -3;
}

QStringList signInRoad(const QString& roads, const QString& address, const QString& user,
                       const QString& password, const QStringList& more)
{
    return QStringList{roads, address, user, password} + more;
}

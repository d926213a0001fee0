// Cold start of the real app with a fresh profile to the login screen's first frame, and the resident
// memory at that frame. Runs the probe (the host program with one report) five times, each with empty
// HOME and XDG folders, and prints min/median/max and the machine's load.
//
//   xvfb-run -a build/bin/bench_startup [runs]
//
// Saved-account mode: a returning user's start to the saved home's first frame with its rails drawn.
// corvane-fakeprovider serves the L catalogue in a process of its own; one sign-in (the road driver)
// makes the profile, then every start reuses it, with the app's own milestones on the way. The saved
// password lives in the Secret Service, so this mode needs the keyring session:
//
//   dbus-run-session -- scripts/with-keyring.sh xvfb-run -a build/bin/bench_startup --saved-account [runs]
//
// Needs an X display (Xvfb is what the figures in the notes were taken on); the probe draws with the
// platform's OpenGL, Mesa's software renderer on a machine without a GPU.

#include "BenchFigures.h"
#include "core/logging/MonotonicClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Run {
    double firstFrameMs = 0;
    double residentMb = 0;
    QList<QPair<QString, double>> milestonesMs; // on the way to the login frame, in order
};

constexpr auto kUser = "bench";
constexpr auto kPassword = "bench-pass";

// Where a saved-account start finds its profile; none for a fresh profile per start.
const QTemporaryDir* savedProfile = nullptr;

std::optional<Run> startOnce(const QString& probe)
{
    QTemporaryDir fresh;
    if (!fresh.isValid())
        return std::nullopt;
    QProcess app;
    QProcessEnvironment environment = freshProfileOnX(savedProfile ? *savedProfile : fresh);
    if (savedProfile)
        environment.insert(QStringLiteral("CORVANE_STARTUP_MARKS"), QStringLiteral("1"));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::SeparateChannels);
    const char* report = savedProfile ? "saved-home-first-frame " : "login-first-frame ";
    const qint64 started = monotonicNanoseconds();
    app.start(probe, savedProfile ? QStringList{QStringLiteral("--saved-home")} : QStringList{});
    if (!app.waitForFinished(60000)) {
        app.kill();
        app.waitForFinished();
        return std::nullopt;
    }
    Run run;
    bool framed = false;
    const auto lines = QString::fromUtf8(app.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String(report))) {
            run.firstFrameMs = double(line.section(QLatin1Char(' '), 1).toLongLong() - started) / 1e6;
            framed = true;
        } else if (line.startsWith(QLatin1String("milestone "))) {
            run.milestonesMs.append({line.section(QLatin1Char(' '), 1, 1),
                                     double(line.section(QLatin1Char(' '), 2).toLongLong() - started) / 1e6});
        } else if (line.startsWith(QLatin1String("resident-kb "))) {
            run.residentMb = line.section(QLatin1Char(' '), 1).toDouble() / 1024.0;
        }
    }
    if (!framed) {
        std::fprintf(stderr, "the probe showed no %s(exit %d):\n%s\n", report, app.exitCode(),
                     app.readAllStandardError().constData());
        return std::nullopt;
    }
    return run;
}

QString startProvider(QProcess& provider)
{
    provider.setProcessChannelMode(QProcess::SeparateChannels);
    provider.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane-fakeprovider"),
                   {QStringLiteral("--catalogue"), QStringLiteral("L"), QStringLiteral("--account"),
                    QStringLiteral("%1:%2").arg(QLatin1String(kUser), QLatin1String(kPassword))});
    static const QRegularExpression hostLine(QStringLiteral("^player host:\\s+(\\S+)\\s*$"),
                                             QRegularExpression::MultilineOption);
    QString printed;
    while (provider.waitForReadyRead(60000)) {
        printed += QString::fromUtf8(provider.readAllStandardOutput());
        const auto match = hostLine.match(printed);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

// Signs in once in `profile` (the download of the L catalogue included) and leaves on the home page.
bool signIn(const QTemporaryDir& profile, const QString& playerHost)
{
    QProcess app;
    app.setProcessEnvironment(freshProfileOnX(profile));
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane_road_driver"),
              {QStringLiteral("sign-in"), playerHost, QLatin1String(kUser), QLatin1String(kPassword)});
    if (!app.waitForFinished(300000)) {
        app.kill();
        app.waitForFinished();
    }
    if (app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0)
        return true;
    std::fprintf(stderr, "the sign-in failed (exit %d):\n%s\n", app.exitCode(), app.readAll().constData());
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs an X display: run it under xvfb-run -a\n");
        return 2;
    }
    QStringList arguments = QCoreApplication::arguments();
    const bool savedAccount = arguments.removeAll(QStringLiteral("--saved-account")) > 0;
    const int runs = std::max(3, arguments.value(1, QStringLiteral("5")).toInt());
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/corvane_startup_probe");
    QProcess provider;
    QTemporaryDir profile;
    if (savedAccount) {
        const QString playerHost = startProvider(provider);
        if (playerHost.isEmpty()) {
            std::fprintf(stderr, "fake provider: %s\n", provider.readAllStandardError().constData());
            return 1;
        }
        if (!profile.isValid() || !signIn(profile, playerHost))
            return 1;
        savedProfile = &profile;
    }
    const char* frameName = savedAccount ? "saved home first frame" : "login first frame";
    std::printf("load before: %s\n", qPrintable(loadAverage()));
    // One start that is not counted, so every counted start finds the libraries in the page cache.
    startOnce(probe);
    std::vector<double> frames;
    std::vector<double> memory;
    QList<QPair<QString, std::vector<double>>> milestones;
    for (int i = 0; i < runs; ++i) {
        const auto run = startOnce(probe);
        if (!run)
            return 1;
        std::printf("run %d: %s %.1f ms, resident %.1f MB\n", i + 1, frameName, run->firstFrameMs,
                    run->residentMb);
        std::fflush(stdout);
        frames.push_back(run->firstFrameMs);
        memory.push_back(run->residentMb);
        // By name, in the order first seen: the app's own milestones may come in another order.
        for (const auto& [name, ms] : std::as_const(run->milestonesMs)) {
            auto found = std::find_if(milestones.begin(), milestones.end(),
                                      [&name = name](const auto& entry) { return entry.first == name; });
            if (found == milestones.end()) {
                milestones.append({name, {}});
                found = milestones.end() - 1;
            }
            found->second.push_back(ms);
        }
    }
    for (const auto& [name, values] : std::as_const(milestones))
        printFigures(qPrintable(QStringLiteral("  %1").arg(name)), values, "ms");
    printFigures(frameName, frames, "ms");
    printFigures("resident at that frame", memory, "MB");
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    if (savedAccount) {
        provider.terminate();
        if (!provider.waitForFinished(5000))
            provider.kill();
    }
    return 0;
}

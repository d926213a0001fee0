// Resident memory of the real app idling on the home screen after a sign-in that downloaded the L
// catalogue: corvane-fakeprovider runs in a process of its own, and each run starts the real host and app
// library (the sign-in road's driver) with a fresh profile, signs in with a direct address, waits for the
// home page, idles and prints its resident memory and its peak. Prints min/median/max and the load.
//
//   xvfb-run -a build/bin/bench_home_memory [runs] [idle seconds]

#include "BenchFigures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace {

constexpr auto kUser = "bench";
constexpr auto kPassword = "bench-pass";

// Both figures are in MB of 1024 kB, converted from the kilobyte lines the driver prints.
struct Run {
    double idleMb = 0;
    double peakMb = 0;
};

// Returns the host as soon as it is printed and leaves the process running; the caller owns it and
// has to stop it. The result is empty when the process does not start, ends, or stays silent for a
// minute before the host line.
QString startProvider(QProcess& provider)
{
    // Standard error stays out of the text matched below and remains readable for the caller's
    // failure message.
    provider.setProcessChannelMode(QProcess::SeparateChannels);
    provider.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane-fakeprovider"),
                   {QStringLiteral("--catalogue"), QStringLiteral("L"), QStringLiteral("--account"),
                    QStringLiteral("%1:%2").arg(QLatin1String(kUser), QLatin1String(kPassword))});
    static const QRegularExpression hostLine(QStringLiteral("^player host:\\s+(\\S+)\\s*$"),
                                             QRegularExpression::MultilineOption);
    QString printed;
    // Output arrives in pieces, so the match runs over everything printed so far. The minute
    // applies to each wait, not to the whole start.
    while (provider.waitForReadyRead(60000)) {
        printed += QString::fromUtf8(provider.readAllStandardOutput());
        const auto match = hostLine.match(printed);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

std::optional<Run> signInOnce(const QString& playerHost, int idleSeconds)
{
    // Declared before the process object, so the profile folder is removed only after that object
    // is gone.
    QTemporaryDir home;
    if (!home.isValid())
        return std::nullopt;
    QProcess app;
    app.setProcessEnvironment(freshProfileOnX(home));
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane_road_driver"),
              {QStringLiteral("sign-in,idle"), playerHost, QLatin1String(kUser), QLatin1String(kPassword),
               QString::number(idleSeconds)});
    // The five minutes cover sign-in, download and idling together, so the idle seconds have to
    // stay well below 300. After a kill the second wait lets the process end before its profile is
    // removed.
    if (!app.waitForFinished(300000)) {
        app.kill();
        app.waitForFinished();
        return std::nullopt;
    }
    const QString output = QString::fromUtf8(app.readAll());
    static const QRegularExpression idle(QStringLiteral("^idle-resident-kb (\\d+)$"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression peak(QStringLiteral("^peak-resident-kb (\\d+)$"),
                                         QRegularExpression::MultilineOption);
    const auto idleMatch = idle.match(output);
    const auto peakMatch = peak.match(output);
    // Both lines are required besides a zero exit: a missing capture would convert to 0 and pass
    // as the minimum.
    if (app.exitCode() != 0 || !idleMatch.hasMatch() || !peakMatch.hasMatch()) {
        std::fprintf(stderr, "the app did not reach the home page (exit %d):\n%s\n", app.exitCode(),
                     qPrintable(output));
        return std::nullopt;
    }
    // For example, 307200 kB becomes 300.0 MB.
    return Run{idleMatch.captured(1).toDouble() / 1024.0, peakMatch.captured(1).toDouble() / 1024.0};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The profile's environment selects the xcb platform, which cannot start without a display;
    // checking here comes before the provider is launched.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_home_memory needs an X display: run it under xvfb-run -a\n");
        return 2;
    }
    const QStringList arguments = QCoreApplication::arguments();
    // At least three runs: no argument, "2" or a word that is no number all give 3, while "8"
    // gives 8.
    const int runs = std::max(3, arguments.value(1, QStringLiteral("3")).toInt());
    const int idleSeconds = std::max(1, arguments.value(2, QStringLiteral("10")).toInt());
    QProcess provider;
    const QString playerHost = startProvider(provider);
    if (playerHost.isEmpty()) {
        std::fprintf(stderr, "fake provider: %s\n", provider.readAllStandardError().constData());
        return 1;
    }
    std::printf("load before: %s\n", qPrintable(loadAverage()));
    std::vector<double> idle;
    std::vector<double> peak;
    int result = 0;
    for (int i = 0; i < runs; ++i) {
        const auto run = signInOnce(playerHost, idleSeconds);
        if (!run) {
            // A failed run ends the series, but the runs before it are still printed and the exit
            // code becomes 1.
            result = 1;
            break;
        }
        std::printf("run %d: idle on home %.1f MB, peak %.1f MB\n", i + 1, run->idleMb, run->peakMb);
        std::fflush(stdout);
        idle.push_back(run->idleMb);
        peak.push_back(run->peakMb);
    }
    // printFigures reads the first and last value, so it must not get an empty list, as when the
    // first run fails.
    if (!idle.empty()) {
        printFigures("idle on home after L", idle, "MB");
        printFigures("peak during sign-in", peak, "MB");
    }
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    provider.terminate();
    if (!provider.waitForFinished(5000))
        provider.kill();
    return result;
}

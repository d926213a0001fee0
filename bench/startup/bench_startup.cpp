// Cold start of the real app with a fresh profile to the login screen's first frame, and the resident
// memory at that frame. Runs the probe (the host program with one report) five times, each with empty
// HOME and XDG folders, and prints min/median/max and the machine's load.
//
//   xvfb-run -a build/bin/bench_startup [runs]
//
// Needs an X display (Xvfb is what the figures in the notes were taken on); the probe draws with the
// platform's OpenGL, Mesa's software renderer on a machine without a GPU.

#include "BenchFigures.h"
#include "MonotonicClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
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

std::optional<Run> startOnce(const QString& probe)
{
    QTemporaryDir home;
    if (!home.isValid())
        return std::nullopt;
    QProcess app;
    app.setProcessEnvironment(freshProfileOnX(home));
    app.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 started = monotonicNanoseconds();
    app.start(probe, {});
    if (!app.waitForFinished(60000)) {
        app.kill();
        app.waitForFinished();
        return std::nullopt;
    }
    Run run;
    bool framed = false;
    const auto lines = QString::fromUtf8(app.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("login-first-frame "))) {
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
        std::fprintf(stderr, "the probe showed no login frame (exit %d):\n%s\n", app.exitCode(),
                     app.readAllStandardError().constData());
        return std::nullopt;
    }
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs an X display: run it under xvfb-run -a\n");
        return 2;
    }
    const int runs = std::max(3, QCoreApplication::arguments().value(1, QStringLiteral("5")).toInt());
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/corvane_startup_probe");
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
        std::printf("run %d: login first frame %.1f ms, resident %.1f MB\n", i + 1, run->firstFrameMs,
                    run->residentMb);
        frames.push_back(run->firstFrameMs);
        memory.push_back(run->residentMb);
        for (qsizetype m = 0; m < run->milestonesMs.size(); ++m) {
            if (milestones.size() <= m)
                milestones.append({run->milestonesMs[m].first, {}});
            milestones[m].second.push_back(run->milestonesMs[m].second);
        }
    }
    for (const auto& [name, values] : std::as_const(milestones))
        printFigures(qPrintable(QStringLiteral("  %1").arg(name)), values, "ms");
    printFigures("login first frame", frames, "ms");
    printFigures("resident at that frame", memory, "MB");
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    return 0;
}

// The live TV browser in the real app on the L catalogue (25,000 channels): opening to the first channel
// row drawn, switching to the all-channels view, the name filter per keystroke and the longest frame while
// scrolling the whole list. Runs the road driver (sign-in, download, then the measuring road) against the
// fake provider and prints the driver's figures.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/bench_live_tv
//
// Needs an X display; Mesa's software renderer draws on a machine without a GPU.

#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    fakeprovider::FakeProvider provider(
        fakeprovider::FakeProviderOptions{.catalogueSize = fakeprovider::CatalogueSize::L,
                                          .accounts = {fakeprovider::FakeAccount::active(
                                              QStringLiteral("bench"), QStringLiteral("bench pass"))}});
    if (!provider.start()) {
        std::fprintf(stderr, "the fake provider did not start: %s\n", qPrintable(provider.error()));
        return 1;
    }
    QTemporaryDir home;
    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,live-tv-bench"), provider.playerHost(),
                                          QStringLiteral("bench"), QStringLiteral("bench pass")),
                               &output);
    QFile load(QStringLiteral("/proc/loadavg"));
    const QString loadAverage = load.open(QIODevice::ReadOnly) ? QString::fromLatin1(load.readAll()).trimmed()
                                                               : QStringLiteral("unknown");
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("live-bench")) || result != 0)
            std::printf("%s\n", qPrintable(line));
    }
    std::printf("load %s\n", qPrintable(loadAverage));
    return result;
}

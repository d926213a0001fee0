// `idle`: stays where the roads before it ended for as many seconds as the last argument says, then
// prints the resident memory and its peak (the home memory bench reads them).
#include "Road.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long long statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

RoadScript idle()
{
    auto since = std::make_shared<QElapsedTimer>();
    return {
        {QStringLiteral("idled"),
         [since](RoadContext& road) {
             if (!since->isValid())
                 since->start();
             return since->elapsed() >= road.arguments.last().toLongLong() * 1000;
         },
         [](RoadContext&) {
             std::printf("idle-resident-kb %lld\npeak-resident-kb %lld\n", statusKilobytes("VmRSS"),
                         statusKilobytes("VmHWM"));
         }},
    };
}

} // namespace

CORVANE_ROAD("idle", idle);

/*
 * Picks the current and the following programme out of a guide list for a given time and formats
 * times for display. The list needn't be sorted for the search for the next one.
 */
#include "LiveGuideTimes.h"

#include <algorithm>

std::optional<EpgProgram> nowProgram(const QList<EpgProgram>& programs, const QDateTime& clock)
{
    for (const EpgProgram& program : programs) {
        if (program.start() <= clock && program.end() > clock)
            return program;
    }
    return std::nullopt;
}

std::optional<EpgProgram> nextProgram(const QList<EpgProgram>& programs, const QDateTime& clock)
{
    const EpgProgram* next = nullptr;
    for (const EpgProgram& program : programs) {
        // The strict comparison keeps the earlier list entry when two programmes start together.
        if (program.start() > clock && (!next || program.start() < next->start()))
            next = &program;
    }
    return next ? std::optional<EpgProgram>(*next) : std::nullopt;
}

QString formatClockTime(const QDateTime& time)
{
    const int hour = time.time().hour();
    // Hour 0 and hour 12 both leave remainder 0 and read 12; 13 reads 1.
    const int dialHour = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(dialHour)
        .arg(time.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString programTimeRange(const EpgProgram& program)
{
    return formatClockTime(program.start()) + QChar(0x2013) + formatClockTime(program.end());
}

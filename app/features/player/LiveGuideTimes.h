#pragma once

#include "core/models/EpgProgram.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the live player's guide summary shows at `clock`.

// The first entry, in list order, that started at or before `clock` and ends after it.
std::optional<EpgProgram> nowProgram(const QList<EpgProgram>& programs, const QDateTime& clock);
// The earliest-starting entry that starts strictly after `clock`.
std::optional<EpgProgram> nextProgram(const QList<EpgProgram>& programs, const QDateTime& clock);

// "1:07 PM": the hour on a 12-hour dial (0 and 12 read 12), two-digit minutes, AM or PM (never
// translated); the time as held.
QString formatClockTime(const QDateTime& time);
// "9:00 PM–10:30 PM".
QString programTimeRange(const EpgProgram& program);

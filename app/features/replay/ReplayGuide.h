#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

// One programme of a channel's archive table, shown for information only.
struct ReplayProgram {
    QString title; // decoded, trimmed, never empty
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;

    // "10:00 AM - 11:00 AM" in the interface's time format; empty when a time is missing.
    QString timeRange() const;
    bool operator==(const ReplayProgram&) const = default;
};

// A millisecond time no date can hold; it fails the whole answer that carries it.
class ReplayTimeOutOfRange : public std::range_error {
public:
    ReplayTimeOutOfRange()
        : std::range_error("guide time out of range")
    {
    }
};

// Reading an archive table answer. Pure functions: the loader and the tests use them alike.
namespace ReplayGuide {

using Json = nlohmann::ordered_json;

// Seconds below 13 digits, milliseconds from 13, else an ISO date and time (local without a zone); none
// for an empty or unreadable value. Throws ReplayTimeOutOfRange beyond ±8.64e15 ms.
std::optional<QDateTime> readEpgTime(const Json& value);
// Base64 of strict UTF-8 in either alphabet (padding required), else the text as it came; trimmed.
QString decodeEpgText(const Json& value);
// Every object of a list, in order, as a programme; untitled ones dropped; anything else gives none.
QList<ReplayProgram> parseReplayPrograms(const Json& value);
// The programme list of a body: "epg_listings", else "listings", else "epg" of an object. Throws when the
// body is no JSON or a time is out of range.
QList<ReplayProgram> programmesFromAnswer(const QByteArray& body);
// Whole minutes into now's hour over the five-hour window, within 0..1.
double currentTimeFraction(const QDateTime& now);

} // namespace ReplayGuide

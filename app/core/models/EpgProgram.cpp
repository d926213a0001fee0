/*
 * Turns one guide listing from JSON into a title and two local times without rejecting it.
 * fromJson() passes the title through decodeMaybeBase64() and both times through parseDate(),
 * which tries epoch seconds first and ISO text second. A value that cannot be read falls back to
 * the received text for a title and to the epoch for a time, the same time a default-built program
 * holds.
 */
#include "EpgProgram.h"

#include "core/json/JsonText.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

using Json = nlohmann::ordered_json;

QDateTime epoch()
{
    return QDateTime::fromSecsSinceEpoch(0);
}

// Date, optional time with fraction, optional zone; basic or extended form; "T" or a blank between.
std::optional<QDateTime> parseIsoDateTime(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d{2})-?(\d{2}))"
        R"((?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?([zZ]|([+-])(\d{2})(?::?(\d{2}))?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A group that took no part captures empty text and counts as 0, so a date alone means
    // midnight.
    const auto number = [&match](int group) { return match.captured(group).toInt(); };

    const QDate date(number(1), number(2), number(3));
    const QString fraction = match.captured(7);
    // Cut or padded to three digits: .5 gives 500 and .123456 gives 123.
    const int milliseconds =
        fraction.isEmpty() ? 0 : fraction.left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(number(4), number(5), number(6), milliseconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    if (match.captured(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    int offsetSeconds = 0;
    if (!match.captured(9).isEmpty()) {
        offsetSeconds = number(10) * 3600 + number(11) * 60;
        if (match.captured(9) == QLatin1String("-"))
            offsetSeconds = -offsetSeconds;
    }
    // The offset is taken off to reach UTC: 10:00+02:00 has 7200 seconds and becomes 08:00 UTC
    // before the change to local time.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds).toLocalTime();
}

QDateTime parseDate(const Json* value)
{
    if (!value || value->is_null())
        return epoch();
    const QString text = JsonText::text(*value).trimmed();
    if (text.isEmpty())
        return epoch();
    // Longer numbers (millisecond stamps) are not seconds; they fall to the date parser and fail there.
    if (text.size() <= 10) {
        if (const auto seconds = JsonText::parseInteger(text))
            return QDateTime::fromSecsSinceEpoch(*seconds);
    }
    return parseIsoDateTime(text).value_or(epoch());
}

// Only whole groups of four with correct padding pass, so a title with a space or of five letters
// is kept without decoding.
bool isStrictBase64(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$"));
    return pattern.match(text).hasMatch();
}

QString decodeMaybeBase64(const Json* value)
{
    if (!value || value->is_null())
        return {};
    const QString text = JsonText::text(*value);
    if (text.isEmpty())
        return {};
    if (!isStrictBase64(text))
        return text;
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return text;
    // Plain words can pass the pattern too: News decodes to the bytes 35 EC 2C, which are not
    // UTF-8, so the received text is kept.
    return JsonText::strictUtf8(*decoded).value_or(text);
}

} // namespace

EpgProgram::EpgProgram()
    : m_start(epoch())
    , m_end(epoch())
{
}

EpgProgram::EpgProgram(QString title, QDateTime start, QDateTime end)
    : m_title(std::move(title))
    , m_start(std::move(start))
    , m_end(std::move(end))
{
}

EpgProgram EpgProgram::fromJson(const Json& listing)
{
    return EpgProgram(decodeMaybeBase64(JsonText::member(listing, "title")),
                      parseDate(JsonText::preferredMember(listing, "start_timestamp", "start")),
                      parseDate(JsonText::preferredMember(listing, "stop_timestamp", "end")));
}

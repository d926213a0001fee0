/*
 * Turns the JSON body of a guide answer into a list of titled programmes with local times.
 * programmesFromAnswer parses the body and picks the list, parseReplayPrograms walks its objects,
 * and titles and times both go through textOf first, so numbers and strings take the same path. An
 * unreadable time only leaves its own field empty, while a time out of range throws through all of
 * these and ends the whole answer. Nothing is kept between calls but constant patterns and a
 * constant null.
 */
#include "ReplayGuide.h"

#include "ReplayGeometry.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace ReplayGuide {

namespace {

constexpr qint64 kMaxMilliseconds = 8'640'000'000'000'000;
// The length at which seconds turn into milliseconds: 1700000000 (10 digits) is read as seconds,
// 1700000000000 (13 digits) as the same moment in milliseconds.
constexpr int kMillisecondDigits = 13;
constexpr int kWindowMinutes = 300;

// The value as a text; none for null. Numbers keep every digit they came with.
std::optional<QString> textOf(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return std::nullopt;
    case Json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case Json::value_t::number_integer:
        return QString::number(value.get<qint64>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<quint64>());
    case Json::value_t::number_float: {
        // A fraction or an exponent is never a decimal integer, so such a time reads as none.
        const double number = value.get<double>();
        // Without the added ".0", 1.7e9 would print as 1700000000 and pass for whole seconds.
        return QString::number(number, 'g', 17) + (number == std::floor(number) ? QStringLiteral(".0") : "");
    }
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString::fromStdString(value.dump());
    }
}

// A decimal integer of any length, read without overflow: beyond 16 digits it is out of range anyway.
std::optional<QDateTime> fromDecimal(const QString& text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = text;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    const qsizetype firstNonZero = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    // Leading zeros go before the length is judged, so 0001700000000 counts as 10 digits and is
    // read as seconds.
    digits = firstNonZero < 0 ? QStringLiteral("0") : digits.mid(firstNonZero);
    const bool isZero = digits == QLatin1String("0");
    // A minus sign counts towards the length: -100000000000 has 12 digits but a length of 13, so
    // it is read as milliseconds.
    const qsizetype plainLength = digits.size() + (negative && !isZero ? 1 : 0);
    if (plainLength < kMillisecondDigits) {
        const qint64 seconds = digits.toLongLong() * (negative ? -1 : 1);
        return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    }
    // Sixteen digits fit a qint64, so after this check the conversion below cannot overflow and
    // the exact limit can be compared.
    if (digits.size() > 16)
        throw ReplayTimeOutOfRange();
    const qint64 magnitude = digits.toLongLong();
    if (magnitude > kMaxMilliseconds)
        throw ReplayTimeOutOfRange();
    return QDateTime::fromMSecsSinceEpoch(negative ? -magnitude : magnitude).toLocalTime();
}

std::optional<QDateTime> fromIso(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?\s*(Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Exactly three digits become the milliseconds: "5" gives 500, "123456" is cut to 123, and a
    // missing fraction gives 000.
    const QString fraction = match.captured(7).left(3).leftJustified(3, QLatin1Char('0'));
    // A date alone leaves these captures empty, which toInt reads as 0, so the time is midnight.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     fraction.toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = match.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    if (zone == QLatin1String("Z"))
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    // "+05:30" becomes "+0530" and gives 5 * 3600 + 30 * 60 = 19800 seconds; "+02" has no minutes
    // and gives 7200.
    const QString offset = QString(zone).remove(QLatin1Char(':'));
    const int hours = offset.mid(1, 2).toInt();
    const int minutes = offset.size() > 3 ? offset.mid(3, 2).toInt() : 0;
    const int seconds = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    return QDateTime(date, time, QTimeZone(seconds)).toLocalTime();
}

// Tells encoded text from plain text by trying to decode it; a failed step means plain. "News" has
// four Base64 letters and decodes to the bytes 35 EC 2C, but these are not valid UTF-8, so such a
// title stays as it came.
std::optional<QString> strictBase64Text(const QString& text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    // Either alphabet: the URL-safe letters stand for the standard ones.
    QByteArray data = text.toLatin1();
    data.replace('-', '+').replace('_', '/');
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error. The decoder runs only when its
    // result is converted to QString, so hasError has to be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString result = utf8(*decoded);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}

// The first of `keys` whose value is present and not null.
const Json* firstPresent(const Json& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const auto it = object.find(key); it != object.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

// The static null gives the readers something to refer to when no key was found, and the reference
// stays valid after the return.
const Json& orNull(const Json* value)
{
    static const Json null;
    return value ? *value : null;
}

} // namespace

std::optional<QDateTime> readEpgTime(const Json& value)
{
    const std::optional<QString> raw = textOf(value);
    if (!raw)
        return std::nullopt;
    const QString text = raw->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?\d+$)"));
    if (decimal.match(text).hasMatch())
        return fromDecimal(text);
    return fromIso(text);
}

QString decodeEpgText(const Json& value)
{
    const std::optional<QString> text = textOf(value);
    if (!text || text->isEmpty())
        return {};
    if (const std::optional<QString> decoded = strictBase64Text(*text))
        return decoded->trimmed();
    return text->trimmed();
}

QList<ReplayProgram> parseReplayPrograms(const Json& value)
{
    QList<ReplayProgram> programmes;
    if (!value.is_array())
        return programmes;
    for (const Json& element : value) {
        if (!element.is_object())
            continue;
        ReplayProgram programme;
        programme.title = decodeEpgText(orNull(firstPresent(element, {"title", "name"})));
        // Only a missing or null value passes on to the next key: an empty "start_timestamp" gives
        // no start even when "start" is filled.
        programme.start = readEpgTime(orNull(firstPresent(element, {"start_timestamp", "start"})));
        programme.end = readEpgTime(orNull(firstPresent(element, {"stop_timestamp", "end", "stop"})));
        // The title is checked after the times are read, so an out-of-range time throws even in an
        // untitled programme.
        if (!programme.title.isEmpty())
            programmes.append(std::move(programme));
    }
    return programmes;
}

QList<ReplayProgram> programmesFromAnswer(const QByteArray& body)
{
    const Json answer = Json::parse(body.constBegin(), body.constEnd());
    if (!answer.is_object())
        return {};
    // firstPresent points into `answer`, which has to live until the programmes have been copied
    // out of it.
    return parseReplayPrograms(orNull(firstPresent(answer, {"epg_listings", "listings", "epg"})));
}

double currentTimeFraction(const QDateTime& now)
{
    // At 10:30 this is 30 / 300 = 0.1. The hour itself drops out because the window begins at the
    // full hour, so the result stays below 0.2.
    return std::clamp(double(now.time().minute()) / kWindowMinutes, 0.0, 1.0);
}

} // namespace ReplayGuide

QString ReplayProgram::timeRange() const
{
    if (!start || !end)
        return {};
    return ReplayLayout::timeOfDay(*start) + QStringLiteral(" - ") + ReplayLayout::timeOfDay(*end);
}

#include "JsonText.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using JsonText::realText;

} // namespace

QString JsonText::realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    const QString sign = std::signbit(value) ? QStringLiteral("-") : QString();
    if (value == 0)
        return sign + QStringLiteral("0.0");

    // Shortest round-trip digits and their decimal exponent: d.ddd × 10^exponent.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view scientific(buffer, std::size_t(result.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e)) {
        if (c != '.')
            digits += c;
    }
    int exponent = 0;
    std::string_view exponentText = scientific.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    std::string out;
    if (exponent >= 21 || exponent < -6) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        out += exponent >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        const std::size_t integerDigits = std::size_t(exponent) + 1;
        if (digits.size() <= integerDigits)
            out = digits + std::string(integerDigits - digits.size(), '0') + ".0";
        else
            out = digits.substr(0, integerDigits) + '.' + digits.substr(integerDigits);
    } else {
        out = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    return sign + QString::fromLatin1(out.data(), qsizetype(out.size()));
}

namespace {

QString scalarText(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case Json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return realText(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::null:
        return QStringLiteral("null");
    default:
        return QString();
    }
}

// Lists and objects are rendered without recursion: a provider's deeply nested value cannot exhaust
// the stack.
QString structuredText(const Json& root)
{
    struct Frame {
        const Json* node;
        Json::const_iterator next;
        bool first;
    };
    QString out;
    std::vector<Frame> stack;
    const auto open = [&](const Json& node) {
        out += node.is_array() ? QLatin1Char('[') : QLatin1Char('{');
        stack.push_back({&node, node.cbegin(), true});
    };
    open(root);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.node->cend()) {
            out += frame.node->is_array() ? QLatin1Char(']') : QLatin1Char('}');
            stack.pop_back();
            continue;
        }
        if (!frame.first)
            out += QStringLiteral(", ");
        frame.first = false;
        if (frame.node->is_object())
            out += QString::fromStdString(frame.next.key()) + QStringLiteral(": ");
        const Json& child = *frame.next;
        ++frame.next;
        if (child.is_structured())
            open(child); // frame is not used past this point: the stack may have moved
        else
            out += scalarText(child);
    }
    return out;
}

} // namespace

QString JsonText::text(const Json& value)
{
    return value.is_structured() ? structuredText(value) : scalarText(value);
}

const Json* JsonText::member(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json* JsonText::preferredMember(const Json& object, const char* preferred, const char* fallback)
{
    const Json* value = member(object, preferred);
    return value && !value->is_null() ? value : member(object, fallback);
}

QString JsonText::asString(const Json* value, const QString& fallback)
{
    if (!value || value->is_null())
        return fallback;
    return text(*value);
}

std::optional<qint64> JsonText::parseInteger(const QString& input)
{
    const QString trimmed = input.trimmed();
    QStringView rest(trimmed);
    bool negative = false;
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'))) {
        negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    int base = 10;
    if (rest.startsWith(QLatin1String("0x"))) {
        base = 16;
        rest = rest.mid(2);
    }
    if (rest.isEmpty())
        return std::nullopt;
    // The magnitude may reach 2^63 for a negative number.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<qint64>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<qint64>::max());
    std::uint64_t magnitude = 0;
    for (const QChar c : rest) {
        int digit = -1;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        if (magnitude > (limit - std::uint64_t(digit)) / std::uint64_t(base))
            return std::nullopt;
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(digit);
    }
    if (negative)
        return magnitude == std::uint64_t(std::numeric_limits<qint64>::max()) + 1
                   ? std::numeric_limits<qint64>::min()
                   : -qint64(magnitude);
    return qint64(magnitude);
}

qint64 JsonText::asInt(const Json* value)
{
    if (!value || value->is_null())
        return 0;
    switch (value->type()) {
    case Json::value_t::number_integer:
        return value->get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const std::uint64_t number = value->get<std::uint64_t>();
        return number <= std::uint64_t(std::numeric_limits<qint64>::max()) ? qint64(number) : 0;
    }
    case Json::value_t::number_float: {
        // Casting a real outside the int64 range is undefined: such a value gives 0.
        const double number = value->get<double>();
        constexpr double bound = 9223372036854775808.0; // 2^63
        if (!std::isfinite(number) || number >= bound || number < -bound)
            return 0;
        return qint64(std::trunc(number));
    }
    default:
        return parseInteger(text(*value)).value_or(0);
    }
}

std::optional<QString> JsonText::strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

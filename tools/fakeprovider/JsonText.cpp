/*
 * Offers two ways of handling JSON: helpers that read, edit or serialise a parsed Json value, and
 * a writer that appends JSON text straight to a string without building a tree. ObjectWriter adds
 * the opening brace when constructed and the closing one when destroyed, and every member goes
 * through key(), which places the commas. The output is therefore complete only once the writer
 * has gone out of scope.
 */
#include "JsonText.h"

#include <QDateTime>

#include <charconv>

namespace fakeprovider {

QByteArray toBody(const Json& value)
{
    // dump() throws if a string is not valid UTF-8.
    return QByteArray::fromStdString(value.dump());
}

// Strings come back without quotes and null as empty text; other values keep their JSON form, so 7
// gives "7" and true gives "true".
std::string textOf(const Json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

std::string textOf(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it == object.end() ? std::string() : textOf(*it);
}

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not expanded again. The searched text must not be empty, as that matches at every
    // position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

void replaceInStrings(Json& value, const std::vector<std::pair<std::string, std::string>>& replacements)
{
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        // Pairs apply in order, each to the result of the one before. Object keys are left alone.
        for (const auto& [from, to] : replacements)
            replaceAll(text, from, to);
    } else if (value.is_structured()) {
        for (Json& child : value)
            replaceInStrings(child, replacements);
    }
}

std::string toBase64(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64().toStdString();
}

std::string localDateTime(qint64 epochSeconds)
{
    // Uses the machine's time zone, unlike isoDate, so the two can name different days for the
    // same moment.
    return QDateTime::fromSecsSinceEpoch(epochSeconds)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        .toStdString();
}

std::string isoDate(qint64 epochSeconds)
{
    return QDateTime::fromSecsSinceEpoch(epochSeconds, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd"))
        .toStdString();
}

} // namespace fakeprovider

namespace fakeprovider {

void appendQuoted(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Plain runs are copied whole; only quotes, backslashes and control characters are escaped.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, UTF-8 bytes would be negative and wrongly count as control
        // characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.substr(run, i - run));
        // The next plain run starts after the escaped character: for a"b, "a" is copied here and
        // "b" after the loop.
        run = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out.append(text.substr(run));
    out += '"';
}

ObjectWriter::ObjectWriter(std::string& out)
    : m_out(out)
{
    m_out += '{';
}

ObjectWriter::~ObjectWriter()
{
    m_out += '}';
}

// Returns the output ready for the value; the caller must append exactly one before the next key.
std::string& ObjectWriter::key(std::string_view name)
{
    if (!m_first)
        m_out += ',';
    m_first = false;
    appendQuoted(m_out, name);
    m_out += ':';
    return m_out;
}

ObjectWriter& ObjectWriter::text(std::string_view name, std::string_view value)
{
    appendQuoted(key(name), value);
    return *this;
}

ObjectWriter& ObjectWriter::number(std::string_view name, std::int64_t value)
{
    key(name) += std::to_string(value);
    return *this;
}

ObjectWriter& ObjectWriter::real(std::string_view name, double value)
{
    // The same form nlohmann writes: shortest round-trip digits, ".0" on whole numbers.
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    std::string text(digits, error == std::errc() ? end : digits);
    // 5 is written as "5.0", while 0.25 and 1e+30 stay as they are.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    key(name) += text;
    return *this;
}

ObjectWriter& ObjectWriter::null(std::string_view name)
{
    key(name) += "null";
    return *this;
}

ObjectWriter& ObjectWriter::raw(std::string_view name, std::string_view json)
{
    // Inserted unchecked and unescaped, so it must already be one complete JSON value.
    key(name) += json;
    return *this;
}

} // namespace fakeprovider

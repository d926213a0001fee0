/*
 * Reads simdjson elements leniently, as ordered members, display text or integers, for data whose
 * value types vary. text() sends arrays and objects to structuredText and the rest to scalarText;
 * asString and asInt put their own handling of missing and null values in front of it. When an
 * object repeats a name, children() and member() both let the last value win, so rendering and
 * lookup agree.
 */
#include "JsonDom.h"

#include "JsonText.h"
#include "SharedTexts.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

using simdjson::dom::element_type;
using Element = JsonDom::Element;

// Each value_unsafe() relies on the case having settled the type. Arrays and objects give an empty
// text here.
QString scalarText(const Element& value)
{
    switch (value.type()) {
    case element_type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    case element_type::INT64:
        return QString::number(value.get_int64().value_unsafe());
    case element_type::UINT64:
        return QString::number(value.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return JsonText::realText(value.get_double().value_unsafe());
    case element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case element_type::NULL_VALUE:
        return QStringLiteral("null");
    default:
        return QString();
    }
}

bool isStructured(const Element& value)
{
    return value.type() == element_type::ARRAY || value.type() == element_type::OBJECT;
}

// Without recursion, as JsonText renders: a deeply nested value cannot exhaust the stack.
QString structuredText(const Element& root)
{
    // One container that is still being written; next is the index of its first child not yet
    // written.
    struct Frame {
        bool isObject;
        std::vector<JsonDom::Member> members;
        std::size_t next = 0;
    };
    QString out;
    std::vector<Frame> stack;
    const auto open = [&](const Element& node) {
        const bool isObject = node.type() == element_type::OBJECT;
        out += isObject ? QLatin1Char('{') : QLatin1Char('[');
        stack.push_back({isObject, JsonDom::children(node)});
    };
    // The root has to be an array or object, which text() checks: a scalar would come out as "[]".
    // An object with a = [1, 2] and b = null gives {a: [1, 2], b: null}, with keys and strings
    // unquoted.
    open(root);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.members.size()) {
            out += frame.isObject ? QLatin1Char('}') : QLatin1Char(']');
            stack.pop_back();
            continue;
        }
        if (frame.next > 0)
            out += QStringLiteral(", ");
        // Copied out, and next advanced, before open() can move the stack. When the child's frame
        // is popped, the loop resumes here with the following member.
        const JsonDom::Member child = frame.members[frame.next++];
        if (frame.isObject)
            out += QString::fromUtf8(child.key.data(), qsizetype(child.key.size())) + QStringLiteral(": ");
        if (isStructured(child.value))
            open(child.value); // frame is not used past this point: the stack may have moved
        else
            out += scalarText(child.value);
    }
    return out;
}

} // namespace

std::vector<JsonDom::Member> JsonDom::children(const Element& container)
{
    std::vector<Member> members;
    if (container.type() == element_type::ARRAY) {
        // Held in a local: value_unsafe() of a temporary result would dangle in the loop.
        const simdjson::dom::array list = container.get_array().value_unsafe();
        for (const Element value : list)
            members.push_back({{}, value});
        return members;
    }
    if (container.type() != element_type::OBJECT)
        return members;
    // Providers repeat few names; the index is only built once an object is large.
    constexpr std::size_t kScanLimit = 16;
    std::unordered_map<std::string_view, std::size_t> places;
    const simdjson::dom::object object = container.get_object().value_unsafe();
    for (const auto field : object) {
        // The member count stands for "not seen yet"; a lower value is the place of the earlier
        // member with the same name.
        std::size_t place = members.size();
        if (members.size() < kScanLimit) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].key == field.key) {
                    place = i;
                    break;
                }
            }
        } else {
            // Built once, when a further field arrives after 16 distinct names. From then on each
            // new name is entered with the place it is about to take.
            if (places.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i)
                    places.emplace(members[i].key, i);
            }
            const auto found = places.find(field.key);
            if (found != places.end())
                place = found->second;
            else
                places.emplace(field.key, members.size());
        }
        // A repeated name keeps its first place and takes the newest value: a=1, b=2, a=3 gives
        // a=3, b=2.
        if (place < members.size())
            members[place].value = field.value;
        else
            members.push_back({field.key, field.value});
    }
    return members;
}

std::optional<Element> JsonDom::member(const Element& object, std::string_view key)
{
    if (object.type() != element_type::OBJECT)
        return std::nullopt;
    std::optional<Element> found;
    const simdjson::dom::object fields = object.get_object().value_unsafe();
    for (const auto field : fields) {
        // No early exit, since a later field of the same name replaces this one.
        if (field.key == key)
            found = field.value;
    }
    return found;
}

QString JsonDom::text(const Element& value)
{
    return isStructured(value) ? structuredText(value) : scalarText(value);
}

QString JsonDom::asString(const std::optional<Element>& value, const QString& fallback, SharedTexts* texts)
{
    // A JSON null counts as missing here, whereas text() would give "null".
    if (!value || value->is_null())
        return fallback;
    // Only strings go through the shared texts; numbers, booleans and containers are rendered by
    // text().
    if (texts && value->type() == element_type::STRING)
        return texts->text(value->get_string().value_unsafe());
    return text(*value);
}

// Gives 0 for whatever has no qint64 value: missing, null, out of range or unreadable as an
// integer.
qint64 JsonDom::asInt(const std::optional<Element>& value)
{
    if (!value || value->is_null())
        return 0;
    switch (value->type()) {
    case element_type::INT64:
        return value->get_int64().value_unsafe();
    case element_type::UINT64: {
        const std::uint64_t number = value->get_uint64().value_unsafe();
        return number <= std::uint64_t(std::numeric_limits<qint64>::max()) ? qint64(number) : 0;
    }
    case element_type::DOUBLE: {
        const double number = value->get_double().value_unsafe();
        constexpr double bound = 9223372036854775808.0; // 2^63
        // The lower bound itself is allowed, as -2^63 fits in qint64 while 2^63 does not. The test
        // must precede the cast, which is undefined for values out of range.
        if (!std::isfinite(number) || number >= bound || number < -bound)
            return 0;
        // Cuts towards zero: 3.9 gives 3 and -3.9 gives -3.
        return qint64(std::trunc(number));
    }
    default:
        // Strings arrive here, so a number sent in quotes can still be read.
        return JsonText::parseInteger(text(*value)).value_or(0);
    }
}

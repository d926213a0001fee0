#pragma once

#include <QString>

#include <simdjson.h>

#include <optional>
#include <string_view>
#include <vector>

// The lenient readings of JsonText over values of the fast reader's document. Objects read as the
// complete reader keeps them: a name given twice holds its first place and its last value.
class SharedTexts;

namespace JsonDom {

using Element = simdjson::dom::element;

struct Member {
    std::string_view key; // empty for a list's element
    Element value;
};

// A list's elements, or an object's members with repeated names merged, in order.
std::vector<Member> children(const Element& container);

// The member `key` of an object (its last value when repeated); none when absent or not an object.
std::optional<Element> member(const Element& object, std::string_view key);

// As JsonText::text, asString and asInt.
QString text(const Element& value);
// A text value's characters go into the shared blocks when they are given.
QString asString(const std::optional<Element>& value, const QString& fallback = {},
                 SharedTexts* texts = nullptr);
qint64 asInt(const std::optional<Element>& value);

} // namespace JsonDom

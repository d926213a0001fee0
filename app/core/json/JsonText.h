#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Lenient reading of provider JSON fields: never fails on a value's type.
namespace JsonText {

// The text form of a value: a string unchanged; an integer in decimal; a real as the shortest text that
// reads back as the same number (".0" when integral, exponent form from 1e21 and below 1e-6); true and
// false; a list or object as a bracketed rendering ("[a, 1]", "{key: value}").
QString text(const nlohmann::ordered_json& value);

// A real's text form, as text() writes it.
QString realText(double value);

// The member `key` of an object; null when the value is not an object or has no such member.
const nlohmann::ordered_json* member(const nlohmann::ordered_json& object, const char* key);

// The member `preferred` when it is present and not null, else the member `fallback` (null when absent).
const nlohmann::ordered_json* preferredMember(const nlohmann::ordered_json& object, const char* preferred,
                                              const char* fallback);

// The fallback for a missing value or JSON null, else the value's text form.
QString asString(const nlohmann::ordered_json* value, const QString& fallback = {});

// 0 for a missing value or JSON null; an integer unchanged; a real truncated toward zero; anything else
// its text form parsed by parseInteger. A number outside the 64-bit range gives 0.
qint64 asInt(const nlohmann::ordered_json* value);

// The bytes read as UTF-8; none when they are not valid UTF-8.
std::optional<QString> strictUtf8(const QByteArray& bytes);

// Surrounding white space ignored, an optional sign, then decimal digits or hexadecimal digits after
// "0x"; none when the text is not such a number or lies outside the 64-bit range.
std::optional<qint64> parseInteger(const QString& text);

} // namespace JsonText

#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Small conversions between stored JSON texts and Qt types, shared by the account records readers.
// The lenient text form of a value is JsonText (core/database).
namespace JsonValues {

using Json = nlohmann::ordered_json;

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

inline QString qtext(const std::string& text)
{
    return QString::fromStdString(text);
}

// The decoded JSON object of a text; none when the text is blank, not JSON or not an object.
std::optional<Json> parseObject(const QString& text);
// The decoded value of a text; none when the text is not JSON.
std::optional<Json> parse(const QString& text);

// Compact JSON text (no spaces or line breaks); invalid UTF-8 never throws.
QString compact(const Json& value);

// true/false, 1/0 and "yes"/"no" (any letter case, surrounding blanks ignored); none otherwise.
std::optional<bool> lenientBool(const Json* value);

// The member's text form, or the fallback when it is absent or null.
QString text(const Json& object, const char* key, const QString& fallback = {});
// The member's text form; none when it is absent or null.
std::optional<QString> optionalText(const Json& object, const char* key);

// The capitalised key when its value is present and not null, else the lower-case key (may be null).
const Json* eitherCase(const Json& object, const char* capitalised, const char* lowerCase);

} // namespace JsonValues

#include "JsonValues.h"

#include "core/json/JsonText.h"

namespace JsonValues {

std::optional<Json> parse(const QString& text)
{
    Json value = Json::parse(utf8(text), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> parseObject(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    auto value = parse(text);
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

QString compact(const Json& value)
{
    return qtext(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<bool> lenientBool(const Json* value)
{
    if (!value)
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number())
        return value->get<double>() != 0;
    if (!value->is_string())
        return std::nullopt;
    const QString word = qtext(value->get_ref<const std::string&>()).trimmed().toLower();
    if (word == QLatin1String("true") || word == QLatin1String("1") || word == QLatin1String("yes"))
        return true;
    if (word == QLatin1String("false") || word == QLatin1String("0") || word == QLatin1String("no"))
        return false;
    return std::nullopt;
}

QString text(const Json& object, const char* key, const QString& fallback)
{
    return JsonText::asString(JsonText::member(object, key), fallback);
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    const Json* value = JsonText::member(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    return JsonText::text(*value);
}

const Json* eitherCase(const Json& object, const char* capitalised, const char* lowerCase)
{
    return JsonText::preferredMember(object, capitalised, lowerCase);
}

} // namespace JsonValues

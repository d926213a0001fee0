/*
 * Models the sign-in answer: it reads the account fields as texts, accepts the output formats in
 * several shapes and decides whether the account may be used. Reading and writing use the same
 * member names, though the formats are written as a plain array whatever shape they arrived in.
 * The validity checks take the current time as a parameter and work on the texts as received, so
 * nothing is parsed or rejected while loading.
 */
#include "UserDataModel.h"

#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

namespace {

using Json = nlohmann::ordered_json;

QStringList textsOf(const Json& container)
{
    QStringList texts;
    for (const Json& element : container)
        texts.append(JsonText::text(element));
    return texts;
}

} // namespace

QStringList readAllowedOutputFormats(const Json* value)
{
    if (!value)
        return {};
    // An object gives its values as formats and its keys are dropped.
    if (value->is_array() || value->is_object())
        return textsOf(*value);
    if (!value->is_string())
        return {};
    const QString trimmed = JsonValues::qtext(value->get_ref<const std::string&>()).trimmed();
    if (trimmed.isEmpty())
        return {};
    const auto decoded = JsonValues::parse(trimmed);
    // Text that is not JSON is split at commas: "m3u8, ts,," gives "m3u8" and "ts". Text such as
    // ["m3u8","ts"] parses and is handled as a list below.
    if (!decoded) {
        QStringList pieces;
        for (const QString& piece : trimmed.split(QLatin1Char(','))) {
            if (!piece.trimmed().isEmpty())
                pieces.append(piece.trimmed());
        }
        return pieces;
    }
    if (decoded->is_array() || decoded->is_object())
        return textsOf(*decoded);
    // A quoted JSON text counts as one format and is not split at commas.
    if (decoded->is_string())
        return {JsonValues::qtext(decoded->get_ref<const std::string&>()).trimmed()};
    // Text that parses to a number, a boolean or null names no format.
    return {};
}

UserInfoDataModel UserInfoDataModel::fromJson(const Json& object)
{
    using JsonValues::text;
    UserInfoDataModel info;
    info.username = text(object, "username");
    info.password = text(object, "password");
    info.message = text(object, "message");
    info.host = text(object, "host");
    info.auth = text(object, "auth");
    info.status = text(object, "status");
    info.expDate = text(object, "exp_date");
    info.isTrial = text(object, "is_trial");
    info.activeCons = text(object, "active_cons");
    info.createdAt = text(object, "created_at");
    info.maxConnections = text(object, "max_connections");
    info.allowedOutputFormats = readAllowedOutputFormats(JsonText::member(object, "allowed_output_formats"));
    return info;
}

Json UserInfoDataModel::toJson() const
{
    using JsonValues::utf8;
    Json formats = Json::array();
    for (const QString& format : allowedOutputFormats)
        formats.push_back(utf8(format));
    Json object = Json::object();
    object["username"] = utf8(username);
    // Unlike the layouts of the saved accounts, this one includes the password.
    object["password"] = utf8(password);
    object["message"] = utf8(message);
    object["host"] = utf8(host);
    object["auth"] = utf8(auth);
    object["status"] = utf8(status);
    object["exp_date"] = utf8(expDate);
    object["is_trial"] = utf8(isTrial);
    object["active_cons"] = utf8(activeCons);
    object["created_at"] = utf8(createdAt);
    object["max_connections"] = utf8(maxConnections);
    object["allowed_output_formats"] = std::move(formats);
    return object;
}

// Any one sign is enough: auth "0", a dead status or an expiry that has passed. Missing or unknown
// values do not deny, so false does not mean that the account is valid.
bool UserInfoDataModel::explicitlyDenied(const QDateTime& now) const
{
    if (auth.trimmed() == QLatin1String("0"))
        return true;
    static const QStringList deadStates{QStringLiteral("expired"), QStringLiteral("disabled"),
                                        QStringLiteral("banned"), QStringLiteral("inactive")};
    if (deadStates.contains(status.trimmed().toLower()))
        return true;
    // Compared in whole seconds: now(ms) >= exp * 1000 exactly when floor(now / 1000) >= exp, and the
    // product could overflow for a huge expiry.
    const auto expiry = JsonText::parseInteger(expDate);
    // With an expiry of 1000, a time of 999999 ms gives 999 and is still in time, while 1000000 ms
    // gives 1000 and is denied. An expiry that is zero, negative or not an integer never denies.
    return expiry && *expiry > 0 && now.toMSecsSinceEpoch() / 1000 >= *expiry;
}

bool UserInfoDataModel::isValid(const QDateTime& now) const
{
    // Stricter than the absence of a denial: an empty auth is not denied above but is not valid
    // here either.
    return auth.trimmed() == QLatin1String("1") && !explicitlyDenied(now);
}

UserDataModel UserDataModel::fromJson(const Json& object)
{
    const Json* info = JsonText::member(object, "user_info");
    // A missing or non-object user_info is read as an empty object, so a model is returned in that
    // case too.
    return UserDataModel{UserInfoDataModel::fromJson(info && info->is_object() ? *info : Json::object())};
}

Json UserDataModel::toJson() const
{
    Json object = Json::object();
    object["user_info"] = userInfo.toJson();
    return object;
}

/*
 * Turns the provider's decoded account answer into the texts of an AccountInfo. Each value is read
 * from the user_info object through field, which puts a fallback in place of blank text; the dates
 * and the trial flag are then formatted by AccountValueRules.
 */
#include "AccountData.h"

#include "AccountValueRules.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

namespace {

using Json = nlohmann::ordered_json;

const Json& emptyObject()
{
    // Static because the reference outlives the call: fromAnswer keeps reading through it, and a
    // local object would dangle.
    static const Json empty = Json::object();
    return empty;
}

const Json& objectOr(const Json* value)
{
    // An absent user_info, or one that is a list such as [], counts as an empty object, so every
    // field takes its fallback.
    return value && value->is_object() ? *value : emptyObject();
}

// The member's text form, null and absent as "", trimmed; `fallback` when that leaves nothing.
QString field(const Json& userInfo, const char* key, const QString& fallback = {})
{
    const QString text = JsonValues::text(userInfo, key).trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace

AccountInfo AccountInfo::fromAnswer(const Json& answer, const QString& recordUserName)
{
    const Json& userInfo = objectOr(JsonText::member(answer, "user_info"));
    AccountInfo info;
    info.userName = field(userInfo, "username", recordUserName);
    info.creationDate = AccountValueRules::_formatUnixDate(field(userInfo, "created_at"));
    info.status = field(userInfo, "status", QStringLiteral("unknown"));
    info.activeConnections = field(userInfo, "active_cons", QStringLiteral("0"));
    info.maxConnections = field(userInfo, "max_connections", QStringLiteral("--"));
    info.expiryDate = AccountValueRules::_formatUnixDate(field(userInfo, "exp_date"));
    info.trial = AccountValueRules::_formatTrial(field(userInfo, "is_trial"));
    return info;
}

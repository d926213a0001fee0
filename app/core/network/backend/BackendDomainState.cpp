/*
 * Converts the portal's origin state to and from the JSON text kept between runs. Origins are read
 * strictly, through BackendOrigin::normalize, and one bad origin discards the whole text rather
 * than giving a partial state. The two times are read leniently and fall back to 0. Building
 * defaults from configured addresses and copying with changes both give new values and leave their
 * inputs untouched.
 */
#include "BackendDomainState.h"

#include "BackendOrigin.h"
#include "core/json/JsonText.h"

#include <QUrl>

#include <cstdint>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

std::optional<QString> originOf(const Json& value)
{
    return BackendOrigin::normalize(JsonText::text(value));
}

// An integer, or a text holding one; anything else is 0.
qint64 timeStamp(const Json* value)
{
    if (!value)
        return 0;
    // This test comes first because is_number_integer() is also true for unsigned numbers. A value
    // above the signed maximum, such as 9223372036854775808, becomes 0 instead of wrapping to a
    // negative time.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        return number > std::uint64_t(std::numeric_limits<qint64>::max()) ? 0 : qint64(number);
    }
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_string())
        return JsonText::parseInteger(QString::fromStdString(value->get<std::string>())).value_or(0);
    return 0;
}

} // namespace

BackendDomainState BackendDomainState::copyWith(const Changes& changes) const
{
    BackendDomainState copy = *this;
    if (changes.active)
        copy.active = *changes.active;
    if (changes.domains)
        copy.domains = *changes.domains;
    if (changes.mainDomain)
        copy.mainDomain = changes.mainDomain;
    // Comes after the mainDomain assignment so that the clear flag wins when both are set.
    if (changes.clearMainDomain)
        copy.mainDomain.reset();
    if (changes.nextConfigAttempt)
        copy.nextConfigAttempt = *changes.nextConfigAttempt;
    if (changes.retryAfter)
        copy.retryAfter = *changes.retryAfter;
    return copy;
}

Json BackendDomainState::toJson() const
{
    Json list = Json::array();
    for (const QString& domain : domains)
        list.push_back(domain.toStdString());
    Json object = Json::object();
    object["domains"] = std::move(list);
    object["active"] = active.toStdString();
    object["main_domain"] = mainDomain ? Json(mainDomain->toStdString()) : Json(nullptr);
    object["next_config_attempt"] = nextConfigAttempt;
    object["retry_after"] = retryAfter;
    return object;
}

std::optional<BackendDomainState> BackendDomainState::fromStoredText(const QString& text)
{
    // With exceptions off, a broken text gives a discarded value, which the next check turns into
    // none.
    const Json object = Json::parse(text.toStdString(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return std::nullopt;

    // The limit counts the entries as stored, before repeats are merged: 33 entries are refused
    // even if two of them name the same origin.
    const Json* domains = JsonText::member(object, "domains");
    if (!domains || !domains->is_array() || domains->empty() || domains->size() > kMaxDomains)
        return std::nullopt;
    BackendDomainState state;
    for (const Json& entry : *domains) {
        const auto origin = entry.is_string() ? originOf(entry) : std::nullopt;
        if (!origin)
            return std::nullopt;
        // Spellings that differ only in host case or an explicit default port normalise to one
        // text; the first keeps its place in the order.
        if (!state.domains.contains(*origin))
            state.domains.append(*origin);
    }

    const Json* active = JsonText::member(object, "active");
    const auto activeOrigin = active ? originOf(*active) : std::nullopt;
    if (!activeOrigin)
        return std::nullopt;
    state.active = *activeOrigin;

    const Json* mainDomain = JsonText::member(object, "main_domain");
    // A missing or null main domain is valid and stays unset, but one that is present and does not
    // normalise rejects the whole state.
    if (mainDomain && !mainDomain->is_null()) {
        state.mainDomain = originOf(*mainDomain);
        if (!state.mainDomain)
            return std::nullopt;
    }
    state.nextConfigAttempt = timeStamp(JsonText::member(object, "next_config_attempt"));
    state.retryAfter = timeStamp(JsonText::member(object, "retry_after"));
    return state;
}

BackendDomainState BackendDomainState::defaults(const QString& portalBaseUrl, const QString& mainWebOrigin)
{
    // The path, query and fragment are cut off first because normalize refuses a text that has
    // them.
    const QUrl base(portalBaseUrl.trimmed());
    const auto portalOrigin = BackendOrigin::normalize(
        base.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::FullyEncoded));
    BackendDomainState state;
    // Without a usable portal address the list and the active origin stay empty; fromStoredText
    // refuses such a state if it is stored.
    if (portalOrigin) {
        state.domains = {*portalOrigin};
        state.active = *portalOrigin;
    }
    state.mainDomain = BackendOrigin::normalize(mainWebOrigin);
    return state;
}

/*
 * Works out a provider's colours and display name from its server details, whose keys come in
 * several spellings. themeHex() and darkHex() list the candidates in order of preference and let
 * firstColour() pick the first readable one. forAccount() prepares the details beforehand, writing
 * fixed colours for direct accounts under keys that those two look up. providerDisplayName() tries
 * the names in turn and passes over those that would show an address or the code.
 */
#include "PlaylistBranding.h"

#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/theme/ThemeColours.h"

#include <QRegularExpression>
#include <QUrl>

#include <initializer_list>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// A stored colour text is kept only when the screens can read it.
bool isColourText(const QString& text)
{
    return ThemeColours::parseColourText(text, ThemeColours::ColourPrefix::HashOrHexPrefix).has_value();
}

// Compiled once and searched for anywhere in a name, so a dotted word is enough: "TV.Plus" counts
// as an address, "TV Plus" does not. The last alternatives catch IPv6 forms, with or without
// brackets.
const QRegularExpression& serverAddressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(://|www\.|\b(?:[a-z0-9-]+\.)+[a-z0-9-]+\b|\blocalhost\b|\[[0-9a-f:]+\]|[0-9a-f]*:[0-9a-f]*:)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Missing keys give null candidates; `Colors` and `colors` count only when they are maps.
std::vector<const Json*> candidates(const Json& details, std::initializer_list<const char*> colourKeys,
                                    std::initializer_list<const char*> topLevelKeys)
{
    // The order is the preference: all keys under `Colors`, then all under `colors`, then the
    // top-level ones. The pointers lead into `details`, which has to outlive the list.
    std::vector<const Json*> found;
    for (const char* mapKey : {"Colors", "colors"}) {
        const Json* colours = JsonText::member(details, mapKey);
        for (const char* key : colourKeys)
            found.push_back(colours && colours->is_object() ? JsonText::member(*colours, key) : nullptr);
    }
    for (const char* key : topLevelKeys)
        found.push_back(JsonText::member(details, key));
    return found;
}

// An unusable candidate does not end the search: with a number under `Colors.Theme`, a readable
// `themeColor` is still found. The fallback passes the same test, so the result is a readable
// colour or empty.
QString firstColour(const std::vector<const Json*>& found, const QString& fallback)
{
    for (const Json* candidate : found) {
        if (!candidate || !candidate->is_string())
            continue;
        const QString text = JsonValues::qtext(candidate->get_ref<const std::string&>()).trimmed();
        if (isColourText(text))
            return text;
    }
    const QString trimmed = fallback.trimmed();
    return isColourText(trimmed) ? trimmed : QString();
}

QString addressHost(const QString& address)
{
    QString text = address.trimmed();
    // Without a scheme QUrl would take the "host" of "host:8080" for the scheme; with the prefix
    // it gives the host "host".
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text);
    return url.isValid() ? url.host().toLower() : QString();
}

// The host may not follow a letter, digit or hyphen, and has to be followed by ":", "/" or the
// end. For host "tv", "My tv" and "tv/live" match, "mytv" and "tv box" do not. Escaping keeps the
// host's dots literal.
bool holdsHostAsWord(const QString& candidate, const QString& host)
{
    const QRegularExpression word(QStringLiteral("(?:^|[^a-z0-9-])") + QRegularExpression::escape(host) +
                                      QStringLiteral("(?=[:/]|$)"),
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(candidate).hasMatch();
}

} // namespace

// accountIdentity() builds its hash on this answer, so a changed rule would give existing accounts
// new keys and part them from their stored content state.
bool PlaylistBranding::isDirect(const QString& code)
{
    return code.contains(QLatin1String("://")) || code.contains(QLatin1Char('.')) ||
           code.contains(QLatin1Char(':')) || code.contains(QLatin1Char('/'));
}

QString PlaylistBranding::themeHex(const Json& serverDetails, const QString& fallback)
{
    return firstColour(
        candidates(serverDetails, {"Theme", "theme"},
                   {"themeColor", "theme_color", "mainColor", "main_color", "primaryColor", "primary_color"}),
        fallback);
}

QString PlaylistBranding::darkHex(const Json& serverDetails, const QString& fallback)
{
    return firstColour(candidates(serverDetails, {"Dark", "dark"},
                                  {"darkColor", "dark_color", "backgroundColor", "background_color"}),
                       fallback);
}

Json PlaylistBranding::forAccount(const Json& serverDetails, const QString& code)
{
    Json copy = serverDetails.is_object() ? serverDetails : Json::object();
    if (!isDirect(code))
        return copy;
    const Json colours = {{"Theme", kDirectThemeHex}, {"Dark", kDirectDarkHex}};
    // Both maps are replaced whole, since candidates() looks there before the top-level keys and a
    // colour sent by the server would otherwise win.
    copy["Colors"] = colours;
    copy["colors"] = colours;
    copy["themeColor"] = kDirectThemeHex;
    copy["darkColor"] = kDirectDarkHex;
    return copy;
}

QString PlaylistBranding::providerDisplayName(const Json& serverDetails, const QString& code,
                                              const QString& serverName, const QString& address)
{
    const QString host = addressHost(address);
    const QString trimmedCode = code.trimmed();
    // Wrapped as JSON so that it passes through the same checks as the other two names; the loop
    // holds a pointer to it, so it has to be a named variable.
    const Json serverNameValue(JsonValues::utf8(serverName));
    for (const Json* value : {JsonText::member(serverDetails, "Name"),
                              JsonText::member(serverDetails, "name"), &serverNameValue}) {
        if (!value || !value->is_string())
            continue;
        const QString candidate = JsonValues::qtext(value->get_ref<const std::string&>()).trimmed();
        // With code "AB1", a "Name" of "AB1" is passed over and a "name" of "Nova TV" is returned.
        if (candidate.isEmpty() || candidate == trimmedCode ||
            serverAddressPattern().match(candidate).hasMatch())
            continue;
        // Catches hosts without a dot, which the address pattern lets through: for host "server1",
        // the name "Nova server1" is skipped here. With no usable address there is nothing to
        // compare, and the candidate is accepted.
        if (host.isEmpty() || !holdsHostAsWord(candidate, host))
            return candidate;
    }
    return QString::fromLatin1(kProductName);
}

// The settings rules whose valid values the player decides. They are declared with the preference table
// (core/settings) and defined here, so the settings never include the player.
#include "core/settings/SettingRules.h"

#include "PlayerAspectMode.h"
#include "PlayerUrlBuilder.h"

std::optional<QString> SettingRules::liveStreamType(const QString& text)
{
    return PlayerUrlBuilder::preferredType(text);
}

std::optional<QString> SettingRules::aspectModeName(const QString& text)
{
    if (const std::optional<PlayerAspectMode> mode = playerAspectModeNamed(text))
        return playerAspectModeName(*mode);
    return std::nullopt;
}

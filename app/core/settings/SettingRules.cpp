/*
 * Forwards each stored text to the player's own rule; an aspect mode goes from name to mode and
 * back, so unknown names give none.
 */
#include "SettingRules.h"

#include "core/player/PlayerAspectMode.h"
#include "core/player/PlayerUrlBuilder.h"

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

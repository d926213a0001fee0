/*
 * Maps aspect modes to stored names and back through one shared table, so a name written by one
 * lookup is read by the other, and maps each mode to a view layout in a separate switch.
 */
#include "PlayerAspectMode.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<PlayerAspectMode, const char*>, 5> kNames{{
    {PlayerAspectMode::fit, "fit"},
    {PlayerAspectMode::fill, "fill"},
    {PlayerAspectMode::ratio16x9, "ratio16x9"},
    {PlayerAspectMode::ratio4x3, "ratio4x3"},
    {PlayerAspectMode::zoom, "zoom"},
}};
} // namespace

QString playerAspectModeName(PlayerAspectMode mode)
{
    for (const auto& [known, name] : kNames) {
        if (known == mode)
            return QString::fromLatin1(name);
    }
    // Reached only for a value outside the table; the caller still gets a name that
    // playerAspectModeNamed accepts.
    return QStringLiteral("fit");
}

std::optional<PlayerAspectMode> playerAspectModeNamed(const QString& name)
{
    for (const auto& [mode, known] : kNames) {
        if (name == QLatin1String(known))
            return mode;
    }
    return std::nullopt;
}

VideoLayout videoLayoutFor(PlayerAspectMode mode)
{
    switch (mode) {
    case PlayerAspectMode::fit:
        break;
    case PlayerAspectMode::fill:
        return {VideoFit::Fill, std::nullopt};
    case PlayerAspectMode::ratio16x9:
        return {VideoFit::Contain, 16.0 / 9.0};
    case PlayerAspectMode::ratio4x3:
        return {VideoFit::Contain, 4.0 / 3.0};
    case PlayerAspectMode::zoom:
        return {VideoFit::Cover, std::nullopt};
    }
    // `fit` breaks out to here, as would a value outside the enum: whole picture, its own ratio.
    return {VideoFit::Contain, std::nullopt};
}

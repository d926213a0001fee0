#include "PlayerSettingsService.h"

#include "PlayerPreferenceKeys.h"
#include "PlayerUrlBuilder.h"
#include "PreferenceReads.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

#include <algorithm>
#include <cmath>

namespace Keys = PlayerPreferenceKeys;
namespace Defaults = PlayerPreferenceDefaults;

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

double clampedVolume(double volume, double low)
{
    return std::isnan(volume) ? low : std::clamp(volume, low, 100.0);
}

} // namespace

const QStringList& PlayerSettingsService::playerTypes()
{
    static const QStringList types{QStringLiteral("auto"), QStringLiteral("builtin_engine"),
                                   QStringLiteral("vlc"), QStringLiteral("native")};
    return types;
}

QCoro::Task<double> PlayerSettingsService::getVolume() const
{
    const auto stored = PreferenceReads::number(Platform::preferences(), key(Keys::volume));
    co_return clampedVolume(stored.value_or(Defaults::volume), 0.0);
}

QCoro::Task<double> PlayerSettingsService::getLastAudibleVolume() const
{
    const auto stored = PreferenceReads::number(Platform::preferences(), key(Keys::lastAudibleVolume));
    co_return clampedVolume(stored.value_or(Defaults::lastAudibleVolume), 1.0);
}

QCoro::Task<void> PlayerSettingsService::saveVolume(double volume) const
{
    PreferencesStore& store = Platform::preferences();
    const double clamped = clampedVolume(volume, 0.0);
    co_await store.setDouble(key(Keys::volume), clamped);
    if (clamped > 0)
        co_await store.setDouble(key(Keys::lastAudibleVolume), clamped);
}

QCoro::Task<QString> PlayerSettingsService::getUserAgent() const
{
    co_return Platform::preferences()
        .getString(key(Keys::userAgent))
        .value_or(QString::fromLatin1(Defaults::userAgent));
}

QCoro::Task<MediaHttpHeaders> PlayerSettingsService::getPlayerHttpHeaders() const
{
    const QString agent = co_await getUserAgent();
    if (agent == QLatin1String("Default") || agent.trimmed().isEmpty())
        co_return MediaHttpHeaders{};
    co_return MediaHttpHeaders{{QStringLiteral("User-Agent"), agent}};
}

QCoro::Task<QString> PlayerSettingsService::getLiveStreamType(std::optional<QStringList> allowedFormats) const
{
    const std::optional<QString> stored = Platform::preferences().getString(key(Keys::liveStreamType));
    const QString type =
        PlayerUrlBuilder::preferredType(stored.value_or(QString::fromLatin1(Defaults::liveStreamType)));
    if (!allowedFormats || PlayerUrlBuilder::availableLiveStreamTypes(*allowedFormats).contains(type))
        co_return type;
    co_return QString::fromLatin1(Defaults::liveStreamType);
}

QCoro::Task<void> PlayerSettingsService::saveLiveStreamType(QString type) const
{
    co_await Platform::preferences().setString(key(Keys::liveStreamType),
                                               PlayerUrlBuilder::preferredType(type));
}

QCoro::Task<QString> PlayerSettingsService::getSelectedPlayerType() const
{
    const QString stored =
        Platform::preferences().getString(key(Keys::selectedPlayerType)).value_or(QString());
    co_return playerTypes().contains(stored) ? stored : QString::fromLatin1(Defaults::playerType);
}

QCoro::Task<void> PlayerSettingsService::saveSelectedPlayerType(QString type) const
{
    const QString stored = playerTypes().contains(type) ? type : QString::fromLatin1(Defaults::playerType);
    co_await Platform::preferences().setString(key(Keys::selectedPlayerType), stored);
}

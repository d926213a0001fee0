/*
 * Reads and writes the shared player settings through the settings table's typed entries, and
 * derives the stream headers and the usable live stream type from what is stored.
 */
#include "PlayerSettingsService.h"

#include "PlayerUrlBuilder.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"
#include "core/settings/PreferenceTable.h"

const QStringList& PlayerSettingsService::playerTypes()
{
    static const QStringList types = Settings::selectedPlayerType.choiceList();
    return types;
}

QCoro::Task<double> PlayerSettingsService::getVolume() const
{
    co_return Settings::playerVolume.read(Platform::preferences());
}

QCoro::Task<double> PlayerSettingsService::getLastAudibleVolume() const
{
    co_return Settings::playerLastAudibleVolume.read(Platform::preferences());
}

QCoro::Task<void> PlayerSettingsService::saveVolume(double volume) const
{
    PreferencesStore& store = Platform::preferences();
    // The clamped value is used for both writes and for the test: 150 is stored as 100 in both
    // places, while 0 or less stores 0 and leaves the last audible volume as it was, ready for
    // unmuting.
    const double clamped = Settings::playerVolume.kept(volume);
    co_await Settings::playerVolume.write(store, clamped);
    if (clamped > 0)
        co_await Settings::playerLastAudibleVolume.write(store, clamped);
}

QCoro::Task<QString> PlayerSettingsService::getUserAgent() const
{
    co_return Settings::playerUserAgent.read(Platform::preferences());
}

QCoro::Task<MediaHttpHeaders> PlayerSettingsService::getPlayerHttpHeaders() const
{
    const QString agent = co_await getUserAgent();
    // "Default" is matched exactly, including case. Trimming serves only the blank test; any other
    // agent is sent as stored, with its spaces.
    if (agent == QLatin1String("Default") || agent.trimmed().isEmpty())
        co_return MediaHttpHeaders{};
    co_return MediaHttpHeaders{{QStringLiteral("User-Agent"), agent}};
}

QCoro::Task<QString> PlayerSettingsService::getLiveStreamType(std::optional<QStringList> allowedFormats) const
{
    const QString type = Settings::liveStreamType.read(Platform::preferences());
    // No list means no restriction, whereas an empty list is still checked. The fallback below is
    // only returned, not written, so the stored choice applies again once the formats allow it.
    if (!allowedFormats || PlayerUrlBuilder::availableLiveStreamTypes(*allowedFormats).contains(type))
        co_return type;
    co_return QString(Settings::liveStreamType.defaultValue);
}

QCoro::Task<void> PlayerSettingsService::saveLiveStreamType(QString type) const
{
    co_await Settings::liveStreamType.write(Platform::preferences(), type);
}

QCoro::Task<QString> PlayerSettingsService::getSelectedPlayerType() const
{
    co_return Settings::selectedPlayerType.read(Platform::preferences());
}

QCoro::Task<void> PlayerSettingsService::saveSelectedPlayerType(QString type) const
{
    co_await Settings::selectedPlayerType.write(Platform::preferences(), type);
}

#include "PlayerExperienceSettingsService.h"

#include "PlayerPlaybackRate.h"
#include "PlayerPreferenceKeys.h"
#include "PreferenceReads.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace Keys = PlayerPreferenceKeys;
namespace Defaults = PlayerPreferenceDefaults;

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

double storedRate(double rate)
{
    return isPlayerPlaybackRate(rate) ? rate : Defaults::playbackRate;
}

double fontSizeInRange(double size)
{
    return std::clamp(size, 18.0, 52.0);
}

double opacityInRange(double opacity)
{
    return std::clamp(opacity, 0.0, 1.0);
}

qint64 delayInRange(qint64 delay)
{
    return std::clamp<qint64>(delay, -5000, 5000);
}

// Awaits every write, then passes on the first failure.
QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> writes)
{
    std::exception_ptr failure;
    for (QCoro::Task<void>& write : writes) {
        try {
            co_await write;
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

const std::optional<QString>& RememberedPlayerTracks::forType(TrackType type) const
{
    switch (type) {
    case TrackType::audio:
        return audio;
    case TrackType::subtitle:
        return subtitle;
    case TrackType::video:
        break;
    }
    return video;
}

QCoro::Task<PlayerExperiencePreferences> PlayerExperienceSettingsService::loadPreferences() const
{
    const PreferencesStore& store = Platform::preferences();
    PlayerExperiencePreferences preferences;
    preferences.playbackRate =
        storedRate(PreferenceReads::number(store, key(Keys::playbackRate)).value_or(Defaults::playbackRate));
    preferences.aspectMode = playerAspectModeNamed(store.getString(key(Keys::aspectMode)).value_or(QString()))
                                 .value_or(PlayerAspectMode::fit);

    SubtitleAppearanceSettings& subtitles = preferences.subtitles;
    subtitles.fontSize = fontSizeInRange(
        PreferenceReads::number(store, key(Keys::subtitleFontSize)).value_or(Defaults::subtitleFontSize));
    // Colours are 32-bit ARGB; a value stored wider keeps its low 32 bits.
    subtitles.colorValue = static_cast<quint32>(
        PreferenceReads::wholeNumber(store, key(Keys::subtitleColor)).value_or(Defaults::subtitleColor));
    subtitles.backgroundOpacity =
        opacityInRange(PreferenceReads::number(store, key(Keys::subtitleBackgroundOpacity))
                           .value_or(Defaults::subtitleBackgroundOpacity));
    subtitles.delayMilliseconds = static_cast<int>(delayInRange(
        PreferenceReads::wholeNumber(store, key(Keys::subtitleDelayMs)).value_or(Defaults::subtitleDelayMs)));
    co_return preferences;
}

QCoro::Task<void> PlayerExperienceSettingsService::savePlaybackRate(double rate) const
{
    co_await Platform::preferences().setDouble(key(Keys::playbackRate), storedRate(rate));
}

QCoro::Task<void> PlayerExperienceSettingsService::saveAspectMode(PlayerAspectMode mode) const
{
    co_await Platform::preferences().setString(key(Keys::aspectMode), playerAspectModeName(mode));
}

QCoro::Task<void>
PlayerExperienceSettingsService::saveSubtitleSettings(SubtitleAppearanceSettings settings) const
{
    PreferencesStore& store = Platform::preferences();
    std::vector<QCoro::Task<void>> writes;
    writes.push_back(store.setDouble(key(Keys::subtitleFontSize), fontSizeInRange(settings.fontSize)));
    writes.push_back(store.setInt(key(Keys::subtitleColor), settings.colorValue));
    writes.push_back(
        store.setDouble(key(Keys::subtitleBackgroundOpacity), opacityInRange(settings.backgroundOpacity)));
    writes.push_back(store.setInt(key(Keys::subtitleDelayMs), delayInRange(settings.delayMilliseconds)));
    co_await awaitAll(std::move(writes));
}

QCoro::Task<RememberedPlayerTracks>
PlayerExperienceSettingsService::loadRememberedTracks(QString mediaKey) const
{
    const PreferencesStore& store = Platform::preferences();
    RememberedPlayerTracks tracks;
    tracks.audio = store.getString(trackKey(mediaKey, TrackType::audio));
    tracks.subtitle = store.getString(trackKey(mediaKey, TrackType::subtitle));
    tracks.video = store.getString(trackKey(mediaKey, TrackType::video));
    co_return tracks;
}

QCoro::Task<void> PlayerExperienceSettingsService::saveTrackId(QString mediaKey, QString trackId,
                                                               RememberedTrackType type) const
{
    co_await Platform::preferences().setString(trackKey(mediaKey, type), trackId);
}

QString PlayerExperienceSettingsService::trackKey(const QString& mediaKey, RememberedTrackType type)
{
    return key(Keys::trackPrefix) + trackTypeName(type) + QLatin1Char('_') + _safeMediaKey(mediaKey);
}

QString PlayerExperienceSettingsService::_safeMediaKey(const QString& mediaKey)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    return QString(mediaKey).replace(unsafe, QStringLiteral("_"));
}

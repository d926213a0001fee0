/*
 * Moves the viewing preferences between the preferences store and plain structs. Rate, aspect mode
 * and subtitle look go through the settings table's typed entries, while track ids go straight to
 * the store under a key built per media item and track type. Loading and saving a track both use
 * trackKey, so they meet at the same entry. No state is kept between calls.
 */
#include "PlayerExperienceSettingsService.h"

#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"
#include "core/settings/PreferenceTable.h"

#include <QRegularExpression>

#include <exception>

namespace {

// Awaits every write, then passes on the first failure.
QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> writes)
{
    // The failure is held until the loop ends, so a failed write does not leave the later ones
    // unawaited. Failures after the first are dropped.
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

// Returns a reference into this object, so the result must not outlive it. An empty optional means
// no track is remembered for that type.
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
    preferences.playbackRate = Settings::playerPlaybackRate.read(store);
    // A stored name that matches no mode loads as `fit`.
    preferences.aspectMode =
        playerAspectModeNamed(Settings::playerAspectMode.read(store)).value_or(PlayerAspectMode::fit);

    SubtitleAppearanceSettings& subtitles = preferences.subtitles;
    subtitles.fontSize = Settings::playerSubtitleFontSize.read(store);
    // Colours are 32-bit ARGB; a value stored wider keeps its low 32 bits.
    subtitles.colorValue = static_cast<quint32>(Settings::playerSubtitleColor.read(store));
    subtitles.backgroundOpacity = Settings::playerSubtitleBackgroundOpacity.read(store);
    subtitles.delayMilliseconds = static_cast<int>(Settings::playerSubtitleDelayMs.read(store));
    co_return preferences;
}

QCoro::Task<void> PlayerExperienceSettingsService::savePlaybackRate(double rate) const
{
    co_await Settings::playerPlaybackRate.write(Platform::preferences(), rate);
}

// Stores the name rather than the enum's number, so reordering the modes does not change what a
// stored preference means.
QCoro::Task<void> PlayerExperienceSettingsService::saveAspectMode(PlayerAspectMode mode) const
{
    co_await Settings::playerAspectMode.write(Platform::preferences(), playerAspectModeName(mode));
}

QCoro::Task<void>
PlayerExperienceSettingsService::saveSubtitleSettings(SubtitleAppearanceSettings settings) const
{
    PreferencesStore& store = Platform::preferences();
    // QCoro tasks start when they are called, so each write is under way once its line has run,
    // before awaitAll waits for the first. If one fails, the others may still have been stored:
    // the four values are not a transaction.
    std::vector<QCoro::Task<void>> writes;
    writes.push_back(Settings::playerSubtitleFontSize.write(store, settings.fontSize));
    writes.push_back(Settings::playerSubtitleColor.write(store, settings.colorValue));
    writes.push_back(Settings::playerSubtitleBackgroundOpacity.write(store, settings.backgroundOpacity));
    writes.push_back(Settings::playerSubtitleDelayMs.write(store, settings.delayMilliseconds));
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

// The strings are taken by value because the coroutine may still be running after the caller's own
// strings are gone.
QCoro::Task<void> PlayerExperienceSettingsService::saveTrackId(QString mediaKey, QString trackId,
                                                               RememberedTrackType type) const
{
    co_await Platform::preferences().setString(trackKey(mediaKey, type), trackId);
}

QString PlayerExperienceSettingsService::trackKey(const QString& mediaKey, RememberedTrackType type)
{
    return PlayerPreferenceKeys::kTrackPrefix + trackTypeName(type) + QLatin1Char('_') +
           _safeMediaKey(mediaKey);
}

// Turns every character other than ASCII letters, digits, "_" and "-" into "_", so "channel:12"
// becomes "channel_12". Changing this rule would change the keys, and ids already saved would no
// longer be found.
QString PlayerExperienceSettingsService::_safeMediaKey(const QString& mediaKey)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    // QString::replace edits in place, hence the copy of the const argument.
    return QString(mediaKey).replace(unsafe, QStringLiteral("_"));
}

/*
 * Checks how playback preferences are read, corrected and written, how remembered track ids are
 * keyed and reselected on a player, and how subtitle settings are turned into view and engine
 * values. The preference tests plant or inspect raw values through store() and stored(), while the
 * service under test works on the same fake platform. The tests for track restoring and subtitle
 * delay use a fake player instead, which records the calls and properties it receives.
 */
#include "AwaitTask.h"
#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "core/player/PlayerEngineSettings.h"
#include "core/player/PlayerExperienceSettingsService.h"
#include "core/player/PlayerPlaybackRate.h"

#include <QtTest>

// Lets a PreferenceValue travel through the QVariant-based test table, from addColumn to QFETCH.
Q_DECLARE_METATYPE(PreferenceValue)

class PlayerExperienceSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row as well as each plain test, so a value stored by one
    // row is gone in the next. The services are constructed without arguments and still see these
    // preferences, so the platform has to exist before one is used.
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    void cleanup() { m_platform.reset(); }

    void freshInstallationLoadsDefaults();
    void loadsLeniently_data();
    void loadsLeniently();
    void savesByTheWriteRules();
    void savesSubtitleSettingsTogether();
    void trackKeys_data();
    void trackKeys();
    void remembersTracksPerMediaKey();
    void formatsRates_data();
    void formatsRates();
    void viewConfigurationFollowsTheAppearance();
    void copyWithReplacesOnlyNamedFields();
    void restoreSelectsTracksAsTheyAppear();
    void restoreStopsWhenNoLongerWanted();
    void subtitleDelayReachesTheEngine_data();
    void subtitleDelayReachesTheEngine();
    void refusedSubtitleDelayIsIgnored();

private:
    // Writes straight to the preferences and so skips the service's write rules, which lets a test
    // plant values the service would have corrected.
    void store(const QString& key, PreferenceValue value)
    {
        awaitTask(m_platform->preferences->set(key, value));
    }
    std::optional<PreferenceValue> stored(const QString& key) const
    {
        return m_platform->preferences->value(key);
    }

    std::unique_ptr<FakePlatform> m_platform;
};

void PlayerExperienceSettingsTest::freshInstallationLoadsDefaults()
{
    const PlayerExperiencePreferences loaded = awaitTask(PlayerExperienceSettingsService().loadPreferences());
    QCOMPARE(loaded.playbackRate, 1.0);
    QCOMPARE(loaded.aspectMode, PlayerAspectMode::fit);
    QCOMPARE(loaded.subtitles.fontSize, 32.0);
    QCOMPARE(loaded.subtitles.colorValue, 0xFFFFFFFFu);
    QCOMPARE(loaded.subtitles.backgroundOpacity, 0.67);
    QCOMPARE(loaded.subtitles.delayMilliseconds, 0);
}

void PlayerExperienceSettingsTest::loadsLeniently_data()
{
    // The field column names which loaded value a row checks, and the expected value is a double
    // whatever the field's own type, so one table covers rates, enums, colours and delays.
    QTest::addColumn<QString>("key");
    QTest::addColumn<PreferenceValue>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");

    QTest::newRow("rate 1.5") << "player_playback_rate" << PreferenceValue(1.5) << "rate" << 1.5;
    // A rate outside the offered set falls back to 1.0; it is not rounded to a neighbour such as
    // 1.5 or 2.0.
    QTest::newRow("rate 1.75 is not offered")
        << "player_playback_rate" << PreferenceValue(1.75) << "rate" << 1.0;
    QTest::newRow("rate written as an integer")
        << "player_playback_rate" << PreferenceValue(qint64(2)) << "rate" << 2.0;
    QTest::newRow("aspect zoom") << "player_aspect_mode" << PreferenceValue(QStringLiteral("zoom"))
                                 << "aspect" << double(PlayerAspectMode::zoom);
    // Names match by exact case, and an unmatched one gives fit.
    QTest::newRow("aspect differing in case")
        << "player_aspect_mode" << PreferenceValue(QStringLiteral("Zoom")) << "aspect"
        << double(PlayerAspectMode::fit);
    // Font sizes are clamped, not reset to the default of 32: 60 becomes 52 and 10 becomes 18.
    QTest::newRow("font size 60") << "player_subtitle_font_size" << PreferenceValue(60.0) << "font" << 52.0;
    QTest::newRow("font size 10") << "player_subtitle_font_size" << PreferenceValue(qint64(10)) << "font"
                                  << 18.0;
    // Stored as qint64 because 0xFFFFEB3B is too large for a signed 32-bit integer. A double holds
    // it exactly, so the comparison loses no digits.
    QTest::newRow("yellow colour") << "player_subtitle_color" << PreferenceValue(qint64(0xFFFFEB3B))
                                   << "colour" << double(0xFFFFEB3Bu);
    QTest::newRow("colour written as a real")
        << "player_subtitle_color" << PreferenceValue(double(0xFF00E5FFu)) << "colour" << double(0xFF00E5FFu);
    QTest::newRow("opacity 1.4") << "player_subtitle_background_opacity" << PreferenceValue(1.4) << "opacity"
                                 << 1.0;
    QTest::newRow("delay -9000") << "player_subtitle_delay_ms" << PreferenceValue(qint64(-9000)) << "delay"
                                 << -5000.0;
    QTest::newRow("delay written as a real")
        << "player_subtitle_delay_ms" << PreferenceValue(250.0) << "delay" << 250.0;
    // The expected 0 is the default delay. Had the boolean been converted to a number, true would
    // have given 1.
    QTest::newRow("delay of another type")
        << "player_subtitle_delay_ms" << PreferenceValue(true) << "delay" << 0.0;
}

void PlayerExperienceSettingsTest::loadsLeniently()
{
    QFETCH(QString, key);
    QFETCH(PreferenceValue, value);
    QFETCH(QString, field);
    QFETCH(double, expected);

    store(key, value);
    const PlayerExperiencePreferences loaded = awaitTask(PlayerExperienceSettingsService().loadPreferences());
    // A name missing from this table reads as 0.0, so a misspelt field in a row that expects 0
    // would go unnoticed. Keep these keys in step with the field column.
    const QHash<QString, double> fields{
        {"rate", loaded.playbackRate},
        {"aspect", double(loaded.aspectMode)},
        {"font", loaded.subtitles.fontSize},
        {"colour", double(loaded.subtitles.colorValue)},
        {"opacity", loaded.subtitles.backgroundOpacity},
        {"delay", double(loaded.subtitles.delayMilliseconds)},
    };
    QCOMPARE(fields.value(field), expected);
}

void PlayerExperienceSettingsTest::savesByTheWriteRules()
{
    const PlayerExperienceSettingsService service;
    // 3.0 is not an offered rate, so 1.0 is written in its place; the save neither fails nor
    // leaves the key absent.
    awaitTask(service.savePlaybackRate(3.0));
    QCOMPARE(stored("player_playback_rate"), std::optional<PreferenceValue>(1.0));
    awaitTask(service.savePlaybackRate(1.25));
    QCOMPARE(stored("player_playback_rate"), std::optional<PreferenceValue>(1.25));
    awaitTask(service.saveAspectMode(PlayerAspectMode::ratio16x9));
    QCOMPARE(stored("player_aspect_mode"), std::optional<PreferenceValue>(QStringLiteral("ratio16x9")));
}

void PlayerExperienceSettingsTest::savesSubtitleSettingsTogether()
{
    // The members are font size, colour, background opacity and delay, in that order. All but the
    // colour are out of range, so the stored values show the clamping: 60 to 52, 1.4 to 1.0 and
    // -7000 to -5000.
    const SubtitleAppearanceSettings settings{60.0, 0xFF69F0AEu, 1.4, -7000};
    awaitTask(PlayerExperienceSettingsService().saveSubtitleSettings(settings));
    QCOMPARE(stored("player_subtitle_font_size"), std::optional<PreferenceValue>(52.0));
    QCOMPARE(stored("player_subtitle_color"), std::optional<PreferenceValue>(qint64(0xFF69F0AE)));
    QCOMPARE(stored("player_subtitle_background_opacity"), std::optional<PreferenceValue>(1.0));
    QCOMPARE(stored("player_subtitle_delay_ms"), std::optional<PreferenceValue>(qint64(-5000)));

    // A second service reads the corrected values back, which shows that loading leaves them as
    // saving wrote them.
    const auto reloaded = awaitTask(PlayerExperienceSettingsService().loadPreferences()).subtitles;
    QCOMPARE(reloaded, (SubtitleAppearanceSettings{52.0, 0xFF69F0AEu, 1.0, -5000}));
}

void PlayerExperienceSettingsTest::trackKeys_data()
{
    QTest::addColumn<QString>("mediaKey");
    // The track type travels as an int and is cast back in the test, so TrackType needs no
    // metatype declaration.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");

    QTest::newRow("channel audio") << "channel:1234" << int(TrackType::audio)
                                   << "player_track_audio_channel_1234";
    QTest::newRow("movie subtitle") << "movie:77" << int(TrackType::subtitle)
                                    << "player_track_subtitle_movie_77";
    QTest::newRow("series video") << "series:5" << int(TrackType::video) << "player_track_video_series_5";
    // The colon, the slash and the blank each turn into one underscore, so movie:a/b c ends as
    // movie_a_b_c.
    QTest::newRow("slash and blank replaced")
        << "movie:a/b c" << int(TrackType::audio) << "player_track_audio_movie_a_b_c";
    QTest::newRow("dash and underscore kept")
        << "x-y_z" << int(TrackType::audio) << "player_track_audio_x-y_z";
    // Two underscores close the key: one for the colon and one for the letter, which counts as a
    // single character however many bytes it takes in UTF-8.
    QTest::newRow("non-ASCII letter replaced")
        << "movie:é" << int(TrackType::audio) << "player_track_audio_movie__";
}

void PlayerExperienceSettingsTest::trackKeys()
{
    QFETCH(QString, mediaKey);
    QFETCH(int, type);
    QFETCH(QString, key);
    QCOMPARE(PlayerExperienceSettingsService::trackKey(mediaKey, TrackType(type)), key);
}

void PlayerExperienceSettingsTest::remembersTracksPerMediaKey()
{
    const PlayerExperienceSettingsService service;
    awaitTask(service.saveTrackId("movie:77", "2", TrackType::audio));
    awaitTask(service.saveTrackId("movie:77", "no", TrackType::subtitle));
    // Saved under a neighbouring key, so that the empty video entry expected for movie:77 also
    // shows that ids do not leak between media.
    awaitTask(service.saveTrackId("movie:78", "3", TrackType::video));

    const RememberedPlayerTracks tracks = awaitTask(service.loadRememberedTracks("movie:77"));
    QCOMPARE(tracks, (RememberedPlayerTracks{QStringLiteral("2"), QStringLiteral("no"), std::nullopt}));
    // The same number under another prefix is a different key.
    QVERIFY(awaitTask(service.loadRememberedTracks("channel:77")).isEmpty());
}

void PlayerExperienceSettingsTest::formatsRates_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");

    QTest::newRow("0.5") << 0.5 << "0.5";
    // Whole rates lose the decimal point as well as the trailing zero.
    QTest::newRow("1.0") << 1.0 << "1";
    QTest::newRow("1.25") << 1.25 << "1.25";
    QTest::newRow("1.5") << 1.5 << "1.5";
    QTest::newRow("2.0") << 2.0 << "2";
    QTest::newRow("0.1 shortest") << 0.1 << "0.1";
}

void PlayerExperienceSettingsTest::formatsRates()
{
    QFETCH(double, rate);
    QFETCH(QString, text);
    QCOMPARE(formatPlayerPlaybackRate(rate), text);
}

void PlayerExperienceSettingsTest::viewConfigurationFollowsTheAppearance()
{
    // The colour is packed as alpha, red, green, blue: 0x80FFEB3B has alpha 0x80. QColor's
    // constructor takes alpha last, hence the different order in the check below.
    const SubtitleViewConfiguration view =
        toViewConfiguration(SubtitleAppearanceSettings{40.0, 0x80FFEB3Bu, 0.25, 0});
    QVERIFY(view.visible);
    QCOMPARE(view.textColor, QColor(0xFF, 0xEB, 0x3B, 0x80));
    // rgb() reports an opaque alpha of 0xFF in the top byte, so the mask removes it and leaves
    // black as 0.
    QCOMPARE(view.backgroundColor.rgb() & 0xFFFFFFu, 0u);
    // 0.25 * 255 is 63.75, which rounds to 64; truncation would give 63.
    QCOMPARE(view.backgroundColor.alpha(), qRound(0.25 * 255));
    QCOMPARE(view.fontSize, 40.0);
    QCOMPARE(view.fontWeight, 700);
    QCOMPARE(view.lineHeight, 1.35);
    QCOMPARE(QList<double>({view.paddingLeft, view.paddingTop, view.paddingRight, view.paddingBottom}),
             QList<double>({18, 0, 18, 34}));
}

void PlayerExperienceSettingsTest::copyWithReplacesOnlyNamedFields()
{
    const SubtitleAppearanceSettings original;
    // The two fields not named in the initialiser keep the original's values, 32 and opaque white.
    const SubtitleAppearanceSettings copy =
        original.copyWith({.backgroundOpacity = 0.5, .delayMilliseconds = 500});
    QCOMPARE(copy, (SubtitleAppearanceSettings{32.0, 0xFFFFFFFFu, 0.5, 500}));
}

void PlayerExperienceSettingsTest::restoreSelectsTracksAsTheyAppear()
{
    FakeMediaPlayer player;
    const MediaTrack english = MediaTrack::withId(QStringLiteral("1"));
    const MediaTrack arabic = MediaTrack::withId(QStringLiteral("2"));
    // The subtitle the user chose last time is not offered by this stream.
    const RememberedPlayerTracks remembered{QStringLiteral("2"), QStringLiteral("7"), std::nullopt};

    // Reports the tracks 200 ms later, after the restore has begun, so the restore has to notice
    // tracks that arrive while it runs. The timer needs a running event loop to fire.
    QTimer::singleShot(200, &player, [&] { player.reportTracks({english, arabic}, {}, {}); });
    awaitTask(restoreRememberedPlayerTracks([] { return true; }, &player, remembered));

    // One selection in total: audio 2 is offered, subtitle 7 is not, and no video id was
    // remembered. The restore must also finish although subtitle 7 never turns up.
    QCOMPARE(player.count("track"), 1);
    QCOMPARE(player.calls.first().arguments, (QStringList{"audio", "2"}));
    QCOMPARE(player.state().audioTrack.id, QStringLiteral("2"));
}

void PlayerExperienceSettingsTest::restoreStopsWhenNoLongerWanted()
{
    FakeMediaPlayer player;
    int passes = 0;
    bool wanted = true;
    const RememberedPlayerTracks remembered{QStringLiteral("2"), std::nullopt, std::nullopt};
    QTimer::singleShot(400, &player, [&] {
        // Cleared before the tracks are reported, so track 2 is never both offered and still
        // wanted. In the opposite order the restore could select it legitimately.
        wanted = false; // the screen switched to another channel
        player.reportTracks({MediaTrack::withId(QStringLiteral("2"))}, {}, {});
    });
    awaitTask(restoreRememberedPlayerTracks(
        [&] {
            // Counts how often the restore asks whether it is still wanted.
            ++passes;
            return wanted;
        },
        &player, remembered));

    QCOMPARE(player.count("track"), 0);
    // A bound rather than an exact count, because the number of passes within 400 ms depends on
    // timing.
    QVERIFY(passes < 20);
}

void PlayerExperienceSettingsTest::subtitleDelayReachesTheEngine_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("text");

    // Milliseconds become seconds with exactly three decimals: 250 / 1000 is written as 0.250, and
    // a negative delay keeps its sign.
    QTest::newRow("250 ms") << 250 << "0.250";
    QTest::newRow("zero") << 0 << "0.000";
    QTest::newRow("-1500 ms") << -1500 << "-1.500";
    QTest::newRow("5000 ms") << 5000 << "5.000";
}

void PlayerExperienceSettingsTest::subtitleDelayReachesTheEngine()
{
    QFETCH(int, delay);
    QFETCH(QString, text);

    FakeMediaPlayer player;
    awaitTask(applyPlayerSubtitleDelay(&player, delay));
    // The zero row expects 0.000 here, so a zero delay must be sent too; skipping it would leave
    // the property empty.
    QCOMPARE(player.engineProperties.value("sub-delay"), text);
}

class RefusingPlayer : public FakeMediaPlayer {
public:
    QCoro::Task<void> setEngineProperty(QString, QString) override
    {
        throw MediaPlayerError("refused");
        // Not reached, but its presence makes the function a coroutine. The exception is therefore
        // carried by the returned task and surfaces where that is awaited, not at the call.
        co_return;
    }
};

void PlayerExperienceSettingsTest::refusedSubtitleDelayIsIgnored()
{
    RefusingPlayer player;
    // There is no result to compare: the test passes if the refusal does not escape as an
    // exception and a null player is accepted.
    awaitTask(applyPlayerSubtitleDelay(&player, 100));
    awaitTask(applyPlayerSubtitleDelay(nullptr, 100));
}

QTEST_GUILESS_MAIN(PlayerExperienceSettingsTest)
#include "tst_player_experience_settings.moc"
